#pragma once

#include "commands/dialogs/ExclusiveButtonGroup.h"

namespace pvl
{
    /** The eight dynamics ppp to fff as exclusive buttons; the ids are their velocities
        15, 31, 47, 63, 79, 95, 111 and 127. */
    class DynamicButtonGroup : public ExclusiveButtonGroup
    {
    public:
        DynamicButtonGroup();

        /** The velocities of the buttons, softest first. */
        static constexpr int velocities[] = { 15, 31, 47, 63, 79, 95, 111, 127 };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicButtonGroup)
    };
}
