#pragma once

#include "commands/dialogs/ExclusiveButtonGroup.h"
#include "score/model/Duration.h"

namespace pvl
{
    /** One exclusive button per note value between two values (powers of two), the longest
        first; the ids are the note values. Each button keeps a whole duration, so a duration
        selected with dots or a tuplet division gives those back until another button is chosen.
    */
    class DurationButtonGroup : public ExclusiveButtonGroup
    {
    public:
        /** Buttons for the note values from longest (e.g. 16) to shortest (e.g. 64), either order. */
        DurationButtonGroup (int longestValue, int shortestValue);

        /** The duration of the button that is on; a plain quarter when none is. */
        Duration getSelectedDuration() const;

        /** Turns on the button of the duration's value, which then keeps the duration's marks
            and division; a value without a button turns every button off. */
        void setSelectedDuration (const Duration& duration);

    private:
        std::vector<Duration> durations;        // per button, in button order

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DurationButtonGroup)
    };
}
