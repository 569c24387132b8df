#pragma once

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace cmn
{
    /** An aligned, zero-initialised sample buffer of the convolvers.

        Resizing, also to the same size, always leaves every sample at 0; a size of 0 holds no
        memory. Two buffers of the same size can exchange their storage without copying.
    */
    template <typename SampleType>
    class ConvolverBuffer
    {
    public:
        /** Alignment of the storage in bytes: enough for every SIMD width the transforms use. */
        static constexpr std::size_t alignment = 64;

        /** An empty buffer. */
        ConvolverBuffer() = default;

        /** A zeroed buffer of the given size. */
        explicit ConvolverBuffer (std::uint64_t numSamples)    { resize (numSamples); }

        /** Frees the storage. */
        virtual ~ConvolverBuffer()                              { release(); }

        /** Reallocates when the size changes and zeroes every sample. */
        void resize (std::uint64_t numSamples)
        {
            if (numSamples != size)
            {
                release();

                if (numSamples > 0)
                {
                    data = static_cast<SampleType*> (::operator new ((std::size_t) numSamples * sizeof (SampleType),
                                                                     std::align_val_t (alignment)));
                    size = numSamples;
                }
            }

            clear();
        }

        /** Sets every sample to 0. */
        void clear() noexcept                                   { std::fill_n (data, (std::size_t) size, SampleType()); }

        /** Frees the storage; the size becomes 0. */
        void release() noexcept
        {
            if (data != nullptr)
                ::operator delete (data, std::align_val_t (alignment));

            data = nullptr;
            size = 0;
        }

        /** Exchanges storage and size with another buffer. */
        void swapWith (ConvolverBuffer& other) noexcept
        {
            std::swap (data, other.data);
            std::swap (size, other.size);
        }

        /** The number of samples. */
        std::uint64_t getSize() const noexcept                  { return size; }

        /** True when the buffer holds no samples. */
        bool isEmpty() const noexcept                           { return size == 0; }

        /** The samples. */
        SampleType* getData() noexcept                          { return data; }

        /** The samples. */
        const SampleType* getData() const noexcept              { return data; }

        /** One sample. */
        SampleType& operator[] (std::uint64_t i) noexcept       { return data[i]; }

        /** One sample. */
        const SampleType& operator[] (std::uint64_t i) const noexcept { return data[i]; }

    private:
        SampleType* data = nullptr;
        std::uint64_t size = 0;

        JUCE_DECLARE_NON_COPYABLE (ConvolverBuffer)
    };
}
