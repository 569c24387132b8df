#include "score/model/DivisionType.h"

namespace pvl
{
    const DivisionType& DivisionType::getNormal() noexcept
    {
        static const DivisionType normal;
        return normal;
    }

    bool DivisionType::isValid() const noexcept
    {
        return enters >= 1 && enters <= maxValue && times >= 1 && times <= maxValue;
    }

    juce::String DivisionType::toString() const
    {
        return juce::String (enters) + ":" + juce::String (times);
    }
}
