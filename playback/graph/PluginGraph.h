#pragma once

#include "playback/graph/AudioGraphRenderingOp.h"
#include "playback/graph/InternalPluginBase.h"
#include "playback/graph/PluginGraphConnection.h"
#include "playback/graph/PluginGraphNode.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace pvl
{
    /** The program's own audio and MIDI processing graph: nodes that wrap processors (internal
        plug-ins, hosted plug-ins, other graphs) and directed connections between their channels.
        A graph is itself an internal plug-in, so graphs nest.

        Editing happens on the message thread; every structural change sends a change message and
        triggers an asynchronous rebuild of the render sequence.

        The build side (message thread) compiles the topology into a RenderSequence, which owns
        its operations, scratch channels, MIDI buffers and output accumulator, all sized for the
        block size, and publishes it with one atomic exchange. The render side (audio thread)
        picks up a published sequence at the start of a block, hands the one it replaces back
        through a lock-free retire queue, and never allocates, frees or locks; the message thread
        deletes retired sequences. Every graph, nested or not, does this for itself, so editing a
        nested graph never touches a sequence its parent is running.
    */
    class PluginGraph : public InternalPluginBase,
                        public juce::AsyncUpdater,
                        public juce::ChangeBroadcaster
    {
    public:
        /** While not zero every graph renders silence and no MIDI. Raised and lowered around
            opening documents and creating synthesizers: the one pvl::graphBuildCounter. */
        static std::atomic<int>& renderSuspendCount;

        /** Most nodes and connections a saved topology may hold, and the deepest nesting of
            graph states; anything beyond is not loaded. */
        static constexpr int maxSavedNodes = 4096;
        static constexpr int maxSavedConnections = 200000;
        static constexpr int maxStateNesting = 16;

        /** One enabled stereo output bus "Output" and no input: the layout of a graph that makes
            sound from MIDI alone. */
        static BusesProperties makeOutputOnlyBuses();

        /** A graph with the given buses, configured to the open device, with its I/O nodes. */
        explicit PluginGraph (const juce::AudioProcessor::BusesProperties& buses);

        /** A graph with a stereo input "Input" and a stereo output "Output". */
        PluginGraph();

        ~PluginGraph() override;

        //==============================================================================
        // Nodes

        /** Adds a processor as a node; null when p is null, this graph or already a node. A given
            id replaces the node that had it. */
        PluginGraphNode* addNode (juce::AudioProcessor* p, juce::uint32 nodeId = 0, bool ownsProcessor = true);

        /** Removes a node and its connections; false when no node has the id. */
        bool removeNode (juce::uint32 nodeId, bool markChanged = true);

        void removeNodeForProcessor (juce::AudioProcessor* p);
        void removeAllNodes();

        /** Removes every node and connection and drops the I/O nodes. */
        void clear();

        PluginGraphNode* getNodeForId (juce::uint32 nodeId) const;
        PluginGraphNode* getNodeForProcessor (juce::AudioProcessor* p) const;
        int getNumNodes() const noexcept                                { return nodes.size(); }
        PluginGraphNode* getNode (int index) const noexcept             { return nodes[index].get(); }

        juce::String makeUniqueNodeName (juce::AudioProcessor* p) const;

        /** Hands out the next process-wide node id. */
        static juce::uint32 nextNodeId();

        /** The highest node id handed out or accepted so far. */
        static juce::uint32 getLastNodeId() noexcept                    { return lastNodeId.load(); }

        /** Creates a processor from a description through the format manager and adds it at the
            position; null (after a warning) when it cannot be created. */
        PluginGraphNode* createNode (const juce::PluginDescription* d, double x, double y, juce::uint32 nodeId = 0);

        /** Finds or creates the audio input, MIDI input and audio output nodes. */
        virtual void createIONodes();

        bool setAudioInputNode (const juce::PluginDescription* d);
        bool setAudioOutputNode (const juce::PluginDescription* d);
        bool setMidiInputNode (const juce::PluginDescription* d);

        PluginGraphNode* getAudioInputNode() const noexcept             { return audioInputNode.get(); }
        PluginGraphNode* getAudioOutputNode() const noexcept            { return audioOutputNode.get(); }
        PluginGraphNode* getMidiInputNode() const noexcept              { return midiInputNode.get(); }

        void getNodePosition (juce::uint32 nodeId, double& x, double& y) const;
        void setNodePosition (juce::uint32 nodeId, double x, double y);

        // Names other code uses for the same operations.
        PluginGraphNode* addFilter (const juce::PluginDescription* d, double x, double y) { return createNode (d, x, y); }
        void removeGraphNode (juce::AudioProcessor* p)                  { removeNodeForProcessor (p); }
        bool removeNodeConnections (juce::uint32 nodeId)                { return disconnectNode (nodeId); }

        //==============================================================================
        // Connections

        int getNumConnections() const noexcept                          { return connections.size(); }
        const PluginGraphConnection* getConnection (int index) const noexcept { return connections[index]; }

        const PluginGraphConnection* getConnectionBetween (juce::uint32 srcId, int srcChannel,
                                                           juce::uint32 dstId, int dstChannel) const;
        bool isChannelRangeValid (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel) const;
        bool canConnect (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel) const;
        const PluginGraphConnection* addConnection (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel);
        void removeConnection (int index);
        bool removeConnection (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel);
        bool disconnectNode (juce::uint32 nodeId);
        void removeAllConnections();
        bool isConnectionLegal (const PluginGraphConnection& c) const;
        bool removeIllegalConnections();
        void getConnectionsOfNode (juce::uint32 nodeId, std::vector<const PluginGraphConnection*>& out) const;

        using AddedConnections = std::vector<const PluginGraphConnection*>;
        void connectInputToNode (juce::uint32 nodeId, AddedConnections* added, int maxChannels);
        void connectNodeToOutput (juce::uint32 nodeId, AddedConnections* added, int maxChannels);
        void connectInputToOutput (AddedConnections* added);

        //==============================================================================
        // Change notification

        /** Sets the changed flag and sends a change message. */
        void changed();

        /** Clears the changed flag, with a change message when it was set. */
        void clearChangedFlag();

        bool hasChanged() const noexcept                                { return changedFlag; }

        //==============================================================================
        // Render sequence (build side: message thread)

        /** Compiles the topology and publishes the new sequence. */
        void buildRenderSequence();

        /** Publishes an empty sequence. */
        void clearRenderSequence();

        /** The number of operations of the sequence last built (for inspection). */
        int getNumRenderOps() const noexcept                            { return lastBuiltOpCount; }

        /** The number of scratch channels the sequence last built renders on (for inspection). */
        int getNumScratchChannels() const noexcept                      { return lastBuiltScratchChannels; }

        /** What the last build compiled, as class names of its operations in order. */
        juce::StringArray describeRenderSequence() const                { return lastBuiltDescription; }

        /** Frees the sequences the audio thread has let go of. Message thread. */
        void collectRetiredSequences();

        //==============================================================================
        // Render context of the block being rendered (audio thread, for the I/O nodes)

        juce::AudioBuffer<float>* getCurrentInput() const noexcept      { return currentInput; }
        juce::AudioBuffer<float>* getOutputAccumulator() const noexcept { return currentOutput; }
        juce::MidiBuffer* getCurrentMidiInput() const noexcept          { return currentMidiInput; }
        juce::MidiBuffer* getMidiOutput() const noexcept                { return currentMidiOutput; }

        /** Adds n samples of an output node's channels to the output accumulator. The first
            output of a block replaces the accumulator's contents, so it is never cleared first. */
        void addToOutput (const juce::AudioBuffer<float>& buffer, int n) noexcept;

        //==============================================================================
        // Saved topology

        void saveTopology (juce::XmlElement& parent);
        bool loadTopology (const juce::XmlElement& parent);
        juce::XmlElement* createNodeXml (const PluginGraphNode* node) const;
        PluginGraphNode* createNodeFromXml (const juce::XmlElement& e);
        static juce::XmlElement* createConnectionXml (const PluginGraphConnection& c);
        void restoreConnections (const juce::XmlElement& topology);

        /** The tag of the graph's own state element: its name with spaces as underscores. */
        juce::String getStateTag() const;

        //==============================================================================
        // Process-wide hooks

        /** The format manager graphs create nodes with; without one set, a manager holding the
            program's own formats. */
        static juce::AudioPluginFormatManager& getFormatManager();
        static void setFormatManager (juce::AudioPluginFormatManager* manager);

        /** Decides whether a hosted plug-in named by a saved topology may be created (it must be
            one the user scanned); without a rule none is, and a placeholder keeps its place. */
        using HostedPluginRule = std::function<bool (const juce::PluginDescription&)>;
        static void setHostedPluginRule (HostedPluginRule rule);

        /** Where "Couldn't create filter" warnings go; by default an asynchronous message box. */
        using WarningHandler = std::function<void (const juce::String& title, const juce::String& message)>;
        static void setWarningHandler (WarningHandler handler);

        //==============================================================================
        const juce::String getName() const override                     { return "AudioGraph"; }
        void prepareToPlay (double sampleRate, int blockSize) override;
        void releaseResources() override;
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using InternalPluginBase::processBlock;
        double getTailLengthSeconds() const override                    { return 0.0; }
        bool acceptsMidi() const override                               { return true; }
        bool producesMidi() const override                              { return true; }
        void reset() override;
        void setNonRealtime (bool isNonRealtime) noexcept override;
        void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
        bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
        void attachedToGraph() override;
        void detachedFromGraph() override                               {}
        void getStateInformation (juce::MemoryBlock& dest) override;
        void setStateInformation (const void* data, int sizeInBytes) override;
        void saveExtraState (juce::XmlElement& state) override          { saveTopology (state); }
        void loadExtraState (const juce::XmlElement& state) override    { loadTopology (state); }

        /** AsyncUpdater: rebuilds the render sequence. */
        void handleAsyncUpdate() override;

    protected:
        /** Renders one block of at most the prepared block size with the given sequence. */
        struct RenderSequence;
        void renderChunk (RenderSequence& seq, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midiIn,
                          juce::MidiBuffer& midiOut, int numSamples) noexcept;

    private:
        class SequenceCompiler;

        static bool isHostedPluginAllowed (const juce::PluginDescription& d);
        void configureToCurrentDevice();
        void triggerRebuild()                                           { triggerAsyncUpdate(); }
        void publish (std::unique_ptr<RenderSequence> seq);
        RenderSequence* acquireSequence() noexcept;
        bool replaceIONode (PluginGraphNode::Ptr& slot, const juce::PluginDescription* d, double x, double y);

        juce::ReferenceCountedArray<PluginGraphNode> nodes;
        juce::OwnedArray<PluginGraphConnection> connections;
        bool changedFlag = false;
        PluginGraphNode::Ptr audioInputNode, audioOutputNode, midiInputNode;
        juce::AudioPlayHead* graphPlayHead = nullptr;

        // Build side.
        int lastBuiltOpCount = 0, lastBuiltScratchChannels = 0;
        juce::StringArray lastBuiltDescription;

        // Hand-over between the build side and the render side.
        std::atomic<RenderSequence*> pendingSequence { nullptr };
        RenderSequence* activeSequence = nullptr;                 // audio thread (or the build side while idle)
        static constexpr int retireCapacity = 8;
        juce::AbstractFifo retireFifo { retireCapacity };
        RenderSequence* retired[retireCapacity] {};
        std::atomic<bool> rendering { false };

        // Render context of the current block (audio thread).
        juce::AudioBuffer<float>* currentInput = nullptr;
        juce::AudioBuffer<float>* currentOutput = nullptr;
        juce::MidiBuffer* currentMidiInput = nullptr;
        juce::MidiBuffer* currentMidiOutput = nullptr;
        bool outputWritten = false;
        int currentLength = 0, outputChannels = 0;

        static std::atomic<juce::uint32> lastNodeId;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGraph)
    };
}
