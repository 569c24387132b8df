#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace pvl
{
    class PluginGraph;

    /** One node of a plug-in graph: a processor (internal, hosted or another graph), its id, its
        display name and its position in the routing editor ("x_pos", "y_pos", fractions 0..1).

        Held by reference count: by the graph's node list and by every render operation that
        still uses it, so a node removed while audio runs lives until the old operations are
        deleted on the message thread. Its removed flag, read on the audio thread, stops those
        operations from calling the processor in the meantime.
    */
    class PluginGraphNode : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<PluginGraphNode>;

        PluginGraphNode (juce::uint32 nodeId, juce::AudioProcessor* processor, bool ownsProcessor);
        ~PluginGraphNode() override;

        juce::uint32 getNodeId() const noexcept                         { return nodeId; }
        juce::AudioProcessor* getProcessor() const noexcept             { return processor; }

        const juce::String& getName() const noexcept                    { return name; }
        void setName (const juce::String& newName)                      { name = newName; }

        bool isRemoved() const noexcept                                 { return removed.load (std::memory_order_acquire); }
        void setRemoved() noexcept                                      { removed.store (true, std::memory_order_release); }

        bool ownsItsProcessor() const noexcept                          { return ownsProcessor; }
        void setOwnsProcessor (bool owns) noexcept                      { ownsProcessor = owns; }

        /** The routing editor's position values and any other node properties. */
        juce::NamedValueSet properties;

        //==============================================================================
        /** Sets the parent of an internal plug-in (nothing for other processors). */
        void setParentGraph (PluginGraph* graph);

        /** Sets the parent when it differs, then prepares the processor when the rate or block
            size differ from its last preparation by this graph. Message thread. */
        void prepare (double sampleRate, int blockSize, PluginGraph* graph);

        bool canBeBypassed() const;
        bool isBypassed() const;
        void setBypassed (bool shouldBeBypassed);

    private:
        const juce::uint32 nodeId;
        std::atomic<bool> removed { false };
        bool ownsProcessor;
        juce::AudioProcessor* const processor;
        juce::String name;
        double lastSampleRate = 0.0;
        int lastBlockSize = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGraphNode)
    };
}
