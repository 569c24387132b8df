#include "dsp/AccuracyResampler.h"

#include <samplerate.h>

namespace cmn
{
    AccuracyResampler::AccuracyResampler (int converterType)
    {
        state = src_new (converterType, 1, &result);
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
        data.input_frames = std::max (0, inputFrames);
        data.output_frames = std::max (0, outputFrames);
        data.end_of_input = 0;
        data.src_ratio = ratio;

        result = src_process (state, &data);
        framesUsed = result == 0 ? data.input_frames_used : 0;
        framesGenerated = result == 0 ? data.output_frames_gen : 0;
    }

    void AccuracyResampler::reset() noexcept
    {
        if (state != nullptr)
            src_reset (state);
    }
}
