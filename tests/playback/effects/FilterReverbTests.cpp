#include "playback/effects/FilterReverb.h"
#include "EffectTestSignals.h"

#include <gtest/gtest.h>

namespace pvl
{
    namespace
    {
        using namespace pvl::test::effects;

        /** A model with no core of its own: wet is silence, so the output is the mixed dry path. */
        class DryModel : public RevBase
        {
        public:
            void processReplace (const float* inL, const float* inR, float* outL, float* outR, int n) override
            {
                runBlocks (inL, inR, outL, outR, n, [] (float, float, float& wl, float& wr) { wl = wr = 0.0f; });
            }
        };

        void processInBlocks (FilterReverb& reverb, std::vector<float>& left, std::vector<float>& right, int block)
        {
            for (int start = 0; start < (int) left.size(); start += block)
            {
                const int len = std::min (block, (int) left.size() - start);
                reverb.processSamples (left.data() + start, right.data() + start, left.data() + start, right.data() + start, len);
            }
        }
    }

    TEST (FilterReverb, AgreesWithJuceReverbAtTheSameCombSettings)
    {
        struct Case { double rate; float room; float damping; };
        const Case cases[] = { { 44100, 0.5f, 0.1f }, { 44100, 0.9f, 0.3f }, { 48000, 0.5f, 0.3f }, { 48000, 0.9f, 0.1f } };

        for (const auto& k : cases)
        {
            SCOPED_TRACE (testing::Message() << k.rate << " room " << k.room << " damping " << k.damping);
            const int n = (int) k.rate * 10;
            auto left = noise (n, 1u), right = noise (n, 2u);
            left[0] = right[0] = 1.0f;  // an impulse leads the noise
            auto refLeft = left, refRight = right;

            FilterReverb reverb ((float) k.rate, 512);
            reverb.setRoomSize (k.room);
            reverb.setDamping (k.damping);
            reverb.setWet (1.0f / 3.0f);
            reverb.setDry (0.5f);
            processInBlocks (reverb, left, right, 512);

            juce::Reverb reference;
            juce::Reverb::Parameters p;
            p.roomSize = FilterReverb::roomScale * k.room / 0.28f;
            p.damping = k.damping / 0.4f;
            p.wetLevel = 1.0f / 3.0f;
            p.dryLevel = 0.5f;
            p.width = 1.0f;
            reference.setParameters (p);
            reference.setSampleRate (k.rate);  // after the parameters, so nothing ramps

            for (int start = 0; start < n; start += 512)
                reference.processStereo (refLeft.data() + start, refRight.data() + start, std::min (512, n - start));

            const float tolerance = 1.0e-4f * std::max (peakOf (refLeft), peakOf (refRight));
            float worst = 0.0f;

            for (int i = 0; i < n; ++i)
                worst = std::max ({ worst, std::abs (left[(size_t) i] - refLeft[(size_t) i]), std::abs (right[(size_t) i] - refRight[(size_t) i]) });

            EXPECT_LT (worst, tolerance);
        }
    }

    TEST (FilterReverb, LengthsRoomDampingAndMixSettings)
    {
        FilterReverb reverb (48000.0f, 256);
        const int combs48k[] = { 1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760 };
        const int allpasses48k[] = { 605, 480, 371, 244 };

        for (int i = 0; i < FilterReverb::numCombs; ++i)
            EXPECT_EQ (reverb.getComb (0, i).size, combs48k[i]) << i;

        for (int i = 0; i < FilterReverb::numAllpasses; ++i)
            EXPECT_EQ (reverb.getAllpass (0, i).size, allpasses48k[i]) << i;

        EXPECT_EQ (reverb.getComb (1, 0).size, (int) ((1116.0f + 23.0f) * (48000.0f / 44100.0f)));
        EXPECT_FLOAT_EQ (reverb.getCombFeedback(), 0.7592f);

        struct RoomCase { float value; float feedback; };

        for (const auto& k : { RoomCase { 0.0f, 0.7f }, RoomCase { 1.0f, 0.996f }, RoomCase { 0.37f, 0.7f + 0.296f * 0.37f } })
        {
            reverb.setRoomSize (k.value);
            EXPECT_FLOAT_EQ (reverb.getComb (1, 7).feedback, k.feedback);
            EXPECT_NEAR (reverb.getRoomSize(), k.value, 1.0e-6f);
        }

        // The channel graph switches its reverb on from track value 2.
        reverb.setRoomSize (1.0f / 127.0f);
        EXPECT_LT (reverb.getRoomSize(), 0.0085f);
        reverb.setRoomSize (2.0f / 127.0f);
        EXPECT_GE (reverb.getRoomSize(), 0.0085f);

        reverb.setDamping (0.3f);
        EXPECT_FLOAT_EQ (reverb.getComb (0, 3).damping1, 0.3f);
        EXPECT_FLOAT_EQ (reverb.getComb (0, 3).damping2, 0.7f);

        reverb.setWet (1.0f);
        EXPECT_FLOAT_EQ (reverb.getWet(), 1.0f);
        EXPECT_FLOAT_EQ (reverb.getWetLinear(), 3.0f);
        reverb.setDry (0.25f);
        EXPECT_FLOAT_EQ (reverb.getDryLinear(), 0.5f);
        EXPECT_FLOAT_EQ (reverb.getParameterNormalised (0), 0.0f);

        // A rate of 0 leaves the engine's lengths alone.
        reverb.setSampleRate (0.0f);
        EXPECT_EQ (reverb.getComb (0, 7).size, 1760);
        EXPECT_FLOAT_EQ (reverb.getReverbSampleRate(), 48000.0f);
    }

    TEST (FilterReverb, DefaultFormPassesThroughUntilItHasARate)
    {
        FilterReverb reverb;
        EXPECT_FLOAT_EQ (reverb.getSampleRate(), 44100.0f);
        EXPECT_EQ (reverb.getComb (0, 0).size, 0);

        auto left = noise (300, 5u), right = noise (300, 6u);
        const auto inLeft = left, inRight = right;
        processInBlocks (reverb, left, right, 300);
        EXPECT_EQ (left, inLeft);
        EXPECT_EQ (right, inRight);

        reverb.setSampleRate (44100.0f);
        reverb.setBlockSize (300);
        EXPECT_EQ (reverb.getComb (0, 0).size, 1116);
        processInBlocks (reverb, left, right, 300);
        EXPECT_EQ (left, inLeft);  // the first 300 samples come before any comb delay
        left.assign (3000, 0.0f);
        right.assign (3000, 0.0f);
        processInBlocks (reverb, left, right, 3000);
        EXPECT_GT (peakOf (left), 0.0f);
    }

    TEST (FilterReverb, LongBlocksRunInPiecesAndMatchShortOnes)
    {
        // A block far larger than the prepared size neither allocates on the audio path nor
        // changes the result.
        FilterReverb a (44100.0f, 64), b (44100.0f, 64);
        auto l1 = noise (20000, 7u), r1 = noise (20000, 8u);
        auto l2 = l1, r2 = r1;
        const int before = a.getSlotSize();
        processInBlocks (a, l1, r1, 20000);
        processInBlocks (b, l2, r2, 33);
        EXPECT_EQ (a.getSlotSize(), before);
        EXPECT_EQ (l1, l2);
        EXPECT_EQ (r1, r2);

        // Mono blocks reverberate their one channel.
        FilterReverb mono (44100.0f, 64);
        auto m = noise (5000, 9u);
        const auto dry = m;
        mono.processSamples (m.data(), nullptr, m.data(), nullptr, 5000);
        EXPECT_NE (m, dry);
        EXPECT_TRUE (std::all_of (m.begin(), m.end(), [] (float v) { return std::isfinite (v); }));
    }

    TEST (FilterReverb, TailDecaysToExactZerosWithoutSubnormals)
    {
        // processSamples directly: no ScopedNoDenormals, the reverb must flush by itself.
        FilterReverb reverb (44100.0f, 512);
        reverb.setRoomSize (0.5f);
        std::vector<float> left (512), right (512);
        bool allZeroOrNormal = true;
        int lastNonZero = -1;
        const int blocks = 44100 * 12 / 512;

        for (int b = 0; b < blocks; ++b)
        {
            if (b < 40)
            {
                left = noise (512, (unsigned) b, 1.0f);
                right = noise (512, (unsigned) b + 1000u, 1.0f);
            }
            else
            {
                std::fill (left.begin(), left.end(), 0.0f);
                std::fill (right.begin(), right.end(), 0.0f);
            }

            reverb.processSamples (left.data(), right.data(), left.data(), right.data(), 512);

            for (int i = 0; i < 512; ++i)
            {
                allZeroOrNormal = allZeroOrNormal && isZeroOrNormal (left[(size_t) i]) && isZeroOrNormal (right[(size_t) i]);

                if (left[(size_t) i] != 0.0f || right[(size_t) i] != 0.0f)
                    lastNonZero = b;
            }
        }

        EXPECT_TRUE (allZeroOrNormal);
        EXPECT_LT (lastNonZero, blocks - 10);

        // reset clears the state: silence in, silence out.
        left = noise (512, 3u);
        reverb.processSamples (left.data(), left.data(), left.data(), right.data(), 512);
        reverb.reset();
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        reverb.processSamples (left.data(), right.data(), left.data(), right.data(), 512);
        EXPECT_EQ (peakOf (left) + peakOf (right), 0.0f);
    }

    TEST (RevBase, EngineSettingsAndLengths)
    {
        DryModel m;
        EXPECT_EQ (m.scaledLength (556, 0.0001f), 1);
        EXPECT_EQ (m.scaledPrimeLength (1116, 1.0f), 1117);
        EXPECT_EQ (m.scaledPrimeLength (1188, 1.0f), 1193);
        EXPECT_EQ (m.scaledPrimeLength (1, 1.0f), 1);
        m.setPrimeLengths (false);
        EXPECT_EQ (m.scaledPrimeLength (1188, 1.0f), 1188);

        m.setWetLinear (0.0f);
        EXPECT_FLOAT_EQ (m.getWet(), 2.0f);
        m.setWet (-6.0f);
        EXPECT_NEAR (m.getWetLinear(), 0.501187f, 1.0e-5f);
        m.setWidth (0.0f);
        EXPECT_FLOAT_EQ (m.getWet1(), 0.5f * m.getWetLinear());
        EXPECT_FLOAT_EQ (m.getWet2(), 0.5f * m.getWetLinear());

        m.setOversamplingFactor (0);
        m.setReverbSampleRate (0.0f);
        m.setSizeFactor (-1.0f);
        EXPECT_EQ (m.getOversamplingFactor(), 1);
        EXPECT_FLOAT_EQ (m.getReverbSampleRate(), 48000.0f);
        EXPECT_FLOAT_EQ (m.getSizeFactor(), 1.0f);
        EXPECT_FLOAT_EQ (m.limitToHalfRate (30000.0f), 24000.0f);
        EXPECT_FLOAT_EQ (m.limitToHalfRate (-5.0f), 0.0f);

        for (int type : { 3, 100, 101 })
        {
            m.setOversamplingFactor (1, type);
            EXPECT_EQ (m.getLatency(), 0);
            m.setOversamplingFactor (4, type);
            EXPECT_EQ (m.getLatency(), 0);
        }

        m.setOversamplingFactor (1);
        m.setPreDelay (100);
        m.setPreDelay (-50);
        EXPECT_EQ (m.getWetDelay (0).size, 100);
        EXPECT_EQ (m.getDryDelay (1).size, 50);
        EXPECT_NEAR (m.getPreDelayTime(), -50.0f * 1000.0f / 48000.0f, 1.0e-5f);

        m.setPreDelayTime (10.0f);
        EXPECT_EQ (m.getPreDelay(), 480);
    }

    TEST (RevBase, DryPathDelayAndBlockFrame)
    {
        DryModel m;
        m.setDryLinear (1.0f);
        m.setPreDelay (-3);
        std::vector<float> l { 1, 2, 3, 4, 5 }, r { -1, -2, -3, -4, -5 };
        m.processReplace (l.data(), r.data(), l.data(), r.data(), 5);
        EXPECT_EQ (l, (std::vector<float> { 0, 0, 0, 1, 2 }));
        EXPECT_EQ (r, (std::vector<float> { 0, 0, 0, -1, -2 }));

        // A block of 0 samples does nothing.
        m.processReplace (l.data(), r.data(), l.data(), r.data(), 0);
        EXPECT_EQ (l, (std::vector<float> { 0, 0, 0, 1, 2 }));
    }

    TEST (RevBase, OversamplingRoundTripsKeepDirectCurrent)
    {
        // Repetition is exact; the sinc converters are band-limited; the zero-stuffing low-passes
        // cut at the base rate's Nyquist frequency and leave a little of the image in the kept samples.
        struct Case { int factor; int type; float tolerance; bool latency; };
        const Case cases[] = { { 2, 3, 1.0e-6f, false }, { 4, 3, 1.0e-6f, false }, { 2, 100, 0.25f, false }, { 4, 100, 0.25f, false },
                               { 2, 101, 0.05f, false }, { 8, 101, 0.05f, false }, { 2, 2, 1.0e-3f, true }, { 4, 0, 1.0e-3f, true } };

        for (const auto& k : cases)
        {
            SCOPED_TRACE (testing::Message() << "factor " << k.factor << " type " << k.type);
            DryModel m;
            m.setOversamplingFactor (k.factor, k.type);
            EXPECT_EQ (m.getOversamplingFactor(), k.factor);
            EXPECT_EQ (m.getLatency() > 0, k.latency);

            std::vector<float> l (4000, 0.25f), r (4000, -0.5f);
            m.processReplace (l.data(), r.data(), l.data(), r.data(), 4000);
            EXPECT_NEAR (l.back() / 0.25f, 1.0f, k.tolerance);
            EXPECT_NEAR (r.back() / -0.5f, 1.0f, k.tolerance);
        }
    }
}
