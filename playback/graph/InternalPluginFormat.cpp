#include "playback/graph/InternalPluginFormat.h"

#include "playback/graph/GraphIOPluginFormat.h"
#include "playback/graph/InternalPluginBase.h"

#include <map>

namespace pvl
{
    const InternalPluginFormat::Row InternalPluginFormat::catalogue[22] =
    {
        { "SoundFont Loader",    "24A30E8F-2FDE-4BDD-8871-EB5598BBCA8F", -1 },
        { "Internal Midi Synth", "71712C28-2EDB-4DA3-BA87-CA958F71FA2D", 0 },
        { "Midi Synth Plugin",   "FE2A740E-8080-4F27-A49D-FD208B8D1845", 8 },
        { "CountDownSynth",      "27A3954C-F5A4-4439-8B8A-1C976815BB5B", 1 },
        { "MetronomeSynth1",     "F9487E87-BC09-4976-BAF3-70A471935129", 2 },
        { "MetronomeSynth2",     "CCF134AF-186A-47AD-933A-0C2CFA797034", 3 },
        { "MetronomeSynth3",     "313E4D8B-87D5-4C62-B82F-122F1E162C25", 4 },
        { "MetronomeSynth4",     "6AFC6909-8BAE-4CF5-B66E-6A0B920EF672", 5 },
        { "MetronomeSynth5",     "FC4BB8EE-71E5-4F9B-90F0-76E11196733C", 6 },
        { "MetronomeSynth6",     "28806CC1-E3E7-4186-816E-E0FEF9DE43F4", 7 },
        { "Compressor",          "2CA34DDA-6A1A-4394-941D-A2715E8D3CF7", -1 },
        { "Stomp",               "C15FCC47-EB07-4B18-864F-15E26D4839E9", -1 },
        { "AmpHead",             "80C768D7-6A21-4E46-9392-A1D92A3A5447", -1 },
        { "AmpHeadEx",           "5DFA9BBC-816A-4F18-9D48-B05A5DA7A47F", -1 },
        { "Equalizer",           "36F25F94-CE05-4A17-A340-807A678C59BA", -1 },
        { "Convolver",           "0AA73563-C0A6-4E00-815A-CEAFA3EA7284", -1 },
        { "Reverberator",        "02B00836-3066-4330-908B-ECBB9D9B8B9A", -1 },
        { "Echo",                "0CBB1632-AA70-4741-877A-DA55160C8B32", -1 },
        { "Tuner",               "427A6073-1BD3-42A5-A9CD-5545171E8B36", -1 },
        { "Stereo Chorus",       "014F903E-F3EC-4F64-AAF8-5A9E6D9C7BD4", -1 },
        { "Overdrive",           "8DE6F151-3508-415E-B249-80BF08F01A44", -1 },
        { "Noise Gate",          "E1DF15C1-AE6F-49A0-8D63-FE51E491B2A3", -1 },
    };

    namespace
    {
        constexpr int channelGraphRow = 2;

        // Creation compares in this order: the two MIDI synths, the rhythm synths, the SoundFont
        // loader, then the effects.
        constexpr int creationOrder[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 };

        int findRow (const juce::String& identifier)
        {
            for (int i = 0; i < InternalPluginFormat::catalogueSize; ++i)
                if (identifier == InternalPluginFormat::catalogue[i].identifier)
                    return i;

            return -1;
        }

        // Registered classes by row. Registration happens at start-up, before formats are built.
        std::map<int, InternalPluginFormat::Factory>& getFactories()
        {
            static std::map<int, InternalPluginFormat::Factory> factories;
            return factories;
        }
    }

    bool InternalPluginFormat::registerProcessorClass (const juce::String& identifier, Factory factory)
    {
        const auto row = findRow (identifier);

        if (row < 0 || factory == nullptr)
            return false;

        getFactories()[row] = std::move (factory);
        return true;
    }

    void InternalPluginFormat::unregisterProcessorClass (const juce::String& identifier)
    {
        getFactories().erase (findRow (identifier));
    }

    InternalPluginFormat::InternalPluginFormat()
    {
        for (auto& [row, factory] : getFactories())
        {
            auto instance = factory (0.0, true);

            if (instance == nullptr)
                continue;

            auto& d = descriptions[row];
            instance->fillInPluginDescription (d);
            d.uniqueId = juce::String (catalogue[row].identifier).hashCode();
            d.pluginFormatName = getName();
            d.fileOrIdentifier = InternalPluginBase::internalFileIdentifier;
            d.version = "1.0";

            if (row == channelGraphRow)
            {
                d.isInstrument = true;
                d.numInputChannels = 0;
                d.numOutputChannels = 2;
            }

            described[row] = true;
        }
    }

    const juce::PluginDescription* InternalPluginFormat::getDescriptionForRow (int row) const
    {
        return juce::isPositiveAndBelow (row, catalogueSize) && described[row] ? &descriptions[row] : nullptr;
    }

    const juce::PluginDescription* InternalPluginFormat::getDescriptionForKind (int kind) const
    {
        for (int row = 0; row < catalogueSize; ++row)
            if (catalogue[row].kindIndex >= 0 && catalogue[row].kindIndex == kind)
                return getDescriptionForRow (row);

        return nullptr;
    }

    void InternalPluginFormat::addListedTypes (juce::Array<juce::PluginDescription>& internalTypes,
                                               juce::Array<juce::PluginDescription>& ioTypes) const
    {
        for (const auto* name : { "Internal Midi Synth", "Midi Synth Plugin", "Equalizer" })
            for (int row = 0; row < catalogueSize; ++row)
                if (juce::String (catalogue[row].name) == name)
                    if (auto* d = getDescriptionForRow (row))
                        internalTypes.add (*d);

        GraphIOPluginFormat().getAllTypes (ioTypes);
    }

    bool InternalPluginFormat::fileMightContainThisPluginType (const juce::String& fileOrIdentifier)
    {
        return fileOrIdentifier == InternalPluginBase::internalFileIdentifier;
    }

    void InternalPluginFormat::createPluginInstance (const juce::PluginDescription& d, double initialSampleRate, int,
                                                     PluginCreationCallback callback)
    {
        auto& factories = getFactories();

        for (const auto row : creationOrder)
        {
            if (d.uniqueId != juce::String (catalogue[row].identifier).hashCode())
                continue;

            const auto it = factories.find (row);

            if (it == factories.end())
                break;

            if (auto instance = it->second (initialSampleRate, false))
            {
                callback (std::move (instance), {});
                return;
            }

            break;
        }

        callback (nullptr, invalidNameError);
    }
}
