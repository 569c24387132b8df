// cmn::PfFFT against raw FFTW calls of the same length and planning effort (FFTW remembers the
// wrapper's plans, so both run the same plan). Two peers each way: FFTW alone on its own
// interleaved buffers (the raw inverse restores its input first, since FFTW's complex-to-real
// transform consumes it), and FFTW with the caller moving between its split arrays and FFTW's
// interleaved spectrum by hand, which is the job the wrapper does.

#include "dsp/ConvolverBuffer.h"
#include "dsp/PfFFT.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstring>
#include <random>

namespace
{
    struct Signal
    {
        explicit Signal (std::size_t n)
            : time (n), re (n / 2 + 1), im (n / 2 + 1), out (n)
        {
            std::mt19937 rng (1);
            std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

            for (std::size_t i = 0; i < n; ++i)
                time[i] = dist (rng);
        }

        cmn::ConvolverBuffer<float> time, re, im, out;
    };

    void wrapperForward (benchmark::State& state)
    {
        const auto n = (std::size_t) state.range (0);
        Signal s (n);
        cmn::PfFFT fft;
        fft.init (n);

        for (auto _ : state)
        {
            fft.fft (s.time.getData(), s.re.getData(), s.im.getData());
            benchmark::DoNotOptimize (s.re.getData());
        }
    }

    void wrapperInverse (benchmark::State& state)
    {
        const auto n = (std::size_t) state.range (0);
        Signal s (n);
        cmn::PfFFT fft;
        fft.init (n);
        fft.fft (s.time.getData(), s.re.getData(), s.im.getData());

        for (auto _ : state)
        {
            fft.ifft (s.re.getData(), s.im.getData(), s.out.getData(), false);
            benchmark::DoNotOptimize (s.out.getData());
        }
    }

    void splitSpectrum (const float* __restrict packed, float* __restrict re, float* __restrict im, std::size_t numBins)
    {
        for (std::size_t k = 0; k < numBins; ++k)
        {
            re[k] = packed[2 * k];
            im[k] = packed[2 * k + 1];
        }
    }

    void packSpectrum (const float* __restrict re, const float* __restrict im, float* __restrict packed, std::size_t numBins)
    {
        for (std::size_t k = 0; k < numBins; ++k)
        {
            packed[2 * k] = re[k];
            packed[2 * k + 1] = im[k];
        }
    }

    struct RawPlans
    {
        explicit RawPlans (std::size_t n)
            : time (fftwf_alloc_real (n)), out (fftwf_alloc_real (n)),
              spectrum (fftwf_alloc_complex (n / 2 + 1)), saved (fftwf_alloc_complex (n / 2 + 1))
        {
            // The wrapper has planned this length already, so FFTW's remembered plan is the same.
            forward = fftwf_plan_dft_r2c_1d ((int) n, time, spectrum, FFTW_MEASURE);
            inverse = fftwf_plan_dft_c2r_1d ((int) n, spectrum, out, FFTW_MEASURE);

            std::mt19937 rng (1);
            std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

            for (std::size_t i = 0; i < n; ++i)
                time[i] = dist (rng);

            fftwf_execute (forward);
            std::memcpy (saved, spectrum, (n / 2 + 1) * sizeof (fftwf_complex));
        }

        ~RawPlans()
        {
            fftwf_destroy_plan (forward);
            fftwf_destroy_plan (inverse);
            fftwf_free (time);
            fftwf_free (out);
            fftwf_free (spectrum);
            fftwf_free (saved);
        }

        float* time;
        float* out;
        fftwf_complex* spectrum;
        fftwf_complex* saved;
        fftwf_plan forward, inverse;
    };

    void rawForward (benchmark::State& state)
    {
        const auto n = (std::size_t) state.range (0);
        cmn::PfFFT warmPlanner;
        warmPlanner.init (n);
        RawPlans raw (n);

        for (auto _ : state)
        {
            fftwf_execute (raw.forward);
            benchmark::DoNotOptimize (raw.spectrum);
        }
    }

    void rawForwardSplit (benchmark::State& state)
    {
        const auto n = (std::size_t) state.range (0);
        cmn::PfFFT warmPlanner;
        warmPlanner.init (n);
        RawPlans raw (n);
        Signal s (n);

        for (auto _ : state)
        {
            fftwf_execute_dft_r2c (raw.forward, s.time.getData(), raw.spectrum);
            splitSpectrum (raw.spectrum[0], s.re.getData(), s.im.getData(), n / 2 + 1);
            benchmark::DoNotOptimize (s.re.getData());
        }
    }

    void rawInverseSplit (benchmark::State& state)
    {
        const auto n = (std::size_t) state.range (0);
        cmn::PfFFT warmPlanner;
        warmPlanner.init (n);
        RawPlans raw (n);
        Signal s (n);
        splitSpectrum (raw.saved[0], s.re.getData(), s.im.getData(), n / 2 + 1);

        for (auto _ : state)
        {
            packSpectrum (s.re.getData(), s.im.getData(), raw.spectrum[0], n / 2 + 1);
            fftwf_execute_dft_c2r (raw.inverse, raw.spectrum, s.out.getData());
            benchmark::DoNotOptimize (s.out.getData());
        }
    }

    void rawInverse (benchmark::State& state)
    {
        const auto n = (std::size_t) state.range (0);
        cmn::PfFFT warmPlanner;
        warmPlanner.init (n);
        RawPlans raw (n);

        for (auto _ : state)
        {
            std::memcpy (raw.spectrum, raw.saved, (n / 2 + 1) * sizeof (fftwf_complex));
            fftwf_execute (raw.inverse);
            benchmark::DoNotOptimize (raw.out);
        }
    }
}

// The lengths the callers use most: the convolver heads (64 to 512-sample blocks), the pitch
// calculator and the long tails.
#define PVL_FFT_LENGTHS ->Arg (128)->Arg (1024)->Arg (8192)->Arg (16384)

BENCHMARK (rawForward)->Name ("raw FFTW forward, interleaved") PVL_FFT_LENGTHS;
BENCHMARK (rawForwardSplit)->Name ("raw FFTW forward, split by hand") PVL_FFT_LENGTHS;
BENCHMARK (wrapperForward)->Name ("PfFFT::fft") PVL_FFT_LENGTHS;
BENCHMARK (rawInverse)->Name ("raw FFTW inverse, interleaved") PVL_FFT_LENGTHS;
BENCHMARK (rawInverseSplit)->Name ("raw FFTW inverse, packed by hand") PVL_FFT_LENGTHS;
BENCHMARK (wrapperInverse)->Name ("PfFFT::ifft") PVL_FFT_LENGTHS;

BENCHMARK_MAIN();
