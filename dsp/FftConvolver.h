#pragma once

#include "dsp/ComplexSegment.h"
#include "dsp/ConvolverBuffer.h"
#include "dsp/FftImpl.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <functional>
#include <vector>

namespace cmn
{
    /** Zero-latency convolution of one channel with one impulse response, by uniformly
        partitioned convolution in the frequency domain.

        The impulse is cut into segments of one block, each transformed once when it is
        installed; every call transforms the current (possibly partial) input block, multiplies
        it with all segments against the spectra of earlier blocks and overlap-adds the result,
        so the output is the exact linear convolution, sample for sample, with no delay.

        For the cabinet and impulse models the class also keeps the impulse as loaded (mono or
        stereo, at its own rate) and prepares it for a device's rate and block size. Preparing
        allocates and transforms, so it runs away from the audio thread; process allocates nothing.
    */
    class FftConvolver
    {
    public:
        /** The linear output gain ramp; its owner sets current value and target. */
        using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

        /** An empty convolver (its output is silence). */
        FftConvolver();

        /** Destructor. */
        virtual ~FftConvolver();

        //==============================================================================
        /** Partitions an impulse for blocks of the given size (raised to a power of two).
            Trailing samples below 1e-6 are dropped; an impulse with nothing left installs nothing.
            Returns false only for a block size of 0. Allocates: call it away from the audio thread. */
        bool init (std::uint64_t blockSize, const float* impulse, std::uint64_t length);

        /** Releases the partitioning; the output becomes silence. */
        void reset();

        /** Convolves n samples; input and output may be the same array. */
        void process (const float* input, float* output, std::uint64_t numSamples) noexcept;

        //==============================================================================
        /** Loads a mono impulse at its own sample rate; it takes effect at the next preparation. */
        void setImpulse (const float* samples, int count, double rate);

        /** Reads an impulse from the image of an audio file in memory, with the standard audio
            formats. Returns false, changing nothing, when no format reads the data. */
        bool loadImpulse (const void* data, int size);

        /** Reads an impulse from the image of an audio file in memory with the given formats. */
        bool loadImpulse (const void* data, int size, juce::AudioFormatManager& formats);

        /** Prepares the loaded impulse for a rate and block size and installs it; nothing happens
            when both equal the last preparation. The optional cancel callable is asked between
            the steps; a true answer leaves the convolver empty. */
        void prepare (double rate, int blockSize, const std::function<bool()>& shouldCancel = {});

        //==============================================================================
        /** True once prepare has installed the impulse. */
        bool isPrepared() const noexcept                         { return prepared; }

        /** The output ramp: while it runs, every output sample takes its next value. */
        Ramp& getOutputRamp() noexcept                           { return outputRamp; }

        /** Chooses which channel of the prepared impulse is convolved (0 or 1). */
        void setChannel (int newChannel) noexcept                { channel = juce::jlimit (0, 1, newChannel); }

        /** The channel of the prepared impulse that is convolved. */
        int getChannel() const noexcept                          { return channel; }

        /** Makes preparation cut the silence before and after the impulse. */
        void setTrimSilence (bool shouldTrim) noexcept           { trimSilence = shouldTrim; }

        /** Makes preparation scale each channel to an energy of 1/64. */
        void setNormalise (bool shouldNormalise) noexcept        { normalise = shouldNormalise; }

        /** The impulse as loaded (two channels). */
        const juce::AudioBuffer<float>& getImpulse() const noexcept         { return impulse; }

        /** The impulse after trimming and rate conversion (two channels). */
        const juce::AudioBuffer<float>& getPreparedImpulse() const noexcept { return preparedImpulse; }

        /** 1 for a mono impulse, 2 for a stereo one. */
        int getImpulseChannels() const noexcept                  { return impulseChannels; }

        /** The sample rate of the loaded impulse. */
        double getImpulseRate() const noexcept                   { return impulseRate; }

        /** The length of an impulse without its trailing samples below 1e-6. */
        static std::uint64_t getAudibleLength (const float* impulse, std::uint64_t length) noexcept;

        /** B, the partition block (a power of two); 0 when nothing is installed. */
        std::uint64_t getBlockSize() const noexcept              { return blockSize; }

        /** 2B, the transform length. */
        std::uint64_t getSegmentSize() const noexcept            { return segmentSize; }

        /** The number of impulse segments; 0 when nothing is installed. */
        std::uint64_t getSegmentCount() const noexcept           { return segmentCount; }

    private:
        void prepareImpulse (double rate);
        void writeOutput (const float* convolved, const float* overlapPart, float* out, std::uint64_t n) noexcept;

        bool prepared = false;
        juce::AudioBuffer<float> impulse { 2, 0 };
        juce::AudioBuffer<float> preparedImpulse { 2, 0 };
        int impulseChannels = 1;
        double impulseRate = 0.0;
        bool trimSilence = false;
        bool normalise = false;
        int channel = 0;
        double preparedRate = 0.0;
        int preparedBlock = 0;
        Ramp outputRamp { 1.0f };

        std::uint64_t blockSize = 0;
        std::uint64_t segmentSize = 0;
        std::uint64_t segmentCount = 0;
        std::uint64_t numBins = 0;
        std::vector<std::unique_ptr<ComplexSegment>> inputSpectra;
        std::vector<std::unique_ptr<ComplexSegment>> impulseSpectra;
        ConvolverBuffer<float> fftBuffer;
        FftImpl fft;
        ComplexSegment premultiplied;
        ComplexSegment convolution;
        ConvolverBuffer<float> overlap;
        std::uint64_t current = 0;
        ConvolverBuffer<float> inputBuffer;
        std::uint64_t inputFill = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FftConvolver)
    };
}
