#pragma once

#include <juce_core/juce_core.h>
#include <array>

namespace pvl
{
    /** The scale shown on the instrument panels: four values that the panels' scale selector
        fills with the chosen scale. The first is -1 and the others 0 until then. */
    class Scale
    {
    public:
        /** The number of values. */
        static constexpr int numValues = 4;

        Scale() = default;
        virtual ~Scale() = default;

        /** The value at the given index 0..3 (0 for other indexes). */
        int getValue (int index) const noexcept;

        /** Sets the value at the given index 0..3; other indexes are ignored. */
        void setValue (int index, int newValue) noexcept;

    private:
        std::array<int, numValues> values { -1, 0, 0, 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Scale)
    };
}
