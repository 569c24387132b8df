#include "playback/graph/PlaceholderPlugin.h"

namespace pvl
{
    namespace
    {
        constexpr int maxPlaceholderChannels = 64;
    }

    PlaceholderPlugin::PlaceholderPlugin (const juce::PluginDescription& d, const juce::XmlElement& node)
        : description (d), savedNode (node)
    {
        setPlayConfigDetails (juce::jlimit (0, maxPlaceholderChannels, d.numInputChannels),
                              juce::jlimit (0, maxPlaceholderChannels, d.numOutputChannels), 44100.0, 512);
    }

    void PlaceholderPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        buffer.clear();
        midi.clear();
    }
}
