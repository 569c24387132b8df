// Checks that processing never allocates, counting every malloc and operator new made on the
// processing thread. Builds without the sanitizers cannot count, and skip these checks.

#include "dsp/EqProcessor.h"
#include "dsp/FilterChorus.h"
#include "dsp/FilterCompressor.h"
#include "dsp/FilterNoiseGate.h"
#include "dsp/FilterOverdrive.h"
#include "dsp/FilterStomp.h"
#include "dsp/WaveShaper.h"
#include "DspTestHelpers.h"
#include "DspTestUtils.h"

#include <gtest/gtest.h>

using pvl::test::dsp::makeNoise;

namespace
{
    bool canCountAllocations()
    {
        return dsptest::AllocationCounter::isAvailable();
    }

    // Runs work as the audio thread would and answers how many allocations it made.
    template <typename Work>
    long allocationsDuring (Work&& work)
    {
        const dsptest::AllocationCounter counter;
        work();
        return counter.getCount();
    }
}

TEST (AudioPath, TheCounterSeesAllocations)
{
    if (! canCountAllocations())
        GTEST_SKIP() << "allocations are counted in sanitizer builds only";

    EXPECT_EQ (allocationsDuring ([] { auto v = std::make_unique<int> (3); (void) v; }), 1);
    EXPECT_GE (allocationsDuring ([] { juce::AudioBuffer<float> b (1, 100); (void) b; }), 1);  // malloc, not operator new
}

TEST (AudioPath, FiltersNeverAllocateWhileProcessing)
{
    if (! canCountAllocations())
        GTEST_SKIP() << "allocations are counted in sanitizer builds only";

    const float fs = 48000;
    const int prepared = 128;

    std::vector<std::unique_ptr<cmn::FilterBase>> filters;
    filters.push_back (std::make_unique<cmn::FilterChorus> (fs, prepared));
    filters.push_back (std::make_unique<cmn::FilterCompressor> (fs, prepared));
    filters.push_back (std::make_unique<cmn::FilterNoiseGate> (fs, prepared));
    filters.push_back (std::make_unique<cmn::FilterOverdrive> (fs, prepared));
    filters.push_back (std::make_unique<cmn::FilterStomp> (fs, prepared));

    // Blocks up to and well beyond the prepared size, while corner frequencies move (crossfades).
    juce::AudioBuffer<float> buffer (2, 4096);
    for (auto& f : filters)
        for (int size : { 1, 64, 128, 500, 4096 })
        {
            auto noise = makeNoise (size, 0.5f, (unsigned) size);
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, noise.data(), size);

            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, size);
            f->setParameter (4, size % 2 == 0 ? 200 : 16000);
            f->setParameter (7, size % 2 == 0 ? 400 : 12000);
            EXPECT_EQ (allocationsDuring ([&] { f->process (block, 2); f->process (block, 1); }), 0)
                << typeid (*f).name() << " at " << size;
        }

    for (int model = 0; model < cmn::FilterStomp::numModels; ++model)
    {
        cmn::FilterStomp stomp (fs, prepared);
        stomp.setParameter (cmn::FilterStomp::model, model);
        juce::AudioBuffer<float> block (2, 1000);
        block.clear();
        block.setSample (0, 0, 1.0f);
        EXPECT_EQ (allocationsDuring ([&] { stomp.process (block, 2); }), 0) << "model " << model;
    }
}

TEST (AudioPath, ShaperAndEqualiserNeverAllocateWhileProcessing)
{
    if (! canCountAllocations())
        GTEST_SKIP() << "allocations are counted in sanitizer builds only";

    for (int index = 0; index <= cmn::WaveShaper::maxOversamplingIndex; ++index)
    {
        cmn::WaveShaper shaper (44100, index, 64);
        cmn::WaveShaper::Amount amount;
        amount.reset (44100, 0.05);
        amount.setCurrentAndTargetValue (0.2f);
        amount.setTargetValue (0.9f);
        auto x = makeNoise (3000, 0.5f, 2);
        EXPECT_EQ (allocationsDuring ([&]
        {
            for (int shape = 0; shape < cmn::WaveShaper::numShapes; ++shape)
                shaper.process (x.data(), shape * 100, shape, amount, shape % 2 == 0);
        }), 0) << "index " << index;
    }

    cmn::EqProcessor eq;
    for (int i = 0; i < 10; ++i)
        eq.addBand (cmn::EqProcessor::peak, 100.0f * (float) (i + 1), 1, 6);
    auto x = makeNoise (4096, 0.5f, 3);
    EXPECT_EQ (allocationsDuring ([&] { eq.process (x.data(), x.data(), 4096); }), 0);
}
