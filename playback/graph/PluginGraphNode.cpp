#include "playback/graph/PluginGraphNode.h"

#include "playback/graph/InternalPluginBase.h"

namespace pvl
{
    PluginGraphNode::PluginGraphNode (juce::uint32 id, juce::AudioProcessor* p, bool owns)
        : nodeId (id), ownsProcessor (owns), processor (p), name (p->getName())
    {
        jassert (p != nullptr && id != 0);
    }

    PluginGraphNode::~PluginGraphNode()
    {
        if (ownsProcessor)
            delete processor;
    }

    void PluginGraphNode::setParentGraph (PluginGraph* graph)
    {
        if (auto* internal = dynamic_cast<InternalPluginBase*> (processor))
            internal->setParentGraph (graph);
    }

    void PluginGraphNode::prepare (double sampleRate, int blockSize, PluginGraph* graph)
    {
        if (auto* internal = dynamic_cast<InternalPluginBase*> (processor))
            if (internal->getParentGraph() != graph)
                internal->setParentGraph (graph);

        if (sampleRate == lastSampleRate && blockSize == lastBlockSize)
            return;

        if (lastSampleRate != 0.0 && lastBlockSize != 0)
            processor->reset();

        lastSampleRate = sampleRate;
        lastBlockSize = blockSize;
        processor->setPlayConfigDetails (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels(),
                                         sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    bool PluginGraphNode::canBeBypassed() const
    {
        auto* internal = dynamic_cast<InternalPluginBase*> (processor);
        return internal != nullptr && internal->canBeBypassed();
    }

    bool PluginGraphNode::isBypassed() const
    {
        auto* internal = dynamic_cast<InternalPluginBase*> (processor);
        return internal != nullptr && internal->isBypassed();
    }

    void PluginGraphNode::setBypassed (bool shouldBeBypassed)
    {
        if (auto* internal = dynamic_cast<InternalPluginBase*> (processor))
            internal->setBypassed (shouldBeBypassed);
    }
}
