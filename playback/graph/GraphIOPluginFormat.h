#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl
{
    /** The plug-in format ("IO") that creates a graph's audio input, audio output and MIDI input
        nodes from their descriptions. It scans nothing; its three descriptions are handed out
        directly and stored in saved graphs.
    */
    class GraphIOPluginFormat final : public juce::AudioPluginFormat
    {
    public:
        GraphIOPluginFormat();

        /** The descriptions, in this order: audio input, audio output, MIDI input. */
        const juce::PluginDescription& getAudioInputDescription() const noexcept   { return audioInDesc; }
        const juce::PluginDescription& getAudioOutputDescription() const noexcept  { return audioOutDesc; }
        const juce::PluginDescription& getMidiInputDescription() const noexcept    { return midiInDesc; }

        /** Adds the three descriptions to a list. */
        void getAllTypes (juce::Array<juce::PluginDescription>& results) const;

        //==============================================================================
        juce::String getName() const override                                   { return "IO"; }
        void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
        bool fileMightContainThisPluginType (const juce::String& fileOrIdentifier) override;
        juce::String getNameOfPluginFromIdentifier (const juce::String& id) override { return id; }
        bool pluginNeedsRescanning (const juce::PluginDescription&) override    { return false; }
        bool doesPluginStillExist (const juce::PluginDescription&) override     { return true; }
        bool canScanForPlugins() const override                                 { return false; }
        bool isTrivialToScan() const override                                   { return true; }
        juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
        juce::FileSearchPath getDefaultLocationsToSearch() override             { return {}; }

    private:
        void createPluginInstance (const juce::PluginDescription& d, double initialSampleRate, int initialBufferSize,
                                   PluginCreationCallback callback) override;
        bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

        juce::PluginDescription audioInDesc, audioOutDesc, midiInDesc;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphIOPluginFormat)
    };
}
