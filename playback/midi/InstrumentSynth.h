#pragma once

#include "playback/graph/PluginGraphNode.h"
#include "playback/midi/InstrumentSynthState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace pvl
{
    class ChannelGraph;
    class InstrumentManager;

    /** A synth configuration: a name, a chain of plug-in descriptions (only the first is ever
        made or compared), the saved state with gain and transpose, an availability flag and a
        64-bit identity by which the instrument maps refer to it.

        The identity's high half is the name hash, its low half the chain hash (both JUCE string
        hashes): 0 is the default configuration, name hash 0 with a chain hash a plug-in
        configuration, and a custom configuration carries the hash of its name.

        Used on the message thread; createNode runs wherever its caller runs.
    */
    class InstrumentSynth
    {
    public:
        static constexpr const char* synthTag = "synth";
        static constexpr const char* pluginsTag = "plugins";
        static constexpr int formatVersion = 1;

        /** The manager answers the plug-in tests; without one every plug-in counts as present. */
        explicit InstrumentSynth (InstrumentManager* owner = nullptr);
        virtual ~InstrumentSynth() = default;

        //==============================================================================
        /** Appends a copy of the description; names the configuration after it when unnamed. */
        void addPlugin (const juce::PluginDescription& description);

        const juce::Array<juce::PluginDescription>& getPlugins() const noexcept     { return chain; }
        const juce::PluginDescription* getFirstPlugin() const noexcept
        {
            return chain.isEmpty() ? nullptr : &chain.getReference (0);
        }

        void updateChainHash();
        void makeCustom();
        void makePluginSynth();
        void clearNameHash() noexcept                           { nameHash = 0; }

        /** Both halves 0: the identity of the default configuration. */
        void clearIdentity() noexcept                           { nameHash = chainHash = 0; }

        int getNameHash() const noexcept                        { return nameHash; }
        int getChainHash() const noexcept                       { return chainHash; }
        juce::uint64 getIdentity() const noexcept;

        /** The identity as stored: lowercase hexadecimal without leading zeros. */
        juce::String getIdentityText() const;

        bool isDefault() const noexcept                         { return getIdentity() == 0; }
        bool isPluginSynth() const noexcept                     { return nameHash == 0 && chainHash != 0; }
        bool isAvailable() const noexcept                       { return available; }

        const juce::String& getName() const noexcept            { return name; }
        void setName (const juce::String& newName)              { name = newName; }

        const std::shared_ptr<InstrumentSynthState>& getState() const noexcept  { return state; }

        juce::String getManufacturer() const;

        /** The first plug-in's maker is not this program's maker. */
        bool isOtherMaker() const;

        /** Same object; or equal names, first plug-ins that are the same plug-in, and equal
            states. A configuration without plug-ins matches only one without plug-ins. */
        bool operator== (const InstrumentSynth& other) const;
        bool operator!= (const InstrumentSynth& other) const    { return ! operator== (other); }

        /** A copy through its stored form: same name, plug-ins and state, no name hash. */
        std::shared_ptr<InstrumentSynth> clone() const;

        /** Tests the plug-ins again and appends a line per missing one; the availability. */
        bool checkPlugins (juce::String& report);

        //==============================================================================
        /** Makes a node of the description in the graph. The internal MIDI synthesizer gets the
            program; any other plug-in gets this configuration's state, and the graph its gain
            (0..20) and transpose. Installing the node is the caller's task. */
        PluginGraphNode::Ptr createNode (const std::shared_ptr<ChannelGraph>& graph,
                                         const juce::PluginDescription* description, int program);

        /** createNode with the first plug-in while the graph-building counter is raised. */
        PluginGraphNode::Ptr createNodeHeld (const std::shared_ptr<ChannelGraph>& graph, int program);

        //==============================================================================
        /** Reads a stored "synth" element; false for a missing or old version, no name or no
            plug-in. The identity is the caller's to give. */
        bool readXml (const juce::XmlElement& element);
        void writeXml (juce::XmlElement& element) const;

        /** True for a processor that is the internal MIDI synthesizer. */
        static bool isInternalMidiSynth (const juce::AudioProcessor* processor);

        /** Decimal reading of stored numbers: white space, a sign, the digits up to the first
            other character; 0 without digits. */
        static int parseDecimal (const juce::String& text);

    private:
        InstrumentManager* manager;
        juce::String name;
        juce::Array<juce::PluginDescription> chain;
        bool available = true;
        std::shared_ptr<InstrumentSynthState> state;
        int nameHash = 0, chainHash = 0;

        JUCE_LEAK_DETECTOR (InstrumentSynth)
    };
}
