#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pvl
{
    /** The clef chooser of the clef command's dialog: a list of the treble, bass, tenor and
        alto clefs (item ids are the clef codes), preset to a clef code. */
    class ClefPanel : public juce::Component
    {
    public:
        explicit ClefPanel (int clef);
        ~ClefPanel() override;

        /** The selected clef code; the start clef while nothing is selected. */
        int getClef() const noexcept;

        /** Selects the clef's item (none for a code that is not listed). */
        void setClef (int newClef);

        juce::ComboBox& getClefList() noexcept              { return *clefList; }

        /** Sizes the panel for the width: one row for the list. */
        void layoutForWidth (int width);

        void resized() override;

    private:
        int startClef;
        std::unique_ptr<juce::ComboBox> clefList;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClefPanel)
    };
}
