#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** One directed connection of a plug-in graph: (source node, output channel) to
        (destination node, input channel). MIDI connections use midiChannelIndex at both ends. */
    class PluginGraphConnection
    {
    public:
        /** The channel index of a node's MIDI input or output. */
        static constexpr int midiChannelIndex = 0x8000;

        PluginGraphConnection() = default;
        PluginGraphConnection (juce::uint32 srcId, int srcChannel, juce::uint32 dstId, int dstChannel) noexcept
            : sourceNodeId (srcId), sourceChannelIndex (srcChannel), destNodeId (dstId), destChannelIndex (dstChannel) {}
        PluginGraphConnection (const PluginGraphConnection&) = default;
        PluginGraphConnection& operator= (const PluginGraphConnection&) = default;
        virtual ~PluginGraphConnection() = default;

        /** The graph's ordering: source id, destination id, source channel, destination channel. */
        bool operator< (const PluginGraphConnection& other) const noexcept
        {
            if (sourceNodeId != other.sourceNodeId)             return sourceNodeId < other.sourceNodeId;
            if (destNodeId != other.destNodeId)                 return destNodeId < other.destNodeId;
            if (sourceChannelIndex != other.sourceChannelIndex) return sourceChannelIndex < other.sourceChannelIndex;
            return destChannelIndex < other.destChannelIndex;
        }

        bool operator== (const PluginGraphConnection& other) const noexcept
        {
            return sourceNodeId == other.sourceNodeId && sourceChannelIndex == other.sourceChannelIndex
                && destNodeId == other.destNodeId && destChannelIndex == other.destChannelIndex;
        }

        juce::uint32 sourceNodeId = 0;
        int sourceChannelIndex = 0;
        juce::uint32 destNodeId = 0;
        int destChannelIndex = 0;
    };
}
