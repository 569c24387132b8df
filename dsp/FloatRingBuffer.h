#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <cstdint>
#include <memory>

namespace cmn
{
    /** A lock-free ring of floats for exactly one writing thread and one reading thread.

        One slot always stays free, so a ring of capacity c has c + 1 slots and holds at most c
        floats. Each side moves only its own position and publishes it after copying the data;
        a write into a full ring stores what fits and drops the rest. No operation allocates
        except construction and resized.
    */
    class FloatRingBuffer
    {
    public:
        /** A ring that holds up to capacity floats. Throws std::bad_alloc when memory runs out. */
        explicit FloatRingBuffer (int capacity);

        /** Destructor. */
        ~FloatRingBuffer();

        /** Floats waiting to be read (reader side). */
        int getReadSpace() const noexcept;

        /** Floats that can be written (writer side). */
        int getWriteSpace() const noexcept;

        /** The most floats the ring holds. */
        int getCapacity() const noexcept            { return size - 1; }

        /** Copies in as many of n floats as fit; returns the count written. */
        int write (const float* source, int n) noexcept;

        /** Copies out up to n floats; returns the count read. */
        int read (float* destination, int n) noexcept;

        /** Copies up to n floats without consuming them and zero-fills the rest of the n slots;
            returns the count copied. */
        int peek (float* destination, int n) const noexcept;

        /** Discards up to n floats. */
        void skip (int n) noexcept;

        /** Discards everything queued; only while the owner keeps the writer out. */
        void reset() noexcept;

        /** A new ring of the given capacity holding the unread floats of this one, in order (as
            many as fit); this ring is unchanged. Only while the owner keeps both sides out. */
        std::unique_ptr<FloatRingBuffer> resized (int newCapacity) const;

    private:
        void copyOut (int from, float* destination, int n) const noexcept;

        std::unique_ptr<float[]> data;
        std::atomic<std::int32_t> writer { 0 };
        std::atomic<std::int32_t> reader { 0 };
        std::int32_t size;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatRingBuffer)
    };
}
