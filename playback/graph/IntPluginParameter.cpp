#include "playback/graph/IntPluginParameter.h"

namespace pvl
{
    IntPluginParameter::IntPluginParameter (const juce::String& i, const juce::String& n, const juce::String& l,
                                            int def, int minV, int maxV)
        : PluginParameter (i, n, l, (float) def, (float) minV, (float) maxV)
    {
    }

    int IntPluginParameter::getNumSteps() const
    {
        return roundToIndex (maxValue - minValue);
    }
}
