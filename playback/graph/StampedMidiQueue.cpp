#include "playback/graph/StampedMidiQueue.h"

namespace pvl
{
    StampedMidiQueue::StampedMidiQueue()
        : cells (new Cell[(size_t) capacity]), waiting (new Event[(size_t) capacity])
    {
        for (size_t i = 0; i < (size_t) capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    StampedMidiQueue::~StampedMidiQueue() = default;

    bool StampedMidiQueue::push (juce::int64 sampleTime, const juce::MidiMessage& message) noexcept
    {
        const auto size = message.getRawDataSize();

        if (size <= 0 || size > 3)
            return false;

        auto pos = enqueuePos.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[pos % (size_t) capacity];
            const auto seq = cell.sequence.load (std::memory_order_acquire);
            const auto diff = (std::ptrdiff_t) seq - (std::ptrdiff_t) pos;

            if (diff == 0)
            {
                if (enqueuePos.compare_exchange_weak (pos, pos + 1, std::memory_order_relaxed))
                {
                    cell.event.time = sampleTime;
                    cell.event.size = size;
                    std::memcpy (cell.event.bytes, message.getRawData(), (size_t) size);
                    cell.sequence.store (pos + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (diff < 0)
            {
                dropped.fetch_add (1);
                return false;
            }
            else
            {
                pos = enqueuePos.load (std::memory_order_relaxed);
            }
        }
    }

    void StampedMidiQueue::renderBlock (juce::MidiBuffer& buffer, juce::int64 blockStart, int numSamples) noexcept
    {
        // Take everything queued into the waiting list, in arrival order.
        for (;;)
        {
            auto& cell = cells[dequeuePos % (size_t) capacity];
            const auto seq = cell.sequence.load (std::memory_order_acquire);

            if ((std::ptrdiff_t) seq - (std::ptrdiff_t) (dequeuePos + 1) < 0)
                break;

            if (numWaiting < capacity)
                waiting[numWaiting++] = cell.event;
            else
                dropped.fetch_add (1);

            cell.sequence.store (dequeuePos + (size_t) capacity, std::memory_order_release);
            ++dequeuePos;
        }

        const auto blockEnd = blockStart + numSamples;
        int kept = 0;

        for (int i = 0; i < numWaiting; ++i)
        {
            const auto& e = waiting[i];

            if (e.time >= blockEnd)
            {
                waiting[kept++] = e;
                continue;
            }

            auto offset = e.time - blockStart;

            if (offset < 0)
            {
                late.fetch_add (1);
                offset = 0;
            }

            buffer.addEvent (e.bytes, e.size, (int) offset);
        }

        numWaiting = kept;
    }

    void StampedMidiQueue::clear() noexcept
    {
        numWaiting = 0;

        for (;;)
        {
            auto& cell = cells[dequeuePos % (size_t) capacity];

            if ((std::ptrdiff_t) cell.sequence.load (std::memory_order_acquire) - (std::ptrdiff_t) (dequeuePos + 1) < 0)
                break;

            cell.sequence.store (dequeuePos + (size_t) capacity, std::memory_order_release);
            ++dequeuePos;
        }
    }
}
