#include "playback/graph/GraphIOPluginFormat.h"

#include "playback/graph/AudioInputPlugin.h"
#include "playback/graph/AudioOutputPlugin.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/graph/MidiInputPlugin.h"

namespace pvl
{
    GraphIOPluginFormat::GraphIOPluginFormat()
    {
        AudioInputPlugin().fillInPluginDescription (audioInDesc);
        AudioOutputPlugin().fillInPluginDescription (audioOutDesc);
        MidiInputPlugin().fillInPluginDescription (midiInDesc);
    }

    void GraphIOPluginFormat::getAllTypes (juce::Array<juce::PluginDescription>& results) const
    {
        results.add (audioInDesc, audioOutDesc, midiInDesc);
    }

    bool GraphIOPluginFormat::fileMightContainThisPluginType (const juce::String& fileOrIdentifier)
    {
        return fileOrIdentifier == InternalPluginBase::ioFileIdentifier;
    }

    void GraphIOPluginFormat::createPluginInstance (const juce::PluginDescription& d, double, int,
                                                    PluginCreationCallback callback)
    {
        auto matches = [&d] (const juce::PluginDescription& entry)
        {
            return d.uniqueId == entry.uniqueId || d.deprecatedUid == entry.uniqueId;
        };

        std::unique_ptr<juce::AudioPluginInstance> instance;

        if (matches (audioOutDesc))
            instance = std::make_unique<AudioOutputPlugin>();
        else if (matches (audioInDesc))
            instance = std::make_unique<AudioInputPlugin>();
        else if (matches (midiInDesc))
            instance = std::make_unique<MidiInputPlugin>();

        if (instance != nullptr)
            callback (std::move (instance), {});
        else
            callback (nullptr, InternalPluginFormat::invalidNameError);
    }
}
