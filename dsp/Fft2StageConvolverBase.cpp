#include "dsp/Fft2StageConvolverBase.h"
#include "dsp/ConvolverOps.h"

#include <cstring>

namespace cmn
{
    Fft2StageConvolverBase::Fft2StageConvolverBase() = default;

    Fft2StageConvolverBase::~Fft2StageConvolverBase()
    {
        reset();
    }

    void Fft2StageConvolverBase::startBackgroundProcessing()
    {
        computeLongTail();
    }

    void Fft2StageConvolverBase::waitForBackgroundProcessing()
    {
    }

    void Fft2StageConvolverBase::computeLongTail() noexcept
    {
        tailConvolver.process (backgroundInput.getData(), tailOutput.getData(), tailBlockSize);
    }

    void Fft2StageConvolverBase::reset()
    {
        // A long tail may still be computing on another thread: it must be done before its data goes.
        waitForBackgroundProcessing();

        headBlockSize = tailBlockSize = 0;
        headConvolver.reset();
        firstTailConvolver.reset();
        tailConvolver.reset();
        firstTailOutput.release();
        firstTailPrecalculated.release();
        tailOutput.release();
        tailPrecalculated.release();
        tailInput.release();
        backgroundInput.release();
        tailInputFill = 0;
        precalculatedPos = 0;
    }

    bool Fft2StageConvolverBase::init (std::uint64_t headSize, std::uint64_t tailSize, const float* impulse, std::uint64_t length)
    {
        reset();

        if (headSize == 0 || tailSize == 0)
            return false;

        length = impulse != nullptr ? FftConvolver::getAudibleLength (impulse, length) : 0;

        if (length == 0)
            return true;

        headBlockSize = ConvolverOps::nextPowerOfTwo (std::min (headSize, tailSize));
        tailBlockSize = ConvolverOps::nextPowerOfTwo (std::max (headSize, tailSize));
        const auto h = headBlockSize;
        const auto t = tailBlockSize;

        headConvolver.init (h, impulse, std::min (length, t));

        if (length > t)
        {
            firstTailConvolver.init (h, impulse + t, std::min (length - t, t));
            firstTailOutput.resize (t);
            firstTailPrecalculated.resize (t);
        }

        if (length > 2 * t)
        {
            tailConvolver.init (t, impulse + 2 * t, length - 2 * t);
            tailOutput.resize (t);
            tailPrecalculated.resize (t);
            backgroundInput.resize (t);
        }

        if (hasFirstTail() || hasLongTail())
            tailInput.resize (t);

        tailInputFill = 0;
        precalculatedPos = 0;
        return true;
    }

    void Fft2StageConvolverBase::process (const float* input, float* output, std::uint64_t numSamples) noexcept
    {
        jassert (input != output || numSamples == 0);

        headConvolver.process (input, output, numSamples);

        if (tailInput.isEmpty())
            return;

        const auto h = headBlockSize;
        const auto t = tailBlockSize;
        std::uint64_t done = 0;

        while (done < numSamples)
        {
            // No piece crosses a head-block boundary, so the first tail always gets whole head blocks.
            const auto count = std::min (numSamples - done, h - (tailInputFill % h));
            auto* out = output + done;

            if (! firstTailPrecalculated.isEmpty())
                for (std::uint64_t i = 0; i < count; ++i)
                    out[i] += firstTailPrecalculated[precalculatedPos + i];

            if (! tailPrecalculated.isEmpty())
                for (std::uint64_t i = 0; i < count; ++i)
                    out[i] += tailPrecalculated[precalculatedPos + i];

            precalculatedPos += count;

            std::memcpy (tailInput.getData() + tailInputFill, input + done, (std::size_t) count * sizeof (float));
            tailInputFill += count;

            if (! firstTailOutput.isEmpty() && tailInputFill % h == 0)
            {
                const auto start = tailInputFill - h;
                firstTailConvolver.process (tailInput.getData() + start, firstTailOutput.getData() + start, h);

                if (tailInputFill == t)
                    firstTailOutput.swapWith (firstTailPrecalculated);
            }

            if (! tailOutput.isEmpty() && tailInputFill == t)
            {
                waitForBackgroundProcessing();
                tailOutput.swapWith (tailPrecalculated);
                std::memcpy (backgroundInput.getData(), tailInput.getData(), (std::size_t) t * sizeof (float));
                startBackgroundProcessing();
            }

            if (tailInputFill == t)
            {
                tailInputFill = 0;
                precalculatedPos = 0;
            }

            done += count;
        }
    }
}
