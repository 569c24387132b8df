#include "commands/dialogs/StrokeDurationDialog.h"

#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    namespace
    {
        int takeHeight (int& left, int wanted)
        {
            const auto taken = juce::jlimit (0, juce::jmax (left, 0), wanted);
            left -= taken;
            return taken;
        }
    }

    StrokeDurationDialog::StrokeDurationDialog (SongDoc* doc, const juce::String& title)
        : ActionDialog (doc, title, cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::clearButton),
          document (doc)
    {
        setInterceptsMouseClicks (false, true);

        group = std::make_unique<juce::GroupComponent> (juce::String(), "Stroke duration: ");
        group->setInterceptsMouseClicks (false, false);
        group->setWantsKeyboardFocus (false);
        addAndMakeVisible (*group);

        durationBox = std::make_unique<DurationComboBox> (Duration::quarter);
        addAndMakeVisible (*durationBox);
    }

    StrokeDurationDialog::~StrokeDurationDialog() = default;

    void StrokeDurationDialog::setDuration (const Duration& duration)
    {
        durationBox->setDuration (duration);
    }

    Duration StrokeDurationDialog::getDuration() const
    {
        const auto id = durationBox->getSelectedId();

        if (id >= 1 && id <= durationBox->getNumItems())
            return durationBox->getDurationForId (id);

        return Duration (Duration::quarter);
    }

    void StrokeDurationDialog::layoutControls (juce::Rectangle<int>& area, int rowHeight, int margin, int gap)
    {
        const auto top = area.getY();
        auto left = juce::jmax (area.getHeight(), 0);
        auto y = top + takeHeight (left, rowHeight);

        const auto h = takeHeight (left, rowHeight);
        durationBox->setBounds (area.getX() + margin, y, juce::jmax (area.getWidth() - 2 * margin, 0), h);
        y += h;
        y += takeHeight (left, 2 * gap);

        group->setBounds (area.getX(), top, area.getWidth(), y - top);
        area.setY (y);
    }

    std::pair<int, int> StrokeDurationDialog::layoutContent (int width)
    {
        const auto row = cmn::uiScaleY (1.6f), margin = cmn::uiScaleX (0.6f), gap = cmn::uiScaleY (0.3f);
        juce::Rectangle<int> area (margin, margin, juce::jmax (width - 2 * margin, 0), 10000);
        layoutControls (area, row, margin, gap);
        return { width, area.getY() };
    }
}
