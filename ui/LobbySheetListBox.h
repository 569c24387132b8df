#pragma once

#include "ui/HoverListBoxModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The list of sheets of a settings view, and of pages of a settings sheet: its content is
        built at its first paint, and a transparent list paints nothing and stays non-opaque.
        Message thread only. */
    class LobbySheetListBox : public juce::ListBox
    {
    public:
        LobbySheetListBox();
        ~LobbySheetListBox() override;

        /** Set before the list is shown; a transparent list draws no background. */
        bool transparent = false;

        /** Whether the first paint has updated the content. */
        bool isContentUpdated() const noexcept          { return contentUpdated; }

        void paint (juce::Graphics&) override;
        void colourChanged() override;

    private:
        bool contentUpdated = false;
        RowHoverTracker hoverTracker { *this };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbySheetListBox)
    };
}
