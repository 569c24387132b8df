// Cost of one block of the program's plug-in graph against JUCE's AudioProcessorGraph on the
// same processors: a chain of 50 gain nodes and a fan-out of 50 gain nodes between the graph's
// input and output, at 64 and 512 samples.

#include "playback/graph/PluginGraph.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    constexpr int numNodes = 50;
    constexpr double rate = 44100.0;

    class Gain final : public juce::AudioPluginInstance
    {
    public:
        Gain() { setPlayConfigDetails (2, 2, rate, 512); }
        const juce::String getName() const override                     { return "Gain"; }
        void prepareToPlay (double, int) override                       {}
        void releaseResources() override                                {}
        void processBlock (juce::AudioBuffer<float>& b, juce::MidiBuffer&) override { b.applyGain (0.99f); }
        using juce::AudioPluginInstance::processBlock;
        double getTailLengthSeconds() const override                    { return 0.0; }
        bool acceptsMidi() const override                               { return false; }
        bool producesMidi() const override                              { return false; }
        juce::AudioProcessorEditor* createEditor() override             { return nullptr; }
        bool hasEditor() const override                                 { return false; }
        int getNumPrograms() override                                   { return 0; }
        int getCurrentProgram() override                                { return 0; }
        void setCurrentProgram (int) override                           {}
        const juce::String getProgramName (int) override                { return {}; }
        void changeProgramName (int, const juce::String&) override      {}
        void getStateInformation (juce::MemoryBlock&) override          {}
        void setStateInformation (const void*, int) override            {}
        void fillInPluginDescription (juce::PluginDescription& d) const override { d.name = "Gain"; }
    };

    class BenchGraph final : public pvl::PluginGraph
    {
    public:
        juce::String getIdentifier() const override                     { return "BENCH-GRAPH"; }
    };

    void buildOurs (BenchGraph& g, bool fanOut, int blockSize)
    {
        g.setPlayConfigDetails (2, 2, rate, blockSize);
        const auto in = g.getAudioInputNode()->getNodeId(), out = g.getAudioOutputNode()->getNodeId();
        auto previous = in;

        for (int i = 0; i < numNodes; ++i)
        {
            const auto id = g.addNode (new Gain())->getNodeId();

            for (int c = 0; c < 2; ++c)
            {
                g.addConnection (fanOut ? in : previous, c, id, c);

                if (fanOut)
                    g.addConnection (id, c, out, c);
            }

            previous = id;
        }

        if (! fanOut)
            for (int c = 0; c < 2; ++c)
                g.addConnection (previous, c, out, c);

        g.prepareToPlay (rate, blockSize);
    }

    void buildJuce (juce::AudioProcessorGraph& g, bool fanOut, int blockSize)
    {
        using G = juce::AudioProcessorGraph;
        g.setPlayConfigDetails (2, 2, rate, blockSize);
        const auto in = g.addNode (std::make_unique<G::AudioGraphIOProcessor> (G::AudioGraphIOProcessor::audioInputNode))->nodeID;
        const auto out = g.addNode (std::make_unique<G::AudioGraphIOProcessor> (G::AudioGraphIOProcessor::audioOutputNode))->nodeID;
        auto previous = in;

        for (int i = 0; i < numNodes; ++i)
        {
            const auto id = g.addNode (std::make_unique<Gain>())->nodeID;

            for (int c = 0; c < 2; ++c)
            {
                g.addConnection ({ { fanOut ? in : previous, c }, { id, c } });

                if (fanOut)
                    g.addConnection ({ { id, c }, { out, c } });
            }

            previous = id;
        }

        if (! fanOut)
            for (int c = 0; c < 2; ++c)
                g.addConnection ({ { previous, c }, { out, c } });

        g.prepareToPlay (rate, blockSize);
    }

    template <typename Graph, typename Build>
    void runBlocks (benchmark::State& state, Build build)
    {
        const auto blockSize = (int) state.range (0);
        const auto fanOut = state.range (1) != 0;
        Graph graph;
        build (graph, fanOut, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            graph.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }

    void OurGraph (benchmark::State& state)   { runBlocks<BenchGraph> (state, buildOurs); }
    void JuceGraph (benchmark::State& state)  { runBlocks<juce::AudioProcessorGraph> (state, buildJuce); }
}

// Arguments: block size, fan-out (1) or chain (0).
BENCHMARK (OurGraph)->Args ({ 64, 0 })->Args ({ 512, 0 })->Args ({ 64, 1 })->Args ({ 512, 1 });
BENCHMARK (JuceGraph)->Args ({ 64, 0 })->Args ({ 512, 0 })->Args ({ 64, 1 })->Args ({ 512, 1 });

// JUCE is initialised for the whole run and shut down before the benchmark library's and the
// C++ run time's static objects go. Repetitions of the two graphs are interleaved at random
// unless the command line says otherwise, so that a busy spell of the machine does not land
// on one side only.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<char*> args (argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";

    if (std::none_of (args.begin(), args.end(), [] (const char* a) { return std::strstr (a, "random_interleaving") != nullptr; }))
        args.push_back (interleave.data());

    argc = (int) args.size();
    args.push_back (nullptr);
    argv = args.data();
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
