#include "playback/effects/AmpHead.h"
#include "playback/effects/FilterAmpHead1.h"

#include "EffectTestSignals.h"
#include "PythonReference.h"

#include <gtest/gtest.h>

#include <deque>

namespace pvl
{
    namespace
    {
        using namespace pvl::test::effects;

        /** An engine set up as its filter sets it up. */
        std::unique_ptr<AmpHead> makeEngine (double rate)
        {
            auto e = std::make_unique<AmpHead>();
            e->initialise();
            e->reset();
            e->prepare();
            e->setSampleRate (rate);
            e->setOversampling (4);
            return e;
        }

        void settleGain (AmpHead& e, float gain)
        {
            e.setGain (gain);

            for (int i = 0; i < 44100; ++i)
                e.process (0.0);
        }

        template <typename Stage>
        std::vector<double> impulseResponse (Stage&& step, int n)
        {
            std::vector<double> h ((size_t) n);

            for (int i = 0; i < n; ++i)
                h[(size_t) i] = step (i == 0 ? 1.0 : 0.0);

            return h;
        }
    }

    TEST (AmpHead, StartValuesAndLimits)
    {
        auto e = makeEngine (48000.0);
        EXPECT_EQ (e->getSampleRate(), 48000.0);
        EXPECT_EQ (e->getOversampling(), 4u);
        EXPECT_EQ (e->getOversampledRate(), 192000.0);
        EXPECT_EQ (e->getChannel(), 0.0f);
        EXPECT_EQ (e->getGain(), 0.1f);
        EXPECT_FALSE (e->isBoosted());
        EXPECT_FALSE (e->isBright());
        EXPECT_FALSE (e->getGate().isEnabled());
        EXPECT_EQ (e->getGateThreshold(), -72.0f);
        EXPECT_EQ (e->getGate().getFactor(), 4096.0);
        EXPECT_EQ (e->getGate().getRate(), 192000.0);
        EXPECT_NEAR (e->getGate().getHoldLength(), 192000.0 * 0.057, 1e-9);
        EXPECT_EQ (e->getVolumeDb(), 0.0f);
        EXPECT_EQ (e->getVolume(), 1.0);

        // Controls at 0.5 give the middle of each band's range; the getters give band gains.
        const float gains[] = { e->getBass(), e->getMiddle(), e->getTreble(), e->getPresence(), e->getContour() };
        const float expected[] = { 0.75f, 0.0f, 0.75f, 0.5f, 0.0f };

        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ (gains[i], expected[i]) << i;

        struct ToneCase { float x; float bass, middle, treble, presence, contour; };

        for (const auto& t : { ToneCase { 0.0f, -1, -1, -1, -1, -1 }, ToneCase { 1.0f, 2.5f, 1, 2.5f, 2, 1 },
                               ToneCase { 0.5f, 0.75f, 0, 0.75f, 0.5f, 0 } })
        {
            e->setBass (t.x);
            e->setMiddle (t.x);
            e->setTreble (t.x);
            e->setPresence (t.x);
            e->setContour (t.x);
            EXPECT_FLOAT_EQ (e->getBass(), t.bass) << t.x;
            EXPECT_FLOAT_EQ (e->getMiddle(), t.middle) << t.x;
            EXPECT_FLOAT_EQ (e->getTreble(), t.treble) << t.x;
            EXPECT_FLOAT_EQ (e->getPresence(), t.presence) << t.x;
            EXPECT_FLOAT_EQ (e->getContour(), t.contour) << t.x;
        }

        struct ChannelCase { float asked; float chosen; };

        for (const auto& c : { ChannelCase { 3.5f, 4 }, ChannelCase { 2.5f, 2 }, ChannelCase { 7.4f, 7 },
                               ChannelCase { 20.0f, 8 }, ChannelCase { -3.0f, 0 } })
        {
            e->setChannel (c.asked);
            EXPECT_EQ (e->getChannel(), c.chosen) << c.asked;
        }

        e->setGain (1.5f);
        EXPECT_EQ (e->getGain(), 1.0f);
        e->setGain (-1.0f);
        EXPECT_EQ (e->getGain(), 0.0f);
        e->setBoost (true);
        EXPECT_TRUE (e->isBoosted());

        struct VolumeCase { float dB; double volume; float reported; };

        for (const auto& v : { VolumeCase { -100.0f, 0.0, -100.0f }, VolumeCase { -120.0f, 0.0, -100.0f },
                               VolumeCase { 0.0f, 1.0, 0.0f }, VolumeCase { -6.0f, std::pow (10.0f, -0.3f), -6.0f } })
        {
            e->setVolumeDb (v.dB);
            EXPECT_EQ (e->getVolume(), v.volume) << v.dB;
            EXPECT_NEAR (e->getVolumeDb(), v.reported, 1e-5) << v.dB;
        }

        // The gate factor is at least 4 when set, at least 12 once prepared.
        e->setGateThreshold (0.0f);
        EXPECT_EQ (e->getGate().getFactor(), 4.0);
        e->prepare();
        EXPECT_EQ (e->getGate().getFactor(), 12.0);
        e->setGateThreshold (-36.0f);
        EXPECT_EQ (e->getGate().getFactor(), 64.0);

        // Oversampling and rate limits; the comb's spacing follows the base rate.
        struct RateCase { double rate; unsigned int factor; double usedRate; unsigned int usedFactor; int spacing; };

        for (const auto& r : { RateCase { 44100.0, 1, 44100.0, 2, 33 }, RateCase { 22050.0, 64, 44100.0, 32, 33 },
                               RateCase { 48000.0, 4, 48000.0, 4, 36 }, RateCase { 96000.0, 8, 96000.0, 8, 72 } })
        {
            e->setSampleRate (r.rate);
            e->setOversampling (r.factor);
            EXPECT_EQ (e->getSampleRate(), r.usedRate);
            EXPECT_EQ (e->getOversampling(), r.usedFactor);
            EXPECT_EQ (e->getComb().getSpacing(), r.spacing);
            EXPECT_EQ (e->getComb().getBufferLength(), 16 * r.spacing);
            EXPECT_EQ (e->getComb().getWrapLength(), 15 * r.spacing);
        }

        EXPECT_EQ (e->getComb().getBufferLength(), 1152);
        e->setSampleRate (44100.0);
        EXPECT_EQ (e->getComb().getBufferLength(), 528);
    }

    TEST (AmpHead, ChannelVoicingsAndGainLaw)
    {
        auto e = makeEngine (44100.0);

        // Stage counts and types of the three families.
        struct Family { int channel; int stages; int type; };

        for (const auto& f : { Family { 0, 2, 1 }, Family { 2, 2, 1 }, Family { 3, 3, 2 }, Family { 5, 3, 2 },
                               Family { 6, 4, 3 }, Family { 8, 4, 3 } })
        {
            const auto& ch = e->getChannelState (f.channel);
            EXPECT_EQ (ch.getStageCount(), f.stages) << f.channel;
            EXPECT_EQ (ch.getSagType(), f.type) << f.channel;

            for (int i = 0; i < AmpChannel::maxStages; ++i)
                EXPECT_EQ (ch.getClipperType (i), f.type) << f.channel;
        }

        // Channel 0 with the smoothed gain settled at 0.5: a = 0.75, a2 = 0.9375.
        settleGain (*e, 0.5f);
        EXPECT_NEAR (e->getSmoothedGain(), 0.5, 1e-9);
        EXPECT_NEAR (e->getChannelState (0).getPreGain(), 0.770925, 1e-9);
        EXPECT_NEAR (e->getChannelState (0).getBlend(), 0.5718, 1e-9);
        EXPECT_NEAR (e->getChannelState (0).getPostGain(), 1.0, 1e-9);
        EXPECT_NEAR (e->getChannelState (0).getClipper (1).getBlend(), 0.5718, 1e-9);

        // Settled at 0 the channel uses its low ends, at 1 its high ends.
        e->setChannel (6);
        struct Ends { float gain; double pre, blend, post; };

        for (const auto& k : { Ends { 0.0f, 0.057, 0.2523, 1.0 }, Ends { 1.0f, 0.93, 0.9705, 1.0 } })
        {
            settleGain (*e, k.gain);
            const auto& ch = e->getChannelState (6);
            EXPECT_NEAR (ch.getPreGain(), k.pre, 1e-6) << k.gain;
            EXPECT_NEAR (ch.getBlend(), k.blend, 1e-6) << k.gain;
            EXPECT_NEAR (ch.getPostGain(), k.post, 1e-6) << k.gain;
        }
    }

    TEST (AmpHead, ChannelChangeClearsStateBeforeTheNextSampleOnly)
    {
        // Two engines fed the same signal stay identical; the same channel again changes nothing,
        // a new one is reported at once and clears the signal state when the next sample starts.
        auto a = makeEngine (44100.0);
        auto b = makeEngine (44100.0);
        const auto x = noise (4000, 3u, 0.3f);

        for (int i = 0; i < 2000; ++i)
        {
            a->process (x[(size_t) i]);
            b->process (x[(size_t) i]);
        }

        b->setChannel (0.0f);
        b->setChannel (0.4f);

        for (int i = 2000; i < 2100; ++i)
            ASSERT_EQ (a->process (x[(size_t) i]), b->process (x[(size_t) i])) << i;

        a->setChannel (5.0f);
        EXPECT_EQ (a->getChannel(), 5.0f);
        EXPECT_EQ (a->getChannelState (5).getPreGain(), 0.5);  // nothing ran yet
        a->process (0.0);
        EXPECT_NE (a->getChannelState (5).getPreGain(), 0.5);
        EXPECT_EQ (a->getChannelState (0).getSagOutput(), 0.0);  // the old channel was cleared
    }

    TEST (AmpHead, SilenceIdlesOnTinyNormalValues)
    {
        // No ScopedNoDenormals: the oscillator, the stuffing value and epsilon keep everything normal.
        FilterAmpHead1 f (44100.0f, 256);
        auto& e = f.getEngine();
        e.setGain (1.0f);
        std::vector<float> block (256);

        for (int channel : { 0, 8 })
        {
            e.setChannel ((float) channel);
            std::vector<float> x = noise (256, 9u, 0.5f);
            f.processSamples (x.data(), nullptr, x.data(), nullptr, 256);

            for (int b = 0; b < 400; ++b)
            {
                std::fill (block.begin(), block.end(), 0.0f);
                f.processSamples (block.data(), nullptr, block.data(), nullptr, 256);

                for (float v : block)
                    ASSERT_TRUE (std::isnormal (v)) << channel << " " << b << " " << v;

                ASSERT_TRUE (std::isnormal (e.getOutput()));
            }

            // Tiny but alive: far below anything audible.
            EXPECT_LT (std::abs (block.back()), 1.0e-20f);
        }
    }

    TEST (AmpHead, EveryChannelStaysFiniteAtExtremeSettings)
    {
        const auto loud = noise (8192, 21u, 8.0f);

        for (int channel = 0; channel < AmpHead::numChannels; ++channel)
            for (float setting : { 0.0f, 1.0f })
            {
                auto e = makeEngine (48000.0);
                e->setChannel ((float) channel);
                e->setGain (setting);
                e->setBoost (setting > 0.5f);
                e->setBright (setting > 0.5f);
                e->setBass (setting);
                e->setMiddle (setting);
                e->setTreble (setting);
                e->setPresence (setting);
                e->setContour (setting);
                e->setVolumeDb (setting > 0.5f ? 24.0f : -100.0f);
                double peak = 0.0;

                for (int i = 0; i < 8192; ++i)
                {
                    // Full-scale noise, a DC step and a square burst.
                    const double x = i < 4096 ? (double) loud[(size_t) i] : ((i / 37) % 2 == 0 ? 4.0 : -4.0);
                    const double y = e->process (x);
                    ASSERT_TRUE (std::isfinite (y)) << channel << " " << setting << " " << i;
                    peak = std::max (peak, std::abs (y));
                }

                EXPECT_LT (peak, 100.0) << channel << " " << setting;
            }
    }

    TEST (AmpHead, DriveStagesSagAndComb)
    {
        // At blend 0 a clipper is only its filtered clean path, whatever the sag detector says;
        // at blend 1 the sag output cross-fades the tone morph and changes the output.
        const auto x = noise (4000, 5u, 0.4f);

        for (double blend : { 0.0, 1.0 })
        {
            AmpClipper one, two;

            for (auto* c : { &one, &two })
            {
                c->setType (2);
                c->prepare (176400.0);
                c->setBlend (blend);
            }

            double difference = 0.0, peak = 0.0;

            for (float v : x)
            {
                const double a = one.process (v, 0.0);
                const double b = two.process (v, 1.0);
                difference = std::max (difference, std::abs (b - a));
                peak = std::max (peak, std::abs (a));
            }

            EXPECT_GT (peak, 1e-3) << blend;

            if (blend == 0.0)
                EXPECT_EQ (difference, 0.0);
            else
                EXPECT_GT (difference, 0.01 * peak);
        }

        // The sag detector: silence keeps it at 0, a loud symmetric tone above 120 Hz brings it towards 0.5.
        AmpSag quiet, loud;
        quiet.prepare (176400.0);
        loud.prepare (176400.0);

        for (int i = 0; i < 176400; ++i)
        {
            quiet.process (0.0);
            loud.process (4.0 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 176400.0));
        }

        EXPECT_LT (quiet.getOutput(), 1e-12);
        EXPECT_GT (loud.getOutput(), 0.45);
        EXPECT_LE (loud.getOutput(), 0.5);

        // The comb against a plain delay-line reference in double precision.
        AmpComb comb (0.3234, 0.00075, 30.0, 12.0);
        comb.setDepthRange (0.192, 0.0012);
        comb.prepare (44100.0);
        const int spacing = comb.getSpacing();
        ASSERT_EQ (spacing, 33);
        std::deque<double> history (12 * 33, 0.0);   // history[k] = y[t - 1 - k]
        double inputLevel = 0.0, outputLevel = 0.0;
        const double din = std::exp (-2.0 * juce::MathConstants<double>::pi * 30.0 / 44100.0);
        const double dout = std::exp (-2.0 * juce::MathConstants<double>::pi * 12.0 / 44100.0);
        const auto in = noise (3000, 17u, 0.9f);

        for (int t = 0; t < 3000; ++t)
        {
            const double y = in[(size_t) t];
            comb.followInput (y * 1.3);
            inputLevel = (1 - din) * std::min (1.0, std::abs (y * 1.3)) + din * inputLevel + 1e-30;
            const double depth = ((1 - inputLevel) * 0.192 + inputLevel * 0.0012) / 6.0;
            outputLevel = (1 - dout) * std::abs (y) + dout * outputLevel + 1e-30;
            double s = 0.0;

            for (int k = 0; k < 6; ++k)
                s += (k % 2 == 0 ? -1.0 : 1.0) * (6 - k) * (y - history[(size_t) ((2 * k + 1) * spacing - 1)]);

            const double expected = y + outputLevel * depth * s;
            ASSERT_NEAR (comb.process (y), expected, 1e-12) << t;
            history.push_front (y);
            history.pop_back();
        }
    }

    TEST (AmpHead, GateHoldsThenReleases)
    {
        AmpGate gate;
        gate.setThreshold (-36.0);
        gate.prepare (176400.0);
        EXPECT_EQ (gate.getFactor(), 64.0);
        EXPECT_EQ (gate.getHoldCounter(), AmpGate::holdStart);
        EXPECT_NEAR (gate.getHoldLength(), 0.057 * 176400.0, 1e-9);

        // Above the threshold the envelope reaches 1 and the gain follows its sixth power.
        for (int i = 0; i < 17640; ++i)
            gate.stepDetector (0.5);

        EXPECT_EQ (gate.getEnvelope(), 1.0);
        EXPECT_GT (gate.getGateGain(), 0.99);

        // In silence the envelope holds for the whole hold length, then releases at 12 Hz.
        const int held = (int) std::ceil (gate.getHoldLength());

        for (int i = 0; i < held; ++i)
            gate.stepDetector (0.0);

        EXPECT_EQ (gate.getEnvelope(), 1.0);
        gate.stepDetector (0.0);
        const double d = std::exp (-2.0 * juce::MathConstants<double>::pi * 12.0 / 176400.0);
        EXPECT_NEAR (gate.getEnvelope(), d + 1e-30, 1e-15);

        for (int i = 0; i < 176400; ++i)
            gate.stepDetector (0.0);

        EXPECT_LT (gate.getGateGain(), 1e-6);

        // Below the threshold (2^-6 of full scale at -36 dB) the gate stays nearly shut.
        gate.reset();

        for (int i = 0; i < 17640; ++i)
            gate.stepDetector (0.25 / 64.0);

        EXPECT_NEAR (gate.getEnvelope(), 0.25, 1e-3);
        EXPECT_LT (gate.getGateGain(), 0.001);

        // The oscillator wraps within 8 pi and stays between 0.29 A and 2.29 A.
        for (int i = 0; i < 1000; ++i)
        {
            const double o = gate.stepOscillator();
            ASSERT_LT (gate.getPhase(), AmpGate::wrapLimit);
            ASSERT_GE (o, 0.28 * AmpGate::amplitude());
            ASSERT_LE (o, 2.30 * AmpGate::amplitude());
        }
    }

    TEST (AmpHead, LinearStagesMatchScipy)
    {
        if (! havePythonModule ("scipy.signal"))
            GTEST_SKIP() << "python3-scipy is not installed";

        const auto freqs = audioBandFrequencies();
        juce::StringArray args { joinFrequencies (freqs) };
        std::vector<std::vector<double>> measured;
        std::vector<juce::String> names;

        // The oversampling cascades at base rates of 44.1 and 48 kHz.
        for (double base : { 44100.0, 48000.0 })
            for (int factor : { 2, 4, 8 })
            {
                AmpLowPassCascade c;
                c.prepare (base, factor);
                measured.push_back ({});
                const auto h = impulseResponse ([&c] (double x) { return c.process (x); }, 8192);

                for (double f : freqs)
                    measured.back().push_back (magnitudeDb (h, f, base * factor));

                args.add ("cascade:" + juce::String (base) + ":" + juce::String (factor));
                names.push_back (args[args.size() - 1]);
            }

        // The input stage and the tone stack as the engine runs them, four times oversampled.
        for (double base : { 44100.0, 48000.0 })
        {
            auto e = makeEngine (base);
            const double rate = e->getOversampledRate();

            for (bool bright : { false, true })
            {
                e->setBright (bright);
                auto& stage = e->getInputStage();
                stage.reset();
                const auto h = impulseResponse ([&stage] (double x) { return stage.process (x); }, 65536);
                measured.push_back ({});

                for (double f : freqs)
                    measured.back().push_back (magnitudeDb (h, f, rate));

                args.add ("input:" + juce::String (rate) + ":" + (bright ? "1" : "0"));
                names.push_back (args[args.size() - 1]);
            }

            struct Controls { float bass, middle, treble, presence, contour; };

            for (const auto& k : { Controls { 0, 0, 0, 0, 0 }, Controls { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
                                   Controls { 1, 1, 1, 1, 1 }, Controls { 1, 0, 0.5f, 1, 0 } })
            {
                e->setBass (k.bass);
                e->setMiddle (k.middle);
                e->setTreble (k.treble);
                e->setPresence (k.presence);
                e->setContour (k.contour);
                auto& stack = e->getToneStack();
                stack.reset();
                const auto h = impulseResponse ([&stack] (double x) { return stack.process (x); }, 131072);
                measured.push_back ({});

                for (double f : freqs)
                    measured.back().push_back (magnitudeDb (h, f, rate));

                args.add ("tone:" + juce::String (rate) + ":" + juce::String (k.bass) + ":" + juce::String (k.middle) + ":"
                          + juce::String (k.treble) + ":" + juce::String (k.presence) + ":" + juce::String (k.contour));
                names.push_back (args[args.size() - 1]);
            }
        }

        const auto reference = parseRows (runPython (referenceScript(), args));
        ASSERT_EQ (reference.size(), measured.size());

        for (size_t c = 0; c < measured.size(); ++c)
        {
            ASSERT_EQ (reference[c].size(), freqs.size()) << names[c];

            for (size_t i = 0; i < freqs.size(); ++i)
            {
                // Far down the slopes both are only compared as being far down.
                if (reference[c][i] > -150.0)
                    EXPECT_NEAR (measured[c][i], reference[c][i], 0.05) << names[c] << " at " << freqs[i] << " Hz";
                else
                    EXPECT_LT (measured[c][i], -140.0) << names[c] << " at " << freqs[i] << " Hz";
            }
        }
    }
}
