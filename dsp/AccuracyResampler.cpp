// Minimal converter for the wave shaper's oversampling; the full resampler work replaces this file.
#include "dsp/AccuracyResampler.h"

#include <samplerate.h>

namespace cmn
{
    AccuracyResampler::AccuracyResampler (int converterType)
    {
        int error = 0;
        state = src_new (converterType, 1, &error);
        result = error;
    }

    AccuracyResampler::~AccuracyResampler()
    {
        if (state != nullptr)
            src_delete (state);
    }

    void AccuracyResampler::process (const float* input, float* output, int inputFrames, double ratio, int outputFrames) noexcept
    {
        if (state == nullptr || input == nullptr || output == nullptr)
            return;

        SRC_DATA data {};
        data.data_in = input;
        data.data_out = output;
        data.input_frames = inputFrames;
        data.output_frames = outputFrames;
        data.src_ratio = ratio;
        data.end_of_input = 0;

        result = src_process (state, &data);
        framesUsed = data.input_frames_used;
        framesGenerated = data.output_frames_gen;
    }

    void AccuracyResampler::reset() noexcept
    {
        if (state != nullptr)
            src_reset (state);
    }
}
