#include "playback/graph/AllocationCounter.h"
#include "playback/graph/GraphTestProcessors.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/synth/InternalMidiSynth.h"
#include "playback/synth/SFMidiSynth.h"
#include "playback/synth/Sf2Builder.h"
#include "playback/synth/SynthPluginClasses.h"
#include "playback/synth/soundfont/SFSynthChannel.h"
#include "playback/synth/soundfont/SfSynth.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include <sys/stat.h>

namespace pvl
{
    namespace
    {
        using test::Sf2Builder;

        const juce::File gmFont ("/usr/share/sounds/sf2/TimGM6mb.sf2");

        /** Looped sines: bank 0 program 0 (key 69 plays 441 Hz), bank 0 program 3 an octave lower,
            bank 5 program 1 "Five", and kit 0 of bank 128. */
        juce::File makeFont (const juce::String& name = "sines.sf2")
        {
            Sf2Builder b;
            const int sine = b.addSine ("sine", 4000, 100.0, 69);
            const int low = b.addSine ("low", 4000, 200.0, 69);
            const Sf2Builder::Gen loop { 54, 1 };
            b.addPreset ("Sine", 0, 0, sine, { loop });
            b.addPreset ("Low", 0, 3, low, { loop });
            b.addPreset ("Five", 5, 1, sine, { loop });
            b.addPreset ("Kit", 128, 0, sine, { loop });
            return b.writeTo (test::makeTempFolder ("synthplug").getChildFile (name));
        }

        juce::MidiBuffer noteAt (int position, int key = 69, int channel = 1)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 100), position);
            return midi;
        }

        int firstSounding (const juce::AudioBuffer<float>& b, int channel = 0)
        {
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (std::abs (b.getSample (channel, i)) > 1.0e-6f)
                    return i;
            return -1;
        }

        float peak (const juce::AudioBuffer<float>& b, int channel = 0)
        {
            return b.getMagnitude (channel, 0, b.getNumSamples());
        }

        /** Zero crossings upwards of the left channel, as a frequency. */
        double frequencyOf (const juce::AudioBuffer<float>& b, double rate)
        {
            int first = -1, last = -1, count = 0;
            for (int i = 1; i < b.getNumSamples(); ++i)
                if (b.getSample (0, i - 1) < 0.0f && b.getSample (0, i) >= 0.0f)
                {
                    if (first < 0)
                        first = i;
                    last = i;
                    ++count;
                }
            return count > 1 ? rate * (count - 1) / (last - first) : 0.0;
        }

        juce::AudioBuffer<float> render (SFSynthChannel& c, const juce::MidiBuffer& midi, int n = 512, int channels = 2)
        {
            juce::AudioBuffer<float> b (channels, n);
            c.processBlock (b, midi);
            return b;
        }

        juce::AudioBuffer<float> render (juce::AudioProcessor& p, juce::MidiBuffer midi, int n = 512)
        {
            juce::AudioBuffer<float> b (2, n);
            p.processBlock (b, midi);
            return b;
        }

        juce::MemoryBlock stateOf (const juce::XmlElement& e)
        {
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (e, block);
            return block;
        }

        std::unique_ptr<juce::XmlElement> xmlOf (juce::AudioProcessor& p)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        }
    }

    //==============================================================================
    TEST (SFSynthChannel, EventsActAtTheirPositionToTheEnginesGrain)
    {
        auto c = SFSynthChannel::createInstance (makeFont(), true);
        ASSERT_NE (c, nullptr);

        // Within the synthesizer's 64-sample grain: never before its position, at most one
        // grain after it.
        for (int position : { 0, 100, 448, 500 })
        {
            auto fresh = SFSynthChannel::createInstance (makeFont(), true);
            const auto b = render (*fresh, noteAt (position));
            const auto first = firstSounding (b);
            if (position <= 448)
            {
                EXPECT_GE (first, position) << position;  // a sine starts at 0
                EXPECT_LT (first, position + 64) << position;
            }
            else
            {
                EXPECT_EQ (first, -1) << position;
                EXPECT_LE (firstSounding (render (*fresh, {})), 1) << position;
            }
        }
    }

    TEST (SFSynthChannel, PlaysItsOwnChannelWhateverTheMessageSays)
    {
        auto c = SFSynthChannel::createInstance (makeFont(), true);
        ASSERT_NE (c, nullptr);

        EXPECT_EQ (c->getChannel(), 1);
        EXPECT_GT (peak (render (*c, noteAt (0, 69, 5))), 0.01f);

        const struct { int set, expect; } cases[] = { { 0, 1 }, { 3, 3 }, { 10, 10 }, { 16, 16 }, { 20, 16 }, { -4, 1 } };
        for (const auto& k : cases)
        {
            c->setChannel (k.set);
            EXPECT_EQ (c->getChannel(), k.expect) << k.set;
        }

        // Channel index 9 is the percussion channel: its kit comes from bank 128.
        c->setChannel (10);
        c->handleMidiMessage (juce::MidiMessage::programChange (1, 0));
        EXPECT_EQ (c->getBankNumber (c->getCurrentBankIndex()), 128);

        // A mono buffer receives the left output alone.
        auto mono = SFSynthChannel::createInstance (makeFont(), true);
        const auto m = render (*mono, noteAt (0), 512, 1);
        EXPECT_GT (peak (m), 0.01f);
    }

    TEST (SFSynthChannel, SelectsByPositionAndAnswersPositions)
    {
        auto c = SFSynthChannel::createInstance (makeFont(), true);
        ASSERT_NE (c, nullptr);

        ASSERT_EQ (c->getNumBanks(), 3);
        EXPECT_EQ (c->getBankNumber (0), 0);
        EXPECT_EQ (c->getNumPrograms (0), 2);
        EXPECT_EQ (c->getProgramName (0, 1), "Low");
        EXPECT_EQ (c->getProgramName (0, 2), "");
        EXPECT_EQ (c->getCurrentBankIndex(), 0);
        EXPECT_EQ (c->getCurrentProgramIndex(), 0);

        const struct { int bank, program; bool ok; } cases[] = { { 0, 1, true }, { 1, 0, true }, { 3, 0, false },
                                                                 { 0, 2, false }, { -1, 0, false } };
        for (const auto& k : cases)
        {
            EXPECT_EQ (c->selectProgram (k.bank, k.program), k.ok) << k.bank << "/" << k.program;
            if (k.ok)
            {
                EXPECT_EQ (c->getCurrentBankIndex(), k.bank);
                EXPECT_EQ (c->getCurrentProgramIndex(), k.program);
            }
        }

        // Program 3 of bank 0 plays an octave below program 0, once the next block applies it.
        c->selectProgram (0, 1);
        auto low = render (*c, noteAt (0), 8192);
        c->reset();
        render (*c, {}, 64);
        c->selectProgram (0, 0);
        auto high = render (*c, noteAt (0), 8192);
        EXPECT_NEAR (frequencyOf (high, 44100.0), 441.0, 2.0);
        EXPECT_NEAR (frequencyOf (low, 44100.0), 220.5, 2.0);

        // A MIDI program change finds its program by number in the current bank.
        c->handleMidiMessage (juce::MidiMessage::programChange (1, 3));
        EXPECT_EQ (c->getCurrentProgramIndex(), 1);
    }

    TEST (SFSynthChannel, GainAndUnloadableFiles)
    {
        EXPECT_EQ (SFSynthChannel::createInstance (juce::File ("/nonexistent/x.sf2"), true), nullptr);
        const auto junk = test::makeTempFolder ("junk").getChildFile ("junk.sf2");
        junk.replaceWithText ("RIFF, but not really");
        EXPECT_EQ (SFSynthChannel::createInstance (junk, true), nullptr);

        auto c = SFSynthChannel::createInstance (makeFont(), true);
        const float full = peak (render (*c, noteAt (0), 2048));
        c->setGain (2.0f);
        c->handleMidiMessage (juce::MidiMessage::allSoundOff (1));
        c->reset();
        render (*c, {}, 64);
        const float half = peak (render (*c, noteAt (0), 2048));
        EXPECT_FLOAT_EQ (c->getGain(), 2.0f);
        EXPECT_NEAR (half / full, 0.5f, 0.01f);
        c->setGain (50.0f);
        EXPECT_FLOAT_EQ (c->getGain(), 10.0f);
    }

    TEST (SFSynthChannel, RenderingNeitherAllocatesNorWaitsForRequests)
    {
        auto c = SFSynthChannel::createInstance (makeFont(), true);
        juce::AudioBuffer<float> b (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::programChange (1, 3), 200);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 300);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 400);
        c->processBlock (b, midi);

        // Requests from the message thread, more than the queue holds, while nothing renders.
        for (int i = 0; i < 600; ++i)
            c->selectProgram (0, i % 2);
        EXPECT_EQ (c->getCurrentProgramIndex(), 1);

        // Only the rendering is counted: choosing a program on the message side may load the
        // preset's samples again once the loader thread has freed them.
        const long before = test::AllocationCounter::count.load();

        for (int i = 0; i < 8; ++i)
        {
            c->selectProgram (0, i % 2);
            c->setGain (3.0f);
            const test::AllocationCounter::Scope counting;
            c->processBlock (b, midi);
        }

        EXPECT_EQ (test::AllocationCounter::count.load(), before);
    }

    //==============================================================================
    TEST (InternalMidiSynth, ProgramsMatchTheGeneralMidiFontAtEveryPosition)
    {
        if (! gmFont.existsAsFile())
            GTEST_SKIP() << "no TimGM6mb.sf2";

        InternalMidiSynth synth (44100.0);
        ASSERT_TRUE (synth.getErrorText().isEmpty()) << synth.getErrorText();
        ASSERT_EQ (synth.getNumPrograms(), 129);
        EXPECT_EQ (synth.getCurrentProgram(), 1);
        EXPECT_EQ (synth.getProgramName (0), "Drum Kit");
        EXPECT_EQ (synth.getProgramName (1), "Acoustic Grand Piano");
        EXPECT_EQ (synth.getSoundFontFile(), "Default");
        EXPECT_EQ (synth.getNumBanks(), 0);

        SfSynthSettings settings;
        auto* reference = SfSynth::create (settings);
        ASSERT_GE (reference->loadSoundFont (gmFont.getFullPathName()), 0);

        // A note of every program, after one block that applies the selection.
        constexpr int n = 1024;
        for (int k = 0; k < 129; ++k)
        {
            synth.setCurrentProgram (k);
            ASSERT_EQ (synth.getCurrentProgram(), k);
            render (synth, {}, 64);     // applies the selection and the last reset
            const int key = k == 0 ? 38 : 60;
            juce::MidiBuffer on;
            on.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            const auto ours = render (synth, on, n);
            synth.reset();

            reference->allSoundsOff (-1);
            reference->programChange (0, k == 0 ? 0 : k - 1, k == 0 ? 128 : 0);
            std::vector<float> left (64 + n), right (64 + n);
            reference->writeFloat (64, left.data(), right.data());
            reference->noteOn (0, key, 100);
            reference->writeFloat (n, left.data() + 64, right.data() + 64);

            bool same = peak (ours) > 1.0e-4f;
            for (int i = 0; i < n && same; ++i)
                same = ours.getSample (0, i) == left[(size_t) (64 + i)] && ours.getSample (1, i) == right[(size_t) (64 + i)];
            int firstDiff = -1;
            for (int i = 0; i < n && firstDiff < 0; ++i)
                if (ours.getSample (0, i) != left[(size_t) (64 + i)])
                    firstDiff = i;
            EXPECT_TRUE (same) << "program " << k << " at " << firstDiff << " " << (firstDiff >= 0 ? ours.getSample (0, firstDiff) : 0.0f) << " " << (firstDiff >= 0 ? left[(size_t) (64 + firstDiff)] : 0.0f) << " peak " << peak (ours);
        }

        SfSynth::destroy (reference);

        // MIDI program p plays General MIDI program p: 0 and 127 included.
        for (int p : { 0, 127 })
        {
            synth.setCurrentProgram (p == 0 ? 2 : 1);
            render (synth, {}, 64);
            juce::MidiBuffer change;
            change.addEvent (juce::MidiMessage::programChange (1, p), 0);
            render (synth, change, 64);
            EXPECT_EQ (synth.getChannel()->getCurrentProgramIndex(), p) << p;
        }

        // Out of range: nothing changes.
        synth.setCurrentProgram (5);
        synth.setCurrentProgram (200);
        EXPECT_EQ (synth.getCurrentProgram(), 5);
    }

    TEST (SynthPlugins, StatesRoundTripAndForeignStatesAreIgnored)
    {
        const auto fontA = makeFont ("a.sf2"), fontB = makeFont ("b.sf2");

        // "Internal Midi Synth": one attribute, the program.
        {
            InternalMidiSynth synth (44100.0);
            synth.setCurrentProgram (5);
            auto xml = xmlOf (synth);
            ASSERT_NE (xml, nullptr);
            EXPECT_EQ (xml->getTagName(), "Internal_Midi_Synth_settings");
            EXPECT_EQ (xml->getNumAttributes(), 1);
            EXPECT_EQ (xml->getIntAttribute ("program"), 5);

            InternalMidiSynth other (44100.0);
            xml->setTagName ("internal_midi_synth_SETTINGS");
            const auto block = stateOf (*xml);
            other.setStateInformation (block.getData(), (int) block.getSize());
            EXPECT_EQ (other.getCurrentProgram(), 5);
            EXPECT_EQ (other.getChannel()->getCurrentProgramIndex(), 4);
        }

        // "SoundFont Loader": file, gain, bank, program, editor size.
        SFMidiSynth loader;
        EXPECT_EQ (loader.getErrorText(), "Soundfont not loaded");
        EXPECT_EQ (loader.getMidiChannel(), 1);
        ASSERT_TRUE (loader.loadSoundFont (fontA));
        loader.setBank (1);
        loader.setGain (2.5f);
        EXPECT_EQ (loader.getBankName (1), "Bank # 5");
        auto saved = xmlOf (loader);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getTagName(), "SoundFont_Loader_settings");
        for (auto name : { "soundFont", "gain", "bank", "program", "ui_width", "ui_height" })
            EXPECT_TRUE (saved->hasAttribute (name)) << name;

        SFMidiSynth restored;
        const auto block = stateOf (*saved);
        restored.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (restored.getSoundFontFile(), fontA.getFullPathName());
        EXPECT_FLOAT_EQ (restored.getGain(), 2.5f);
        EXPECT_EQ (restored.getBank(), 1);
        EXPECT_EQ (restored.getCurrentProgram(), 0);
        EXPECT_EQ (xmlOf (restored)->toString(), saved->toString());

        // States that must change nothing: another tag, junk, truncation; a bad path keeps the font.
        juce::MemoryBlock truncated (block.getData(), block.getSize() / 2);
        juce::MemoryBlock junk ("\x21\x0b\x00\x00\xff\xff\xff\x7fxx", 10);
        auto foreign = stateOf (juce::XmlElement ("plugin_params"));
        for (const juce::MemoryBlock* b : { &truncated, &junk, &foreign })
        {
            restored.setStateInformation (b->getData(), (int) b->getSize());
            EXPECT_EQ (xmlOf (restored)->toString(), saved->toString());
        }
        restored.setStateInformation (nullptr, 0);

        auto badPath = std::make_unique<juce::XmlElement> (*saved);
        badPath->setAttribute ("soundFont", fontA.getSiblingFile ("missing.sf2").getFullPathName());
        const auto bad = stateOf (*badPath);
        restored.setStateInformation (bad.getData(), (int) bad.getSize());
        EXPECT_EQ (restored.getSoundFontFile(), fontA.getFullPathName());
        EXPECT_TRUE (restored.getErrorText().startsWith ("Unable to load the sound font file: \n"));
        EXPECT_TRUE (restored.getErrorText().endsWith ("missing.sf2"));
        EXPECT_GT (peak (render (restored, noteAt (0), 1024)), 0.01f);

        // Not regular files: never opened (a pipe would block), the font stays.
        for (auto special : { "/dev/zero", "/tmp" })
        {
            badPath->setAttribute ("soundFont", special);
            const auto b = stateOf (*badPath);
            restored.setStateInformation (b.getData(), (int) b.getSize());
            EXPECT_EQ (restored.getSoundFontFile(), fontA.getFullPathName()) << special;
        }
        const auto fifo = fontA.getSiblingFile ("pipe.sf2");
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
        EXPECT_FALSE (restored.loadSoundFont (fifo));

        badPath->setAttribute ("soundFont", "relative/name.sf2");
        const auto relative = stateOf (*badPath);
        restored.setStateInformation (relative.getData(), (int) relative.getSize());
        EXPECT_EQ (restored.getSoundFontFile(), fontA.getFullPathName());

        // Another file, then the same path in other letters: only a new path announces a change.
        struct Counter : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
            int count = 0;
        } counter;
        SFMidiSynth plain;
        plain.addChangeListener (&counter);
        ASSERT_TRUE (plain.loadSoundFont (fontB));
        plain.dispatchPendingMessages();
        const int afterFirst = counter.count;
        EXPECT_EQ (afterFirst, 1);
        ASSERT_TRUE (plain.loadSoundFont (fontB));
        plain.dispatchPendingMessages();
        EXPECT_EQ (counter.count, afterFirst);
        plain.removeChangeListener (&counter);

        // The MIDI channel lives in the synthesizer: a new load starts again on channel 1.
        plain.setMidiChannel (3);
        EXPECT_EQ (plain.getMidiChannel(), 3);
        ASSERT_TRUE (plain.loadSoundFont (fontA));
        EXPECT_EQ (plain.getMidiChannel(), 1);
    }

    TEST (SynthPlugins, SwappingFontsWhileRenderingIsSafe)
    {
        const auto fontA = makeFont ("swap-a.sf2"), fontB = makeFont ("swap-b.sf2");
        SFMidiSynth synth;
        ASSERT_TRUE (synth.loadSoundFont (fontA));
        synth.prepareToPlay (44100.0, 256);

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> b (2, 256);
            juce::MidiBuffer midi;
            int i = 0;
            while (! stop.load())
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + (i++ % 12), (juce::uint8) 90), 7);
                synth.processBlock (b, midi);
                blocks.fetch_add (1);
            }
        });

        for (int i = 0; i < 30; ++i)
        {
            ASSERT_TRUE (synth.loadSoundFont (i % 2 == 0 ? fontB : fontA));
            synth.setBank (i % 3);
            synth.setCurrentProgram (i % 2);
            synth.setGain ((float) (i % 10));
        }

        const int target = blocks.load() + 3;
        while (blocks.load() < target)
            std::this_thread::yield();
        stop.store (true);
        audio.join();
        EXPECT_GT (blocks.load(), 3);
    }

    TEST (SynthPlugins, SixteenMidiSynthsAndALoaderRenderWhileTheMessageSideChangesThem)
    {
        std::vector<std::unique_ptr<InternalMidiSynth>> synths;
        for (int i = 0; i < 16; ++i)
        {
            synths.push_back (std::make_unique<InternalMidiSynth> (44100.0));
            synths.back()->prepareToPlay (44100.0, 128);
        }
        SFMidiSynth loader;
        ASSERT_TRUE (loader.loadSoundFont (makeFont ("stress.sf2")));
        juce::MemoryBlock loaderState;
        loader.getStateInformation (loaderState);

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> b (2, 128);
            juce::MidiBuffer midi;
            for (int i = 0; ! stop.load(); ++i)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i % 40, (juce::uint8) 90), i % 128);
                if (i % 7 == 0)
                    midi.addEvent (juce::MidiMessage::programChange (1, i % 128), 3);
                for (auto& s : synths)
                    s->processBlock (b, midi);
                loader.processBlock (b, midi);
                blocks.fetch_add (1);
            }
        });

        for (int i = 0; i < 40; ++i)
        {
            synths[(size_t) (i % 16)]->setCurrentProgram (i * 7 % 129);
            synths[(size_t) ((i + 3) % 16)]->getChannel()->setGain ((float) (i % 8));
            EXPECT_GE (synths[(size_t) (i % 16)]->getChannel()->getCurrentProgramIndex(), -1);
            if (i % 10 == 0)
                loader.setStateInformation (loaderState.getData(), (int) loaderState.getSize());
            loader.setBank (i % 3);
        }

        const int target = blocks.load() + 2;
        while (blocks.load() < target)
            std::this_thread::yield();
        stop.store (true);
        audio.join();
    }

    TEST (SynthPlugins, CatalogueDescribesAndCreatesThem)
    {
        SynthPluginClasses::registerAll();
        InternalPluginFormat format;

        const struct { int row; const char* category; int outputs; } rows[] = { { 0, "Instrument", 2 }, { 1, "Instrument", 2 }, { 2, "", 2 },
                                                                               { 3, "RhythmSynth", 1 }, { 9, "RhythmSynth", 1 } };
        for (const auto& r : rows)
        {
            const auto* d = format.getDescriptionForRow (r.row);
            ASSERT_NE (d, nullptr) << r.row;
            EXPECT_EQ (d->name, InternalPluginFormat::catalogue[r.row].name);
            if (*r.category != 0)
            {
                EXPECT_EQ (d->category, r.category);
            }
            EXPECT_TRUE (d->isInstrument);

            juce::String error;
            auto instance = format.createInstanceFromDescription (*d, 44100.0, 512, error);
            ASSERT_NE (instance, nullptr) << error;
            EXPECT_EQ (instance->getName(), d->name);
            EXPECT_EQ (dynamic_cast<InternalPluginBase&> (*instance).getIdentifier(),
                       InternalPluginFormat::catalogue[r.row].identifier);

            // Inside a graph the description reports the graph's output layout.
            test::TestGraph graph;
            auto* raw = instance.release();
            graph.addNode (raw);
            juce::PluginDescription inGraph;
            dynamic_cast<juce::AudioPluginInstance*> (raw)->fillInPluginDescription (inGraph);
            EXPECT_EQ (inGraph.numOutputChannels, r.outputs);
        }

        for (int row : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 })
            InternalPluginFormat::unregisterProcessorClass (InternalPluginFormat::catalogue[row].identifier);
    }
}
