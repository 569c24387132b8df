#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    /** The program's audio and MIDI processing graph, as far as the song model uses it: a graph
        that saves itself into an XML element and rebuilds itself from one.

        This is the stand-in that the plug-in graph and hosting subsystem replaces with the real
        graph. It holds no nodes; it keeps the saved state it was given and writes it back
        unchanged, so a song's plug-in sets survive a load and a save untouched.
    */
    class PluginGraph
    {
    public:
        /** An empty graph. */
        PluginGraph();
        virtual ~PluginGraph();

        /** The graph's name as an internal plug-in. */
        virtual juce::String getName() const;

        /** The graph's plug-in identifier. */
        virtual juce::String getIdentifier() const;

        /** Writes the graph into the element (its attributes and children). */
        virtual void saveToXml (juce::XmlElement& element) const;

        /** Rebuilds the graph from the element; false when the element holds no graph. */
        virtual bool loadFromXml (const juce::XmlElement& element);

        /** Finds the input and output nodes and rebuilds the list of render steps; the stand-in
            holds no nodes and has nothing to rebuild. */
        virtual void buildRenderSequence() {}

        /** True when the graph holds nothing. */
        bool isEmpty() const noexcept                   { return state == nullptr; }

    private:
        std::unique_ptr<juce::XmlElement> state;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGraph)
    };
}
