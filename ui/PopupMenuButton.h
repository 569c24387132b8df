#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A text button with a drop-down arrow at its right end; owners open their menu from its click.
        Subclasses draw an icon or glyph instead of the text through paintContent. */
    class PopupMenuButton : public juce::TextButton
    {
    public:
        PopupMenuButton (const juce::String& name, const juce::String& tooltip);

        /** Two stacked chevrons instead of one. */
        bool doubleArrow = false;

        /** Draws the content into the area left of the arrow; by default the button's text. */
        virtual void paintContent (juce::Graphics&, juce::Rectangle<int> area, bool highlighted, bool down);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        void enablementChanged() override;

    protected:
        void clicked() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuButton)
    };
}
