#pragma once

#include "score/model/Duration.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace pvl
{
    /** A combo box of note durations, from a longest value down to the sixty-fourth: the whole
        only when the longest value is 1 or less, the half when it is 2 or less, then always the
        quarter, eighth, sixteenth, thirty-second and sixty-fourth. Item ids run from 1 in that
        order; the box starts on the quarter. Message thread.
    */
    class DurationComboBox : public juce::ComboBox
    {
    public:
        explicit DurationComboBox (int longestValue);
        ~DurationComboBox() override;

        /** Selects the item with the duration's note value, without a change notification;
            nothing is selected when no item has it. */
        void setDuration (const Duration& duration);

        /** The duration of the item with the id (from 1); a quarter for an id out of range. */
        Duration getDurationForId (int itemId) const;

        /** The note values of the items, in item order. */
        const std::vector<int>& getValues() const noexcept      { return values; }

    private:
        std::vector<int> values;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DurationComboBox)
    };
}
