#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class Song;

    /** Walks a song's measure headers in playing order: opening and closing repeats (with their
        counts) and alternate endings are honoured, and the walk may be limited to a range of
        measure numbers.

        Each advance() examines the header at the cursor, tells whether that measure is played
        now (isPlayed) and moves the cursor to the header to examine next. Every caller walks the
        same way:

        @code
        MidiRepeatController walk (song, first, last);
        while (! walk.isFinished())
        {
            const auto index = walk.getCursor();
            const auto shift = walk.getTickShift();
            walk.advance();
            if (walk.isPlayed()) ... measure index sounds at its start tick + shift
        }
        @endcode

        Repeat counts and ending masks come from files, so a walk has a budget: once it has
        played maxPlayedMeasures measures, or taken maxSteps steps, it finishes. No song a
        player could practise comes near either limit.
    */
    class MidiRepeatController
    {
    public:
        /** The most measures one walk plays. */
        static constexpr int maxPlayedMeasures = 100000;

        /** The most steps one walk takes beyond one step per header. */
        static constexpr int maxExtraSteps = 10 * maxPlayedMeasures;

        /** A walk over the song's headers limited to the measure numbers rangeFirst..rangeLast
            (0 for no lower or no upper bound). The song must outlive the walk. */
        MidiRepeatController (const Song& song, int rangeFirst, int rangeLast);
        virtual ~MidiRepeatController() = default;

        /** Examines the header at the cursor and moves on (see the class notes). */
        void advance();

        /** True when the walk has reached the end of the headers or spent its budget. */
        bool isFinished() const noexcept                { return cursor >= headerCount; }

        /** True when the walk stopped early because its budget ran out. */
        bool wasTruncated() const noexcept              { return truncated; }

        /** Index of the header that the next advance() examines. */
        int getCursor() const noexcept                  { return cursor; }
        int getHeaderCount() const noexcept             { return headerCount; }

        /** The result of the last advance(): the examined measure is played. */
        bool isPlayed() const noexcept                  { return playCurrent; }

        /** Played tick minus score tick for the measures that follow. */
        juce::int64 getTickShift() const noexcept       { return tickShift; }

        /** Repetitions of the open section done so far. */
        int getRepetition() const noexcept              { return repetition; }

    private:
        void spendBudget();

        const Song& song;
        int headerCount = 0;
        int cursor = 0;
        int furthestIndex = -1;
        bool playCurrent = true;
        bool sectionOpen = true;
        juce::int64 sectionStartTick = 960;
        juce::int64 sectionEndTick = 0;
        juce::int64 tickShift = 0;
        int sectionStartIndex = 0;
        int repetition = 0;
        int endingMask = 0;
        int rangeFirst = 0;
        int rangeLast = 0;

        int playedCount = 0;
        juce::int64 stepCount = 0;
        juce::int64 stepBudget = 0;
        bool truncated = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiRepeatController)
    };
}
