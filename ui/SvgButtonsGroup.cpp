#include "ui/SvgButtonsGroup.h"

namespace cmn
{
    namespace
    {
        constexpr float preferredWidthPerHeight = 1.4f;

        template <typename ButtonType>
        void connectEdges (const juce::OwnedArray<ButtonType>& buttons)
        {
            if (buttons.size() < 2)
                return;

            for (int i = 0; i < buttons.size(); ++i)
            {
                int flags = 0;

                if (i > 0)
                    flags |= juce::Button::ConnectedOnLeft;

                if (i < buttons.size() - 1)
                    flags |= juce::Button::ConnectedOnRight;

                auto* b = buttons.getUnchecked (i);

                if (b->getConnectedEdgeFlags() != flags)
                {
                    b->setConnectedEdges (flags);
                    b->repaint();
                }
            }
        }

        template <typename ButtonType>
        void layOutColumns (const juce::OwnedArray<ButtonType>& buttons, int width, int height)
        {
            if (buttons.isEmpty())
                return;

            const int column = width / buttons.size();
            int x = 0;

            for (auto* b : buttons)
            {
                const int w = juce::jmin (width - x, column);
                b->setBounds (x, 0, juce::jmax (0, w), height);
                x += w;
            }
        }

        template <typename ButtonType>
        void selectOnly (const juce::OwnedArray<ButtonType>& buttons, const std::map<juce::Button*, int>& ids, int id)
        {
            for (auto* b : buttons)
            {
                const auto found = ids.find (b);
                b->setToggleState (found != ids.end() && found->second == id, juce::dontSendNotification);
            }
        }

        bool hasId (const std::map<juce::Button*, int>& ids, int id)
        {
            for (const auto& entry : ids)
                if (entry.second == id)
                    return true;

            return false;
        }
    }

    //==============================================================================
    SvgButtonsGroup::SvgButtonsGroup()
    {
        setOpaque (false);
        setWantsKeyboardFocus (wantsFocus);
    }

    SvgButtonsGroup::~SvgButtonsGroup()
    {
        listeners.clear();
        ids.clear();
        buttons.clear (true);
    }

    void SvgButtonsGroup::addButton (int id, int svgResourceId, const juce::String& tooltip)
    {
        if (hasId (ids, id))
            return;

        auto* button = new SvgDrawableButton (svgResourceId, 0.25f, juce::DrawableButton::ImageFitted, 1.0f, false);
        button->setEdgeIndent (3);
        button->setToggleLook (true);
        button->setTooltip (tooltip);

        buttons.add (button);
        ids[button] = id;
        button->setWantsKeyboardFocus (wantsFocus);
        button->removeListener (this);
        button->addListener (this);
        addAndMakeVisible (button);

        connectEdges (buttons);
        resized();
    }

    void SvgButtonsGroup::setSelectedButton (int id)            { selectOnly (buttons, ids, id); }

    int SvgButtonsGroup::getPreferredWidth (int height) const
    {
        return juce::roundToInt ((float) height * preferredWidthPerHeight * (float) buttons.size());
    }

    void SvgButtonsGroup::resized()                             { layOutColumns (buttons, getWidth(), getHeight()); }

    void SvgButtonsGroup::buttonClicked (juce::Button* button)
    {
        const auto found = ids.find (button);

        if (found == ids.end())
            return;

        juce::MessageManager::callAsync ([group = juce::WeakReference<SvgButtonsGroup> (this), id = found->second]
        {
            if (auto* g = group.get())
                g->listeners.call ([id] (Listener& l) { l.groupButtonClicked (id); });
        });
    }

    //==============================================================================
    TextButtonsGroup::TextButtonsGroup()
    {
        setOpaque (false);
        setWantsKeyboardFocus (wantsFocus);
    }

    TextButtonsGroup::~TextButtonsGroup()
    {
        listeners.clear();
        ids.clear();
        buttons.clear (true);
    }

    void TextButtonsGroup::addButton (int id, const juce::String& text, const juce::String& tooltip)
    {
        if (hasId (ids, id))
            return;

        auto* button = new juce::TextButton (text, tooltip);
        buttons.add (button);
        ids[button] = id;
        button->setWantsKeyboardFocus (wantsFocus);
        button->addListener (this);
        addAndMakeVisible (button);

        connectEdges (buttons);
        resized();
    }

    void TextButtonsGroup::setSelectedButton (int id)           { selectOnly (buttons, ids, id); }

    int TextButtonsGroup::getPreferredWidth (int height) const
    {
        return juce::roundToInt ((float) height * preferredWidthPerHeight * (float) buttons.size());
    }

    void TextButtonsGroup::resized()                            { layOutColumns (buttons, getWidth(), getHeight()); }

    void TextButtonsGroup::buttonClicked (juce::Button* button)
    {
        const auto found = ids.find (button);

        if (found == ids.end())
            return;

        juce::MessageManager::callAsync ([group = juce::WeakReference<TextButtonsGroup> (this), id = found->second]
        {
            if (auto* g = group.get())
                g->listeners.call ([id] (Listener& l) { l.groupButtonClicked (id); });
        });
    }
}
