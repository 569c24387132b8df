#include "dsp/FftConvolver.h"

#include "app/AiffLoopTags.h"
#include "dsp/ConvolverOps.h"

#include <cmath>
#include <cstring>

namespace cmn
{
    namespace
    {
        // Trailing impulse samples below this magnitude carry nothing audible and cost segments.
        constexpr float silenceThreshold = 0.000001f;

        // Preparation's silence trim keeps everything from the first to the last sample above this.
        constexpr float trimThreshold = 0.0001f;

        // Length of the output gain ramp, in seconds.
        constexpr double rampSeconds = 0.05;

        // Energy that normalisation gives each impulse channel is this value squared.
        constexpr float normalisedLevel = 0.125f;

        // Impulses longer than this (about 87 s at 96 kHz) are refused when read from a file.
        constexpr juce::int64 maxImpulseLength = 1 << 23;
    }

    std::uint64_t FftConvolver::getAudibleLength (const float* impulse, std::uint64_t length) noexcept
    {
        while (length > 0 && std::abs (impulse[length - 1]) < silenceThreshold)
            --length;

        return length;
    }

    //==============================================================================
    FftConvolver::FftConvolver() = default;

    FftConvolver::~FftConvolver()
    {
        reset();
    }

    void FftConvolver::reset()
    {
        inputSpectra.clear();
        impulseSpectra.clear();
        blockSize = segmentSize = segmentCount = numBins = 0;
        fftBuffer.release();
        premultiplied.release();
        convolution.release();
        overlap.release();
        inputBuffer.release();
        fft.init (0);
        current = 0;
        inputFill = 0;
    }

    bool FftConvolver::init (std::uint64_t newBlockSize, const float* impulseSamples, std::uint64_t length)
    {
        reset();

        if (newBlockSize == 0)
            return false;

        length = impulseSamples != nullptr ? getAudibleLength (impulseSamples, length) : 0;

        if (length == 0)
            return true;

        blockSize = ConvolverOps::nextPowerOfTwo (newBlockSize);
        segmentSize = 2 * blockSize;
        segmentCount = (length + blockSize - 1) / blockSize;
        numBins = blockSize + 1;

        fft.init (segmentSize);
        fftBuffer.resize (segmentSize);

        inputSpectra.reserve ((std::size_t) segmentCount);
        impulseSpectra.reserve ((std::size_t) segmentCount);

        for (std::uint64_t i = 0; i < segmentCount; ++i)
        {
            inputSpectra.push_back (std::make_unique<ComplexSegment> (numBins));

            const auto offset = i * blockSize;
            const auto count = std::min (blockSize, length - offset);
            fftBuffer.clear();
            std::memcpy (fftBuffer.getData(), impulseSamples + offset, (std::size_t) count * sizeof (float));

            auto segment = std::make_unique<ComplexSegment> (numBins);
            fft.fft (fftBuffer.getData(), segment->re.getData(), segment->im.getData());
            impulseSpectra.push_back (std::move (segment));
        }

        fftBuffer.clear();
        premultiplied.resize (numBins);
        convolution.resize (numBins);
        overlap.resize (blockSize);
        inputBuffer.resize (blockSize);
        current = 0;
        inputFill = 0;
        return true;
    }

    void FftConvolver::process (const float* input, float* output, std::uint64_t numSamples) noexcept
    {
        if (segmentCount == 0)
        {
            std::fill_n (output, (std::size_t) numSamples, 0.0f);
            return;
        }

        std::uint64_t done = 0;

        while (done < numSamples)
        {
            const auto fill = inputFill;
            const auto count = std::min (numSamples - done, blockSize - fill);

            // The input piece is taken before the same piece of output is written, so both may share an array.
            std::memcpy (inputBuffer.getData() + fill, input + done, (std::size_t) count * sizeof (float));

            std::memcpy (fftBuffer.getData(), inputBuffer.getData(), (std::size_t) blockSize * sizeof (float));
            std::fill_n (fftBuffer.getData() + blockSize, (std::size_t) blockSize, 0.0f);
            auto& currentSpectrum = *inputSpectra[(std::size_t) current];
            fft.fft (fftBuffer.getData(), currentSpectrum.re.getData(), currentSpectrum.im.getData());

            // Older blocks meet the later segments once per block; only the current block changes within it.
            if (fill == 0)
            {
                premultiplied.clear();

                for (std::uint64_t i = 1; i < segmentCount; ++i)
                {
                    const auto& x = *inputSpectra[(std::size_t) ((current + i) % segmentCount)];
                    const auto& h = *impulseSpectra[(std::size_t) i];
                    ConvolverOps::complexMultiplyAccumulate (premultiplied.re.getData(), premultiplied.im.getData(),
                                                             x.re.getData(), x.im.getData(),
                                                             h.re.getData(), h.im.getData(), numBins);
                }
            }

            std::memcpy (convolution.re.getData(), premultiplied.re.getData(), (std::size_t) numBins * sizeof (float));
            std::memcpy (convolution.im.getData(), premultiplied.im.getData(), (std::size_t) numBins * sizeof (float));
            const auto& h0 = *impulseSpectra[0];
            ConvolverOps::complexMultiplyAccumulate (convolution.re.getData(), convolution.im.getData(),
                                                     currentSpectrum.re.getData(), currentSpectrum.im.getData(),
                                                     h0.re.getData(), h0.im.getData(), numBins);

            fft.ifft (convolution.re.getData(), convolution.im.getData(), fftBuffer.getData(), true);

            writeOutput (fftBuffer.getData() + fill, overlap.getData() + fill, output + done, count);

            inputFill += count;

            if (inputFill == blockSize)
            {
                inputBuffer.clear();
                inputFill = 0;
                std::memcpy (overlap.getData(), fftBuffer.getData() + blockSize, (std::size_t) blockSize * sizeof (float));
                current = current == 0 ? segmentCount - 1 : current - 1;
            }

            done += count;
        }
    }

    void FftConvolver::writeOutput (const float* convolved, const float* overlapPart, float* out, std::uint64_t n) noexcept
    {
        if (outputRamp.isSmoothing())
            ConvolverOps::sumWithGain (convolved, overlapPart, out, n, outputRamp);
        else if (const auto gain = outputRamp.getTargetValue(); gain != 1.0f)
            ConvolverOps::sumWithGain (convolved, overlapPart, out, n, gain);   // a finished fade keeps its level
        else
            ConvolverOps::sum (convolved, overlapPart, out, n);
    }

    //==============================================================================
    void FftConvolver::setImpulse (const float* samples, int count, double rate)
    {
        count = std::max (0, count);
        impulseRate = rate;
        impulseChannels = 1;
        channel = 0;
        impulse.setSize (2, count, false, false, false);
        impulse.clear();

        if (count > 0)
            impulse.copyFrom (0, 0, samples, count);
    }

    bool FftConvolver::loadImpulse (const void* data, int size)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return loadImpulse (data, size, formats);
    }

    bool FftConvolver::loadImpulse (const void* data, int size, juce::AudioFormatManager& formats)
    {
        if (data == nullptr || size <= 0)
            return false;

        auto reader = cmn::AiffLoopTags::createReader (formats, data, (size_t) size);

        if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 0
             || reader->lengthInSamples > maxImpulseLength || ! (reader->sampleRate > 0.0))
            return false;

        const auto length = (int) reader->lengthInSamples;
        impulseRate = reader->sampleRate;
        impulseChannels = reader->numChannels == 1 ? 1 : 2;
        channel = 0;
        impulse.setSize (2, length, false, false, false);
        impulse.clear();
        reader->read (&impulse, 0, length, 0, true, impulseChannels > 1);
        return true;
    }

    //==============================================================================
    void FftConvolver::prepare (double rate, int newBlockSize, const std::function<bool()>& shouldCancel)
    {
        if (rate == preparedRate && newBlockSize == preparedBlock)
            return;

        preparedRate = rate;
        preparedBlock = newBlockSize;
        outputRamp.reset (std::max (0, (int) std::floor (rampSeconds * rate)));
        prepared = false;

        auto cancelled = [this, &shouldCancel]
        {
            if (shouldCancel == nullptr || ! shouldCancel())
                return false;

            // An abandoned preparation is not a preparation: asking again must do the work.
            preparedRate = 0.0;
            preparedBlock = 0;
            return true;
        };

        prepareImpulse (rate);

        if (cancelled())
            return;

        const auto length = preparedImpulse.getNumSamples();

        if (normalise)
        {
            // A mono impulse already sits in both channels, so each channel gets the same gain.
            for (int ch = 0; ch < preparedImpulse.getNumChannels(); ++ch)
            {
                const auto* samples = preparedImpulse.getReadPointer (ch);
                double energy = 0.0;

                for (int i = 0; i < length; ++i)
                    energy += (double) samples[i] * samples[i];

                if (energy > 0.0)
                    preparedImpulse.applyGain (ch, 0, length, (float) (normalisedLevel / std::sqrt (energy)));
            }

            if (cancelled())
                return;
        }

        prepared = init ((std::uint64_t) std::max (0, newBlockSize), preparedImpulse.getReadPointer (channel),
                         (std::uint64_t) length);
    }

    void FftConvolver::prepareImpulse (double rate)
    {
        const int numChannels = juce::jlimit (1, 2, impulseChannels);
        const int impulseLength = impulse.getNumSamples();
        int keptLength = impulseLength;

        if (trimSilence)
        {
            int first = impulseLength - 1;
            int last = -1;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto* samples = impulse.getReadPointer (ch);

                for (int i = 0; i < impulseLength; ++i)
                {
                    if (std::abs (samples[i]) > trimThreshold)
                    {
                        first = std::min (first, i);
                        last = std::max (last, i);
                    }
                }
            }

            if (last < 0)
            {
                keptLength = 0;
            }
            else
            {
                if (first > 0)
                {
                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        auto* samples = impulse.getWritePointer (ch);
                        std::memmove (samples, samples + first, (size_t) (impulseLength - first) * sizeof (float));
                        std::fill (samples + impulseLength - first, samples + impulseLength, 0.0f);
                    }
                }

                keptLength = last - first + 1;
            }
        }

        if (impulseRate > 0.0 && impulseRate != rate && keptLength > 0)
        {
            const auto newLength = (int) std::lround ((double) keptLength * rate / impulseRate);
            preparedImpulse.setSize (2, newLength, false, true, false);

            juce::MemoryAudioSource source (impulse, false, false);
            juce::ResamplingAudioSource resampler (&source, false, numChannels);
            resampler.setResamplingRatio (impulseRate / rate);
            resampler.prepareToPlay (newLength, rate);
            juce::AudioSourceChannelInfo info (&preparedImpulse, 0, newLength);
            resampler.getNextAudioBlock (info);
            resampler.releaseResources();
        }
        else
        {
            preparedImpulse.setSize (2, keptLength, false, true, false);

            for (int ch = 0; ch < 2; ++ch)
            {
                if (ch < numChannels && ! impulse.hasBeenCleared() && keptLength > 0)
                    preparedImpulse.copyFrom (ch, 0, impulse, ch, 0, keptLength);
                else
                    preparedImpulse.clear (ch, 0, keptLength);
            }
        }

        if (numChannels == 1 && preparedImpulse.getNumSamples() > 0)
            preparedImpulse.copyFrom (1, 0, preparedImpulse, 0, 0, preparedImpulse.getNumSamples());
    }
}
