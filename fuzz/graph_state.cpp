// Fuzz target: the plug-in graph's state reader (a graph state block as a song or a plug-in set
// stores it: the wrapped XML with "nodes", "node", "state" and "connection"), then the writer
// on whatever it loaded.

#include "playback/graph/PluginGraph.h"
#include "playback/graph/SafeStateXml.h"

#include <cstddef>
#include <cstdint>

namespace
{
    class FuzzGraph final : public pvl::PluginGraph
    {
    public:
        juce::String getIdentifier() const override { return "FUZZ-GRAPH"; }
    };

    struct Setup
    {
        Setup()
        {
            // Warnings of nodes that cannot be created go nowhere.
            pvl::PluginGraph::setWarningHandler ([] (const juce::String&, const juce::String&) {});
        }

        // Never shut down: JUCE's own statics are gone by the time this one would be.
        juce::ScopedJuceInitialiser_GUI* juce = new juce::ScopedJuceInitialiser_GUI();
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Setup setup;

    FuzzGraph graph;

    // The first byte chooses the reader: the raw state block, or the topology as XML text.
    if (size > 0 && (data[0] & 1) != 0)
    {
        const auto* chars = reinterpret_cast<const char*> (data + 1);

        if (! juce::CharPointer_UTF8::isValidString (chars, (int) size - 1))
            return 0;

        const auto text = juce::String::fromUTF8 (chars, (int) size - 1);

        if (auto parent = pvl::SafeStateXml::parse ("<g>" + text + "</g>"))
            graph.loadTopology (*parent);
    }
    else
    {
        graph.setStateInformation (data, (int) size);
    }

    juce::MemoryBlock saved;
    graph.getStateInformation (saved);
    graph.clear();
    return 0;
}
