#include "GraphTestProcessors.h"

#include "playback/graph/BoolPluginParameter.h"
#include "playback/graph/EnumPluginParameter.h"
#include "playback/graph/FilePluginParameter.h"
#include "playback/graph/IntPluginParameter.h"
#include "playback/graph/PluginParameter.h"

namespace pvl::test
{
    TestInternalPlugin::TestInternalPlugin (juce::String id)
        : InternalPluginBase (effectNode, BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                           .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          identifierText (std::move (id))
    {
        addParameter (new PluginParameter ("gain", "Gain", " dB", 0.25f, -1.0f, 1.0f, -10.0f, 10.0f));
        addParameter (new BoolPluginParameter ("on", "On"));
        addParameter (new IntPluginParameter ("steps", "Steps", {}, 3, 0, 8));
        addParameter (new EnumPluginParameter ("mode", "Mode", { "A", "B", "C" }, 1));
        addParameter (new FilePluginParameter ("ir", "Impulse", { "Room", "Hall" }, "test.recent.ir", "*.wav"));
    }
}
