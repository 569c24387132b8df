#include "app/BinaryResources.h"
#include "playback/graph/GraphTestProcessors.h"
#include "playback/synth/CountDownSynth.h"
#include "playback/synth/MetronomeSynth1.h"
#include "playback/synth/MetronomeSynth2.h"
#include "playback/synth/MetronomeSynth3.h"
#include "playback/synth/MetronomeSynth4.h"
#include "playback/synth/MetronomeSynth5.h"
#include "playback/synth/MetronomeSynth6.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace pvl
{
    namespace
    {
        /** The decoded samples of an embedded FLAC resource. */
        juce::AudioBuffer<float> decodeResource (int id)
        {
            juce::MemoryBlock block;
            EXPECT_TRUE (cmn::BinaryResources::load (id, block)) << id;
            juce::FlacAudioFormat flac;
            std::unique_ptr<juce::AudioFormatReader> reader (
                flac.createReaderFor (new juce::MemoryInputStream (block, false), true));
            juce::AudioBuffer<float> out (1, reader != nullptr ? (int) reader->lengthInSamples : 0);
            if (reader != nullptr)
                reader->read (&out, 0, out.getNumSamples(), 0, true, false);
            return out;
        }

        juce::AudioBuffer<float> play (RhythmSynth& synth, std::initializer_list<int> notes, int n = 2048)
        {
            synth.prepareToPlay (44100.0, n);
            juce::AudioBuffer<float> b (1, n);
            juce::MidiBuffer midi;
            for (int note : notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), 0);
            synth.processBlock (b, midi);
            return b;
        }

        /** How far a rendering is from a resource played from its start at full velocity. */
        float distance (const juce::AudioBuffer<float>& rendered, const juce::AudioBuffer<float>& sound)
        {
            float worst = 0.0f;
            const int n = juce::jmin (rendered.getNumSamples(), sound.getNumSamples());
            for (int i = 0; i < n; ++i)
                worst = juce::jmax (worst, std::abs (rendered.getSample (0, i) - sound.getSample (0, i)));
            return worst;
        }
    }

    TEST (RhythmSynth, EachSynthAnswersExactlyItsNotesWithItsSounds)
    {
        struct Case
        {
            std::function<std::unique_ptr<RhythmSynth>()> make;
            const char* name;
            int up, plain;     // resources of notes 1 and 2 (count-in: note 0)
        };

        const Case cases[] =
        {
            { [] { return std::make_unique<CountDownSynth>(); },  "CountDownSynth",  1516, 0 },
            { [] { return std::make_unique<MetronomeSynth1>(); }, "MetronomeSynth1", 1523, 1517 },
            { [] { return std::make_unique<MetronomeSynth2>(); }, "MetronomeSynth2", 1524, 1518 },
            { [] { return std::make_unique<MetronomeSynth3>(); }, "MetronomeSynth3", 1525, 1519 },
            { [] { return std::make_unique<MetronomeSynth4>(); }, "MetronomeSynth4", 1526, 1520 },
            { [] { return std::make_unique<MetronomeSynth5>(); }, "MetronomeSynth5", 1527, 1521 },
            { [] { return std::make_unique<MetronomeSynth6>(); }, "MetronomeSynth6", 1528, 1522 },
        };

        for (const auto& k : cases)
        {
            SCOPED_TRACE (k.name);
            auto synth = k.make();
            EXPECT_EQ (synth->getName(), k.name);
            const bool countIn = k.plain == 0;
            EXPECT_EQ (synth->getSynthesiser().getNumSounds(), countIn ? 1 : 2);

            const int ownNotes[] = { countIn ? 0 : 1, 2 };
            const int resources[] = { k.up, k.plain };
            for (int i = 0; i < (countIn ? 1 : 2); ++i)
            {
                const auto sound = decodeResource (resources[i]);
                ASSERT_GT (sound.getNumSamples(), 1000);
                const auto out = play (*synth, { ownNotes[i] });
                EXPECT_GT (out.getMagnitude (0, 0, out.getNumSamples()), 0.3f);
                EXPECT_LT (distance (out, sound), 1.0e-4f) << "note " << ownNotes[i];
                synth->getSynthesiser().allNotesOff (0, false);
            }

            // Every other note is silent.
            const auto others = countIn ? play (*synth, { 1, 2, 60 }) : play (*synth, { 0, 3, 60 });
            EXPECT_EQ (others.getMagnitude (0, 0, others.getNumSamples()), 0.0f);
        }

        // The catalogue's plain instance reads no resource.
        EXPECT_EQ (MetronomeSynth3 (true).getSynthesiser().getNumSounds(), 0);
    }

    TEST (RhythmSynth, VoicesStateAndDescription)
    {
        MetronomeSynth2 synth;

        // Five overlapping notes on four voices: stealing frees one for the fifth.
        synth.prepareToPlay (44100.0, 256);
        juce::AudioBuffer<float> b (1, 256);
        for (int i = 0; i < 5; ++i)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 1 + i % 2, (juce::uint8) 100), 0);
            synth.processBlock (b, midi);
        }
        int active = 0;
        for (int v = 0; v < synth.getSynthesiser().getNumVoices(); ++v)
            active += synth.getSynthesiser().getVoice (v)->isVoiceActive() ? 1 : 0;
        EXPECT_EQ (active, RhythmSynth::numVoices);

        // The state is empty; loading anything leaves the sounds.
        juce::MemoryBlock state;
        synth.getStateInformation (state);
        EXPECT_EQ (state.getSize(), 0u);
        const char junk[] = "VC2!\x05\x00\x00\x00<a/>";
        synth.setStateInformation (junk, (int) sizeof (junk));
        synth.setStateInformation (nullptr, 0);
        EXPECT_EQ (synth.getSynthesiser().getNumSounds(), 2);

        // One output inside a graph; outside, the current bus layout.
        juce::PluginDescription outside;
        synth.fillInPluginDescription (outside);
        EXPECT_EQ (outside.category, "RhythmSynth");
        EXPECT_EQ (outside.numOutputChannels, synth.getTotalNumOutputChannels());
        test::TestGraph graph;
        auto* inGraph = new MetronomeSynth1();
        graph.addNode (inGraph);
        juce::PluginDescription d;
        inGraph->fillInPluginDescription (d);
        EXPECT_EQ (d.numOutputChannels, 1);
        EXPECT_TRUE (d.isInstrument);
    }
}
