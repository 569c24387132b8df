#include "playback/synth/soundfont/SfChannel.h"
#include "playback/synth/soundfont/SfChorus.h"
#include "playback/synth/soundfont/SfGen.h"
#include "playback/synth/soundfont/SfRenderEventQueue.h"
#include "playback/synth/soundfont/SfReverb.h"
#include "playback/synth/soundfont/SfVoice.h"
#include "playback/synth/soundfont/SoundFont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pvl
{
    namespace
    {
        struct Tables
        {
            Tables()
            {
                sfInitTables();
                SfRenderVoice::initTables();
            }
        };

        const Tables tables;

        /** A sample of n points (a ramp from 1000), loaded, in a font of its own. */
        struct RampSample
        {
            explicit RampSample (int n, int loopStart = 8, int loopEnd = -1)
            {
                sample = std::make_unique<SoundFontSample> (font);
                sample->end = n;
                sample->loopStart = loopStart;
                sample->loopEnd = loopEnd < 0 ? n - 8 : loopEnd;
                sample->usable = true;
                auto* points = new int16_t[(size_t) n + 1];
                for (int i = 0; i < n; ++i)
                    points[i] = (int16_t) (1000 + i % 20000);
                points[n] = 0;
                sample->adoptData (points);
            }

            SoundFont font { nullptr, 0 };
            std::unique_ptr<SoundFontSample> sample;
        };

        /** A render voice playing the sample at one point a sample, full level, no filter effect. */
        void prepare (SfRenderVoice& v, SoundFontSample& s, int mode = 0)
        {
            v.clear();
            v.reset();
            v.setSample (&s);
            v.setPositions (0, 0);
            v.setPositions (1, s.end);
            v.setPositions (2, s.loopStart);
            v.setPositions (3, s.loopEnd);
            v.setSampleMode (mode);
            v.setSynthGain (1.0f);
            v.rootPitchHz = sfCentsToHzExact (0);
            v.interpolation = SfRenderVoice::interpolationLinear;
            v.setFilterFc (13500);
            v.setFilterQ (0);
            for (int e = 0; e < 2; ++e)
            {
                v.setEnvelopeSection (e, SfEnvelope::attack, 1, 1.0f, 1.0f, -1.0f, 1.0f);
                v.setEnvelopeSection (e, SfEnvelope::decay, 0, 1.0f, 0.0f, 1.0f, 2.0f);
                v.setEnvelopeSection (e, SfEnvelope::release, 10, 1.0f, -0.1f, 0.0f, 1.0f);
            }
        }

        /** Blocks rendered until the voice reports its end (at most limit). */
        int blocksUntilEnd (SfRenderVoice& v, int limit)
        {
            float block[64];
            for (int n = 1; n <= limit; ++n)
                if (v.renderBlock (block) < 64)
                    return n;
            return limit + 1;
        }
    }

    TEST (SfConversions, MatchTheirTablesAtTheEdges)
    {
        struct Case { float got, want; const char* name; };
        const Case cases[] = {
            { sfCentsToHzExact (6900), 440.0f, "6900 cents" },
            { sfCentsToHzExact (0), 8.1757989f, "0 cents" },
            { sfCentsToHzExact (-1), 1.0f, "below 0" },
            { sfCentsToHzExact (14100), 1.0f, "14100 and above" },
            { sfCentsToHz (20000), sfCentsToHzExact (13500), "limited to 13500" },
            { sfCentibelsToAmp (0), 1.0f, "0 cB" },
            { sfCentibelsToAmp (200), 0.1f, "200 cB" },
            { sfCentibelsToAmp (960.5f), (float) std::pow (10.0, -4.8), "960.5 cB" },
            { sfCentibelsToAmp (961), 0.0f, "961 cB" },
            { sfAttenuationToAmp (1440), (float) std::pow (10.0, -7.2), "1440 cB" },
            { sfTimecentsToSecondsDelay (-32768), 0.0f, "no delay" },
            { sfTimecentsToSecondsDelay (6000), std::pow (2.0f, 5000.0f / 1200.0f), "delay limit" },
            { sfTimecentsToSecondsAttack (-20000), std::pow (2.0f, -10.0f), "attack limit" },
            { sfPan (0, true), 0.70655f, "centre left" },
            { sfPan (500, false), (float) std::sin (1000 * (M_PI / 2) / 1001), "full right" },
            { sfPan (501, false), 1.0f, "past right" },
            { sfPan (501, true), 0.0f, "past right, left side" },
            { sfNrpnScale (22, 0), -8192.0f * 4, "NRPN of an LFO frequency" },
            { sfNrpnScale (8, 16383), 8191.0f * 2, "NRPN of the cutoff" },
        };
        for (const auto& c : cases)
            EXPECT_NEAR (c.got, c.want, std::abs (c.want) * 1e-4f + 1e-6f) << c.name;

        EXPECT_FALSE (sfIsValidZoneGenerator (59));
        EXPECT_TRUE (sfIsValidZoneGenerator (41));
        EXPECT_FALSE (sfIsValidZoneGenerator (42));
    }

    TEST (SfConversions, ModulatorsFollowTheirCurvesAndSources)
    {
        SfChannel channel;
        channel.resetControllers (false);
        SfVoice voice;
        voice.key = 60;
        voice.velocity = 127;

        SfModulator volume;
        volume.dest = 48;
        volume.src1 = 7;
        volume.flags1 = SfModFlag::controller | 5;   // concave, unipolar, negative
        volume.amount = 960;
        channel.cc[7] = 127;
        EXPECT_FLOAT_EQ (sfModValue (volume, channel, voice), 0.0f);
        channel.cc[7] = 0;
        EXPECT_FLOAT_EQ (sfModValue (volume, channel, voice), 960.0f);

        SfModulator wheel;
        wheel.dest = 59;
        wheel.src1 = SfModSrc::pitchWheel;
        wheel.flags1 = 2;
        wheel.amount = 100;
        channel.pitchBend = 8192;
        EXPECT_FLOAT_EQ (sfModValue (wheel, channel, voice), 0.0f);
        channel.pitchBend = 16383;
        EXPECT_NEAR (sfModValue (wheel, channel, voice), 100.0f * 16382.0f / 16384.0f, 1e-3);

        wheel.src2 = 1;   // not a general controller: reads as 0 before its curve
        wheel.flags2 = 0;
        EXPECT_FLOAT_EQ (sfModValue (wheel, channel, voice), 0.0f);

        SfModulator velocityToCutoff;   // the standard's default, switched off on purpose
        velocityToCutoff.dest = 8;
        velocityToCutoff.src1 = 2;
        velocityToCutoff.flags1 = 1;
        velocityToCutoff.src2 = 2;
        velocityToCutoff.flags2 = 12;
        velocityToCutoff.amount = -2400;
        voice.velocity = 10;
        EXPECT_FLOAT_EQ (sfModValue (velocityToCutoff, channel, voice), 0.0f);
    }

    TEST (SfChannelState, StartsAndResetsLikeAMidiChannel)
    {
        auto* drums = SfChannel::create (nullptr, 9);
        auto* melodic = SfChannel::create (nullptr, 0);
        EXPECT_EQ (drums->drum, 1);
        EXPECT_EQ (drums->getBank(), 128);
        EXPECT_EQ (melodic->getBank(), 0);
        EXPECT_EQ (melodic->cc[7], 100);
        EXPECT_EQ (melodic->cc[10], 64);
        EXPECT_EQ (melodic->cc[11], 127);
        EXPECT_EQ (melodic->interpolation, 4);

        melodic->cc[7] = 90;
        melodic->cc[10] = 20;
        melodic->cc[1] = 50;
        melodic->pitchBend = 100;
        melodic->pitchWheelSensitivity = 7;
        melodic->resetControllers (true);
        EXPECT_EQ (melodic->cc[7], 90);
        EXPECT_EQ (melodic->cc[10], 20);
        EXPECT_EQ (melodic->cc[1], 0);
        EXPECT_EQ (melodic->pitchBend, 8192);
        EXPECT_EQ (melodic->pitchWheelSensitivity, 7);

        auto* tuning = SfTuning::create (0, 0);
        SfTuning::ref (tuning);
        EXPECT_EQ (SfTuning::unref (tuning, 2), 1);
        SfChannel::destroy (drums);
        SfChannel::destroy (melodic);
    }

    TEST (SfRenderVoiceEnvelope, AttacksReleasesAndDelaysTheNoteOff)
    {
        RampSample ramp (100000);
        SfRenderVoice v;
        float block[64];

        prepare (v, *ramp.sample);
        v.setEnvelopeSection (0, SfEnvelope::attack, 4, 1.0f, 0.25f, -1.0f, 1.0f);
        for (int n = 1; n <= 4; ++n)
        {
            ASSERT_EQ (v.renderBlock (block), 64);
            EXPECT_FLOAT_EQ (v.volEnv.value, 0.25f * n);
        }
        EXPECT_EQ (v.renderBlock (block), 64);
        EXPECT_EQ (v.volEnv.section, SfEnvelope::sustain);
        // Full level at one point a sample: the output is the ramp itself.
        EXPECT_NEAR (block[63], 1000.0f + 5 * 64 - 1, 0.5f);

        // A release of 10 blocks from full level ends at the latest in the 11th block.
        v.noteOff (0);
        EXPECT_LE (blocksUntilEnd (v, 20), 11);

        // A delayed note-off: asked at tick 128 for tick 441, the release starts with the block at 448.
        prepare (v, *ramp.sample);
        v.renderBlock (block);
        v.renderBlock (block);
        v.noteOff (441);
        EXPECT_EQ (v.volEnv.section, SfEnvelope::sustain);
        while (v.ticks < 448)
        {
            v.renderBlock (block);
            EXPECT_NE (v.volEnv.section, SfEnvelope::release);
        }
        v.renderBlock (block);
        EXPECT_EQ (v.volEnv.section, SfEnvelope::release);

        // A note-off at half the attack continues from the same loudness (about -6 dB), not from full level.
        prepare (v, *ramp.sample);
        v.setEnvelopeSection (0, SfEnvelope::attack, 4, 1.0f, 0.25f, -1.0f, 1.0f);
        v.renderBlock (block);
        v.renderBlock (block);
        v.noteOff (0);
        EXPECT_NEAR (960.0f * (1.0f - v.volEnv.value), 60.2f, 0.5f);
    }

    TEST (SfRenderVoiceEnvelope, ModulationAttackIsConvexInPitchAndCutoffAndLinearAfterIt)
    {
        RampSample ramp (100000);
        SfRenderVoice v;
        float block[64];
        prepare (v, *ramp.sample);
        v.pitch = 6000.0f;
        v.rootPitchHz = sfCentsToHzExact (6000.0f);
        v.modEnvToPitch = 1200.0f;
        v.modEnvToFc = -6000.0f;
        v.setFilterFc (12000.0f);
        v.setEnvelopeSection (1, SfEnvelope::attack, 10, 1.0f, 0.1f, -1.0f, 1.0f);
        v.setEnvelopeSection (1, SfEnvelope::decay, 10, 1.0f, -0.1f, 0.0f, 2.0f);

        // During the attack the envelope's level passes through the convex curve, read between
        // the curve's 128 entries.
        for (int n = 1; n <= 9; ++n)
        {
            ASSERT_EQ (v.renderBlock (block), 64);
            ASSERT_EQ (v.modEnv.section, SfEnvelope::attack);
            const float x = 127.0f * v.modEnv.value;
            const float j = std::floor (x);
            const float shaped = sfConvex (j) + (sfConvex (j + 1.0f) - sfConvex (j)) * (x - j);
            EXPECT_FLOAT_EQ (v.phaseIncr, sfCentsToHzExact (6000.0f + 1200.0f * shaped) / v.rootPitchHz) << n;
            EXPECT_NEAR (v.filter.lastCutoffHz, sfCentsToHzExact (12000.0f - 6000.0f * shaped), 0.01f) << n;
        }
        EXPECT_GT (sfConvex (12.7f), 0.3f);   // well above the linear 0.1 after the first block

        // The decay that follows is linear in the envelope's level.
        for (int n = 0; n < 3 && v.modEnv.section != SfEnvelope::decay; ++n)
            v.renderBlock (block);
        ASSERT_EQ (v.modEnv.section, SfEnvelope::decay);
        ASSERT_LT (v.modEnv.value, 1.0f);
        EXPECT_FLOAT_EQ (v.phaseIncr, sfCentsToHzExact (6000.0f + 1200.0f * v.modEnv.value) / v.rootPitchHz);

        // A release during the attack starts from the curve's level, without a jump in pitch.
        prepare (v, *ramp.sample);
        v.pitch = 6000.0f;
        v.rootPitchHz = sfCentsToHzExact (6000.0f);
        v.modEnvToPitch = 1200.0f;
        v.setEnvelopeSection (1, SfEnvelope::attack, 100, 1.0f, 0.01f, -1.0f, 1.0f);
        v.setEnvelopeSection (1, SfEnvelope::release, 100, 1.0f, -0.01f, 0.0f, 1.0f);
        for (int n = 0; n < 5; ++n)
            v.renderBlock (block);
        const float before = v.phaseIncr;
        v.noteOff (0);
        v.renderBlock (block);
        EXPECT_EQ (v.modEnv.section, SfEnvelope::release);
        EXPECT_LT (v.phaseIncr, before);
        EXPECT_GT (v.phaseIncr, before * 0.99f);
    }

    TEST (SfRenderVoiceEnvelope, LoopsBySampleModeAndEndsEmptyRanges)
    {
        RampSample ramp (1000, 100, 200);
        SfRenderVoice v;
        float block[64];

        struct Case { int mode; bool release; int wantMaxBlocks; bool loops; };
        const Case cases[] = {
            { 0, false, 16, false },   // unlooped: 1000 points, 16 blocks
            { 2, false, 16, false },   // mode 2 plays unlooped too
            { 1, false, 100, true },   // loops on
            { 3, false, 100, true },   // loops while the key is down
        };
        for (const auto& c : cases)
        {
            prepare (v, *ramp.sample, c.mode);
            const int blocks = blocksUntilEnd (v, 99);
            if (c.loops)
                EXPECT_EQ (blocks, 100) << c.mode;
            else
                EXPECT_LE (blocks, c.wantMaxBlocks) << c.mode;
            EXPECT_EQ (v.hasLooped != 0, c.loops) << c.mode;
        }

        // Mode 3 after the release starts plays on to the end of the sample.
        prepare (v, *ramp.sample, 3);
        v.setEnvelopeSection (0, SfEnvelope::release, 1000, 1.0f, -0.001f, 0.0f, 1.0f);
        for (int i = 0; i < 20; ++i)
            v.renderBlock (block);
        v.noteOff (0);
        EXPECT_LT (blocksUntilEnd (v, 100), 100);

        // Start equal to end: the voice ends before reading anything.
        prepare (v, *ramp.sample);
        v.setPositions (1, 0);
        EXPECT_EQ (v.renderBlock (block), 0);

        // Buffer 3 set on a record without buffers: four entries, the others mapped to themselves.
        SfRenderVoice fresh;
        fresh.clear();
        fresh.setBufferAmp (3, 0.5f);
        EXPECT_EQ (fresh.bufferCount, 4u);
        EXPECT_EQ (fresh.buffers[3].mapping, 3);
        EXPECT_EQ (fresh.buffers[3].amp, 0.5f);
        EXPECT_EQ (fresh.buffers[1].mapping, 1);
        EXPECT_EQ (fresh.buffers[1].amp, 0.0f);
    }

    TEST (SfVoiceMixerRender, RendersAtMost128BlocksAndDropsFinishedVoices)
    {
        RampSample ramp (100, 8, 92);
        auto* queue = SfRenderEventQueue::create (true, 64, 4, 1, 2, 44100.0f);
        ASSERT_NE (queue, nullptr);
        auto* mixer = queue->mixer;
        ASSERT_TRUE (mixer->setPolyphony (4));
        EXPECT_EQ (mixer->render (300), 128);

        SfRenderVoice v;
        prepare (v, *ramp.sample);
        v.setBufferAmp (0, 1.0f);
        v.setBufferAmp (1, 1.0f);
        EXPECT_TRUE (mixer->addVoice (&v));
        EXPECT_FALSE (mixer->addVoice (&v));   // listed once
        EXPECT_EQ (mixer->render (2), 2);
        EXPECT_EQ (mixer->activeVoices, 0);
        EXPECT_EQ (queue->popFinished(), &v);
        EXPECT_NE (mixer->left[0][99], 0.0f);
        EXPECT_EQ (mixer->left[0][101], 0.0f);

        // Queued events wait for the commit.
        queue->post (SfRenderOp::setPitch, &v, 0, 1234.0f);
        queue->dispatchAll();
        EXPECT_NE (v.pitch, 1234.0f);
        queue->commit();
        queue->dispatchAll();
        EXPECT_EQ (v.pitch, 1234.0f);
        SfRenderEventQueue::destroy (queue);
    }

    TEST (SfEffects, ReverbAndChorusKeepTheirLimits)
    {
        auto* reverb = SfReverb::create (22050.0f);
        ASSERT_NE (reverb, nullptr);
        EXPECT_EQ (reverb->combL[0].size, 558);
        reverb->set (SfReverb::setLevel | SfReverb::setWidth, 0, 0, 1.0f, 2.0f);
        EXPECT_EQ (reverb->wet, 3.0f);
        EXPECT_EQ (reverb->wet2, 0.0f);
        SfReverb::destroy (reverb);

        auto* chorus = SfChorus::create (44100.0f);
        ASSERT_NE (chorus, nullptr);
        chorus->set (SfChorus::setLevel | SfChorus::setTaps | SfChorus::setSpeed | SfChorus::setType, 150, 12.0f, 10.0f, 0, 2);
        EXPECT_EQ (chorus->level, 0.1f);
        EXPECT_EQ (chorus->taps, 99);
        EXPECT_EQ (chorus->speedHz, 5.0f);
        EXPECT_EQ (chorus->type, 0);
        chorus->set (SfChorus::setTaps, 0, 0, 0, 0, 0);
        float in[64], l[64], r[64];
        std::fill (std::begin (in), std::end (in), 0.5f);
        chorus->processReplace (in, l, r);
        EXPECT_EQ (l[63], 0.0f);
        SfChorus::destroy (chorus);
    }
}
