#include "playback/synth/Sf2Builder.h"
#include "playback/synth/soundfont/SfRenderEventQueue.h"
#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SoundFontManager.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace pvl
{
    namespace
    {
        using test::Sf2Builder;

        /** A bank of looped sines: program 0 and 1 of bank 0 (root key 69, 100 points a period at
            44100 Hz, so key 69 plays 441 Hz), program 3 of bank 5, kit 0 of bank 128 with
            exclusive class 1 on keys 42 and 46. */
        juce::File makeBank()
        {
            static const juce::File file = []
            {
                Sf2Builder b;
                const int sine = b.addSine ("sine", 4000, 100.0, 69);
                const Sf2Builder::Gen loop { 54, 1 };
                b.addPreset ("Sine", 0, 0, sine, { loop });
                b.addPreset ("Sine slow attack", 0, 1, sine, { loop, { 34, (uint16_t) 0 } });
                b.addPreset ("Bank five", 5, 3, sine, { loop });
                b.addPreset ("Kit", 128, 0, sine, { loop, { 57, 1 } });
                return b.writeTo (test::makeTempFolder ("bank").getChildFile ("sines.sf2"));
            }();
            return file;
        }

        struct Synth
        {
            explicit Synth (int polyphony = 256)
            {
                SfSynthSettings s;
                s.polyphony = polyphony;
                synth = SfSynth::create (s);
                fontId = synth->loadSoundFont (makeBank().getFullPathName());
                for (int c = 0; c < 16; ++c)
                    synth->programChange (c, 0, -1);
            }
            ~Synth() { SfSynth::destroy (synth); }

            std::vector<float> render (int n)
            {
                std::vector<float> left ((size_t) n), right ((size_t) n);
                synth->writeFloat (n, left.data(), right.data());
                return left;
            }

            int countStatus (uint8_t status) const
            {
                int n = 0;
                for (auto* v : synth->voices)
                    n += v->status == status ? 1 : 0;
                return n;
            }

            SfVoice* voiceOf (int key) const
            {
                for (auto* v : synth->voices)
                    if (v->isPlaying() && v->key == key)
                        return v;
                return nullptr;
            }

            SfSynth* synth = nullptr;
            int fontId = -1;
        };

        double frequencyOf (const std::vector<float>& x, double rate)
        {
            // Rising zero crossings with linear interpolation between samples.
            std::vector<double> crossings;
            for (size_t i = 1; i < x.size(); ++i)
                if (x[i - 1] < 0.0f && x[i] >= 0.0f)
                    crossings.push_back ((double) (i - 1) + x[i - 1] / (x[i - 1] - x[i]));
            if (crossings.size() < 3)
                return 0.0;
            return rate * (double) (crossings.size() - 1) / (crossings.back() - crossings.front());
        }
    }

    TEST (SfSynth, CreationLimitsItsSettings)
    {
        SfSynthSettings s;
        s.channelCount = 17;
        s.stereoOutputs = 0;
        s.effectSends = 1;
        auto* synth = SfSynth::create (s);
        ASSERT_NE (synth, nullptr);
        EXPECT_EQ (synth->channelCount, 32);
        EXPECT_EQ (synth->stereoOutputs, 1);
        EXPECT_EQ (synth->effectSends, 2);
        EXPECT_EQ (synth->shortestNoteTicks, 441);
        synth->setSampleRate (7000.0f);
        EXPECT_EQ (synth->sampleRate, 8000.0);
        synth->setSampleRate (192000.0f);
        EXPECT_EQ (synth->sampleRate, 96000.0);
        synth->setGain (12.0f);
        EXPECT_EQ (synth->getGain(), 10.0f);
        synth->setGain (-1.0f);
        EXPECT_EQ (synth->getGain(), 0.0f);
        SfSynth::destroy (synth);
    }

    TEST (SfSynth, PlaysANoteAtItsPitchAndEndsItAfterTheRelease)
    {
        Synth s;
        ASSERT_EQ (s.fontId, 1);
        EXPECT_EQ (s.synth->noteOn (0, 69, 127), 0);
        s.render (4410);   // past the attack
        const auto tone = s.render (8820);
        EXPECT_NEAR (frequencyOf (tone, 44100.0), 441.0, 441.0 * (std::pow (2.0, 1.0 / 1200.0) - 1.0));

        // An octave up: key 81.
        s.synth->noteOn (0, 81, 127);
        s.synth->noteOff (0, 69);
        s.render (44100);
        const auto high = s.render (8820);
        EXPECT_NEAR (frequencyOf (high, 44100.0), 882.0, 882.0 * (std::pow (2.0, 1.0 / 1200.0) - 1.0));

        EXPECT_EQ (s.synth->noteOff (0, 81), 0);
        EXPECT_EQ (s.synth->noteOff (0, 81), -1);   // nothing left to release
        s.render (44100 * 2);
        s.render (64);
        EXPECT_EQ (s.synth->activeVoices, 0);
        EXPECT_EQ (s.synth->queue->mixer->activeVoices, 0);
    }

    TEST (SfSynth, WriteFloatKeepsWhatItRenderedForTheNextCall)
    {
        Synth s;
        std::vector<float> l (10000), r (10000);
        const auto ticks0 = s.synth->ticks;
        s.synth->writeFloat (100, l.data(), r.data());
        EXPECT_EQ (s.synth->ticks - ticks0, 128u);
        s.synth->writeFloat (28, l.data(), r.data());
        EXPECT_EQ (s.synth->ticks - ticks0, 128u);
        s.synth->writeFloat (10000, l.data(), r.data());
        EXPECT_EQ (s.synth->ticks - ticks0, 128u + (157u + 29u) * 64u);   // 157 asked, 128 rendered, then 29
    }

    TEST (SfSynth, PedalsHoldReleasesAsMidiAsks)
    {
        Synth s;
        auto* synth = s.synth;

        // Sustain: held until the pedal goes up.
        synth->noteOn (0, 60, 100);
        synth->controlChange (0, 64, 127);
        synth->noteOff (0, 60);
        EXPECT_EQ (s.voiceOf (60)->status, SfVoice::sustained);
        synth->controlChange (0, 64, 0);
        EXPECT_NE (synth->voices[0]->hasNoteOff, 0);

        // Sostenuto holds only the notes sounding when it went down.
        synth->allSoundsOff (-1);
        synth->noteOn (0, 62, 100);
        synth->controlChange (0, 66, 127);
        synth->noteOn (0, 64, 100);
        synth->noteOff (0, 62);
        synth->noteOff (0, 64);
        EXPECT_EQ (s.voiceOf (62)->status, SfVoice::heldBySostenuto);
        EXPECT_NE (s.voiceOf (64)->hasNoteOff, 0);
        synth->controlChange (0, 66, 0);
        EXPECT_NE (s.voiceOf (62)->hasNoteOff, 0);

        // Striking a key again releases its voice even with the sustain pedal down.
        synth->allSoundsOff (-1);
        synth->controlChange (0, 64, 127);
        synth->noteOn (0, 65, 100);
        auto* first = s.voiceOf (65);
        synth->noteOn (0, 65, 100);
        EXPECT_NE (first->hasNoteOff, 0);

        // Velocity 0 is a note-off; all-notes-off honours the pedal.
        synth->controlChange (0, 64, 0);
        synth->allSoundsOff (-1);
        synth->noteOn (0, 67, 100);
        EXPECT_EQ (synth->noteOn (0, 67, 0), 0);
        EXPECT_EQ (synth->noteOn (0, 67, 0), -1);
        synth->noteOn (1, 69, 100);
        synth->controlChange (1, 64, 127);
        synth->allNotesOff (-1);
        EXPECT_EQ (s.voiceOf (69)->status, SfVoice::sustained);
    }

    TEST (SfSynth, ProgramChangesFallBackAndProgram128Silences)
    {
        Synth s;
        auto* synth = s.synth;
        SfChannelInfo info;

        struct Case { int channel, program, bank; bool assigned; int wantBank, wantProgram; const char* name; };
        const Case cases[] = {
            { 0, 1, -1, true, 0, 1, "Sine slow attack" },
            { 0, 3, 5, true, 5, 3, "Bank five" },
            { 0, 1, 5, true, 0, 1, "Sine slow attack" },   // missing in bank 5: bank 0, same program
            { 0, 7, 5, true, 0, 0, "Sine" },               // then bank 0, program 0
            { 9, 4, -1, true, 128, 0, "Kit" },             // the percussion channel falls back to kit 0
            { 0, 128, -1, false, 0, 128, "" },
        };
        for (const auto& c : cases)
        {
            ASSERT_EQ (synth->programChange (c.channel, c.program, c.bank), 0);
            ASSERT_EQ (synth->getChannelInfo (c.channel, info), 0);
            EXPECT_EQ (info.assigned, c.assigned) << c.name;
            EXPECT_EQ (info.name, juce::String (c.name));
            if (c.assigned)
            {
                EXPECT_EQ (info.bank, c.wantBank) << c.name;
                EXPECT_EQ (info.program, c.wantProgram) << c.name;
                EXPECT_EQ (info.fontId, 1);
            }
        }
        EXPECT_EQ (synth->noteOn (0, 60, 100), -1);
        EXPECT_EQ (synth->programChange (0, 129, -1), -1);
        EXPECT_EQ (synth->getChannelInfo (16, info), -1);

        // General MIDI style ignores bank select; XG style makes the channel a kit channel.
        synth->controlChange (1, 0, 5);
        synth->programChange (1, 3, -1);
        synth->getChannelInfo (1, info);
        EXPECT_EQ (info.bank, 0);
        synth->bankSelectStyle = 2;
        synth->controlChange (1, 0, 127);
        synth->programChange (1, 0, -1);
        synth->getChannelInfo (1, info);
        EXPECT_EQ (info.bank, 128);
        synth->bankSelectStyle = 3;
        synth->controlChange (2, 0, 1);
        synth->controlChange (2, 32, 5);
        EXPECT_EQ (synth->channels[2]->getBank(), 133);
    }

    TEST (SfSynth, ParameterNumbersTuneAndMoveGenerators)
    {
        Synth s;
        auto* synth = s.synth;
        auto& c = *synth->channels[0];

        // NRPN 120/8: filter cutoff offset in steps of 2 cents.
        synth->controlChange (0, 99, 120);
        synth->controlChange (0, 98, 8);
        synth->controlChange (0, 38, 127);
        synth->controlChange (0, 6, 127);
        EXPECT_EQ (c.genOffset[8], 16382.0f);
        EXPECT_EQ (c.nrpnSelect, 0);

        // 98 = 101 then 8 selects 1008, which names no generator.
        synth->controlChange (0, 99, 120);
        synth->controlChange (0, 98, 101);
        synth->controlChange (0, 98, 8);
        EXPECT_EQ (c.nrpnSelect, 1008);
        synth->controlChange (0, 6, 0);
        EXPECT_EQ (c.nrpnSelect, 0);
        EXPECT_EQ (c.genOffset[8], 16382.0f);

        // RPN 1 fine tuning, RPN 2 coarse tuning, RPN 0 bend range (the LSB is ignored).
        synth->controlChange (0, 101, 0);
        synth->controlChange (0, 100, 1);
        synth->controlChange (0, 38, 0);
        synth->controlChange (0, 6, 0);
        EXPECT_EQ (c.genOffset[52], -50.0f);
        synth->controlChange (0, 100, 2);
        synth->controlChange (0, 6, 66);
        EXPECT_EQ (c.genOffset[51], 2.0f);
        synth->controlChange (0, 100, 0);
        synth->controlChange (0, 38, 99);
        synth->controlChange (0, 6, 12);
        EXPECT_EQ (c.pitchWheelSensitivity, 12);

        // With the bend range at 12 and full bend up, key 57 sounds at key 69 (441 Hz).
        synth->setGenerator (0, 51, 0.0f);
        synth->setGenerator (0, 52, 0.0f);
        synth->noteOn (0, 57, 127);
        synth->pitchBend (0, 16383);
        s.render (4410);
        const auto bent = s.render (8820);
        EXPECT_NEAR (frequencyOf (bent, 44100.0), 441.0 * std::pow (2.0, -1.0 / 8192.0), 0.5);

        // Reset-all-controllers keeps volume and the bend range, centres the bend.
        synth->controlChange (0, 7, 90);
        synth->controlChange (0, 121, 0);
        EXPECT_EQ (c.cc[7], 90);
        EXPECT_EQ (c.cc[11], 127);
        EXPECT_EQ (c.pitchBend, 8192);
        EXPECT_EQ (c.pitchWheelSensitivity, 12);

        // RPN 3 selects an (equal-tempered) tuning.
        synth->controlChange (0, 101, 0);
        synth->controlChange (0, 100, 3);
        synth->controlChange (0, 6, 5);
        ASSERT_NE (c.tuning, nullptr);
        EXPECT_EQ (c.tuning->program, 5);
    }

    TEST (SfSynth, ExclusiveClassesAndStealingPickTheRightVoices)
    {
        {
            Synth s;
            s.synth->noteOn (9, 42, 100);
            auto* closed = s.voiceOf (42);
            s.synth->noteOn (10, 42, 100);   // same class on another channel: untouched (channel 10 plays program 0)
            s.synth->noteOn (9, 46, 100);
            EXPECT_EQ (closed->hasNoteOff, 0);   // the kill is a fast release, not a note-off
            EXPECT_EQ (closed->gen[57].val, 0.0);
            EXPECT_EQ (closed->gen[38].val, -200.0);
        }
        {
            Synth s (4);
            auto* synth = s.synth;
            synth->noteOn (0, 60, 100);
            synth->noteOn (0, 61, 100);
            synth->noteOn (0, 62, 100);
            synth->noteOn (0, 63, 100);
            EXPECT_EQ (synth->noteOn (0, 64, 100), -1);   // all four are too young to steal
            s.render (44100);
            synth->noteOff (0, 62);          // released
            synth->controlChange (0, 64, 127);
            synth->noteOff (0, 61);          // sustained
            auto* released = s.voiceOf (62);
            ASSERT_NE (released, nullptr);
            EXPECT_EQ (synth->noteOn (0, 70, 100), 0);
            EXPECT_EQ (released->key, 70);   // the released voice went first
        }
    }

    TEST (SfSynth, ProgramChangesOnTheRenderThreadLoadThroughTheLoader)
    {
        Synth s;
        auto* synth = s.synth;
        synth->programChange (3, 128, -1);
        s.render (64);
        SoundFontManager::serviceNow();
        {
            SoundFontManager::RenderThreadScope renderThread;
            synth->programChange (3, 3, 5);
            synth->noteOn (3, 69, 127);
            std::vector<float> l (64), r (64);
            synth->writeFloat (64, l.data(), r.data());
        }
        // The bank's one sample stays loaded: other channels hold presets that use it.
        const auto tone = s.render (4410);
        EXPECT_GT (*std::max_element (tone.begin(), tone.end()), 0.01f);
    }
}

namespace pvl
{
    TEST (SfSynthSharing, ARenderThreadAndAProgramSelectingThreadShareOneFont)
    {
        Synth rendering, selecting;
        std::atomic<bool> done { false };
        std::thread selector ([&]
        {
            for (int i = 0; ! done.load(); ++i)
                selecting.synth->programChange (i % 16, i % 2, i % 3 == 0 ? 5 : -1);
        });
        {
            SoundFontManager::RenderThreadScope renderThread;
            std::vector<float> l (64), r (64);
            for (int block = 0; block < 700; ++block)
            {
                if (block % 7 == 0)
                    rendering.synth->programChange (block % 16, (block / 7) % 2, -1);
                rendering.synth->noteOn (block % 16, 40 + block % 40, 100);
                rendering.synth->noteOff ((block + 8) % 16, 40 + (block + 8) % 40);
                rendering.synth->writeFloat (64, l.data(), r.data());
            }
        }
        done.store (true);
        selector.join();
        SoundFontManager::serviceNow();
        EXPECT_GT (rendering.synth->activeVoices, 0);
    }
}
