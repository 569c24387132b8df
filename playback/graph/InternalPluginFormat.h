#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace pvl
{
    /** The plug-in format ("Internal") that creates the program's own processors (synthesizers,
        rhythm synthesizers, the channel graph plug-in, the internal effects) from descriptions.

        Its catalogue is fixed: every row has a name and an identifier that saved graphs refer to
        (through the description's uniqueId, the identifier's hash). The classes themselves live
        in the subsystems that build them, which register a factory for their row with
        registerProcessorClass. A row whose class is registered gets its description from a
        temporary instance when a format is built; a row without a class has no description and
        creating it fails with invalidNameError.
    */
    class InternalPluginFormat final : public juce::AudioPluginFormat
    {
    public:
        static constexpr const char* invalidNameError = "Invalid internal plugin name";

        /** Makes a processor of a catalogue row. forCatalogue is true for the temporary instance
            that only describes itself (no sounds loaded); sampleRate is 0 then. */
        using Factory = std::function<std::unique_ptr<juce::AudioPluginInstance> (double sampleRate, bool forCatalogue)>;

        struct Row
        {
            const char* name;
            const char* identifier;
            int kindIndex;          // argument of getDescriptionForKind, -1 for none
        };

        /** The catalogue, in its order. */
        static const Row catalogue[22];
        static constexpr int catalogueSize = 22;

        /** Registers the class of the catalogue row with this identifier; false for an
            identifier that is not in the catalogue. Formats built afterwards describe it. */
        static bool registerProcessorClass (const juce::String& identifier, Factory factory);

        /** Removes a registration (for tests). */
        static void unregisterProcessorClass (const juce::String& identifier);

        InternalPluginFormat();

        /** The description of a catalogue row, or null when its class is not registered. */
        const juce::PluginDescription* getDescriptionForRow (int row) const;

        /** By kind index: 0 "Internal Midi Synth", 1 "CountDownSynth", 2..7 "MetronomeSynth1..6",
            8 "Midi Synth Plugin"; null for other kinds and unregistered rows. */
        const juce::PluginDescription* getDescriptionForKind (int kind) const;

        /** Adds the descriptions of "Internal Midi Synth", "Midi Synth Plugin" and "Equalizer"
            (those registered) to internalTypes, and the graph I/O format's three to ioTypes. */
        void addListedTypes (juce::Array<juce::PluginDescription>& internalTypes,
                             juce::Array<juce::PluginDescription>& ioTypes) const;

        //==============================================================================
        juce::String getName() const override                                   { return "Internal"; }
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

        juce::PluginDescription descriptions[catalogueSize];
        bool described[catalogueSize] {};

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalPluginFormat)
    };
}
