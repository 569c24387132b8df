#include "score/model/Scale.h"

namespace pvl
{
    int Scale::getValue (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, numValues) ? values[(size_t) index] : 0;
    }

    void Scale::setValue (int index, int newValue) noexcept
    {
        if (juce::isPositiveAndBelow (index, numValues))
            values[(size_t) index] = newValue;
    }
}
