#include "playback/graph/AudioInputPlugin.h"

namespace pvl
{
    AudioInputPlugin::AudioInputPlugin()
        : InternalPluginBase (audioInputNode, BusesProperties()
                                             .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    bool AudioInputPlugin::isBusesLayoutSupported (const BusesLayout& layouts) const
    {
        return layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet();
    }
}
