#include "playback/effects/FilterConvolver.h"
#include "playback/effects/IRCalculation.h"

#include "app/AiffLoopTags.h"
#include "app/BinaryResources.h"
#include "EffectTestSignals.h"
#include "ImpulseFiles.h"
#include "PythonReference.h"

#include <gtest/gtest.h>

#include <complex>

namespace pvl
{
    namespace
    {
        using namespace pvl::test::effects;

        std::vector<float> decaying (int n, unsigned seed, float amplitude)
        {
            auto v = noise (n, seed, amplitude);

            for (int i = 0; i < n; ++i)
                v[(size_t) i] *= std::exp (-4.0f * (float) i / (float) n);

            return v;
        }

        double energyOf (const std::vector<float>& v)
        {
            double e = 0.0;

            for (float x : v)
                e += (double) x * x;

            return e;
        }

        /** Runs a mono or stereo signal through the filter in blocks; gives the channels back. */
        void run (FilterConvolver& f, std::vector<std::vector<float>>& channels, int inputChannels, int block)
        {
            const int n = (int) channels[0].size();

            for (int start = 0; start < n; start += block)
            {
                const int len = std::min (block, n - start);
                std::vector<float*> ptrs;

                for (auto& c : channels)
                    ptrs.push_back (c.data() + start);

                juce::AudioBuffer<float> view (ptrs.data(), (int) ptrs.size(), len);
                f.process (view, inputChannels);
            }
        }

        std::vector<std::vector<float>> silence (int channels, int n)
        {
            return std::vector<std::vector<float>> ((size_t) channels, std::vector<float> ((size_t) n, 0.0f));
        }
    }

    TEST (FilterConvolver, WetOutputIsTheNormalisedDirectConvolutionWithoutLatency)
    {
        const auto h = decaying (3000, 3u, 0.4f);  // energy above 1, so the gain matters
        const double energy = energyOf (h);
        ASSERT_GT (energy, 1.0);
        const auto file = writeAudio ({ h }, 48000.0);

        FilterConvolver f (48000.0f, 256);
        f.setBalance (1.0f);
        f.setImpulseData (file.getData(), (int) file.getSize());
        f.waitForCalculation();
        EXPECT_NEAR (f.getNormalisationGainDb(), -10.0 * std::log10 (energy), 1.0e-3);

        // Let the route fade in and the dry path ramp away on silence.
        auto warm = silence (2, 1024);
        run (f, warm, 2, 256);

        std::vector<std::vector<float>> io { noise (12000, 4u), noise (12000, 5u) };
        const auto in = io;
        run (f, io, 2, 256);

        const double g = 1.0 / std::sqrt (energy);
        double worst = 0.0;

        for (int c = 0; c < 2; ++c)
            for (int t = 0; t < 12000; ++t)
            {
                double y = 0.0;

                for (int k = 0; k < 3000 && k <= t; ++k)
                    y += (double) h[(size_t) k] * in[(size_t) c][(size_t) (t - k)];

                worst = std::max (worst, std::abs (y * g - io[(size_t) c][(size_t) t]));
            }

        EXPECT_LT (worst, 1.0e-4);

        // Mono input on a stereo buffer: the left route only, channel 1 silent.
        std::vector<std::vector<float>> mono { noise (512, 6u), noise (512, 7u) };
        run (f, mono, 1, 256);
        EXPECT_EQ (peakOf (mono[1]), 0.0f);
        EXPECT_GT (peakOf (mono[0]), 0.0f);
    }

    TEST (FilterConvolver, ImpulsesAreResampledNormalisedAndTakenFromTheFirstChannel)
    {
        // A 48 kHz file of 14358 samples for a 44.1 kHz filter.
        const auto h48 = decaying (14358, 8u, 0.05f);
        FilterConvolver f (44100.0f, 512);
        const auto wav = writeAudio ({ h48 }, 48000.0);
        f.setImpulseData (wav.getData(), (int) wav.getSize());
        f.waitForCalculation();

        for (auto* a : f.getAgents())
        {
            ASSERT_NE (a->getImpulse(), nullptr);
            EXPECT_EQ (a->getImpulse()->samples.size(), 13192u);
        }

        // Same rate: the decoded buffer itself, not a copy.
        FloatBuffer::Ptr same (new FloatBuffer (10));
        EXPECT_EQ (IRCalculation::resampleImpulse (same, 44100.0, 44100.0 + 1.0e-8), same);

        // A stereo 24-bit FLAC: both routes get its first channel; the louder impulse has unit energy.
        const auto left = decaying (4000, 9u, 0.5f), right = decaying (4000, 10u, 0.01f);
        const auto flac = writeAudio ({ left, right }, 44100.0, true, 24);
        ASSERT_GT (flac.getSize(), 0u);
        f.setImpulseData (flac.getData(), (int) flac.getSize());
        f.waitForCalculation();
        const double g = std::pow (10.0, f.getNormalisationGainDb() / 20.0);

        for (auto* a : f.getAgents())
        {
            const auto& s = a->getImpulse()->samples;
            ASSERT_EQ (s.size(), 4000u);
            EXPECT_NEAR (s[100], left[100], 1.0e-6);
            EXPECT_NEAR (energyOf (s) * g * g, 1.0, 1.0e-4);
        }
    }

    TEST (FilterConvolver, NormalisationGains)
    {
        auto withEnergy = [] (double e) { FloatBuffer::Ptr p (new FloatBuffer (4)); p->samples[0] = (float) std::sqrt (e); return p; };
        struct Case { std::vector<double> energies; float db; };
        const Case cases[] = { { { 4.0 }, -6.0206f }, { { 0.5, 0.25 }, 0.0f }, { { 0.0 }, 0.0f }, { { 4.0, 16.0 }, -12.0412f } };

        for (const auto& k : cases)
        {
            std::vector<FloatBuffer::Ptr> impulses;

            for (double e : k.energies)
                impulses.push_back (withEnergy (e));

            EXPECT_NEAR (IRCalculation::computeNormalisationGain (impulses), k.db, 1.0e-3f);
        }
    }

    TEST (FilterConvolver, GainRampsFollowTheirRule)
    {
        struct Case { int block; float afterFirst; float afterSecond; };

        for (const auto& k : { Case { 512, 0.0f, 0.0f }, Case { 64, 0.36f, 0.0f }, Case { 40, 0.6f, 0.2f } })
        {
            GainRamp r;
            r.target = 0.0f;
            std::vector<float> ones ((size_t) k.block, 1.0f);
            r.apply (ones.data(), k.block);
            EXPECT_FLOAT_EQ (ones[0], 1.0f);
            EXPECT_NEAR (r.current, k.afterFirst, 1.0e-5f) << k.block;
            r.apply (ones.data(), k.block);
            EXPECT_NEAR (r.current, k.afterSecond, 1.0e-5f) << k.block;
        }

        // Balance and wet gain: with no impulse the wet path is silent, so the output is the dry path.
        struct Mix { float balance; float dry; };

        for (const auto& m : { Mix { -1.0f, 1.0f }, Mix { 0.0f, 1.0f }, Mix { 0.5f, 0.5f }, Mix { 1.0f, 0.0f } })
        {
            FilterConvolver f (48000.0f, 512);
            f.setImpulseData ("none", 4);  // no format reads it: the routes are silent
            f.waitForCalculation();
            f.setBalance (m.balance);
            std::vector<std::vector<float>> io { std::vector<float> (2048, 0.5f), std::vector<float> (2048, 0.5f) };
            run (f, io, 2, 512);
            EXPECT_NEAR (io[1].back(), 0.5f * m.dry, 1.0e-6f) << m.balance;
            EXPECT_FLOAT_EQ (io[0][0], 0.0f);  // the dry path fades in once after construction
        }
    }

    TEST (FilterConvolver, RouteFadesAndCutFilters)
    {
        FilterConvolver f (44100.0f, 64);
        std::vector<float> unit { 1.0f };
        const auto file = writeAudio ({ unit }, 44100.0);
        f.setImpulseData (file.getData(), (int) file.getSize());
        f.waitForCalculation();
        auto* agent = f.findAgent (0, 0);
        ASSERT_NE (agent, nullptr);
        EXPECT_EQ (f.findAgent (0, 1), nullptr);
        EXPECT_FLOAT_EQ (agent->getFadeStep(), IRAgent::fadeStepSize);

        // Fade in over 200 samples, full, then fade out to silence after 200 more.
        std::vector<float> in (100, 1.0f), out (100);
        struct Step { bool fadeOut; float level; float step; };
        const Step steps[] = { { false, 0.5f, 0.005f }, { false, 1.0f, 0.0f }, { false, 1.0f, 0.0f }, { true, 0.5f, -0.005f }, { false, 0.0f, 0.0f }, { false, 0.0f, 0.0f } };

        for (const auto& s : steps)
        {
            if (s.fadeOut)
                agent->startFadeOut();

            agent->process (in.data(), out.data(), 100);
            EXPECT_NEAR (agent->getFadeLevel(), s.level, 1.0e-4f);
            EXPECT_NEAR (agent->getFadeStep(), s.step, 1.0e-6f);
            EXPECT_NEAR (out.back(), s.level, 1.0e-4f);
        }

        EXPECT_TRUE (agent->waitUntilFadedOut (1));

        // Cut filters: the limit at 44.1 kHz is 21550 Hz; crossfades after jumps of more than 3 times.
        IREq low (cmn::LowPass, 1000.0f, 1.0f), high (cmn::HighPass, 1000.0f, 1.0f);
        low.prepare (44100.0f, 64);
        high.prepare (44100.0f, 64);
        low.setFrequency (22000.0f);
        high.setFrequency (22000.0f);
        auto x = noise (64, 11u), y = x;
        low.process (x.data(), 64);
        high.process (y.data(), 64);
        EXPECT_EQ (x, noise (64, 11u));
        EXPECT_EQ (peakOf (y), 0.0f);

        struct Move { float from; float to; bool crossfades; };

        for (const auto& m : { Move { 10000.0f, 6000.0f, false }, Move { 19000.0f, 6000.0f, true }, Move { 6000.0f, 6000.000001f, false } })
        {
            IREq eq (cmn::LowPass, 0.0f, 1.0f);
            eq.prepare (44100.0f, 64);
            eq.setFrequency (m.from);
            EXPECT_FALSE (eq.isCrossfadePending());  // the first setting never crossfades
            auto warmUp = noise (64, 12u);
            eq.process (warmUp.data(), 64);

            IREq old = eq;
            const auto before = eq.getCoefficients();
            eq.setFrequency (m.to);
            EXPECT_EQ (eq.isCrossfadePending(), m.crossfades) << m.from << " to " << m.to;

            if (std::abs (m.to - m.from) < 0.00001f)
            {
                EXPECT_EQ (eq.getCoefficients().b0, before.b0);
            }

            auto a = noise (64, 13u), b = a;
            eq.process (a.data(), 64);
            old.process (b.data(), 64);

            if (m.crossfades)
            {
                EXPECT_FLOAT_EQ (a[0], b[0]);  // the first sample is the previous filter's alone
            }
        }
    }

    TEST (FilterConvolver, CutFilterResponsesMatchTheCookbook)
    {
        // The measured magnitude of the route filters equals the textbook biquad's.
        for (int type : { (int) cmn::LowPass, (int) cmn::HighPass })
            for (float fc : { 80.0f, 1000.0f, 6000.0f, 15000.0f })
            {
                IREq eq (type, 0.0f, 1.0f);
                eq.prepare (48000.0f, 4096);
                eq.setFrequency (fc);
                const double w0 = 2.0 * juce::MathConstants<double>::pi * fc / 48000.0;
                const double alpha = std::sin (w0) / 2.0, cw = std::cos (w0);
                const double sign = type == cmn::LowPass ? -1.0 : 1.0;
                const double b[3] = { (1.0 + sign * cw) / 2.0, -sign * (1.0 + sign * cw), (1.0 + sign * cw) / 2.0 };
                const double a[3] = { 1.0 + alpha, -2.0 * cw, 1.0 - alpha };

                for (double f : { 20.0, 200.0, 1000.0, 5000.0, 12000.0, 20000.0 })
                {
                    const double w = 2.0 * juce::MathConstants<double>::pi * f / 48000.0;
                    const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
                    const double expected = 20.0 * std::log10 (std::abs ((b[0] + b[1] * z1 + b[2] * z2) / (a[0] + a[1] * z1 + a[2] * z2)));

                    const int n = 48000;
                    std::vector<float> s ((size_t) n);

                    for (int i = 0; i < n; ++i)
                        s[(size_t) i] = (float) std::sin (w * i);

                    IREq copy = eq;
                    copy.process (s.data(), n);
                    double re = 0, im = 0;

                    for (int i = n / 2; i < n; ++i)
                    {
                        re += s[(size_t) i] * std::sin (w * i);
                        im += s[(size_t) i] * std::cos (w * i);
                    }

                    const double measured = 20.0 * std::log10 (2.0 * std::hypot (re, im) / (n / 2));

                    if (expected > -60.0)
                    {
                        EXPECT_NEAR (measured, expected, 0.05) << type << " " << fc << " Hz at " << f;
                    }
                }
            }
    }

    TEST (FilterConvolver, CutFilterResponsesMatchScipy)
    {
        // The route filters' measured responses against scipy.signal.freqz of the cookbook biquads.
        if (! havePythonModule ("scipy.signal"))
            GTEST_SKIP() << "python3-scipy is not installed";

        const auto freqs = audioBandFrequencies();
        juce::StringArray args { joinFrequencies (freqs) };
        std::vector<std::vector<double>> measured;

        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (int type : { (int) cmn::LowPass, (int) cmn::HighPass })
                for (float fc : { 40.0f, 250.0f, 1000.0f, 6000.0f, 15000.0f })
                {
                    IREq eq (type, 0.0f, 1.0f);
                    eq.prepare ((float) rate, 4096);
                    eq.setFrequency (fc);
                    std::vector<float> impulse (65536, 0.0f);
                    impulse[0] = 1.0f;
                    eq.process (impulse.data(), (int) impulse.size());
                    const std::vector<double> h (impulse.begin(), impulse.end());
                    measured.push_back ({});

                    for (double f : freqs)
                        measured.back().push_back (magnitudeDb (h, f, rate));

                    args.add ("cut:" + juce::String (rate) + ":" + (type == cmn::LowPass ? "lp" : "hp") + ":" + juce::String (fc));
                }

        const auto reference = parseRows (runPython (referenceScript(), args));
        ASSERT_EQ (reference.size(), measured.size());

        for (size_t c = 0; c < measured.size(); ++c)
        {
            ASSERT_EQ (reference[c].size(), freqs.size());

            for (size_t i = 0; i < freqs.size(); ++i)
            {
                if (reference[c][i] > -60.0)
                {
                    EXPECT_NEAR (measured[c][i], reference[c][i], 0.05) << args[(int) c + 1] << " at " << freqs[i] << " Hz";
                }
            }
        }
    }

    TEST (FilterConvolver, ImpulseSwapMidStreamShowsOnlyTheFades)
    {
        // Two single-tap impulses of energy below 1 (no normalisation): a constant input gives a
        // constant wet output whose only movements are the route's fades of 0.005 per sample.
        FilterConvolver f (48000.0f, 128);
        f.setBalance (1.0f);
        const auto first = writeAudio ({ std::vector<float> { 0.8f } }, 48000.0);
        const auto second = writeAudio ({ std::vector<float> { 0.4f } }, 48000.0);
        f.setImpulseData (first.getData(), (int) first.getSize());
        f.waitForCalculation();

        auto settle = silence (2, 1024);
        run (f, settle, 2, 128);

        std::vector<float> out;
        bool swapped = false;

        for (int block = 0; block < 2000 && ! (swapped && out.size() > 4000 && std::abs (out.back() - 0.2f) < 1.0e-6f); ++block)
        {
            if (block == 10)
            {
                f.setImpulseData (second.getData(), (int) second.getSize());
                swapped = true;
            }

            std::vector<std::vector<float>> io { std::vector<float> (128, 0.5f), std::vector<float> (128, 0.5f) };

            if (block >= 12 && block < 16)
            {
                // Every lock the filter and its routes own is held: the blocks still complete.
                const juce::ScopedLock a (f.findAgent (0, 0)->getSourceLock()), b (f.findAgent (0, 0)->getConvolverLock());
                const juce::ScopedLock c (f.findAgent (1, 1)->getSourceLock()), d (f.findAgent (1, 1)->getConvolverLock());
                run (f, io, 2, 128);
            }
            else
            {
                run (f, io, 2, 128);
            }

            out.insert (out.end(), io[0].begin(), io[0].end());

            if (block > 12)
                juce::Thread::sleep (1);
        }

        f.waitForCalculation();
        ASSERT_GT (out.size(), 1280u);
        EXPECT_NEAR (out[1279], 0.4f, 1.0e-6f);
        EXPECT_NEAR (out.back(), 0.2f, 1.0e-6f);

        float largestStep = 0.0f;

        for (size_t i = 1; i < out.size(); ++i)
            largestStep = std::max (largestStep, std::abs (out[i] - out[i - 1]));

        EXPECT_LE (largestStep, 0.5f * 0.8f * IRAgent::fadeStepSize + 1.0e-6f);
    }

    TEST (FilterConvolver, ImpulseFilesAreReadOnlyWhenRegularAndSmallEnough)
    {
        const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("irtest-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
        ASSERT_TRUE (dir.createDirectory());
        const auto wav = dir.getChildFile ("ir.wav");
        const auto bytes = writeAudio ({ std::vector<float> { 0.25f, 0.5f } }, 44100.0);
        ASSERT_TRUE (wav.replaceWithData (bytes.getData(), bytes.getSize()));

        EXPECT_TRUE (IRCalculation::loadImpulseFile (wav, 0).has_value());
        EXPECT_FALSE (IRCalculation::loadImpulseFile (wav, 1).has_value());  // no second channel
        EXPECT_FALSE (IRCalculation::loadImpulseFile (dir.getChildFile ("missing.wav"), 0).has_value());
        EXPECT_FALSE (IRCalculation::loadImpulseFile (juce::File ("/dev/zero"), 0).has_value());
        EXPECT_FALSE (IRCalculation::loadImpulseFile (dir, 0).has_value());

        const auto text = dir.getChildFile ("notes.wav");
        ASSERT_TRUE (text.replaceWithText ("not audio"));
        EXPECT_FALSE (IRCalculation::loadImpulseFile (text, 0).has_value());

        // Longer than the cap: no impulse.
        const auto longFile = writeAudio ({ std::vector<float> ((size_t) (IRCalculation::maxSeconds * 8000) + 10, 0.1f) }, 8000.0, false, 16);
        EXPECT_FALSE (IRCalculation::loadImpulseData (longFile.getData(), longFile.getSize(), 0).has_value());

        FilterConvolver f (44100.0f, 64);
        f.setImpulseFile (wav);
        f.waitForCalculation();
        EXPECT_EQ (f.getPresetIndex(), -1);
        EXPECT_EQ (f.findAgent (1, 1)->getFilePath(), wav.getFullPathName());
        ASSERT_NE (f.findAgent (1, 1)->getImpulse(), nullptr);
        EXPECT_FLOAT_EQ (f.findAgent (1, 1)->getImpulse()->samples[1], 0.5f);

        // An unreadable file clears the sources: the routes fall silent, the dry path continues.
        f.setImpulseFile (text);
        f.waitForCalculation();
        EXPECT_EQ (f.findAgent (0, 0)->getImpulse(), nullptr);
        EXPECT_TRUE (f.findAgent (0, 0)->getFilePath().isEmpty());

        dir.deleteRecursively();
    }

    TEST (FilterConvolver, AnAiffImpulseWithCutLoopTagsDecodesWithoutThem)
    {
        // JUCE's AIFF reader walks an Apple Loops tag chunk ("cate") past its end when the texts
        // are cut short; the loader decodes a copy without the chunk.
        const std::vector<float> samples { 1.0f, 0.5f, -0.25f, 0.125f };
        juce::MemoryBlock aiff;
        {
            juce::AiffAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (aiff, false),
                                                                                    44100.0, 1, 24, {}, 0));
            ASSERT_NE (writer, nullptr);
            const float* channel = samples.data();
            ASSERT_TRUE (writer->writeFromFloatArrays (&channel, 1, (int) samples.size()));
        }

        const auto plain = IRCalculation::loadImpulseData (aiff.getData(), aiff.getSize(), 0);
        ASSERT_TRUE (plain.has_value());

        // A tag chunk of 4 skipped bytes and a text "Ab" that ends with the chunk.
        juce::MemoryBlock tagged (aiff);
        const juce::uint8 cate[] = { 'c', 'a', 't', 'e', 0, 0, 0, 6, 0, 0, 0, 0, 'A', 'b' };
        tagged.append (cate, sizeof (cate));
        const auto formSize = (juce::uint32) tagged.getSize() - 8;
        auto* form = static_cast<juce::uint8*> (tagged.getData()) + 4;
        form[0] = (juce::uint8) (formSize >> 24); form[1] = (juce::uint8) (formSize >> 16);
        form[2] = (juce::uint8) (formSize >> 8);  form[3] = (juce::uint8) formSize;

        juce::MemoryBlock stripped;
        ASSERT_TRUE (cmn::AiffLoopTags::strip (tagged.getData(), tagged.getSize(), stripped));
        EXPECT_EQ (stripped, aiff);
        EXPECT_FALSE (cmn::AiffLoopTags::strip (aiff.getData(), aiff.getSize(), stripped)) << "nothing to strip";

        const auto fromTagged = IRCalculation::loadImpulseData (tagged.getData(), tagged.getSize(), 0);
        ASSERT_TRUE (fromTagged.has_value());
        EXPECT_EQ (fromTagged->buffer->samples, plain->buffer->samples);

        // A tag chunk that claims more bytes than the file holds goes with the rest.
        juce::MemoryBlock overlong (aiff);
        const juce::uint8 longCate[] = { 'c', 'a', 't', 'e', 0, 0, 1, 0, 0, 0, 0, 0, 'A', 'b' };
        overlong.append (longCate, sizeof (longCate));
        ASSERT_TRUE (cmn::AiffLoopTags::strip (overlong.getData(), overlong.getSize(), stripped));
        EXPECT_EQ (stripped, aiff);
        EXPECT_TRUE (IRCalculation::loadImpulseData (overlong.getData(), overlong.getSize(), 0).has_value());
    }

    TEST (FilterConvolver, BuiltInImpulsesAndPresetSelection)
    {
        EXPECT_EQ (FilterConvolver::getBuiltInImpulseNames().size(), FilterConvolver::getNumBuiltInImpulses());

        // Every built-in impulse decodes as mono at its rate and lies within 0.125 to 0.17 s.
        for (int index = 0; index < 9; ++index)
        {
            juce::MemoryBlock block;
            ASSERT_TRUE (cmn::BinaryResources::load (FilterConvolver::firstImpulseResource + index, block)) << index;
            std::unique_ptr<juce::AudioFormatReader> reader (IRCalculation::getFormats().createReaderFor (std::make_unique<juce::MemoryInputStream> (block, false)));
            ASSERT_NE (reader, nullptr);
            EXPECT_EQ (reader->numChannels, 1u);
            EXPECT_EQ (reader->bitsPerSample, 24u);
            EXPECT_EQ (reader->sampleRate, index == 7 ? 48000.0 : 96000.0);
            const double seconds = (double) reader->lengthInSamples / reader->sampleRate;
            EXPECT_GE (seconds, 0.125);
            EXPECT_LE (seconds, 0.17);
        }

        // The outside tools agree: every file passes flac -t, and metaflac reads the same format.
        if (juce::File ("/usr/bin/flac").existsAsFile() && juce::File ("/usr/bin/metaflac").existsAsFile())
        {
            for (int index = 0; index < 9; ++index)
            {
                juce::MemoryBlock block;
                ASSERT_TRUE (cmn::BinaryResources::load (FilterConvolver::firstImpulseResource + index, block));
                const juce::TemporaryFile file (".flac");
                ASSERT_TRUE (file.getFile().replaceWithData (block.getData(), block.getSize()));
                const auto path = file.getFile().getFullPathName();

                juce::ChildProcess test;
                ASSERT_TRUE (test.start (juce::StringArray { "/usr/bin/flac", "-t", "-s", path }));
                test.readAllProcessOutput();
                test.waitForProcessToFinish (30000);
                EXPECT_EQ (test.getExitCode(), 0u) << index;

                juce::ChildProcess info;
                ASSERT_TRUE (info.start (juce::StringArray { "/usr/bin/metaflac", "--show-sample-rate", "--show-bps",
                                                             "--show-channels", "--show-total-samples", path }));
                const auto lines = juce::StringArray::fromLines (info.readAllProcessOutput().trim());
                info.waitForProcessToFinish (30000);
                ASSERT_EQ (lines.size(), 4) << index;
                const double rate = lines[0].getDoubleValue();
                EXPECT_EQ (rate, index == 7 ? 48000.0 : 96000.0) << index;
                EXPECT_EQ (lines[1].getIntValue(), 24) << index;
                EXPECT_EQ (lines[2].getIntValue(), 1) << index;
                const double seconds = lines[3].getLargeIntValue() / rate;
                EXPECT_GE (seconds, 0.125) << index;
                EXPECT_LE (seconds, 0.17) << index;
            }
        }
        else
        {
            ADD_FAILURE() << "flac and metaflac are needed (Debian's flac package)";
        }

        // The default after construction is impulse 3, resampled to the filter's rate.
        FilterConvolver f (48000.0f, 256);
        EXPECT_EQ (f.getPresetIndex(), 3);
        f.waitForCalculation();
        ASSERT_NE (f.findAgent (0, 0)->getImpulse(), nullptr);
        EXPECT_GT (f.findAgent (0, 0)->getImpulse()->samples.size(), (size_t) (0.125 * 48000));

        struct Selection { int asked; int chosen; };

        for (const auto& k : { Selection { 9, 0 }, Selection { -1, 0 }, Selection { 8, 8 }, Selection { 5, 5 } })
        {
            f.setPreset (k.asked);
            EXPECT_EQ (f.getPresetIndex(), k.chosen) << k.asked;
        }

        // Selecting the current index starts nothing; after a file, the same index loads again.
        const auto before = f.findAgent (0, 0)->getData();
        f.setPreset (5);
        EXPECT_EQ (f.findAgent (0, 0)->getData(), before);

        const auto bytes = writeAudio ({ std::vector<float> { 0.5f } }, 48000.0);
        f.setImpulseData (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (f.getPresetIndex(), -1);
        f.setPreset (5);
        EXPECT_EQ (f.getPresetIndex(), 5);
        f.setPreset (2);  // in quick succession: the last one sounds
        f.waitForCalculation();
        juce::MemoryBlock expected;
        cmn::BinaryResources::load (FilterConvolver::firstImpulseResource + 2, expected);
        EXPECT_EQ (*f.findAgent (1, 1)->getData(), expected);
        EXPECT_EQ (f.findAgent (1, 1)->getImpulse()->samples.size(),
                   IRCalculation::loadImpulseData (expected.getData(), expected.getSize(), 0)->buffer->samples.size() / 2);
    }
}
