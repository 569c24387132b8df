#include "dsp/WaveShaper.h"

#include "dsp/Denormals.h"
#include "dsp/FastSine.h"

#include <algorithm>
#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr int factors[WaveShaper::maxOversamplingIndex + 1] = { 1, 2, 4, 8, 12 };
        constexpr int spareSamplesPerFactor = 16;      // work memory beyond the block, per factor
        constexpr float envelopeSeconds = 0.0167f;
        constexpr float startThreshold = 0.25f;
        constexpr float startReleaseFactor = 0.25f;
        constexpr float shaperTwoPi = 6.283185f;
        constexpr int primingBlock = 64;               // output samples per priming pass
        constexpr int maxPrimingPasses = 8;

        // The triodes: load resistance, supply and the curve-27 and curve-28 tube constants.
        constexpr float triodeSupply = 200.0f;
        constexpr float triodeLoad = 220000.0f;
        constexpr float triode27Current = 0.0002f;
        constexpr float triode27Bias = 0.075f;
        constexpr float triode27LoadDrop = 197.5f;
        constexpr float triode28Gain = 100.0f;
        constexpr float triode28Bias = 1.5f;
        constexpr float triode28GridKnee = 12.0f;
        constexpr float triode28PlateKnee = 40.0f;
        constexpr float triode28RestPlate = 95.0f;
        constexpr float triode28Drop = 105.0f;          // 150^1.5 x 220000 x current scale
        constexpr float triode28RestGrid = 150.0f;

        inline float square (float v) noexcept      { return v * v; }
        inline float cube (float v) noexcept        { return v * v * v; }
    }

    // The limiter step shared by curves 19, 23 and 24.
    struct WaveShaper::Limiter
    {
        static inline float step (float& threshold, float x, float level, float gain, float floor, float release) noexcept
        {
            float y;

            if (level > threshold)
            {
                const float v = threshold + threshold * (level - threshold) / level;
                threshold = floor + (v - threshold) * release;
                y = x > 0.0f ? v : -v;
            }
            else
            {
                y = gain * x;
            }

            if (threshold > level)
                threshold = level;

            if (threshold < floor)
                threshold = floor;

            return y;
        }
    };

    //==============================================================================
    WaveShaper::WaveShaper (float sampleRate, int index, int maxBlockSize)
        : oversamplingIndex (juce::jlimit (0, maxOversamplingIndex, index)),
          samplePeriod (1.0f / sampleRate)
    {
        upConverter = std::make_unique<AccuracyResampler> (AccuracyResampler::linear);
        downConverter = std::make_unique<AccuracyResampler> (AccuracyResampler::fastestSinc);

        factor = factors[oversamplingIndex];
        upRatio = static_cast<double> (factor);
        downRatio = 1.0 / static_cast<double> (factor);
        oversampledPeriod = samplePeriod / static_cast<float> (factor);

        reset();
        prepare (maxBlockSize);
        primeConverters();
    }

    WaveShaper::~WaveShaper() = default;

    float WaveShaper::driveFigure (float a) noexcept
    {
        return 1.0f - std::exp (-4.0f * (a + 0.00001f));
    }

    void WaveShaper::prepare (int maxBlockSize)
    {
        const int samples = (std::max (1, maxBlockSize) + spareSamplesPerFactor) * factor;

        if (work.getNumSamples() < samples)
        {
            work.setSize (1, samples, false, true, false);
            work.clear();
        }

        maxChunk = work.getNumSamples() / factor - spareSamplesPerFactor;
    }

    void WaveShaper::reset()
    {
        threshold = startThreshold;
        envelope = 0.0f;
        releaseFactor = startReleaseFactor;
        envelopeCoeff = envelopeSeconds / (oversampledPeriod + envelopeSeconds);
    }

    void WaveShaper::primeConverters()
    {
        // A sinc converter holds back its first outputs until it has seen enough input ahead;
        // running silence through both converters once here means that every block afterwards
        // gets its full count, rather than a tail of the caller's own unshaped samples.
        const int m = primingBlock * factor;
        juce::HeapBlock<float> zeros (static_cast<size_t> (m), true), scratch (static_cast<size_t> (m), true);

        for (int pass = 0; pass < maxPrimingPasses; ++pass)
        {
            upConverter->process (zeros, scratch, primingBlock, upRatio, m);
            downConverter->process (zeros, scratch, m, downRatio, primingBlock);

            if (upConverter->getOutputFramesGenerated() == m
                 && downConverter->getOutputFramesGenerated() == primingBlock)
                break;
        }
    }

    void WaveShaper::process (float* block, int n, int shapeType, Amount& amount, bool drive)
    {
        if (n <= maxChunk)
        {
            processChunk (block, n, shapeType, amount, drive);
            return;
        }

        // Larger than prepared for: a piece at a time, so that the audio thread never allocates.
        for (int start = 0; start < n; start += maxChunk)
            processChunk (block + start, std::min (maxChunk, n - start), shapeType, amount, drive);
    }

    void WaveShaper::processChunk (float* block, int n, int shapeType, Amount& amount, bool drive)
    {
        const int m = n * factor;
        float* w = work.getWritePointer (0);

        if (oversamplingIndex == 0)
            std::copy (block, block + n, w);
        else
            upConverter->process (block, w, n, upRatio, m);

        shape (w, m, shapeType, amount, drive);

        downConverter->process (w, block, m, downRatio, n);

        // Should a conversion ever come up short, hold its last sample rather than leave the
        // caller's unshaped input in the tail.
        const long produced = downConverter->getOutputFramesGenerated();

        if (produced < n && downConverter->isValid())
        {
            const float hold = produced > 0 ? block[produced - 1] : 0.0f;
            std::fill (block + std::max (0L, produced), block + n, hold);
        }
    }

    //==============================================================================
    template <typename MakeParams, typename ShapeSample>
    void WaveShaper::applyCurve (float* w, int m, Amount& amount, MakeParams&& makeParams, ShapeSample&& shapeSample) noexcept
    {
        if (! amount.isSmoothing())
        {
            const auto p = makeParams (driveFigure (amount.getTargetValue()));

            for (int i = 0; i < m; ++i)
                w[i] = shapeSample (p, w[i]);
        }
        else
        {
            for (int i = 0; i < m; ++i)
            {
                const auto p = makeParams (driveFigure (amount.getNextValue()));
                w[i] = shapeSample (p, w[i]);
            }
        }
    }

    void WaveShaper::shape (float* w, int m, int shapeType, Amount& amount, bool drive) noexcept
    {
        struct K { float k; };
        struct LN { float l, n; };
        struct G { float g; };
        struct T { float t; };

        const float c = envelopeCoeff;

        switch (shapeType)
        {
            case 0:     // arctangent
                applyCurve (w, m, amount,
                            [] (float d) { const float k = std::pow (10.0f, 3.0f * square (d)) - 1.0f + 0.001f; return LN { k, std::atan (k) }; },
                            [] (const LN& p, float x) { return std::atan (p.l * x) / p.n; });
                break;

            case 1:     // asymmetric sine
                applyCurve (w, m, amount,
                            [] (float d) { const float l = 32.0f * square (d) + 0.0001f; return LN { l, l < 1.0f ? fastSine (l) + 0.1f : 1.1f }; },
                            [] (const LN& p, float x) { return fastSine (x * (p.l + 0.1f - p.l * x)) / p.n; });
                break;

            case 2:     // cubic folding to silence
                applyCurve (w, m, amount,
                            [] (float d) { return LN { 20.0f * cube (d) + 0.0001f, 0.0f }; },
                            [] (const LN& p, float x)
                            {
                                const float u = p.l * x;
                                if (! (std::abs (u) < 1.0f))
                                    return 0.0f;
                                const float y = 3.0f * (u - cube (u));
                                return p.l < 1.0f ? y / p.l : y;
                            });
                break;

            case 3:     // sine
                applyCurve (w, m, amount,
                            [] (float d) { const float l = 32.0f * cube (d) + 0.0001f; return LN { l, l < 1.57f ? fastSine (l) : 1.0f }; },
                            [] (const LN& p, float x) { return fastSine (p.l * x) / p.n; });
                break;

            case 4:     // quantiser
                applyCurve (w, m, amount,
                            [] (float d) { return G { square (d) + 0.000001f }; },
                            [] (const G& p, float x) { return p.g * std::floor (x / p.g + 0.15f); });
                break;

            case 5:     // triangle fold
                applyCurve (w, m, amount,
                            [] (float d) { const float l = 32.0f * cube (d) + 0.0001f; return LN { l, l < 1.0f ? fastSine (l) : 1.0f }; },
                            // fastSine may round a hair past 1, where asin has no value.
                            [] (const LN& p, float x) { return std::asin (juce::jlimit (-1.0f, 1.0f, fastSine (p.l * x))) / p.n; });
                break;

            case 6:     // normalised hard clip
                applyCurve (w, m, amount,
                            [] (float d) { return T { std::exp2 (-8.0f * square (d)) }; },
                            [] (const T& p, float x) { return std::abs (x) > p.t ? (x >= 0.0f ? 1.0f : -1.0f) : x / p.t; });
                break;

            case 7:     // positive-half clip
                applyCurve (w, m, amount,
                            [] (float d) { return T { std::exp2 (-8.0f * square (d)) }; },
                            [] (const T& p, float x) { return 2.0f * std::min (x, p.t); });
                break;

            case 8:     // negative-half clip
                applyCurve (w, m, amount,
                            [] (float d) { return T { std::exp2 (-8.0f * square (d)) }; },
                            [] (const T& p, float x) { return 2.0f * std::max (x, -p.t); });
                break;

            case 9:     // dead zone
                applyCurve (w, m, amount,
                            [] (float d) { return T { (std::exp2 (6.0f * d) - 1.0f) / 64.0f }; },
                            [] (const T& p, float x) { return std::abs (x) > p.t ? (x >= 0.0f ? x - p.t : x + p.t) : 0.0f; });
                break;

            case 10:    // wrap-around
                applyCurve (w, m, amount,
                            [] (float d) { return G { std::pow (5.0f, square (d)) - 1.0f + 0.5f }; },
                            [] (const G& p, float x) { const float u = 0.9999f * p.g * x; return u - std::floor (u + 0.5f); });
                break;

            case 11:    // cubic with cut-off
                applyCurve (w, m, amount,
                            [] (float d) { const float l = 30.0f * cube (d) + 0.001f; return LN { l, static_cast<double> (l) < 0.3 ? l : 1.0f }; },
                            [] (const LN& p, float x)
                            {
                                const float u = p.l * x;
                                return u > -2.0f && u < 1.0f ? u * (1.0f - u) * (u + 2.0f) / p.n : 0.0f;
                            });
                break;

            case 12:    // parabola
                applyCurve (w, m, amount,
                            [] (float d) { const float l = 32.0f * cube (d) + 0.0001f; return LN { l, l < 1.0f ? l * (1.0f + l) * 0.5f : 1.0f }; },
                            [] (const LN& p, float x)
                            {
                                const float u = p.l * x;
                                if (u > -1.0f && u < 1.618034f)
                                    return u * (1.0f - u) / p.n;
                                return u > 0.0f ? -1.0f : -2.0f;
                            });
                break;

            case 13:    // logistic
                applyCurve (w, m, amount,
                            [] (float d)
                            {
                                const float mm = 80.0f * std::pow (d, 5.0f) + 0.0001f;
                                return LN { mm, mm > 10.0f ? 0.5f : 0.5f - 1.0f / (1.0f + std::exp (mm)) };
                            },
                            [] (const LN& p, float x)
                            {
                                const float v = juce::jlimit (-10.0f, 10.0f, p.l * x);
                                return (0.5f - 1.0f / (1.0f + std::exp (v))) / p.n;
                            });
                break;

            case 14:    // asymmetric soft clip
            case 15:    // the same with a flat negative side
            {
                const bool flatNegative = shapeType == 15;
                applyCurve (w, m, amount,
                            [] (float d) { return G { 1.0f + 100.0f * square (d) }; },
                            [flatNegative] (const G& p, float x)
                            {
                                const float u = p.g * x;
                                float y = u;
                                if (u < -0.65f)
                                    y = flatNegative ? -0.6139445f : -0.6139445f - std::sqrt (-0.002f * u);
                                else if (u > 0.67f)
                                    y = std::sqrt (0.0016666f * u) + 0.6365834f;
                                return juce::jlimit (-1.0f, 1.0f, y);
                            });
                break;
            }

            case 16:    // full-wave rectifier
                applyCurve (w, m, amount,
                            [] (float d) { return G { 1.0f + 30.0f * square (d) }; },
                            [] (const G& p, float x) { return std::min (1.0f, p.g * std::abs (x)); });
                break;

            case 17:    // sine of sine
                applyCurve (w, m, amount,
                            [] (float d) { const float l = shaperTwoPi * d + 0.00001f; return LN { l, l < 1.57f ? fastSine (l) : 1.0f }; },
                            [] (const LN& p, float x) { return fastSine (fastSine (2.0f * p.l * x) + p.l * x) / p.n; });
                break;

            case 18:    // sine with sine feedback
                applyCurve (w, m, amount,
                            [] (float d) { const float l = shaperTwoPi * d + 0.0001f; return LN { l, l < 1.57f ? fastSine (l) : 1.0f }; },
                            [] (const LN& p, float x) { const float u = p.l * x; return fastSine (u + fastSine (u) / p.n); });
                break;

            case 19:    // limiter with envelope
            {
                struct P19 { float release, gain; };
                applyCurve (w, m, amount,
                            [this] (float d) { releaseFactor = 1.0f - 0.25f * d; return P19 { releaseFactor, 150.0f * d + 4.0f }; },
                            [this, c] (const P19& p, float x)
                            {
                                const float a = std::abs (p.gain * x);
                                envelope = flushToZero (c * (envelope + 0.01f * (1.0f - c) * a));
                                return Limiter::step (threshold, x, a + envelope, p.gain, 0.25f, p.release);
                            });
                break;
            }

            case 20:    // signed square root
                applyCurve (w, m, amount,
                            [] (float d) { return K { std::pow (10.0f, 3.0f * square (d)) - 1.0f + 0.001f }; },
                            [] (const K& p, float x) { return x > 0.0f ? std::sqrt (p.k * x) : -std::sqrt (-p.k * x); });
                break;

            case 21:    // signed power
                applyCurve (w, m, amount,
                            [] (float d) { return G { std::pow (4.0f, square (d) + 1.0f) }; },
                            [] (const G& p, float x)
                            {
                                return x > 0.0f ? p.g * std::pow (x, 1.4142137f) : -p.g * std::pow (-x, 1.4142137f);
                            });
                break;

            case 22:    // soft saturation of the positive side
                applyCurve (w, m, amount,
                            [] (float d) { const float s = std::pow (20.0f, square (d)) + 0.5f; return LN { s, 1.0f / s }; },
                            [] (const LN& p, float x)
                            {
                                const float s = p.l, a = p.n;
                                const float cx = juce::jlimit (-1.0f, 1.0f, x);
                                if (! (cx > a))
                                    return s * cx;
                                if (cx >= 1.0f)         // the fraction below is infinite here: the curve is back at 1
                                    return s * a;
                                const float e = cx - a;
                                return s * (a + e / square (1.0f + e / (1.0f - cx)));
                            });
                break;

            case 23:    // limiter with drive
            {
                releaseFactor = 0.05f;
                applyCurve (w, m, amount,
                            [drive] (float d) { return G { drive ? 1.0f + 150.0f * d : 1.0f }; },
                            [this] (const G& p, float x)
                            {
                                return Limiter::step (threshold, x, std::abs (p.g * x), p.g, 0.5f, releaseFactor);
                            });
                break;
            }

            case 24:    // fixed limiter: the amount is not used, and so not advanced
                releaseFactor = 0.05f;
                for (int i = 0; i < m; ++i)
                    w[i] = Limiter::step (threshold, w[i], std::abs (w[i]), 1.0f, 3.5f, releaseFactor);
                break;

            case 25:    // biased square law
                applyCurve (w, m, amount,
                            [] (float d) { const float k = std::pow (35.0f, square (d)) + 4.0f; return LN { k, std::sqrt (1.0f / k) }; },
                            [] (const LN& p, float x)
                            {
                                const float v = std::max (0.0f, x + p.n);
                                return 1.0f - 2.0f / (1.0f + p.l * square (v));
                            });
                break;

            case 26:    // biased square law with envelope
                applyCurve (w, m, amount,
                            [] (float d) { return K { std::pow (85.0f, square (d)) + 10.0f }; },
                            [this, c] (const K& p, float x)
                            {
                                envelope = flushToZero (std::abs (x) > 0.15f ? (envelope + std::abs (x) * (1.0f - c)) * c : envelope * c);
                                const float b = std::sqrt ((1.0f + 0.05f * envelope) / p.k);
                                const float v = std::max (0.0f, x + b);
                                return 1.0f - 2.0f / (1.0f + p.k * square (v));
                            });
                break;

            case 27:    // triode after Child's law
            {
                // The plate voltage at rest, from the same float steps as below, so that silence
                // gives exactly 0 (the rounded constant only comes within 1e-5 of it).
                const float restCurrent = triode27Current * std::pow (triode27Bias, 1.5f);
                const float triode27Rest = triodeSupply - (triode27LoadDrop - triode27LoadDrop / (1.0f + triodeLoad * restCurrent));
                applyCurve (w, m, amount,
                            [] (float d) { return G { std::pow (4.0f, square (d)) - 0.98f }; },
                            [this, c, triode27Rest] (const G& p, float x)
                            {
                                float v = p.g * x + triode27Bias - 0.1f * triodeFeedback27;
                                if (v <= 0.05f)
                                    v = 0.05f / (2.0f - 20.0f * v);
                                const float current = triode27Current * std::pow (v, 1.5f);
                                const float y = (triodeSupply - (triode27LoadDrop - triode27LoadDrop / (1.0f + triodeLoad * current))
                                                  - triode27Rest) / 100.0f;
                                triodeFeedback27 = flushToZero ((triodeFeedback27 + y * (1.0f - c)) * c);
                                return y;
                            });
                break;
            }

            case 28:    // triode with soft knees
                applyCurve (w, m, amount,
                            [] (float d) { return G { std::pow (110.0f, d) }; },
                            [this, c] (const G& p, float x)
                            {
                                float u = triode28Gain * (triodeFeedback28 + triode28Bias + p.g * x);
                                if (u <= triode28GridKnee)
                                    u = triode28GridKnee / (2.0f - u / triode28GridKnee);
                                // Written against the rest point, so that silence gives exactly 0.
                                float plate = triodeSupply - triode28Drop * std::pow (u / triode28RestGrid, 1.5f);
                                if (plate <= triode28PlateKnee)
                                    plate = triode28PlateKnee / (2.0f - plate / triode28PlateKnee);
                                const float y = 0.01f * (plate - triode28RestPlate);
                                triodeFeedback28 = flushToZero ((triodeFeedback28 + y * (1.0f - c)) * c);
                                return y;
                            });
                break;

            case 29:    // exponential saturation
                applyCurve (w, m, amount,
                            [] (float d) { return G { std::pow (110.0f, d) + 5.0f }; },
                            [] (const G& p, float x)
                            {
                                const float u = p.g * x;
                                return u > 0.0f ? 1.0f - std::pow (4.0f, -u) : -(1.0f - std::pow (4.0f, u));
                            });
                break;

            default:
                break;
        }
    }
}
