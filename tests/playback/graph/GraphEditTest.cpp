#include "GraphTestProcessors.h"

#include "playback/graph/AudioInputPlugin.h"
#include "playback/graph/AudioOutputPlugin.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pvl::test
{
    namespace
    {
        constexpr int midiIndex = PluginGraphConnection::midiChannelIndex;

        TestProcessor* makeEditProcessor (int channels = 2, const juce::String& name = "Test", bool takesMidi = false, bool makesMidi = false)
        {
            TestProcessor::Setup s;
            s.channels = channels;
            s.name = name;
            s.takesMidi = takesMidi;
            s.makesMidi = makesMidi;
            return new TestProcessor (s);
        }
    }

    TEST (GraphEdit, AddNodeRefusesNullItselfAndDuplicates)
    {
        TestGraph graph;
        auto* p = makeEditProcessor();
        ASSERT_NE (graph.addNode (p), nullptr);
        const auto count = graph.getNumNodes();

        EXPECT_EQ (graph.addNode (nullptr), nullptr);
        EXPECT_EQ (graph.addNode (&graph, 0, false), nullptr);
        EXPECT_EQ (graph.addNode (p, 0, false), nullptr);
        EXPECT_EQ (graph.getNumNodes(), count);
    }

    TEST (GraphEdit, GivenIdsReplaceAndIdsStayUniqueAcrossGraphs)
    {
        TestGraph a, b;
        auto* first = a.addNode (makeEditProcessor());
        auto* second = b.addNode (makeEditProcessor());
        EXPECT_NE (first->getNodeId(), second->getNodeId());

        const auto high = PluginGraph::getLastNodeId() + 50;
        auto* seven = a.addNode (makeEditProcessor(), high);
        a.addConnection (a.getAudioInputNode()->getNodeId(), 0, high, 0);
        ASSERT_NE (seven, nullptr);
        auto* replacement = a.addNode (makeEditProcessor (1), high);
        ASSERT_NE (replacement, nullptr);
        EXPECT_EQ (a.getNodeForId (high), replacement);
        EXPECT_EQ (a.getNumConnections(), 0) << "the replaced node's connections go";
        EXPECT_GE (PluginGraph::getLastNodeId(), high);
        EXPECT_GT (b.addNode (makeEditProcessor())->getNodeId(), high);
    }

    TEST (GraphEdit, NodeNamesAreUniqueAndIONodesKeepTheirNames)
    {
        TestGraph graph;
        auto id = [&] (int i) { return graph.addNode (makeEditProcessor (2, "Echo"))->getNodeId() + (juce::uint32) i * 0; };
        id (0);
        const auto second = id (0);
        id (0);

        juce::StringArray names;
        for (int i = 0; i < graph.getNumNodes(); ++i)
            names.add (graph.getNode (i)->getName());

        EXPECT_TRUE (names.contains ("Echo 1") && names.contains ("Echo 2") && names.contains ("Echo 3"));
        EXPECT_TRUE (names.contains ("Audio Input") && names.contains ("Audio Output") && names.contains ("Midi Input"));

        graph.removeNode (second);
        EXPECT_EQ (graph.addNode (makeEditProcessor (2, "Echo"))->getName(), "Echo 2");
    }

    TEST (GraphEdit, CanConnectRules)
    {
        TestGraph graph;
        const auto a = graph.addNode (makeEditProcessor (2, "A", false, true))->getNodeId();   // makes MIDI
        const auto b = graph.addNode (makeEditProcessor (1, "B", true, false))->getNodeId();   // takes MIDI
        const auto c = graph.addNode (makeEditProcessor (2, "C"))->getNodeId();
        graph.addConnection (a, 0, b, 0);

        struct Case { juce::uint32 src; int srcCh; juce::uint32 dst; int dstCh; bool ok; const char* what; };
        const Case cases[] = {
            { a, 1, b, 0, true, "audio" },
            { a, midiIndex, b, midiIndex, true, "MIDI" },
            { a, 0, b, midiIndex, false, "audio to MIDI" },
            { a, 0, a, 1, false, "self" },
            { a, -1, b, 0, false, "negative channel" },
            { a, 2, b, 0, false, "beyond the source's outputs" },
            { a, 0, b, 1, false, "beyond the destination's inputs" },
            { c, midiIndex, b, midiIndex, false, "MIDI from a node that makes none" },
            { a, midiIndex, c, midiIndex, false, "MIDI into a node that takes none" },
            { a, 0, b, 0, false, "duplicate" },
            { a, 0, 999999, 0, false, "missing node" },
        };

        for (const auto& k : cases)
            EXPECT_EQ (graph.canConnect (k.src, k.srcCh, k.dst, k.dstCh), k.ok) << k.what;
    }

    TEST (GraphEdit, ConnectionsStaySortedWhateverTheOrderOfAdding)
    {
        TestGraph graph;
        const auto a = graph.addNode (makeEditProcessor())->getNodeId();
        const auto b = graph.addNode (makeEditProcessor())->getNodeId();
        const auto c = graph.addNode (makeEditProcessor())->getNodeId();

        graph.addConnection (b, 1, c, 0);
        graph.addConnection (a, 1, c, 1);
        graph.addConnection (a, 0, c, 1);
        graph.addConnection (a, 0, b, 1);
        graph.addConnection (b, 0, c, 0);

        for (int i = 1; i < graph.getNumConnections(); ++i)
            EXPECT_TRUE (*graph.getConnection (i - 1) < *graph.getConnection (i)) << i;
    }

    TEST (GraphEdit, AutomaticWiringMatchesChannelCounts)
    {
        struct Case { int inputChannels; int nodeChannels; std::vector<std::pair<int, int>> expected; };
        const Case cases[] = {
            { 1, 2, { { 0, 0 }, { 0, 1 } } },
            { 2, 1, { { 0, 0 }, { 1, 0 } } },
            { 2, 2, { { 0, 0 }, { 1, 1 } } },
        };

        for (const auto& k : cases)
        {
            TestGraph graph;
            auto* inputNode = graph.getAudioInputNode();
            inputNode->getProcessor()->setPlayConfigDetails (k.inputChannels, k.inputChannels, 44100.0, 64);
            const auto node = graph.addNode (makeEditProcessor (k.nodeChannels))->getNodeId();

            PluginGraph::AddedConnections added;
            graph.connectInputToNode (node, &added, 10000);

            std::vector<std::pair<int, int>> got;
            for (auto* c : added)
                if (c->sourceChannelIndex != midiIndex)
                    got.emplace_back (c->sourceChannelIndex, c->destChannelIndex);

            EXPECT_EQ (got, k.expected) << k.inputChannels << " into " << k.nodeChannels;
        }
    }

    TEST (GraphEdit, PositionsClampOnSetAndMissingNodesReadZero)
    {
        TestGraph graph;
        const auto id = graph.addNode (makeEditProcessor())->getNodeId();
        graph.setNodePosition (id, 1.5, -2.0);

        double x = -1, y = -1;
        graph.getNodePosition (id, x, y);
        EXPECT_EQ (juce::Point<double> (x, y), juce::Point<double> (1.0, 0.0));
        graph.getNodePosition (999999, x, y);
        EXPECT_EQ (juce::Point<double> (x, y), juce::Point<double> (0.0, 0.0));
    }

    TEST (GraphEdit, CreateIONodesAddsNothingWhenAllExistAndRemovingANodeDropsItsConnectionsFirst)
    {
        TestGraph graph;
        const auto count = graph.getNumNodes();
        graph.createIONodes();
        EXPECT_EQ (graph.getNumNodes(), count);

        const auto id = graph.addNode (makeEditProcessor())->getNodeId();
        graph.connectInputToNode (id, nullptr, 10000);
        graph.connectNodeToOutput (id, nullptr, 10000);
        EXPECT_EQ (graph.getNumConnections(), 4);
        EXPECT_TRUE (graph.removeNode (id));
        EXPECT_EQ (graph.getNumConnections(), 0);
        EXPECT_FALSE (graph.removeNode (id));
    }

    //==============================================================================
    namespace
    {
        struct BlockResult { juce::AudioBuffer<float> audio; juce::MidiBuffer midi; };

        BlockResult renderOnce (PluginGraph& graph, float value, int n = 64)
        {
            BlockResult r;
            r.audio.setSize (2, n);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    r.audio.setSample (c, i, value);

            r.midi.addEvent (juce::MidiMessage::noteOn (7, 60, 1.0f), 3);
            graph.processBlock (r.audio, r.midi);
            return r;
        }
    }

    TEST (GraphRenderSequence, CompiledOperationsForTypicalTopologies)
    {
        struct Case
        {
            const char* what;
            std::function<void (TestGraph&)> build;
            juce::StringArray expectedOps;   // empty: not checked
            std::function<void (TestGraph&)> check;
        };

        const auto chain = [] (TestGraph& g)
        {
            const auto id = g.addNode (makeEditProcessor())->getNodeId();
            g.connectInputToNode (id, nullptr, 10000);
            g.connectNodeToOutput (id, nullptr, 10000);
        };

        const Case cases[] = {
            { "a stereo chain needs no copies",
              chain,
              {},
              [] (TestGraph& g)
              {
                  const auto ops = g.describeRenderSequence();
                  EXPECT_FALSE (ops.contains ("CopyChannelOp"));
                  EXPECT_EQ (ops.indexOf ("ProcessBufferOp"), 2) << ops.joinIntoString (" ");
                  EXPECT_EQ (std::count (ops.begin(), ops.end(), juce::String ("ProcessBufferOp")), g.getNumNodes());
              } },
            { "two sources into one input add once",
              [] (TestGraph& g)
              {
                  const auto a = g.addNode (makeEditProcessor (1))->getNodeId();
                  const auto b = g.addNode (makeEditProcessor (1))->getNodeId();
                  const auto c = g.addNode (makeEditProcessor (1))->getNodeId();
                  g.addConnection (a, 0, c, 0);
                  g.addConnection (b, 0, c, 0);
              },
              {},
              [] (TestGraph& g)
              {
                  const auto ops = g.describeRenderSequence();
                  EXPECT_EQ (std::count (ops.begin(), ops.end(), juce::String ("AddChannelOp")), 1);
              } },
            { "a latency path delays the parallel one",
              [] (TestGraph& g)
              {
                  TestProcessor::Setup late;
                  late.delay = 100;
                  late.reportsLatency = true;
                  const auto a = g.addNode (new TestProcessor (late))->getNodeId();
                  const auto b = g.addNode (makeEditProcessor())->getNodeId();
                  const auto in = g.getAudioInputNode()->getNodeId(), out = g.getAudioOutputNode()->getNodeId();
                  g.addConnection (in, 0, a, 0);
                  g.addConnection (in, 0, b, 0);
                  g.addConnection (a, 0, out, 0);
                  g.addConnection (b, 0, out, 0);
              },
              {},
              [] (TestGraph& g)
              {
                  EXPECT_TRUE (g.describeRenderSequence().contains ("DelayChannelOp"));
                  // An impulse leaves once through each path, both 100 samples late.
                  juce::AudioBuffer<float> audio (2, 64);
                  juce::MidiBuffer midi;
                  std::vector<float> out;

                  for (int block = 0; block < 3; ++block)
                  {
                      audio.clear();
                      if (block == 0) audio.setSample (0, 0, 1.0f);
                      g.processBlock (audio, midi);
                      for (int i = 0; i < 64; ++i) out.push_back (audio.getSample (0, i));
                  }

                  EXPECT_FLOAT_EQ (out[100], 2.0f);
                  EXPECT_FLOAT_EQ (std::accumulate (out.begin(), out.end(), 0.0f), 2.0f);
              } },
            { "a loop compiles and renders",
              [] (TestGraph& g)
              {
                  const auto a = g.addNode (makeEditProcessor (2, "A", true, true))->getNodeId();
                  const auto b = g.addNode (makeEditProcessor (2, "B", true, true))->getNodeId();
                  g.addConnection (a, 0, b, 0);
                  g.addConnection (b, 0, a, 0);
                  g.addConnection (b, midiIndex, a, midiIndex);
                  g.addConnection (a, 1, g.getAudioOutputNode()->getNodeId(), 1);
              },
              {},
              [] (TestGraph& g)
              {
                  const auto r = renderOnce (g, 0.5f);
                  EXPECT_TRUE (std::isfinite (r.audio.getSample (1, 10)));
                  EXPECT_FLOAT_EQ (r.audio.getSample (0, 10), 0.0f) << "nothing reaches output 0";
              } },
        };

        for (const auto& k : cases)
        {
            SCOPED_TRACE (k.what);
            TestGraph graph;
            graph.setPlayConfigDetails (2, 2, 44100.0, 64);
            k.build (graph);
            graph.prepareToPlay (44100.0, 64);
            k.check (graph);
        }
    }

    TEST (GraphRenderSequence, SharedInputsAreSummedAsTheirSourcesRender)
    {
        // Thirty nodes between the graph's input and output, one in three with latency: the
        // output's input sums them all, each delayed to the longest path, while the scratch
        // channels stay as few as for one node.
        struct Case { const char* what; int latency; };

        for (const auto& k : { Case { "no latency", 0 }, Case { "latency on some paths", 10 } })
        {
            SCOPED_TRACE (k.what);
            TestGraph graph;
            graph.setPlayConfigDetails (2, 2, 44100.0, 64);
            const auto in = graph.getAudioInputNode()->getNodeId(), out = graph.getAudioOutputNode()->getNodeId();
            float total = 0.0f;

            for (int i = 0; i < 30; ++i)
            {
                TestProcessor::Setup s;
                s.gain = 0.1f * (float) (1 + i % 4);
                s.delay = i % 3 == 0 ? k.latency : 0;
                s.reportsLatency = true;
                total += s.gain;
                const auto id = graph.addNode (new TestProcessor (s))->getNodeId();

                for (int c = 0; c < 2; ++c)
                {
                    graph.addConnection (in, c, id, c);
                    graph.addConnection (id, c, out, c);
                }
            }

            graph.prepareToPlay (44100.0, 64);
            EXPECT_LE (graph.getNumScratchChannels(), 8);

            juce::AudioBuffer<float> audio (2, 64);
            juce::MidiBuffer midi;
            audio.clear();
            audio.setSample (1, 0, 1.0f);
            graph.processBlock (audio, midi);

            for (int i = 0; i < 64; ++i)
            {
                EXPECT_NEAR (audio.getSample (1, i), i == k.latency ? total : 0.0f, 1e-5f) << "sample " << i;
                EXPECT_EQ (audio.getSample (0, i), 0.0f);
            }
        }
    }

    TEST (GraphRenderSequence, InputAndOutputNodesReplaceWhatTheyWrite)
    {
        struct Case
        {
            const char* what;
            std::function<void (TestGraph&)> build;
            std::function<void (TestGraph&)> check;
        };

        const Case cases[] = {
            { "a removed input node leaves silence, not the block before",
              [] (TestGraph& g) { g.connectInputToOutput (nullptr); },
              [] (TestGraph& g)
              {
                  EXPECT_FLOAT_EQ (renderOnce (g, 0.5f).audio.getSample (1, 5), 0.5f);
                  g.removeNode (g.getAudioInputNode()->getNodeId());
                  const auto r = renderOnce (g, 0.25f);
                  EXPECT_FLOAT_EQ (r.audio.getSample (0, 5), 0.0f);
                  EXPECT_FLOAT_EQ (r.audio.getSample (1, 5), 0.0f);
              } },
            { "a mono block leaves the input's second channel silent",
              [] (TestGraph& g)
              {
                  g.addConnection (g.getAudioInputNode()->getNodeId(), 1, g.getAudioOutputNode()->getNodeId(), 0);
              },
              [] (TestGraph& g)
              {
                  EXPECT_FLOAT_EQ (renderOnce (g, 0.5f).audio.getSample (0, 5), 0.5f);
                  juce::AudioBuffer<float> mono (1, 64);
                  juce::MidiBuffer midi;
                  mono.clear();
                  mono.setSample (0, 5, 0.75f);
                  g.processBlock (mono, midi);
                  EXPECT_FLOAT_EQ (mono.getSample (0, 5), 0.0f);
              } },
            { "two output nodes add up",
              [] (TestGraph& g)
              {
                  g.connectInputToOutput (nullptr);
                  const auto second = g.addNode (new AudioOutputPlugin())->getNodeId();
                  g.addConnection (g.getAudioInputNode()->getNodeId(), 0, second, 0);
              },
              [] (TestGraph& g)
              {
                  const auto r = renderOnce (g, 0.25f);
                  EXPECT_FLOAT_EQ (r.audio.getSample (0, 5), 0.5f);
                  EXPECT_FLOAT_EQ (r.audio.getSample (1, 5), 0.25f);
              } },
            { "an input node rendered after the output does not disturb it",
              [] (TestGraph& g)
              {
                  g.removeNode (g.getAudioInputNode()->getNodeId());
                  TestProcessor::Setup s;
                  s.dc = 0.125f;
                  const auto source = g.addNode (new TestProcessor (s))->getNodeId();
                  g.connectNodeToOutput (source, nullptr, 2);
                  const auto in = g.addNode (new AudioInputPlugin())->getNodeId();
                  const auto sink = g.addNode (makeEditProcessor())->getNodeId();
                  g.addConnection (in, 0, sink, 0);
              },
              [] (TestGraph& g)
              {
                  const auto r = renderOnce (g, 0.5f);
                  EXPECT_FLOAT_EQ (r.audio.getSample (0, 5), 0.125f);
                  EXPECT_FLOAT_EQ (r.audio.getSample (1, 5), 0.125f);
              } },
        };

        for (const auto& k : cases)
        {
            SCOPED_TRACE (k.what);
            TestGraph graph;
            graph.setPlayConfigDetails (2, 2, 44100.0, 64);
            k.build (graph);
            graph.prepareToPlay (44100.0, 64);
            k.check (graph);
        }
    }

    TEST (GraphRenderSequence, SuspensionSilencesEveryGraphUntilTheCountReturnsToZero)
    {
        TestGraph graph;
        graph.setPlayConfigDetails (2, 2, 44100.0, 64);
        graph.connectInputToOutput (nullptr);
        graph.addNode (new TestMidiOutput());
        graph.addConnection (graph.getMidiInputNode()->getNodeId(), midiIndex,
                             graph.getNode (graph.getNumNodes() - 1)->getNodeId(), midiIndex);
        graph.prepareToPlay (44100.0, 64);

        auto r = renderOnce (graph, 0.5f);
        EXPECT_FLOAT_EQ (r.audio.getSample (0, 5), 0.5f);
        EXPECT_EQ (r.midi.getNumEvents(), 1) << "MIDI passes from the MIDI input to the MIDI output node";

        ++PluginGraph::renderSuspendCount;
        r = renderOnce (graph, 0.5f);
        --PluginGraph::renderSuspendCount;
        EXPECT_FLOAT_EQ (r.audio.getSample (0, 5), 0.0f);
        EXPECT_EQ (r.midi.getNumEvents(), 0);

        r = renderOnce (graph, 0.5f);
        EXPECT_FLOAT_EQ (r.audio.getSample (0, 5), 0.5f);
    }

    TEST (GraphRenderSequence, ARemovedNodeStopsAtOnceAndBlockSizeChangesRepreparOnce)
    {
        TestGraph graph;
        graph.setPlayConfigDetails (2, 2, 44100.0, 64);
        TestProcessor::Setup s;
        s.dc = 1.0f;
        auto* p = new TestProcessor (s);
        const auto id = graph.addNode (p)->getNodeId();
        graph.connectNodeToOutput (id, nullptr, 10000);
        graph.prepareToPlay (44100.0, 64);
        EXPECT_EQ (p->prepareCount, 1);
        EXPECT_FLOAT_EQ (renderOnce (graph, 0.0f).audio.getSample (0, 1), 1.0f);

        graph.prepareToPlay (44100.0, 128);
        EXPECT_EQ (p->prepareCount, 2);
        EXPECT_EQ (p->resetCount, 1);
        graph.buildRenderSequence();
        EXPECT_EQ (p->prepareCount, 2) << "unchanged rate and size: not prepared again";

        // Keep the processor alive past the removal to see that it is no longer called.
        PluginGraphNode::Ptr keep (graph.getNodeForId (id));
        keep->setOwnsProcessor (false);
        std::unique_ptr<TestProcessor> owned (p);
        graph.removeNode (id);
        EXPECT_FLOAT_EQ (renderOnce (graph, 0.0f, 128).audio.getSample (0, 1), 0.0f);
        graph.buildRenderSequence();
        renderOnce (graph, 0.0f, 128);
        keep = nullptr;
    }

    TEST (GraphRenderSequence, LongerBlocksThanPreparedRenderInParts)
    {
        TestGraph graph;
        graph.setPlayConfigDetails (2, 2, 44100.0, 32);
        graph.connectInputToOutput (nullptr);
        graph.prepareToPlay (44100.0, 32);

        const auto r = renderOnce (graph, 0.25f, 100);
        EXPECT_FLOAT_EQ (r.audio.getSample (1, 99), 0.25f);
    }
}
