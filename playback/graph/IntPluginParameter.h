#pragma once

#include "playback/graph/PluginParameter.h"

namespace pvl
{
    /** A parameter of whole-number steps over its range, edited with a knob. */
    class IntPluginParameter : public PluginParameter
    {
    public:
        IntPluginParameter (const juce::String& id, const juce::String& name, const juce::String& label,
                            int defaultValue, int minValue, int maxValue);

        int getNumSteps() const override;
        float getInterval() const override                              { return 1.0f; }
    };
}
