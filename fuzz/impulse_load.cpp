// Fuzz target: impulse loading of the convolver filter. Bytes are decoded as an audio file
// (capped in length), resampled to 44.1 kHz and normalised, as the "IRCalculation" thread does.

#include "playback/effects/IRCalculation.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto impulse = pvl::IRCalculation::loadImpulseData (data, size, 0);

    if (impulse && impulse->sampleRate > 10.0)
    {
        std::vector<pvl::FloatBuffer::Ptr> impulses { pvl::IRCalculation::resampleImpulse (impulse->buffer, impulse->sampleRate, 44100.0) };
        pvl::IRCalculation::equaliseLengths (impulses);
        (void) pvl::IRCalculation::computeNormalisationGain (impulses);
    }

    return 0;
}
