#pragma once

#include "dsp/FftImpl.h"

namespace cmn
{
    /** The single-precision real FFT calculator, running on FFTW.

        Plans are made once per length (planning is serialised across the process, since the
        FFTW planner is not thread-safe); transforms of an unchanged length allocate nothing.
        Caller arrays aligned like the planned buffers are read and written by FFTW directly;
        others pass through the calculator's own aligned buffers.
    */
    class PfFFT final : public FftImpl::FFTCalc
    {
    public:
        /** Creates a real-mode calculator of length 0. */
        PfFFT();

        /** Frees the plans and buffers. */
        ~PfFFT() override;

        /** A fresh calculator of length 0. */
        static std::unique_ptr<FftImpl::FFTCalc> create();

        //==============================================================================
        /** Prepares transforms of length n. Lengths must be even; an odd length is refused and
            leaves the calculator empty (its transforms then do nothing). */
        void init (std::uint64_t n) override;

        /** Unnormalised forward transform; im[0] and im[n/2] are always 0. */
        void fft (const float* in, float* __restrict re, float* __restrict im) override;

        /** Inverse transform, scaled by 1/n when normalise is set; im[0] and im[n/2] are ignored. */
        void ifft (const float* __restrict re, const float* __restrict im, float* out, bool normalise) override;

        /** The current length, 0 when empty. */
        std::uint64_t getSize() const noexcept     { return size; }

    private:
        struct Plans;

        void release() noexcept;

        std::uint64_t size = 0;
        std::unique_ptr<Plans> plans;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PfFFT)
    };
}
