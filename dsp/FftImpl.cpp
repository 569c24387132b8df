#include "dsp/FftImpl.h"
#include "dsp/PfFFT.h"

#include <cmath>

namespace cmn
{
    FftImpl::FftImpl()
        : calculator (PfFFT::create())
    {
    }

    FftImpl::~FftImpl() = default;

    void FftImpl::init (std::uint64_t n)
    {
        doublePath = false;
        size = n;
        calculator->init (n);
        numBins = n / 2 + 1;
    }

    //==============================================================================
    void FftImpl::initDouble (std::uint64_t n)
    {
        doublePath = true;
        size = n;

        if (n != doubleSize)
            buildDoubleTables (n);
    }

    void FftImpl::buildDoubleTables (std::uint64_t n)
    {
        // Only powers of two of at least 4 have a place in this scheme.
        if (n < 4 || (n & (n - 1)) != 0)
        {
            jassertfalse;
            doubleSize = 0;
            bitReversal.clear();
            complexTwiddles.clear();
            realTwiddles.clear();
            doubleBuffer.clear();
            return;
        }

        const auto m = (std::size_t) (n / 2);
        int bits = 0;

        while (((std::size_t) 1 << bits) < m)
            ++bits;

        bitReversal.resize (m);

        for (std::size_t i = 0; i < m; ++i)
        {
            std::uint32_t r = 0;

            for (int b = 0; b < bits; ++b)
                if ((i >> b) & 1)
                    r |= 1u << (bits - 1 - b);

            bitReversal[i] = r;
        }

        const double twoPi = 2.0 * juce::MathConstants<double>::pi;

        complexTwiddles.resize (m / 2);

        for (std::size_t k = 0; k < m / 2; ++k)
            complexTwiddles[k] = { std::cos (twoPi * (double) k / (double) m), -std::sin (twoPi * (double) k / (double) m) };

        realTwiddles.resize (m);

        for (std::size_t k = 0; k < m; ++k)
            realTwiddles[k] = { std::cos (twoPi * (double) k / (double) n), -std::sin (twoPi * (double) k / (double) n) };

        doubleBuffer.assign (m, Complex { 0.0, 0.0 });
        doubleSize = n;
    }

    void FftImpl::complexTransform (Complex* data) const noexcept
    {
        const auto m = doubleBuffer.size();

        for (std::size_t i = 0; i < m; ++i)
        {
            const auto j = bitReversal[i];

            if (j > i)
                std::swap (data[i], data[j]);
        }

        for (std::size_t span = 2; span <= m; span <<= 1)
        {
            const auto half = span / 2;
            const auto twiddleStep = m / span;

            for (std::size_t start = 0; start < m; start += span)
            {
                for (std::size_t j = 0; j < half; ++j)
                {
                    const auto w = complexTwiddles[j * twiddleStep];
                    auto& a = data[start + j];
                    auto& b = data[start + j + half];
                    const Complex t { b.re * w.re - b.im * w.im, b.re * w.im + b.im * w.re };
                    b = { a.re - t.re, a.im - t.im };
                    a = { a.re + t.re, a.im + t.im };
                }
            }
        }
    }

    void FftImpl::fftDouble (const double* in, double* re, double* im)
    {
        if (doubleSize == 0)
        {
            jassertfalse;
            return;
        }

        const auto m = doubleBuffer.size();
        auto* z = doubleBuffer.data();

        // Even samples as real parts, odd samples as imaginary parts: one half-length complex transform.
        for (std::size_t j = 0; j < m; ++j)
            z[j] = { in[2 * j], in[2 * j + 1] };

        complexTransform (z);

        re[0] = z[0].re + z[0].im;
        im[0] = 0.0;
        re[m] = z[0].re - z[0].im;
        im[m] = 0.0;

        for (std::size_t k = 1; k < m; ++k)
        {
            const auto a = z[k];
            const auto b = z[m - k];

            // Spectra of the even and of the odd samples, separated by Hermitian symmetry.
            const Complex even { 0.5 * (a.re + b.re), 0.5 * (a.im - b.im) };
            const Complex odd  { 0.5 * (a.im + b.im), -0.5 * (a.re - b.re) };
            const auto w = realTwiddles[k];

            re[k] = even.re + (w.re * odd.re - w.im * odd.im);
            im[k] = even.im + (w.re * odd.im + w.im * odd.re);
        }
    }
}
