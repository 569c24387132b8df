#include "playback/graph/PluginParameter.h"

#include "playback/graph/RotaryParamEditor.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        bool differs (float a, float b) noexcept
        {
            return std::isnan (a) || std::isnan (b) || a != b;
        }
    }

    PluginParameter::PluginParameter (const juce::String& i, const juce::String& n, const juce::String& l,
                                      float def, float minV, float maxV, float dStart, float dEnd)
        : id (i), name (n), label (l), defaultValue (def), value (def), minValue (minV), maxValue (maxV),
          displayStart (dStart == 0.0f && dEnd == 0.0f ? minV : dStart),
          displayEnd (dStart == 0.0f && dEnd == 0.0f ? maxV : dEnd),
          interval ((displayEnd - displayStart) / 100.0f)
    {
    }

    PluginParameter::~PluginParameter() = default;

    int PluginParameter::roundToIndex (float v) noexcept
    {
        return (int) std::nearbyint (v);   // the default rounding mode: ties to even
    }

    void PluginParameter::setValue (float newValue)
    {
        const auto old = value;
        value = newValue;

        if (differs (old, newValue))
            sendChangeMessage();
    }

    juce::String PluginParameter::getName (int) const
    {
        return name;
    }

    int PluginParameter::getNumSteps() const
    {
        return std::numeric_limits<int>::max();
    }

    juce::String PluginParameter::getText (float v, int) const
    {
        // Two decimals, halves away from zero.
        const auto hundredths = std::round ((double) v * 100.0);
        return juce::String (hundredths / 100.0, 2);
    }

    float PluginParameter::getValueForText (const juce::String& text) const
    {
        return text.getFloatValue();
    }

    PluginParamEditor* PluginParameter::createEditor()
    {
        return new RotaryParamEditor (*this);
    }

    void PluginParameter::saveState (juce::XmlElement& state) const
    {
        state.setAttribute (attributePrefix + id, (double) value);
    }

    void PluginParameter::loadState (const juce::XmlElement& state)
    {
        setValue ((float) state.getDoubleAttribute (attributePrefix + id, (double) value));
    }
}
