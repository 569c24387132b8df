#include "GraphTestProcessors.h"

#include "playback/graph/PluginGraph.h"

#include <gtest/gtest.h>

#include <random>

namespace pvl::test
{
    namespace
    {
        constexpr int midi = PluginGraphConnection::midiChannelIndex;
        constexpr int maxBlock = 256;
        constexpr double rate = 44100.0;

        struct Edge { int src, srcCh, dst, dstCh; };

        // A random acyclic topology over the processors, plus the graph's input and output.
        struct Topology
        {
            std::vector<TestProcessor::Setup> setups;
            std::vector<Edge> edges;          // processor indices; -1 = graph input/output
            std::vector<int> fromMidiIn, toMidiOut;
        };

        Topology makeTopology (std::mt19937& rng)
        {
            Topology t;
            const auto count = std::uniform_int_distribution<int> (2, 40) (rng);
            auto chance = [&rng] (double p) { return std::uniform_real_distribution<double> (0, 1) (rng) < p; };

            for (int i = 0; i < count; ++i)
            {
                TestProcessor::Setup s;
                s.channels = chance (0.5) ? 1 : 2;
                s.gain = std::uniform_real_distribution<float> (0.3f, 1.2f) (rng);
                s.name = "P" + juce::String (i);

                switch (std::uniform_int_distribution<int> (0, 4) (rng))
                {
                    case 0: break;                                                                      // gain
                    case 1: s.delay = std::uniform_int_distribution<int> (1, 128) (rng); break;         // plain delay
                    case 2: s.delay = std::uniform_int_distribution<int> (0, 128) (rng); s.reportsLatency = true; break;
                    case 3: s.makesMidi = true; s.takesMidi = chance (0.5); break;                      // MIDI source
                    default: s.takesMidi = true; break;                                                 // MIDI sink
                }

                t.setups.push_back (s);
            }

            for (int dst = 0; dst < count; ++dst)
            {
                for (int c = 0; c < t.setups[(size_t) dst].channels; ++c)
                {
                    if (chance (0.3))
                        t.edges.push_back ({ -1, std::uniform_int_distribution<int> (0, 1) (rng), dst, c });

                    for (int k = std::uniform_int_distribution<int> (0, 2) (rng); --k >= 0 && dst > 0;)
                    {
                        const auto src = std::uniform_int_distribution<int> (0, dst - 1) (rng);
                        t.edges.push_back ({ src, std::uniform_int_distribution<int> (0, t.setups[(size_t) src].channels - 1) (rng), dst, c });
                    }
                }

                if (t.setups[(size_t) dst].takesMidi)
                {
                    if (chance (0.5))
                        t.fromMidiIn.push_back (dst);

                    for (int src = 0; src < dst; ++src)
                        if (t.setups[(size_t) src].makesMidi && chance (0.5))
                            t.edges.push_back ({ src, midi, dst, midi });
                }

                if (t.setups[(size_t) dst].makesMidi && chance (0.6))
                    t.toMidiOut.push_back (dst);
            }

            for (int src = 0; src < count; ++src)
                for (int c = 0; c < t.setups[(size_t) src].channels; ++c)
                    if (chance (0.35))
                        t.edges.push_back ({ src, c, -1, std::uniform_int_distribution<int> (0, 1) (rng) });

            return t;
        }

        struct Rendered
        {
            juce::AudioBuffer<float> audio;
            std::vector<std::vector<std::pair<int, juce::MidiMessage>>> midiBlocks;
            int latency = 0;
        };

        std::vector<std::pair<int, juce::MidiMessage>> toList (const juce::MidiBuffer& b)
        {
            std::vector<std::pair<int, juce::MidiMessage>> list;

            for (const auto m : b)
                list.emplace_back (m.samplePosition, m.getMessage());

            // Sources merge in another order than JUCE's: events of one sample compare as a set.
            std::stable_sort (list.begin(), list.end(), [] (const auto& x, const auto& y)
            {
                return x.first != y.first ? x.first < y.first : x.second.getDescription() < y.second.getDescription();
            });

            return list;
        }

        template <typename RenderFn>
        Rendered renderBlocks (std::mt19937 rng, RenderFn&& render, int latency)
        {
            Rendered r;
            r.latency = latency;
            r.audio.setSize (2, 50 * maxBlock);
            r.audio.clear();
            int written = 0;

            for (int block = 0; block < 50; ++block)
            {
                const auto n = std::uniform_int_distribution<int> (1, maxBlock) (rng);
                juce::AudioBuffer<float> buffer (2, n);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        buffer.setSample (c, i, std::uniform_real_distribution<float> (-1.0f, 1.0f) (rng));

                juce::MidiBuffer events;

                for (int k = std::uniform_int_distribution<int> (0, 3) (rng); --k >= 0;)
                    events.addEvent (juce::MidiMessage::noteOn (1 + k, std::uniform_int_distribution<int> (0, 127) (rng), (juce::uint8) 90),
                                     std::uniform_int_distribution<int> (0, n - 1) (rng));

                render (buffer, events);

                for (int c = 0; c < 2; ++c)
                    r.audio.copyFrom (c, written, buffer, c, 0, n);

                written += n;
                r.midiBlocks.push_back (toList (events));
            }

            r.audio.setSize (2, written, true);
            return r;
        }

        Rendered renderOurs (const Topology& t, std::mt19937 rng)
        {
            TestGraph graph;
            graph.setPlayConfigDetails (2, 2, rate, maxBlock);
            std::vector<juce::uint32> ids;

            for (const auto& s : t.setups)
                ids.push_back (graph.addNode (new TestProcessor (s))->getNodeId());

            auto* midiOut = graph.addNode (new TestMidiOutput());
            const auto in = graph.getAudioInputNode()->getNodeId();
            const auto out = graph.getAudioOutputNode()->getNodeId();

            for (const auto& e : t.edges)
                graph.addConnection (e.src < 0 ? in : ids[(size_t) e.src], e.srcCh, e.dst < 0 ? out : ids[(size_t) e.dst], e.dstCh);

            for (auto d : t.fromMidiIn)
                graph.addConnection (graph.getMidiInputNode()->getNodeId(), midi, ids[(size_t) d], midi);

            for (auto s : t.toMidiOut)
                graph.addConnection (ids[(size_t) s], midi, midiOut->getNodeId(), midi);

            graph.prepareToPlay (rate, maxBlock);
            return renderBlocks (rng, [&] (auto& b, auto& m) { graph.processBlock (b, m); }, graph.getLatencySamples());
        }

        Rendered renderJuce (const Topology& t, std::mt19937 rng)
        {
            using G = juce::AudioProcessorGraph;
            G graph;
            graph.setPlayConfigDetails (2, 2, rate, maxBlock);
            std::vector<G::NodeID> ids;

            const auto in = graph.addNode (std::make_unique<G::AudioGraphIOProcessor> (G::AudioGraphIOProcessor::audioInputNode))->nodeID;
            const auto out = graph.addNode (std::make_unique<G::AudioGraphIOProcessor> (G::AudioGraphIOProcessor::audioOutputNode))->nodeID;
            const auto midiIn = graph.addNode (std::make_unique<G::AudioGraphIOProcessor> (G::AudioGraphIOProcessor::midiInputNode))->nodeID;
            const auto midiOut = graph.addNode (std::make_unique<G::AudioGraphIOProcessor> (G::AudioGraphIOProcessor::midiOutputNode))->nodeID;

            for (const auto& s : t.setups)
                ids.push_back (graph.addNode (std::make_unique<TestProcessor> (s))->nodeID);

            auto channel = [] (int c) { return c == midi ? G::midiChannelIndex : c; };

            for (const auto& e : t.edges)
                graph.addConnection ({ { e.src < 0 ? in : ids[(size_t) e.src], channel (e.srcCh) },
                                       { e.dst < 0 ? out : ids[(size_t) e.dst], channel (e.dstCh) } });

            for (auto d : t.fromMidiIn)
                graph.addConnection ({ { midiIn, G::midiChannelIndex }, { ids[(size_t) d], G::midiChannelIndex } });

            for (auto s : t.toMidiOut)
                graph.addConnection ({ { ids[(size_t) s], G::midiChannelIndex }, { midiOut, G::midiChannelIndex } });

            graph.prepareToPlay (rate, maxBlock);
            return renderBlocks (rng, [&] (auto& b, auto& m) { graph.processBlock (b, m); }, graph.getLatencySamples());
        }
    }

    TEST (GraphRender, RandomAcyclicTopologiesRenderLikeJucesGraph)
    {
        for (unsigned seed = 1; seed <= 12; ++seed)
        {
            SCOPED_TRACE ("seed " + std::to_string (seed));
            std::mt19937 rng (seed);
            const auto topology = makeTopology (rng);
            const auto ours = renderOurs (topology, rng);
            const auto theirs = renderJuce (topology, rng);

            EXPECT_EQ (ours.latency, theirs.latency);
            ASSERT_EQ (ours.audio.getNumSamples(), theirs.audio.getNumSamples());

            float worst = 0.0f;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < ours.audio.getNumSamples(); ++i)
                    worst = std::max (worst, std::abs (ours.audio.getSample (c, i) - theirs.audio.getSample (c, i))
                                               / std::max (1.0f, std::abs (theirs.audio.getSample (c, i))));

            // Sums of many sources are added in another order than JUCE's, so the bound is relative
            // for samples above 1.
            EXPECT_LE (worst, 1e-6f);

            ASSERT_EQ (ours.midiBlocks.size(), theirs.midiBlocks.size());

            for (size_t b = 0; b < ours.midiBlocks.size(); ++b)
            {
                ASSERT_EQ (ours.midiBlocks[b].size(), theirs.midiBlocks[b].size()) << "block " << b;

                for (size_t k = 0; k < ours.midiBlocks[b].size(); ++k)
                {
                    EXPECT_EQ (ours.midiBlocks[b][k].first, theirs.midiBlocks[b][k].first);
                    EXPECT_EQ (ours.midiBlocks[b][k].second.getDescription(), theirs.midiBlocks[b][k].second.getDescription());
                }
            }
        }
    }
}
