#include "score/model/Stroke.h"
#include "score/model/Beat.h"
#include "score/model/ModelXml.h"
#include "score/model/Voice.h"

#include <cmath>

namespace pvl
{
    void Stroke::copyTo (Stroke& target) const noexcept
    {
        target.reset();
        target.value = value;
        target.direction = direction;
    }

    void Stroke::readXml (const juce::XmlElement& element)
    {
        direction = ModelXml::getInt (element, "direction", 0);
        value = ModelXml::getInt (element, "value", 0);
    }

    void Stroke::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("direction", direction);
        element.setAttribute ("value", value);
    }

    int Stroke::getStrumStep (const Beat& beat) const
    {
        if (value <= 0)
            return 0;

        auto* voice = beat.getVoice();

        if (voice == nullptr || voice->isEmpty())
            return 0;

        const auto ticks = std::min ((juce::int64) Duration::ticksPerQuarter, beat.getDuration().getTicks());

        if (ticks <= 0)
            return 0;

        // Halves away from zero, in single precision.
        return (int) std::lround ((float) ticks * 0.125f * (4.0f / (float) value));
    }
}
