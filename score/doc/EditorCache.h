#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class Measure;
    class Beat;

    /** Where playback is now, as the painters of one song document see it: the playing measure
        and beat of the caret's track, the tick at which the playing beat ends, and the measures
        selected for loop playback.

        The transport thread refreshes it every few milliseconds while the song plays; a refresh
        recomputes only when playback left the playing beat or measure, went backwards or the
        caret changed track, and then reports a change (the transport redraws only then). Every
        refresh while playing tells the listeners of the new position.

        Owned by the document (created on first use). refresh, reset and the caret beat run under
        the document lock, on the message thread or on the transport thread; the playing measure
        and beat are read from any thread through their getters, which copy them under a short
        lock. The selection lives in the document; the cache edits it.
    */
    class EditorCache
    {
    public:
        /** Told of the position after every refresh while playing. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            /** The beat under the play position (may be null), the player's playback tick and
                the score tick it maps to. */
            virtual void playPositionChanged (EditorCache& cache, Beat* playingBeat,
                                              juce::int64 playbackTick, juce::int64 scoreTick) = 0;
        };

        explicit EditorCache (SongDoc& document);
        virtual ~EditorCache();

        //==============================================================================
        /** The document's selected measures, in selection order. */
        const std::vector<std::shared_ptr<Measure>>& getMeasureSelection() const;

        /** Empties the selection; false when nothing was selected. */
        bool clearSelection();

        /** Adds the measures that belong to the score layout to the selection; others are skipped. */
        void addToSelection (const std::vector<std::shared_ptr<Measure>>& measures);

        //==============================================================================
        /** The measure and the beat under the last refreshed play position; empty while the
            player is idle, after a reset or when the position lies in no measure. */
        std::shared_ptr<Measure> getPlayingMeasure() const;
        std::shared_ptr<Beat> getPlayingBeat() const;

        /** The index of the playing measure's header; -1 when the lookup found none. */
        int getMeasureIndex() const noexcept                    { return measureIndex; }

        /** The tick at which the playing beat ends; 0 without one. */
        juce::int64 getBeatEnd() const noexcept                 { return beatEnd; }

        /** The player's tick and the score tick of the last refresh. */
        juce::int64 getPlayedTick() const noexcept              { return playedTick; }
        juce::int64 getScoreTick() const noexcept               { return scoreTick; }

        /** True when the last refresh found a new playing beat or measure. */
        bool hasChanged() const noexcept                        { return changed; }

        /** The player plays (or counts in before playing). */
        bool isPlaying() const;

        /** The player's count-in runs. */
        bool isCountDownActive() const;

        /** Playing, and the measure is the playing measure. */
        bool isPlayingMeasure (const Measure* measure) const;

        /** The measure is the playing measure while playing, and the beat starts where the
            playing beat starts. */
        bool isPlayingBeat (const Measure* measure, const Beat* beat) const;

        //==============================================================================
        /** The caret's beat when last read; re-read first when marked stale. */
        Beat* getCaretBeat();
        void markCaretBeatStale() noexcept                      { caretBeatStale = true; }

        /** Forgets the playing position: the next refresh recomputes from nothing. */
        void reset();

        /** Asks for a refresh; refresh does nothing without one. */
        void invalidate() noexcept                              { refreshRequested = true; }
        bool isDirty() const noexcept                           { return refreshRequested.load(); }

        /** When requested and the player plays, follows the play position to its measure and
            beat and tells the listeners; answers whether the playing beat or measure changed. */
        bool refresh();

        //==============================================================================
        /** Adds a listener unless it is null or there; removes one by identity. A listener
            removed during a notification is not called after its removal. */
        void addListener (Listener* listener);
        void removeListener (Listener* listener);
        bool hasListener (Listener* listener) const;

    private:
        void findPlayingBeat (juce::int64 score);

        SongDoc& document;
        bool caretBeatStale = true;
        Beat* caretBeat = nullptr;
        int trackNumber = 0;
        juce::int64 playedTick = 0, scoreTick = 0, beatEnd = 0;
        bool changed = false;
        std::atomic<bool> refreshRequested { true };
        std::shared_ptr<Beat> playingBeat;
        std::shared_ptr<Measure> playingMeasure;
        int measureIndex = 0;
        juce::SpinLock positionLock;
        std::vector<Listener*> listeners;
        juce::CriticalSection listenerLock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorCache)
    };
}
