#pragma once

#include "dsp/ConvolverBuffer.h"

namespace cmn
{
    /** One split spectrum of the partitioned convolvers: real parts and imaginary parts of a number of bins. */
    struct ComplexSegment
    {
        /** An empty segment. */
        ComplexSegment() = default;

        /** A zeroed segment of the given number of bins. */
        explicit ComplexSegment (std::uint64_t numBins)     { resize (numBins); }

        /** Resizes both halves and zeroes them. */
        void resize (std::uint64_t numBins)                 { size = numBins; re.resize (numBins); im.resize (numBins); }

        /** Zeroes both halves. */
        void clear() noexcept                               { re.clear(); im.clear(); }

        /** Frees both halves. */
        void release() noexcept                             { size = 0; re.release(); im.release(); }

        std::uint64_t size = 0;
        ConvolverBuffer<float> re, im;

        JUCE_DECLARE_NON_COPYABLE (ComplexSegment)
    };
}
