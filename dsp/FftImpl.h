#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace cmn
{
    /** The one front end through which every spectral routine reaches the FFT.

        Spectra always cross this interface split into two arrays of n/2 + 1 values each, real
        parts and imaginary parts, bin k standing for the frequency k / n of the sample rate and
        bins 0 and n/2 purely real, so that callers never see how a library packs its results.

        The single-precision path runs through an exchangeable calculator (FFTCalc); the
        double-precision path, used by the offline analysis of backing audio, is computed here.
        An object serves one owner thread.
    */
    class FftImpl
    {
    public:
        /** A real-transform engine of one length at a time. */
        class FFTCalc
        {
        public:
            virtual ~FFTCalc() = default;

            /** Prepares transforms of length n (0 releases everything); nothing happens when n is unchanged. */
            virtual void init (std::uint64_t n) = 0;

            /** Forward transform, unnormalised: n samples in, n/2 + 1 real and imaginary parts out. */
            virtual void fft (const float* in, float* re, float* im) = 0;

            /** Inverse transform of n/2 + 1 bins into n samples, scaled by 1/n when normalise is set.
                The imaginary parts of bins 0 and n/2 are ignored. */
            virtual void ifft (const float* re, const float* im, float* out, bool normalise) = 0;
        };

        //==============================================================================
        /** Creates the front end with its single-precision calculator, not yet initialised. */
        FftImpl();

        /** Destructor. */
        virtual ~FftImpl();

        //==============================================================================
        /** Prepares single-precision transforms of length n (an even length; callers pass powers of two).
            Calling it again with the same n costs nothing. */
        void init (std::uint64_t n);

        /** Single-precision forward transform of n samples into n/2 + 1 bins. */
        void fft (const float* in, float* re, float* im)                     { calculator->fft (in, re, im); }

        /** Single-precision inverse transform of n/2 + 1 bins into n samples. */
        void ifft (const float* re, const float* im, float* out, bool normalise) { calculator->ifft (re, im, out, normalise); }

        /** The number of bins, n/2 + 1, of the single-precision length. */
        std::uint64_t complexSize() const noexcept                            { return numBins; }

        /** The transform length of the path last initialised. */
        std::uint64_t getSize() const noexcept                                { return size; }

        /** True after initDouble, false after init. */
        bool isDoublePath() const noexcept                                    { return doublePath; }

        //==============================================================================
        /** Prepares double-precision transforms of length n, a power of two of at least 4. */
        void initDouble (std::uint64_t n);

        /** Double-precision forward transform of n samples into n/2 + 1 bins, same layout and sign as fft. */
        void fftDouble (const double* in, double* re, double* im);

    private:
        struct Complex { double re, im; };

        void buildDoubleTables (std::uint64_t n);
        void complexTransform (Complex* data) const noexcept;

        std::unique_ptr<FFTCalc> calculator;
        bool doublePath = false;
        std::uint64_t size = 0;
        std::uint64_t numBins = 0;

        // Double path: a radix-2 complex FFT of n/2 points over the interleaved real input,
        // followed by the step that separates the spectra of the even and odd samples.
        std::uint64_t doubleSize = 0;
        std::vector<std::uint32_t> bitReversal;   // n/2 entries
        std::vector<Complex> complexTwiddles;     // n/4 entries: exp(-2 pi i k / (n/2))
        std::vector<Complex> realTwiddles;        // n/2 entries: exp(-2 pi i k / n)
        std::vector<Complex> doubleBuffer;        // n/2 complex values

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FftImpl)
    };
}
