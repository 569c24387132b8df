#pragma once

#include "playback/graph/PluginParameter.h"

namespace pvl
{
    /** An on/off parameter (0 or 1), on at construction, edited with a switch. */
    class BoolPluginParameter : public PluginParameter
    {
    public:
        BoolPluginParameter (const juce::String& id, const juce::String& name);

        /** True when the value is above 0. */
        bool isOn() const noexcept                                      { return value > 0.0f; }

        int getNumSteps() const override                                { return 2; }
        juce::String getText (float value, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;
        float getInterval() const override                              { return 1.0f; }
        PluginParamEditor* createEditor() override;
    };
}
