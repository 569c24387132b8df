#include "playback/effects/FilterAmpHead1.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    FilterAmpHead1::FilterAmpHead1 (float rate, int size)
        : cmn::FilterBase (rate, size),
          engine (std::make_unique<AmpHead>())
    {
        engine->initialise();
        engine->reset();
        engine->prepare();
        engineRate = std::max ((double) rate, AmpHead::minimumSampleRate);
        engine->setSampleRate (engineRate);
        engine->setOversampling (oversamplingFactor);
        setPreset (presetAtStart);
    }

    FilterAmpHead1::~FilterAmpHead1() = default;

    void FilterAmpHead1::setPreset (int index)
    {
        if (index >= 0 && index < numPresets && index != presetIndex)
            presetIndex = index;
    }

    void FilterAmpHead1::processSamples (const float* inLeft, const float*, float* outLeft, float*, int n)
    {
        if (n != blockSize)
            setBlockSize (n);

        const float dB = engine->getVolumeDb();
        const float gain = dB > (float) AmpHead::silenceDb ? std::pow (10.0f, 0.05f * dB) : 0.0f;

        for (int i = 0; i < n; ++i)
        {
            lastInput = (double) inLeft[i];
            lastOutput = engine->process (lastInput);
            outLeft[i] = (float) (gain * lastOutput);
        }
    }
}
