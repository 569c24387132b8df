#include "playback/graph/AudioOutputPlugin.h"

namespace pvl
{
    AudioOutputPlugin::AudioOutputPlugin()
        : InternalPluginBase (audioOutputNode, BusesProperties()
                                             .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    bool AudioOutputPlugin::isBusesLayoutSupported (const BusesLayout& layouts) const
    {
        return layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet();
    }
}
