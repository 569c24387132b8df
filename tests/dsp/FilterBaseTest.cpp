#include "dsp/FilterBase.h"

#include <gtest/gtest.h>

namespace
{
    // Records what the base hands to a filter, and keeps parameters 0..3 with a two-row preset table.
    class ProbeFilter : public cmn::FilterBase
    {
    public:
        ProbeFilter() : cmn::FilterBase (44100.5f, 256) {}

        void processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) override
        {
            ++calls;
            sawRight = inRight != nullptr;
            sawRightOut = outRight != nullptr;
            std::vector<float> left (inLeft, inLeft + n), right;
            if (inRight != nullptr)
                right.assign (inRight, inRight + n);

            for (int i = 0; i < n; ++i)
            {
                outLeft[i] = left[(size_t) i] + 1.0f;
                if (outRight != nullptr)
                    outRight[i] = (inRight != nullptr ? right[(size_t) i] : left[(size_t) i]) + 2.0f;
            }
        }

        void setParameter (int index, int value) override
        {
            if (index >= 0 && index < 4)
            {
                values[index] = value;
                ++sets;
            }
        }

        int getParameter (int index) const override         { return index >= 0 && index < 4 ? values[index] : 0; }

        void setPreset (int index) override
        {
            static const int table[2][4] = { { 1, 2, 3, 4 }, { 10, 20, 30, 40 } };
            applyPresetRow (index, &table[0][0], 2, 4);
        }

        int values[4] {};
        int sets = 0, calls = 0;
        bool sawRight = false, sawRightOut = false;
    };
}

TEST (FilterBase, KeepsTheSampleRateInItsThreeForms)
{
    ProbeFilter f;
    EXPECT_EQ (f.getSampleRateInt(), 44100);
    EXPECT_FLOAT_EQ (f.getSampleRate(), 44100.5f);
    EXPECT_EQ (f.getBlockSize(), 256);
    EXPECT_EQ (f.getPresetIndex(), -1);
    EXPECT_EQ (f.getOwner(), nullptr);
}

TEST (FilterBase, NormalisedParametersRoundHalfToEvenAndClamp)
{
    ProbeFilter f;
    struct Case { float in; int out; };
    const Case cases[] = { { 0.5f, 64 }, { 0.0f, 0 }, { 1.0f, 127 }, { 0.25f, 32 }, { 0.75f, 95 }, { -0.5f, -64 } };

    for (const auto& c : cases)
    {
        f.setParameterNormalised (1, c.in);
        EXPECT_EQ (f.getParameter (1), c.out) << c.in;
    }

    f.setParameter (2, 127);
    EXPECT_FLOAT_EQ (f.getParameterNormalised (2), 1.0f);
    f.setParameter (2, 300);
    EXPECT_FLOAT_EQ (f.getParameterNormalised (2), 1.0f);
    f.setParameter (2, -5);
    EXPECT_FLOAT_EQ (f.getParameterNormalised (2), 0.0f);
}

TEST (FilterBase, PresetsApplyWholeRowsOnlyForNewIndicesInsideTheTable)
{
    ProbeFilter f;
    f.setPreset (1);
    EXPECT_EQ (f.getPresetIndex(), 1);
    EXPECT_EQ (f.getParameter (3), 40);

    f.setParameter (3, 99);           // single parameters leave the preset index alone
    const int setsBefore = f.sets;
    f.setPreset (1);                  // the current index: nothing
    f.setPreset (-1);
    f.setPreset (2);
    EXPECT_EQ (f.sets, setsBefore);
    EXPECT_EQ (f.getParameter (3), 99);
    EXPECT_EQ (f.getPresetIndex(), 1);

    f.setPreset (0);
    EXPECT_EQ (f.getParameter (0), 1);
    EXPECT_EQ (f.getPresetIndex(), 0);
}

TEST (FilterBase, ProcessRoutesChannelsByCount)
{
    ProbeFilter f;

    juce::AudioBuffer<float> mono (1, 8);
    mono.clear();
    f.process (mono, 1);
    EXPECT_FALSE (f.sawRight);
    EXPECT_FALSE (f.sawRightOut);
    EXPECT_FALSE (mono.hasBeenCleared());
    EXPECT_FLOAT_EQ (mono.getSample (0, 3), 1.0f);

    // A mono input in a stereo buffer: both outputs come from the left channel.
    juce::AudioBuffer<float> stereo (2, 8);
    for (int i = 0; i < 8; ++i)
    {
        stereo.setSample (0, i, (float) i);
        stereo.setSample (1, i, 100.0f);
    }
    f.process (stereo, 1);
    EXPECT_TRUE (f.sawRight);
    EXPECT_FLOAT_EQ (stereo.getSample (0, 5), 6.0f);
    EXPECT_FLOAT_EQ (stereo.getSample (1, 5), 7.0f);

    stereo.setSample (1, 5, 100.0f);
    stereo.setSample (0, 5, 5.0f);
    f.process (stereo, 2);
    EXPECT_FLOAT_EQ (stereo.getSample (1, 5), 102.0f);

    const int callsBefore = f.calls;
    juce::AudioBuffer<float> three (3, 8);
    three.clear();
    f.process (three, 3);
    EXPECT_EQ (f.calls, callsBefore);
    EXPECT_TRUE (three.hasBeenCleared());
}
