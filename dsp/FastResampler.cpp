#include "dsp/FastResampler.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <numeric>

namespace cmn
{
    namespace
    {
        // Designs are refused beyond these limits: 16:1 down, and a table of more than 1000 phases.
        constexpr double maxDownRatio = 16.0;
        constexpr unsigned maxPhases = 1000;

        // Taps per side beyond any design in use (96 widened for 16:1 down); keeps tables bounded.
        constexpr unsigned maxTaps = 2048;

        // Input samples between two compactions of the history (widened for down-sampling).
        constexpr unsigned baseInputChunk = 250;

        // Tap counts accepted by setupDefault and configure, and the cutoff margin they use.
        constexpr unsigned minDefaultTaps = 8;
        constexpr unsigned maxDefaultTaps = 96;
        constexpr double cutoffMargin = 2.6;

        // Priming passes of configure before giving up on a full block.
        constexpr int maxPrimingPasses = 100;

        // Keeps denormal values out of the filter sums.
        constexpr float antiDenormal = 1e-20f;

        // The amount that FastResampler::convert offers as output room.
        constexpr std::uint32_t convertOutputRoom = 65535;

        double sinc (double x) noexcept
        {
            if (std::abs (x) < 0.000001)
                return 1.0;

            const double px = juce::MathConstants<double>::pi * x;
            return std::sin (px) / px;
        }

        double window (double x) noexcept
        {
            if (std::abs (x) >= 1.0)
                return 0.0;

            const double pi = juce::MathConstants<double>::pi;
            return 0.384 + 0.5 * std::cos (pi * x) + 0.116 * std::cos (2.0 * pi * x);
        }

        std::shared_ptr<const FastResampler::FilterTable> buildTable (unsigned taps, unsigned phases, double cutoff)
        {
            auto table = std::make_shared<FastResampler::FilterTable>();
            table->cutoff = cutoff;
            table->taps = taps;
            table->phases = phases;
            table->coefficients.resize ((std::size_t) (phases + 1) * taps);

            for (unsigned j = 0; j <= phases; ++j)
            {
                auto* row = table->coefficients.data() + (std::size_t) j * taps;

                for (unsigned i = 0; i < taps; ++i)
                {
                    const double t = (double) j / (double) phases + (double) i;
                    row[taps - 1 - i] = (float) (cutoff * sinc (t * cutoff) * window (t / (double) taps));
                }
            }

            return table;
        }

        /** Every design in use, so that resamplers of the same design share one table. */
        std::shared_ptr<const FastResampler::FilterTable> findOrBuildTable (unsigned taps, unsigned phases, double cutoff)
        {
            static std::mutex lock;
            static std::vector<std::weak_ptr<const FastResampler::FilterTable>> tables;

            const std::lock_guard<std::mutex> guard (lock);

            for (auto it = tables.begin(); it != tables.end();)
            {
                if (auto table = it->lock())
                {
                    if (table->taps == taps && table->phases == phases
                         && table->cutoff >= 0.999 * cutoff && table->cutoff <= 1.001 * cutoff)
                        return table;

                    ++it;
                }
                else
                {
                    it = tables.erase (it);
                }
            }

            auto table = buildTable (taps, phases, cutoff);
            tables.insert (tables.begin(), table);
            return table;
        }
    }

    //==============================================================================
    FastResampler::FastResampler (double rate)
        : baseRate (rate)
    {
    }

    FastResampler::~FastResampler() = default;

    void FastResampler::clear()
    {
        table.reset();
        history.clear();
        history.shrink_to_fit();
    }

    int FastResampler::setupDefault (unsigned inputRate, unsigned outputRate, unsigned taps)
    {
        if (taps < minDefaultTaps || taps > maxDefaultTaps)
            return 1;

        return setup (inputRate, outputRate, taps, 1.0 - cutoffMargin / taps);
    }

    int FastResampler::setup (unsigned inputRate, unsigned outputRate, unsigned taps, double cutoff)
    {
        if (inputRate == 0 || outputRate == 0 || taps == 0)
        {
            clear();
            return 1;
        }

        const double ratio = (double) outputRate / (double) inputRate;
        const unsigned divisor = std::gcd (inputRate, outputRate);
        const unsigned phases = outputRate / divisor;
        const unsigned step = inputRate / divisor;

        if (maxDownRatio * ratio < 1.0 || phases > maxPhases || taps > maxTaps)
        {
            clear();
            return 1;
        }

        unsigned chunk = baseInputChunk;

        // Down-sampling moves the cutoff below the output's Nyquist frequency and widens the filter to match.
        if (ratio < 1.0)
        {
            cutoff *= ratio;
            taps = (unsigned) std::ceil ((double) taps / ratio);
            chunk = (unsigned) std::ceil ((double) baseInputChunk / ratio);

            if (taps > maxTaps)
            {
                clear();
                return 1;
            }
        }

        auto newTable = findOrBuildTable (taps, phases, cutoff);
        clear();
        table = std::move (newTable);
        history.assign ((std::size_t) (2 * taps - 1 + chunk), 0.0f);
        inputChunk = chunk;
        phaseStep = step;
        reset();
        return 0;
    }

    int FastResampler::reset() noexcept
    {
        inputCount = outputCount = 0;
        inputData = nullptr;
        outputData = nullptr;
        index = 0;
        zeroCount = 0;
        phase = 0;

        if (table == nullptr)
            return 1;

        samplesToRead = 2 * table->taps;
        return 0;
    }

    int FastResampler::process() noexcept
    {
        if (table == nullptr)
            return 1;

        const unsigned h = table->taps;
        const unsigned np = table->phases;
        const float* coefficients = table->coefficients.data();
        float* const buffer = history.data();
        float* p1 = buffer + index;
        float* p2 = p1 + 2 * h - samplesToRead;

        while (outputCount > 0)
        {
            if (samplesToRead > 0)
            {
                if (inputCount == 0)
                    break;

                float sample = 0.0f;

                if (inputData != nullptr)
                {
                    sample = *inputData++;
                    zeroCount = 0;
                }
                else if (zeroCount < 2 * h)
                {
                    ++zeroCount;
                }

                *p2++ = sample;
                --samplesToRead;
                --inputCount;
            }
            else
            {
                if (outputData != nullptr)
                {
                    if (zeroCount >= 2 * h)
                    {
                        *outputData++ = 0.0f;
                    }
                    else
                    {
                        // Older half against this phase, newer half (read backwards) against the mirrored one.
                        const float* rowOld = coefficients + (std::size_t) phase * h;
                        const float* rowNew = coefficients + (std::size_t) (np - phase) * h;
                        float sum = antiDenormal;

                        for (unsigned i = 0; i < h; ++i)
                            sum += p1[i] * rowOld[i] + p2[-1 - (int) i] * rowNew[i];

                        *outputData++ = sum - antiDenormal;
                    }
                }

                --outputCount;
                phase += phaseStep;

                if (phase >= np)
                {
                    samplesToRead = phase / np;
                    phase -= samplesToRead * np;
                    index += samplesToRead;
                    p1 += samplesToRead;

                    if (index >= inputChunk)
                    {
                        const unsigned kept = 2 * h > samplesToRead ? 2 * h - samplesToRead : 0;
                        std::memmove (buffer, p1, kept * sizeof (float));
                        index = 0;
                        p1 = buffer;
                    }

                    p2 = p1 + 2 * h - samplesToRead;
                }
            }
        }

        return 0;
    }

    int FastResampler::convert (const float* input, float* output, int numInput) noexcept
    {
        inputData = input;
        outputData = output;
        inputCount = (std::uint32_t) std::max (0, numInput);
        outputCount = convertOutputRoom;
        process();
        return (int) (convertOutputRoom - outputCount);
    }

    void FastResampler::configure (bool intoBase, unsigned taps, double rate, int newBlockSize)
    {
        clear();
        direction = intoBase ? 1 : 2;
        otherRate = rate;
        blockSize = newBlockSize;
        configuredInputLength = configuredOutputLength = 0;

        if (! (rate > 0.0) || ! (baseRate > 0.0) || newBlockSize <= 0)
            return;

        if (taps >= minDefaultTaps && taps <= maxDefaultTaps)
        {
            const auto from = (unsigned) std::lround (intoBase ? rate : baseRate);
            const auto to = (unsigned) std::lround (intoBase ? baseRate : rate);
            setup (from, to, taps, 1.0 - cutoffMargin / taps);
        }

        const auto baseBlock = (int) std::nearbyint ((double) newBlockSize * baseRate / rate + 0.5);
        configuredInputLength = intoBase ? newBlockSize : baseBlock;
        configuredOutputLength = intoBase ? baseBlock : newBlockSize;

        if (table == nullptr || configuredInputLength <= 0 || configuredOutputLength <= 0)
            return;

        // Run silence through until a block of the input length yields a whole output block: from
        // then on the history holds enough to convert every block without a shortfall.
        std::vector<float> silence ((std::size_t) configuredInputLength, 0.0f);
        std::vector<float> scratch ((std::size_t) configuredOutputLength, 0.0f);

        for (int pass = 0; pass < maxPrimingPasses; ++pass)
        {
            inputData = silence.data();
            inputCount = (std::uint32_t) configuredInputLength;
            outputData = scratch.data();
            outputCount = (std::uint32_t) configuredOutputLength;
            process();

            if (outputCount == 0)
                break;
        }

        inputData = nullptr;
        outputData = nullptr;
        inputCount = outputCount = 0;
    }
}
