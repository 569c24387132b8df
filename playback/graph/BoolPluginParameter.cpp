#include "playback/graph/BoolPluginParameter.h"

#include "playback/graph/SwitchParamEditor.h"

namespace pvl
{
    BoolPluginParameter::BoolPluginParameter (const juce::String& i, const juce::String& n)
        : PluginParameter (i, n, {}, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f)
    {
    }

    juce::String BoolPluginParameter::getText (float v, int) const
    {
        return v > 0.0f ? "On" : "Off";
    }

    float BoolPluginParameter::getValueForText (const juce::String& text) const
    {
        const auto t = text.trim();
        return (t.equalsIgnoreCase ("on") || t.equalsIgnoreCase ("yes") || t.equalsIgnoreCase ("true")) ? 1.0f : 0.0f;
    }

    PluginParamEditor* BoolPluginParameter::createEditor()
    {
        return new SwitchParamEditor (*this);
    }
}
