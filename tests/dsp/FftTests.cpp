#include <gtest/gtest.h>

#include "DspTestUtils.h"
#include "dsp/FftImpl.h"
#include "dsp/PfFFT.h"

#include <cmath>
#include <complex>

namespace
{
    // Every length the callers use: twice each convolver partition (head blocks from 1 sample,
    // tail blocks up to 16384) and the pitch calculator's 8192, plus lengths of 2, 3 and 5 factors.
    const std::vector<std::size_t> callerLengths { 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096,
                                                   8192, 16384, 32768, 96, 480, 1920 };

    // Up to this length every bin is checked against the definition; above it a spread of bins.
    constexpr std::size_t fullCheckLength = 2048;

    std::vector<std::size_t> binsToCheck (std::size_t n)
    {
        std::vector<std::size_t> bins;
        const auto half = n / 2;

        if (n <= fullCheckLength)
        {
            for (std::size_t k = 0; k <= half; ++k)
                bins.push_back (k);
        }
        else
        {
            std::mt19937 rng ((unsigned) n);
            bins = { 0, 1, 2, half - 1, half };

            for (int i = 0; i < 60; ++i)
                bins.push_back (std::uniform_int_distribution<std::size_t> (0, half) (rng));
        }

        return bins;
    }

    // X[k] = sum x[j] exp(-2 pi i j k / n), in long double.
    std::complex<long double> dftBin (const std::vector<float>& x, std::size_t k)
    {
        const auto n = x.size();
        const long double step = 2.0L * (long double) M_PI / (long double) n;
        std::complex<long double> sum;

        for (std::size_t j = 0; j < n; ++j)
        {
            const long double angle = step * (long double) ((j * k) % n);
            sum += (long double) x[j] * std::complex<long double> (std::cos (angle), -std::sin (angle));
        }

        return sum;
    }

    // y[j] = re[0] + re[n/2] (-1)^j + 2 sum (re[k] cos - im[k] sin), unscaled.
    long double inverseSample (const std::vector<float>& re, const std::vector<float>& im, std::size_t j)
    {
        const auto half = re.size() - 1;
        const auto n = 2 * half;
        const long double step = 2.0L * (long double) M_PI / (long double) n;
        long double sum = (long double) re[0] + (long double) re[half] * ((j & 1) != 0 ? -1.0L : 1.0L);

        for (std::size_t k = 1; k < half; ++k)
        {
            const long double angle = step * (long double) ((j * k) % n);
            sum += 2.0L * ((long double) re[k] * std::cos (angle) - (long double) im[k] * std::sin (angle));
        }

        return sum;
    }
}

//==============================================================================
TEST (PfFFT, ForwardMatchesTheDefinitionAtEveryCallerLength)
{
    for (const auto n : callerLengths)
    {
        SCOPED_TRACE (n);
        const auto x = dsptest::makeNoise (n, (unsigned) n);
        std::vector<float> re (n / 2 + 1, 99.0f), im (n / 2 + 1, 99.0f);

        cmn::FftImpl fft;
        fft.init (n);
        ASSERT_EQ (fft.complexSize(), n / 2 + 1);
        fft.fft (x.data(), re.data(), im.data());

        const auto bins = binsToCheck (n);
        std::vector<std::complex<long double>> expected;
        long double peak = 0;

        for (const auto k : bins)
        {
            expected.push_back (dftBin (x, k));
            peak = std::max (peak, std::abs (expected.back()));
        }

        for (std::size_t i = 0; i < bins.size(); ++i)
        {
            const auto k = bins[i];
            EXPECT_NEAR (re[k], (double) expected[i].real(), 1e-5 * (double) peak) << "bin " << k;
            EXPECT_NEAR (im[k], (double) expected[i].imag(), 1e-5 * (double) peak) << "bin " << k;
        }

        EXPECT_EQ (im[0], 0.0f);
        EXPECT_EQ (im[n / 2], 0.0f);
    }
}

TEST (PfFFT, InverseMatchesTheDefinitionAndIgnoresTheImaginaryEnds)
{
    for (const auto n : callerLengths)
    {
        SCOPED_TRACE (n);
        auto re = dsptest::makeNoise (n / 2 + 1, (unsigned) n + 1);
        auto im = dsptest::makeNoise (n / 2 + 1, (unsigned) n + 2);

        // Values with no place in a real signal's spectrum; the inverse must not see them.
        im[0] = 1000.0f;
        im[n / 2] = -1000.0f;

        cmn::FftImpl fft;
        fft.init (n);
        std::vector<float> raw (n), normalised (n);
        fft.ifft (re.data(), im.data(), raw.data(), false);
        fft.ifft (re.data(), im.data(), normalised.data(), true);

        auto clean = im;
        clean[0] = clean[n / 2] = 0.0f;
        const auto samples = binsToCheck (2 * n);   // a spread of sample indices below n
        long double peak = 0;
        std::vector<std::pair<std::size_t, long double>> expected;

        for (auto j : samples)
        {
            j %= n;
            expected.emplace_back (j, inverseSample (re, clean, j));
            peak = std::max (peak, std::abs (expected.back().second));
        }

        for (const auto& [j, value] : expected)
        {
            EXPECT_NEAR (raw[j], (double) value, 1e-5 * (double) peak) << "sample " << j;
            EXPECT_NEAR (normalised[j], (double) value / (double) n, 1e-5 * (double) peak / (double) n) << "sample " << j;
        }
    }
}

TEST (PfFFT, RoundTripReturnsTheInputOrNTimesIt)
{
    for (const auto n : callerLengths)
    {
        SCOPED_TRACE (n);
        const auto x = dsptest::makeNoise (n, 7);
        std::vector<float> re (n / 2 + 1), im (n / 2 + 1), back (n), scaled (n);

        cmn::FftImpl fft;
        fft.init (n);
        fft.fft (x.data(), re.data(), im.data());
        fft.ifft (re.data(), im.data(), back.data(), true);
        fft.ifft (re.data(), im.data(), scaled.data(), false);

        for (std::size_t j = 0; j < n; ++j)
        {
            ASSERT_NEAR (back[j], x[j], 1e-5);
            ASSERT_NEAR (scaled[j], (float) n * x[j], 1e-5 * (double) n);
        }
    }
}

TEST (PfFFT, SpectraOfSimpleSignals)
{
    struct Case
    {
        const char* name;
        std::function<float (std::size_t)> signal;
        std::function<std::pair<float, float> (std::size_t bin, std::size_t n)> spectrum;
    };

    const std::vector<Case> cases {
        { "unit impulse", [] (std::size_t j) { return j == 0 ? 1.0f : 0.0f; },
                          [] (std::size_t, std::size_t) { return std::pair (1.0f, 0.0f); } },
        { "constant 0.75", [] (std::size_t) { return 0.75f; },
                           [] (std::size_t k, std::size_t n) { return std::pair (k == 0 ? 0.75f * (float) n : 0.0f, 0.0f); } },
        { "alternating", [] (std::size_t j) { return (j & 1) != 0 ? -1.0f : 1.0f; },
                         [] (std::size_t k, std::size_t n) { return std::pair (k == n / 2 ? (float) n : 0.0f, 0.0f); } },
    };

    for (const auto n : callerLengths)
    {
        cmn::FftImpl fft;
        fft.init (n);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " n=" + std::to_string (n));
            std::vector<float> x (n), re (n / 2 + 1), im (n / 2 + 1);

            for (std::size_t j = 0; j < n; ++j)
                x[j] = c.signal (j);

            fft.fft (x.data(), re.data(), im.data());

            for (std::size_t k = 0; k <= n / 2; ++k)
            {
                const auto [expectedRe, expectedIm] = c.spectrum (k, n);
                ASSERT_NEAR (re[k], expectedRe, 2e-6 * (double) n) << "bin " << k;
                ASSERT_NEAR (im[k], expectedIm, 2e-6 * (double) n) << "bin " << k;
            }
        }
    }
}

TEST (PfFFT, UnalignedCallerArraysGiveTheSameResults)
{
    constexpr std::size_t n = 512;
    const auto x = dsptest::makeNoise (n + 1, 3);
    std::vector<float> re (n / 2 + 2), im (n / 2 + 2), out (n + 1);
    std::vector<float> alignedRe (n / 2 + 1), alignedIm (n / 2 + 1), alignedOut (n);
    std::vector<float> alignedIn (x.begin() + 1, x.end());

    cmn::PfFFT fft;
    fft.init (n);
    fft.fft (x.data() + 1, re.data() + 1, im.data() + 1);
    fft.fft (alignedIn.data(), alignedRe.data(), alignedIm.data());

    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        ASSERT_EQ (re[k + 1], alignedRe[k]);
        ASSERT_EQ (im[k + 1], alignedIm[k]);
    }

    fft.ifft (re.data() + 1, im.data() + 1, out.data() + 1, true);
    fft.ifft (alignedRe.data(), alignedIm.data(), alignedOut.data(), true);

    for (std::size_t j = 0; j < n; ++j)
        ASSERT_EQ (out[j + 1], alignedOut[j]);
}

TEST (PfFFT, LengthsAreSetFreedAndRefused)
{
    cmn::PfFFT fft;
    EXPECT_EQ (fft.getSize(), 0u);

    fft.init (256);
    EXPECT_EQ (fft.getSize(), 256u);
    fft.init (256);
    EXPECT_EQ (fft.getSize(), 256u);

    fft.init (0);
    EXPECT_EQ (fft.getSize(), 0u);

    // An odd length has no Nyquist bin for the split layout.
    fft.init (255);
    EXPECT_EQ (fft.getSize(), 0u);
}

//==============================================================================
TEST (FftImplDouble, MatchesTheDefinitionAndTheSinglePath)
{
    for (std::size_t n = 4; n <= 16384; n *= 2)
    {
        SCOPED_TRACE (n);
        const auto x = dsptest::makeNoise (n, (unsigned) n + 5);
        std::vector<double> xd (x.begin(), x.end());
        std::vector<double> re (n / 2 + 1), im (n / 2 + 1);

        cmn::FftImpl fft;
        fft.initDouble (n);
        EXPECT_TRUE (fft.isDoublePath());
        fft.fftDouble (xd.data(), re.data(), im.data());

        const auto bins = binsToCheck (n);
        long double peak = 0;
        std::vector<std::complex<long double>> expected;

        for (const auto k : bins)
        {
            expected.push_back (dftBin (x, k));
            peak = std::max (peak, std::abs (expected.back()));
        }

        for (std::size_t i = 0; i < bins.size(); ++i)
        {
            EXPECT_NEAR (re[bins[i]], (double) expected[i].real(), 1e-12 * (double) peak);
            EXPECT_NEAR (im[bins[i]], (double) expected[i].imag(), 1e-12 * (double) peak);
        }

        EXPECT_EQ (im[0], 0.0);
        EXPECT_EQ (im[n / 2], 0.0);

        cmn::FftImpl single;
        single.init (n);
        std::vector<float> sre (n / 2 + 1), sim (n / 2 + 1);
        single.fft (x.data(), sre.data(), sim.data());

        for (std::size_t k = 0; k <= n / 2; ++k)
        {
            ASSERT_NEAR (sre[k], re[k], 1e-5 * (double) peak);
            ASSERT_NEAR (sim[k], im[k], 1e-5 * (double) peak);
        }
    }
}

TEST (FftImplDouble, ServesBothPathsOfOneLength)
{
    // Each path keeps its own tables: initialising the double path with the single path's
    // length must still build them.
    constexpr std::size_t n = 64;
    cmn::FftImpl fft;
    fft.init (n);
    fft.initDouble (n);

    std::vector<double> x (n, 0.0), re (n / 2 + 1), im (n / 2 + 1);
    x[0] = 1.0;
    fft.fftDouble (x.data(), re.data(), im.data());

    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        EXPECT_NEAR (re[k], 1.0, 1e-15);
        EXPECT_NEAR (im[k], 0.0, 1e-15);
    }
}
