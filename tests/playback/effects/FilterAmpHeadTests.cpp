#include "playback/effects/FilterAmpHead.h"
#include "playback/effects/FilterAmpHead1.h"

#include "EffectTestSignals.h"

#include <gtest/gtest.h>

#include <future>

namespace pvl
{
    namespace
    {
        using namespace pvl::test::effects;

        std::vector<int> parametersOf (const FilterAmpHead& f, int count)
        {
            std::vector<int> v;

            for (int i = 0; i < count; ++i)
                v.push_back (f.getParameter (i));

            return v;
        }

        /** Runs a stereo signal through process() in blocks; gives both channels back. */
        void runStereo (cmn::FilterBase& f, std::vector<float>& left, std::vector<float>& right, int block)
        {
            for (int start = 0; start < (int) left.size(); start += block)
            {
                const int len = std::min (block, (int) left.size() - start);
                float* ptrs[2] = { left.data() + start, right.data() + start };
                juce::AudioBuffer<float> view (ptrs, 2, len);
                f.process (view, 2);
            }
        }
    }

    TEST (FilterAmpHead, StartValuesVoicesAndPresets)
    {
        FilterAmpHead f (44100.0f, 256);

        // Voice 0, then drive 0.2 and the levels 0.5.
        EXPECT_EQ (parametersOf (f, 15), (std::vector<int> { 64, 0, 25, 64, 22, 27, 22, 50, 50, 50, 0, 440, 1500, 0, 1 }));
        EXPECT_EQ (f.getPresetIndex(), 0);
        EXPECT_EQ (f.getNumVoices(), 7);
        EXPECT_FLOAT_EQ (f.getDrive(), 25.0f / 127.0f);

        // The preset index is shared: preset 0 is the current one, preset 5 (voice 0's values) loads.
        f.setParameter (2, 90);
        f.setPreset (0);
        EXPECT_EQ (f.getParameter (2), 90);
        f.setPreset (5);
        EXPECT_EQ (f.getPresetIndex(), 5);
        EXPECT_EQ (f.getParameter (2), 64);

        const std::vector<std::vector<int>> voices = {
            { 64, 0, 64, 64, 22, 27, 22, 25, 50, 25, 0, 440, 1500, 0, 1 },
            { 64, 0, 32, 64, 6, 13, 6, 50, 70, 50, 0, 400, 1800, 0, 1 },
            { 64, 0, 64, 64, 27, 22, 27, 50, 69, 50, 0, 800, 1200, 0, 1 },
            { 64, 0, 36, 64, 18, 17, 18, 40, 70, 30, 0, 500, 2200, 0, 1 },
            { 64, 64, 20, 64, 0, 14, 13, 38, 49, 40, 0, 288, 1315, 0, 1 },
            { 64, 0, 41, 64, 26, 19, 26, 41, 20, 35, 0, 400, 1200, 0, 1 },
            { 64, 0, 24, 64, 19, 14, 19, 30, 80, 30, 0, 800, 1800, 0, 1 },
        };

        for (int v = 6; v >= 0; --v)
        {
            f.setParameter (14, 0);
            f.loadVoice ((float) v + 0.2f);
            EXPECT_EQ (f.getPresetIndex(), v);
            EXPECT_EQ (parametersOf (f, 15), voices[(size_t) v]) << v;
        }

        // Voice 0 is current: loading it again changes nothing; an index beyond the table is limited.
        f.setParameter (3, 10);
        f.loadVoice (0.0f);
        EXPECT_EQ (f.getParameter (3), 10);
        f.loadVoice (9.0f);
        EXPECT_EQ (f.getPresetIndex(), 6);

        const std::vector<std::vector<int>> presets = {
            { 64, 0, 41, 64, 26, 19, 26, 41, 20, 35, 0, 400, 1200, 0 },
            { 64, 64, 20, 64, 0, 14, 13, 38, 49, 40, 0, 288, 1315, 0 },
            { 64, 0, 32, 64, 6, 13, 6, 50, 70, 50, 0, 400, 1800, 0 },
            { 64, 0, 36, 64, 18, 17, 18, 40, 70, 30, 0, 500, 2200, 0 },
            { 64, 0, 24, 64, 19, 14, 19, 30, 80, 30, 0, 800, 1800, 0 },
            { 64, 0, 64, 64, 22, 27, 22, 25, 50, 25, 0, 440, 1500, 0 },
            { 64, 0, 64, 64, 27, 22, 27, 50, 69, 50, 0, 800, 1200, 0 },
            { 64, 0, 30, 64, 19, 25, 26, 20, 51, 83, 0, 329, 800, 0 },
        };

        f.setParameter (14, 0);

        for (int p = 0; p < 8; ++p)
        {
            f.setPreset (p);
            EXPECT_EQ (f.getPresetIndex(), p);
            EXPECT_EQ (parametersOf (f, 14), presets[(size_t) p]) << p;
            EXPECT_EQ (f.getParameter (14), 0) << "presets leave the speaker switch alone";
        }

        f.setPreset (8);
        f.setPreset (-1);
        EXPECT_EQ (f.getPresetIndex(), 7);
    }

    TEST (FilterAmpHead, ParameterLimitsAndShapingAmounts)
    {
        FilterAmpHead f (48000.0f, 128);

        struct Case { int index; int value; int reported; };

        for (const auto& c : { Case { 0, 200, 127 }, Case { 0, -4, 0 }, Case { 1, 127, 127 }, Case { 2, 300, 127 },
                               Case { 2, -1, 0 }, Case { 3, 128, 127 }, Case { 4, 40, 29 }, Case { 6, -2, 0 },
                               Case { 7, 150, 100 }, Case { 8, 33, 33 }, Case { 9, -10, 0 }, Case { 10, 5, 1 },
                               Case { 11, 733, 733 }, Case { 12, 5200, 5200 }, Case { 13, 2, 1 }, Case { 14, 0, 0 },
                               Case { 15, 99, 0 }, Case { -1, 99, 0 } })
        {
            f.setParameter (c.index, c.value);
            EXPECT_EQ (f.getParameter (c.index), c.reported) << c.index << " = " << c.value;
        }

        // Amount target = drive x level / 127 for both sides of the band.
        struct Amount { int drive; float level; float target; };

        for (const auto& a : { Amount { 127, 0.5f, 0.5f }, Amount { 64, 0.5f, 64.0f * 0.5f / 127.0f },
                               Amount { 127, 1.0f, 1.0f }, Amount { 0, 1.0f, 0.0f } })
        {
            f.setDrive ((float) a.drive / 127.0f);
            f.setBassLevel (a.level);
            EXPECT_FLOAT_EQ (f.getAmountTarget (FilterAmpHead::bass, 0), a.target) << a.drive;
            EXPECT_FLOAT_EQ (f.getAmountTarget (FilterAmpHead::bass, 1), a.target) << a.drive;
        }

        f.setMiddleLevel (0.25f);
        f.setDrive (1.0f);
        EXPECT_FLOAT_EQ (f.getAmountTarget (FilterAmpHead::middle, 1), 0.25f);
        EXPECT_FLOAT_EQ (f.getAmountTarget (FilterAmpHead::treble, 0), 0.0f);  // its level was set to 0
        f.setTrebleLevel (0.5f);
        EXPECT_FLOAT_EQ (f.getAmountTarget (FilterAmpHead::treble, 0), 0.5f);
    }

    TEST (FilterAmpHead, MonoStereoPanWidthAndSilentBands)
    {
        const int n = 4096;
        const auto x = noise (n, 7u, 0.3f);
        const auto y = noise (n, 8u, 0.3f);

        // Mono is the stereo left side at pan 0.5; pan and width do nothing in mono.
        FilterAmpHead mono (44100.0f, 256), stereo (44100.0f, 256);
        mono.setParameter (14, 0);
        stereo.setParameter (14, 0);
        mono.setPan (0.1f);
        mono.setWidth (1.0f);
        stereo.setPan (0.5f);
        std::vector<float> m = x, l = x, r = x;
        mono.processSamples (m.data(), nullptr, m.data(), nullptr, n);
        stereo.processSamples (l.data(), r.data(), l.data(), r.data(), n);

        for (int i = 0; i < n; ++i)
            ASSERT_EQ (m[(size_t) i], l[(size_t) i]) << i;

        EXPECT_GT (peakOf (m), 0.01f);

        // Width 1 swaps the sides at pan 0.5.
        FilterAmpHead straight (44100.0f, 256), crossed (44100.0f, 256);

        for (auto* f : { &straight, &crossed })
        {
            f->setParameter (14, 0);
            f->setPan (0.5f);
        }

        crossed.setWidth (1.0f);
        std::vector<float> sl = x, sr = y, cl = x, cr = y;
        straight.processSamples (sl.data(), sr.data(), sl.data(), sr.data(), n);
        crossed.processSamples (cl.data(), cr.data(), cl.data(), cr.data(), n);

        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (cl[(size_t) i], sr[(size_t) i]) << i;
            ASSERT_EQ (cr[(size_t) i], sl[(size_t) i]) << i;
        }

        // Pan 0 leaves only the right side.
        FilterAmpHead right (44100.0f, 256);
        right.setParameter (14, 0);
        right.setPan (0.0f);
        std::vector<float> pl = x, pr = y;
        right.processSamples (pl.data(), pr.data(), pl.data(), pr.data(), n);
        EXPECT_EQ (peakOf (pl), 0.0f);
        EXPECT_GT (peakOf (pr), 0.01f);

        // Bands at level 0 are not heard.
        FilterAmpHead quiet (44100.0f, 256);
        quiet.setParameter (14, 0);

        for (int index : { 7, 8, 9 })
            quiet.setParameter (index, 0);

        std::vector<float> q = x;
        quiet.processSamples (q.data(), nullptr, q.data(), nullptr, n);
        EXPECT_EQ (peakOf (q), 0.0f);
    }

    TEST (FilterAmpHead, SpeakerSimulationConvolvesTheAmplifier)
    {
        // With the speaker on, the output is the amplifier's output through a convolver on the
        // last built-in impulse, wet only and normalised; longer blocks than the construction
        // size give the same.
        const int n = 6000;
        const auto x = noise (n, 11u, 0.3f);
        FilterAmpHead dry (48000.0f, 256), wet (48000.0f, 256);
        dry.setParameter (14, 0);
        FilterConvolver reference (48000.0f, 256);
        reference.setPreset (FilterAmpHead::speakerImpulse);
        reference.setBalance (1.0f);
        reference.enableNormalisation();
        wet.getSpeaker().waitForCalculation();
        reference.waitForCalculation();

        std::vector<float> dl = x, dr = x, wl = x, wr = x;
        runStereo (dry, dl, dr, 256);
        runStereo (reference, dl, dr, 256);
        runStereo (wet, wl, wr, 1000);

        EXPECT_GT (peakOf (wl), 0.01f);

        for (int i = 0; i < n; ++i)
        {
            ASSERT_NEAR (wl[(size_t) i], dl[(size_t) i], 1e-5f) << i;
            ASSERT_NEAR (wr[(size_t) i], dr[(size_t) i], 1e-5f) << i;
        }
    }

    TEST (FilterAmpHead, BlocksRunWhileAnotherThreadHoldsTheFilterLocks)
    {
        // The filters' own lock is for their message-thread state only: a block never waits for it.
        struct Amp : FilterAmpHead
        {
            using FilterAmpHead::FilterAmpHead;
            juce::CriticalSection& getLock() noexcept      { return lock; }
        };

        struct AmpEx : FilterAmpHead1
        {
            using FilterAmpHead1::FilterAmpHead1;
            juce::CriticalSection& getLock() noexcept      { return lock; }
        };

        Amp amp (48000.0f, 128);
        AmpEx ampEx (48000.0f, 128);
        std::promise<void> held, release;
        auto releaseSignal = release.get_future().share();

        std::thread holder ([&]
        {
            const juce::ScopedLock a (amp.getLock());
            const juce::ScopedLock b (ampEx.getLock());
            held.set_value();
            releaseSignal.wait();
        });

        held.get_future().wait();
        auto blocks = std::async (std::launch::async, [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);

            for (int i = 0; i < 50; ++i)
            {
                buffer.clear();
                buffer.setSample (0, 0, 0.5f);
                amp.loadVoice ((float) (i % 7));
                amp.process (buffer, 2);
                ampEx.getEngine().setChannel ((float) (i % 9));
                ampEx.process (buffer, 2);
            }
        });

        const bool done = blocks.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
        release.set_value();
        holder.join();
        blocks.wait();
        EXPECT_TRUE (done);
    }

    TEST (FilterAmpHead1, DrivesTheEngineOnTheLeftChannelOnly)
    {
        FilterAmpHead1 f (48000.0f, 128);
        EXPECT_EQ (f.getPresetIndex(), 3);
        EXPECT_EQ (f.getEngine().getOversampling(), 4u);
        EXPECT_EQ (f.getEngine().getSampleRate(), 48000.0);

        struct PresetCase { int asked; int kept; };

        for (const auto& p : { PresetCase { 8, 3 }, PresetCase { -1, 3 }, PresetCase { 7, 7 }, PresetCase { 0, 0 } })
        {
            f.setPreset (p.asked);
            EXPECT_EQ (f.getPresetIndex(), p.kept) << p.asked;
        }

        f.setParameter (0, 99);
        EXPECT_EQ (f.getParameter (0), 0);

        // The low rate is raised for the engine.
        FilterAmpHead1 low (22050.0f, 64);
        EXPECT_EQ (low.getEngine().getSampleRate(), 44100.0);

        // Output = volume gain x the engine's output, with the engine set up as the filter sets it.
        auto& e = f.getEngine();
        e.setVolumeDb (-6.0f);
        e.setGain (0.7f);
        e.setChannel (7.0f);
        AmpHead twin;
        twin.initialise();
        twin.reset();
        twin.prepare();
        twin.setSampleRate (48000.0);
        twin.setOversampling (4);
        twin.setGain (0.7f);
        twin.setChannel (7.0f);

        const int n = 1000;
        const auto x = noise (n, 13u, 0.5f);
        const auto y = noise (n, 14u, 0.5f);
        std::vector<float> left = x, right = y;
        float* ptrs[2] = { left.data(), right.data() };
        juce::AudioBuffer<float> buffer (ptrs, 2, n);
        f.process (buffer, 2);
        const float gain = std::pow (10.0f, 0.05f * -6.0f);

        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (left[(size_t) i], (float) (gain * twin.process (x[(size_t) i]))) << i;
            ASSERT_EQ (right[(size_t) i], y[(size_t) i]) << i;
        }

        // Volume -100 dB silences; reset leaves the engine as it is.
        e.setVolumeDb (-100.0f);
        const double before = e.getOutput();
        f.reset();
        EXPECT_EQ (e.getOutput(), before);
        f.process (buffer, 2);
        EXPECT_EQ (peakOf (left), 0.0f);
    }
}
