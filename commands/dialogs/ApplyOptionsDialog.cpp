#include "commands/dialogs/ApplyOptionsDialog.h"

#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    namespace
    {
        /** Takes up to the wanted height from what is left; answers the amount taken. */
        int take (int& left, int wanted)
        {
            const auto taken = juce::jlimit (0, juce::jmax (left, 0), wanted);
            left -= taken;
            return taken;
        }
    }

    ApplyOptionsDialog::ApplyOptionsDialog (SongDoc* doc, const juce::String& title)
        : ActionDialog (doc, title, cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton),
          document (doc)
    {
        setInterceptsMouseClicks (false, true);

        auto makeToggle = [this] (const juce::String& text)
        {
            auto toggle = std::make_unique<juce::ToggleButton> (text);
            toggle->setRadioGroupId (radioGroupId);
            addAndMakeVisible (*toggle);
            return toggle;
        };

        selectionToggle = makeToggle ("to the selection");
        wholeSongToggle = makeToggle ("to the whole song");
        endOfSongToggle = makeToggle ("till the end the song");
        nextValueToggle = makeToggle ("till the next value");

        group = std::make_unique<juce::GroupComponent> (juce::String(), "Apply Options: ");
        group->setInterceptsMouseClicks (false, false);
        group->setWantsKeyboardFocus (false);
        addAndMakeVisible (*group);
    }

    ApplyOptionsDialog::~ApplyOptionsDialog() = default;

    void ApplyOptionsDialog::setOption (int option)
    {
        juce::ToggleButton* toggle = nullptr;

        switch (option)
        {
            case toSelection:   toggle = selectionToggle.get(); break;
            case toWholeSong:   toggle = wholeSongToggle.get(); break;
            case tillEndOfSong: toggle = endOfSongToggle.get(); break;
            case tillNextValue: toggle = nextValueToggle.get(); break;
            default:            return;
        }

        toggle->setToggleState (true, juce::dontSendNotification);
    }

    int ApplyOptionsDialog::getOption() const
    {
        if (selectionToggle->getToggleState())  return toSelection;
        if (endOfSongToggle->getToggleState())  return tillEndOfSong;
        if (nextValueToggle->getToggleState())  return tillNextValue;

        return toWholeSong;
    }

    void ApplyOptionsDialog::layoutOptions (juce::Rectangle<int>& area, int rowHeight, int margin, int gap)
    {
        const auto x = area.getX(), top = area.getY(), w = area.getWidth();
        const auto innerX = x + margin, innerW = juce::jmax (w - 2 * margin, 0);
        auto left = juce::jmax (area.getHeight(), 0);
        auto y = top;

        y += take (left, rowHeight);                                    // the group's title row

        for (auto* toggle : { selectionToggle.get(), nextValueToggle.get(), wholeSongToggle.get(), endOfSongToggle.get() })
        {
            if (toggle != selectionToggle.get())
                y += take (left, gap);

            const auto h = take (left, rowHeight);
            toggle->setBounds (innerX, y, innerW, h);
            y += h;
        }

        y += take (left, gap);
        group->setBounds (x, top, w, y - top);
        area.setY (y);
    }

    std::pair<int, int> ApplyOptionsDialog::layoutContent (int width)
    {
        const auto row = cmn::uiScaleY (1.6f), margin = cmn::uiScaleX (0.6f), gap = cmn::uiScaleY (0.3f);
        juce::Rectangle<int> area (margin, margin, juce::jmax (width - 2 * margin, 0), 10000);
        layoutOptions (area, row, margin, gap);
        return { width, area.getY() };
    }
}
