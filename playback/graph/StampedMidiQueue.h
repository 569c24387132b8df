#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

namespace pvl
{
    /** Short MIDI messages stamped with a time on the device's sample clock, queued from any
        number of threads without a lock and taken by the audio thread, which places each at its
        exact offset in the block that contains its stamp.

        A bounded queue (each cell carries a sequence number, so producers claim cells with one
        compare-and-swap and the consumer never waits). Messages whose stamp lies beyond the
        current block wait on the audio side in a fixed list; a stamp already past goes to
        offset 0, in order, and is counted as late. Nothing here allocates after construction.
    */
    class StampedMidiQueue
    {
    public:
        /** Messages the queue and the waiting list each hold at most. */
        static constexpr int capacity = 4096;

        StampedMidiQueue();
        ~StampedMidiQueue();

        /** Queues a message of up to three bytes for the given sample time; false when the
            message is longer or the queue is full. Any thread. */
        bool push (juce::int64 sampleTime, const juce::MidiMessage& message) noexcept;

        /** Adds every message due in [blockStart, blockStart + numSamples) to the buffer at its
            offset, late ones at offset 0. Audio thread. */
        void renderBlock (juce::MidiBuffer& buffer, juce::int64 blockStart, int numSamples) noexcept;

        /** Messages that arrived after their time. */
        juce::int64 getNumLate() const noexcept                         { return late.load(); }

        /** Messages refused because the queue or the waiting list was full. */
        juce::int64 getNumDropped() const noexcept                      { return dropped.load(); }

        /** Forgets everything queued and waiting (call while the audio thread does not render). */
        void clear() noexcept;

    private:
        struct Event
        {
            juce::int64 time = 0;
            juce::uint8 bytes[3] {};
            int size = 0;
        };

        struct Cell
        {
            std::atomic<size_t> sequence { 0 };
            Event event;
        };

        std::unique_ptr<Cell[]> cells;
        std::atomic<size_t> enqueuePos { 0 };
        size_t dequeuePos = 0;

        std::unique_ptr<Event[]> waiting;
        int numWaiting = 0;

        std::atomic<juce::int64> late { 0 }, dropped { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StampedMidiQueue)
    };
}
