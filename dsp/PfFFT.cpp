#include "dsp/PfFFT.h"

#include <fftw3.h>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace cmn
{
    namespace
    {
        // Measured plans run up to half again as fast as estimated ones on long transforms. FFTW
        // remembers them for the rest of the process, so only the first calculator of a length
        // pays, and the measurement is bounded so that preparing a convolver or a tuner stays quick.
        constexpr unsigned plannerFlags = FFTW_MEASURE;
        constexpr double planningSecondsPerLength = 0.25;

        // The FFTW planner (plan creation and destruction) is not thread-safe; execution is.
        std::mutex& getPlannerLock()
        {
            static std::mutex lock;
            return lock;
        }

        bool sameAlignment (const float* a, const float* b) noexcept
        {
            return fftwf_alignment_of (const_cast<float*> (a)) == fftwf_alignment_of (const_cast<float*> (b));
        }
    }

    //==============================================================================
    // The transforms run on FFTW's interleaved spectra, its fastest real-data form; the split
    // layout of the interface costs one pass that sorts real and imaginary parts apart.
    struct PfFFT::Plans
    {
        // Kept inside the class rather than in the anonymous namespace: a member of a class with
        // linkage must not have a type that only this file can name.
        struct FftwDeleter
        {
            void operator() (void* p) const noexcept { fftwf_free (p); }
        };

        template <typename Value>
        using FftwBlock = std::unique_ptr<Value[], FftwDeleter>;

        template <typename Value>
        static FftwBlock<Value> allocateZeroed (std::size_t count)
        {
            FftwBlock<Value> block (static_cast<Value*> (fftwf_malloc (count * sizeof (Value))));

            if (block == nullptr)
                throw std::bad_alloc();

            std::memset (block.get(), 0, count * sizeof (Value));
            return block;
        }

        explicit Plans (std::size_t n)
            : numBins (n / 2 + 1),
              time (allocateZeroed<float> (n)),
              spectrum (allocateZeroed<fftwf_complex> (numBins))
        {
            const std::lock_guard<std::mutex> planning (getPlannerLock());
            fftwf_set_timelimit (planningSecondsPerLength);
            forward = fftwf_plan_dft_r2c_1d ((int) n, time.get(), spectrum.get(), plannerFlags);
            inverse = fftwf_plan_dft_c2r_1d ((int) n, spectrum.get(), time.get(), plannerFlags);
        }

        ~Plans()
        {
            const std::lock_guard<std::mutex> planning (getPlannerLock());

            if (forward != nullptr)  fftwf_destroy_plan (forward);
            if (inverse != nullptr)  fftwf_destroy_plan (inverse);
        }

        bool isValid() const noexcept    { return forward != nullptr && inverse != nullptr; }

        std::size_t numBins;
        FftwBlock<float> time;
        FftwBlock<fftwf_complex> spectrum;
        fftwf_plan forward = nullptr;
        fftwf_plan inverse = nullptr;

        JUCE_DECLARE_NON_COPYABLE (Plans)
    };

    //==============================================================================
    PfFFT::PfFFT() = default;

    PfFFT::~PfFFT()
    {
        release();
    }

    std::unique_ptr<FftImpl::FFTCalc> PfFFT::create()
    {
        return std::make_unique<PfFFT>();
    }

    void PfFFT::release() noexcept
    {
        plans.reset();
        size = 0;
    }

    void PfFFT::init (std::uint64_t n)
    {
        if (n == size)
            return;

        release();

        // The split layout needs a Nyquist bin, so only even lengths have a place in it.
        if (n == 0 || (n & 1) != 0 || n > (std::uint64_t) std::numeric_limits<int>::max())
        {
            jassert (n == 0);
            return;
        }

        auto newPlans = std::make_unique<Plans> ((std::size_t) n);

        if (! newPlans->isValid())
        {
            jassertfalse;
            return;
        }

        plans = std::move (newPlans);
        size = n;
    }

    void PfFFT::fft (const float* in, float* __restrict re, float* __restrict im)
    {
        if (plans == nullptr)
        {
            jassertfalse;
            return;
        }

        auto* spectrum = plans->spectrum.get();

        // FFTW may run a plan on the caller's samples when they are aligned like the planned
        // buffer; a forward real transform leaves its input untouched.
        if (sameAlignment (in, plans->time.get()))
        {
            fftwf_execute_dft_r2c (plans->forward, const_cast<float*> (in), spectrum);
        }
        else
        {
            std::memcpy (plans->time.get(), in, (std::size_t) size * sizeof (float));
            fftwf_execute (plans->forward);
        }

        const auto numBins = plans->numBins;
        const float* __restrict packed = spectrum[0];

        for (std::size_t k = 0; k < numBins; ++k)
        {
            re[k] = packed[2 * k];
            im[k] = packed[2 * k + 1];
        }

        im[0] = 0.0f;
        im[numBins - 1] = 0.0f;
    }

    void PfFFT::ifft (const float* __restrict re, const float* __restrict im, float* out, bool normalise)
    {
        if (plans == nullptr)
        {
            jassertfalse;
            return;
        }

        // The complex-to-real transform consumes its input, so the caller's spectrum is copied
        // whatever its layout; the imaginary parts of bins 0 and n/2 have no place in it.
        const auto numBins = plans->numBins;
        float* __restrict packed = plans->spectrum[0];

        for (std::size_t k = 0; k < numBins; ++k)
        {
            packed[2 * k] = re[k];
            packed[2 * k + 1] = im[k];
        }

        packed[1] = 0.0f;
        packed[2 * numBins - 1] = 0.0f;

        if (sameAlignment (out, plans->time.get()))
        {
            fftwf_execute_dft_c2r (plans->inverse, plans->spectrum.get(), out);
        }
        else
        {
            fftwf_execute (plans->inverse);
            std::memcpy (out, plans->time.get(), (std::size_t) size * sizeof (float));
        }

        if (normalise)
        {
            const float scale = 1.0f / (float) size;

            for (std::uint64_t i = 0; i < size; ++i)
                out[i] *= scale;
        }
    }
}
