#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <utility>

namespace pvl
{
    class MeasureHeader;
    class MidiTransmitter;
    class Song;

    /** The count-in that may precede a playback pass: one click per beat of the measure the
        pass starts in, on the song's count-down track, at that measure's tempo scaled by the
        speed percent. The pass starts one measure after the first click.

        On the device's sample clock every click is stamped at its exact sample (click k at the
        count-in's start plus k intervals) and the count-in answers where the pass must start;
        the loop only polls (every 10 ms) for the clicks to hand over, for the end and for a
        cancellation.
    */
    class MidiPlayerCountDown
    {
    public:
        /** What the count-in asks of the player it counts in for. */
        class Player
        {
        public:
            virtual ~Player() = default;

            virtual std::shared_ptr<Song> getSong() = 0;
            virtual bool isPlaying() = 0;
            virtual bool isResyncPending() = 0;

            /** The play position tick, the loop's first tick and its measure range (0 open). */
            virtual juce::int64 getPlayPosition() = 0;
            virtual juce::int64 getLoopStartTick() = 0;
            virtual std::pair<int, int> getLoopMeasures() = 0;

            virtual std::shared_ptr<MidiTransmitter> getTransmitter() = 0;

            /** The playback clock in milliseconds, and the sample stamp of one of its times
                (-1 when playback runs on no sample clock). */
            virtual double getClockTime() = 0;
            virtual juce::int64 getStampOfTime (double clockMilliseconds) = 0;
        };

        explicit MidiPlayerCountDown (Player& player);
        virtual ~MidiPlayerCountDown();

        /** Switched on by the user; switching it off ends a running count-in within 10 ms. */
        void setEnabled (bool shouldBeEnabled);
        bool isEnabled() const noexcept                     { return enabled.load(); }
        bool isCounting() const noexcept                    { return counting.load(); }

        /** The rate of the count-in, in percent (at least 1). */
        void setSpeedPercent (int percent) noexcept         { speedPercent = std::max (1, percent); }
        int getSpeedPercent() const noexcept                { return speedPercent.load(); }

        /** Enabled and counting, while the player plays with no pending resync. */
        bool isActive();

        /** The played measure that holds the player's position, or none. */
        std::shared_ptr<MeasureHeader> findStartMeasure();

        /** Plays the count-in on the calling thread and returns when it is over or cancelled.
            Answers the clock time at which the pass starts (one measure after the first click),
            or a negative value when no count-in ran to its end. */
        double countIn();

        /** The milliseconds between two clicks for a beat of the given ticks at a tempo and a
            rate; a scaled tempo below 1 beat per minute counts at 1. */
        static int getClickInterval (juce::int64 beatTicks, int tempo, int percent) noexcept;

        /** The note and velocity of every click. */
        static constexpr int clickNote = 0, clickVelocity = 95;

    private:
        void pause (int milliseconds);

        Player& player;
        std::atomic<bool> enabled { false }, counting { false };
        std::atomic<int> speedPercent { 100 };
        juce::WaitableEvent wake;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPlayerCountDown)
    };
}
