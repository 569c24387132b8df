#include "dsp/FloatRingBuffer.h"

#include <algorithm>
#include <cstring>

namespace cmn
{
    FloatRingBuffer::FloatRingBuffer (int capacity)
        : data (new float[(size_t) std::max (0, capacity) + 1]()),
          size (std::max (0, capacity) + 1)
    {
    }

    FloatRingBuffer::~FloatRingBuffer() = default;

    int FloatRingBuffer::getReadSpace() const noexcept
    {
        const auto space = writer.load (std::memory_order_acquire) - reader.load (std::memory_order_relaxed);
        return space < 0 ? space + size : space;
    }

    int FloatRingBuffer::getWriteSpace() const noexcept
    {
        auto space = reader.load (std::memory_order_acquire) + size - writer.load (std::memory_order_relaxed) - 1;
        return space >= size ? space - size : space;
    }

    int FloatRingBuffer::write (const float* source, int n) noexcept
    {
        const auto count = std::min (std::max (0, n), getWriteSpace());

        if (count == 0)
            return 0;

        const auto w = writer.load (std::memory_order_relaxed);
        const auto first = std::min (count, size - w);
        std::memcpy (data.get() + w, source, (size_t) first * sizeof (float));
        std::memcpy (data.get(), source + first, (size_t) (count - first) * sizeof (float));

        writer.store ((w + count) % size, std::memory_order_release);
        return count;
    }

    void FloatRingBuffer::copyOut (int from, float* destination, int n) const noexcept
    {
        const auto first = std::min (n, size - from);
        std::memcpy (destination, data.get() + from, (size_t) first * sizeof (float));
        std::memcpy (destination + first, data.get(), (size_t) (n - first) * sizeof (float));
    }

    int FloatRingBuffer::read (float* destination, int n) noexcept
    {
        const auto count = std::min (std::max (0, n), getReadSpace());

        if (count == 0)
            return 0;

        const auto r = reader.load (std::memory_order_relaxed);
        copyOut (r, destination, count);
        reader.store ((r + count) % size, std::memory_order_release);
        return count;
    }

    int FloatRingBuffer::peek (float* destination, int n) const noexcept
    {
        n = std::max (0, n);
        const auto count = std::min (n, getReadSpace());

        copyOut (reader.load (std::memory_order_relaxed), destination, count);
        std::fill (destination + count, destination + n, 0.0f);
        return count;
    }

    void FloatRingBuffer::skip (int n) noexcept
    {
        const auto count = std::min (std::max (0, n), getReadSpace());
        reader.store ((reader.load (std::memory_order_relaxed) + count) % size, std::memory_order_release);
    }

    void FloatRingBuffer::reset() noexcept
    {
        reader.store (writer.load (std::memory_order_acquire), std::memory_order_release);
    }

    std::unique_ptr<FloatRingBuffer> FloatRingBuffer::resized (int newCapacity) const
    {
        auto ring = std::make_unique<FloatRingBuffer> (newCapacity);
        const auto count = std::min (getReadSpace(), ring->getCapacity());

        copyOut (reader.load (std::memory_order_relaxed), ring->data.get(), count);
        ring->writer.store (count, std::memory_order_relaxed);
        return ring;
    }
}
