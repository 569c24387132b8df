// The allocation counter of the DSP tests, compiled into this executable too.
#include "dsp/DspTestUtils.cpp"

#include "playback/effects/FilterAmpHead.h"
#include "playback/effects/FilterAmpHead1.h"
#include "playback/effects/FilterConvolver.h"
#include "playback/effects/FilterEcho.h"
#include "playback/effects/FilterReverb.h"
#include "EffectTestSignals.h"
#include "ImpulseFiles.h"

#include <gtest/gtest.h>

namespace pvl
{
    TEST (EffectAudioPath, ProcessingAllocatesNothingEvenForLongerBlocks)
    {
        if (! dsptest::AllocationCounter::isAvailable())
            GTEST_SKIP() << "allocations are counted in sanitizer builds only";

        FilterReverb reverb (48000.0f, 256);
        reverb.setOversamplingFactor (2, 101);
        FilterEcho echo (48000.0f, 256);
        FilterConvolver convolver (48000.0f, 256);
        const auto impulse = pvl::test::effects::writeAudio ({ pvl::test::effects::noise (30000, 1u, 0.1f) }, 44100.0);
        convolver.setImpulseData (impulse.getData(), (int) impulse.getSize());
        convolver.waitForCalculation();
        convolver.setLowCutFrequency (200.0f);
        convolver.setHighCutFrequency (8000.0f);
        FilterAmpHead amp (48000.0f, 256);
        amp.getSpeaker().waitForCalculation();
        FilterAmpHead1 ampEx (48000.0f, 256);

        juce::AudioBuffer<float> buffer (2, 4096);

        // Blocks of the prepared size and far beyond it, and a cut frequency jump that crossfades.
        for (int block : { 256, 4096, 100, 4096 })
        {
            auto x = pvl::test::effects::noise (block, (unsigned) block);
            buffer.setSize (2, block, false, false, true);

            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, x.data(), block);

            {
                const dsptest::AllocationCounter counter;
                reverb.process (buffer, 2);
                echo.process (buffer, 2);
                convolver.process (buffer, 2);
                amp.process (buffer, 2);
                ampEx.process (buffer, 2);
                EXPECT_EQ (counter.getCount(), 0) << block;
            }

            convolver.setHighCutFrequency (block == 100 ? 19000.0f : 5000.0f);

            // A voice with far-moved crossovers, a drive ramp and a channel change for the next block.
            amp.loadVoice (block == 100 ? 4.0f : 2.0f);
            amp.setDrive (block == 100 ? 1.0f : 0.1f);
            ampEx.getEngine().setChannel (block == 100 ? 8.0f : 3.0f);
        }
    }
}
