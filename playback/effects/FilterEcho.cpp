#include "playback/effects/FilterEcho.h"

#include "dsp/Denormals.h"

namespace pvl
{
    FilterEcho::FilterEcho (float rate, int size)
        : cmn::FilterBase (rate, size)
    {
        delay.clear();
    }

    FilterEcho::~FilterEcho() = default;

    void FilterEcho::reset()
    {
        delay.clear();
        position = 0;
        feedback = defaultFeedback;
    }

    void FilterEcho::setPreset (int index)
    {
        if (index != presetIndex)
            presetIndex = index;
    }

    void FilterEcho::process (juce::AudioBuffer<float>& buffer, int)
    {
        const int numChannels = buffer.getNumChannels();
        const int n = buffer.getNumSamples();
        const float g = feedback;
        int index = position;

        if (numChannels == 0)
        {
            position = 0;
            return;
        }

        for (int c = 0; c < numChannels; ++c)
        {
            float* d = delay.getWritePointer (c > 1 ? 1 : c);
            float* x = buffer.getWritePointer (c);
            index = position;

            for (int i = 0; i < n; ++i)
            {
                // The stored repeat is flushed below the denormal floor, so a tail ends in exact zeros.
                const float y = x[i] + d[index];
                x[i] = y;
                d[index] = cmn::flushToZero (y * g);

                if (++index >= delayLength)
                    index = 0;
            }
        }

        position = index;
    }
}
