#include "playback/effects/FilterEcho.h"
#include "EffectTestSignals.h"

#include <gtest/gtest.h>

namespace pvl
{
    namespace
    {
        using namespace pvl::test::effects;
        constexpr int L = FilterEcho::delayLength;

        // Runs a buffer of the given channels through the echo in uneven blocks.
        void runInBlocks (FilterEcho& echo, juce::AudioBuffer<float>& all)
        {
            const int sizes[] = { 1, 64, 513, 4096, 7 };

            for (int start = 0, k = 0; start < all.getNumSamples(); ++k)
            {
                const int len = std::min (sizes[k % 5], all.getNumSamples() - start);
                juce::AudioBuffer<float> view (all.getArrayOfWritePointers(), all.getNumChannels(), start, len);
                echo.process (view, all.getNumChannels());
                start += len;
            }
        }
    }

    TEST (FilterEcho, MatchesDoubleCombPerRoutedChannel)
    {
        for (int channels : { 1, 2, 3 })
        {
            SCOPED_TRACE (channels);
            const int n = 3 * L + 777;
            const double fb = 0.6;
            juce::AudioBuffer<float> buffer (channels, n);
            std::vector<std::vector<double>> input;

            for (int c = 0; c < channels; ++c)
            {
                auto x = noise (n, 10u + (unsigned) c);
                input.emplace_back (x.begin(), x.end());
                std::copy (x.begin(), x.end(), buffer.getWritePointer (c));
            }

            FilterEcho echo (48000.0f, 64);
            echo.setFeedback ((float) fb);
            runInBlocks (echo, buffer);

            // Reference: channels above 1 share delay channel 1, read and written in channel order.
            std::vector<std::vector<double>> line (2, std::vector<double> (L, 0.0));
            double worst = 0.0;

            for (int t = 0; t < n; ++t)
                for (int c = 0; c < channels; ++c)
                {
                    double& d = line[(size_t) std::min (c, 1)][(size_t) (t % L)];
                    const double y = input[(size_t) c][(size_t) t] + d;
                    d = y * fb;
                    worst = std::max (worst, std::abs (y - (double) buffer.getSample (c, t)));
                }

            EXPECT_LT (worst, 1.0e-6);
            EXPECT_EQ (echo.getPosition(), n % L);
        }
    }

    TEST (FilterEcho, ImpulseRepeatsFeedbackChangesAndReset)
    {
        FilterEcho echo (44100.0f, 256);
        EXPECT_FLOAT_EQ (echo.getFeedback(), 0.36f);

        juce::AudioBuffer<float> buffer (1, 2 * L + 1);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        echo.process (buffer, 1);
        EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 1.0f);
        EXPECT_FLOAT_EQ (buffer.getSample (0, L), 0.36f);
        EXPECT_FLOAT_EQ (buffer.getSample (0, 2 * L), 0.1296f);
        EXPECT_EQ (buffer.getSample (0, 1), 0.0f);

        // Feedback 0 still plays the pass already stored, then nothing.
        echo.setFeedback (0.0f);
        juce::AudioBuffer<float> next (1, 2 * L);
        next.clear();
        echo.process (next, 1);
        EXPECT_FLOAT_EQ (next.getSample (0, L - 1), 0.36f * 0.1296f);
        EXPECT_EQ (next.findMinMax (0, L, L).getEnd(), 0.0f);

        // A buffer without channels changes nothing but the position.
        juce::AudioBuffer<float> none;
        echo.process (none, 0);
        EXPECT_EQ (echo.getPosition(), 0);

        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        echo.process (buffer, 1);
        echo.reset();
        EXPECT_FLOAT_EQ (echo.getFeedback(), 0.36f);
        EXPECT_EQ (echo.getPosition(), 0);
        buffer.clear();
        echo.process (buffer, 1);
        EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
    }

    TEST (FilterEcho, TailEndsInExactZerosWithoutSubnormals)
    {
        // No ScopedNoDenormals here: the echo must get there on its own.
        FilterEcho echo (48000.0f, 512);
        echo.setFeedback (0.5f);
        juce::AudioBuffer<float> buffer (2, 512);
        bool allZeroOrNormal = true;
        int lastNonZero = -1;
        const int blocks = 80 * L / 512;

        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();

            if (b < 20)
                for (int c = 0; c < 2; ++c)
                {
                    auto x = noise (512, (unsigned) (b * 2 + c));
                    std::copy (x.begin(), x.end(), buffer.getWritePointer (c));
                }

            echo.process (buffer, 2);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                {
                    const float v = buffer.getSample (c, i);
                    allZeroOrNormal = allZeroOrNormal && isZeroOrNormal (v);

                    if (v != 0.0f)
                        lastNonZero = b;
                }
        }

        EXPECT_TRUE (allZeroOrNormal);
        EXPECT_LT (lastNonZero, blocks - 10);
    }
}
