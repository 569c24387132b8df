#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class Measure;
    class Beat;

    /** The play position of one song document as its editors see it: the measure selection,
        the measure and beat under the player's position, and the listeners told of each new
        position while the player is busy.

        Owned by the document (created on first use). invalidate and refresh run under the
        document lock, on the message thread or on the transport thread; the playing measure and
        beat are read from any thread through their getters, which copy them under a short lock.
    */
    class EditorCache
    {
    public:
        /** Told of the position after every refresh that found one. */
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
        ~EditorCache();

        //==============================================================================
        /** The document's selected measures, in selection order. */
        const std::vector<std::shared_ptr<Measure>>& getMeasureSelection() const;

        /** The measure and the beat under the last refreshed play position; empty while the
            player is idle or before the first refresh. */
        std::shared_ptr<Measure> getPlayingMeasure() const;
        std::shared_ptr<Beat> getPlayingBeat() const;

        //==============================================================================
        /** Marks the cached position stale. */
        void invalidate() noexcept                              { dirty = true; }
        bool isDirty() const noexcept                           { return dirty.load(); }

        /** When stale and the player is busy, looks up the measure and beat under the play
            position and tells the listeners; answers whether the playing measure or beat differs
            from the one cached before. */
        bool refresh();

        //==============================================================================
        /** Adds a listener unless it is there; removes one by identity. */
        void addListener (Listener* listener);
        void removeListener (Listener* listener);
        bool hasListener (Listener* listener) const;

    private:
        SongDoc& document;
        std::atomic<bool> dirty { true };
        std::shared_ptr<Measure> playingMeasure;
        std::shared_ptr<Beat> playingBeat;
        juce::SpinLock positionLock;
        std::vector<Listener*> listeners;
        juce::CriticalSection listenerLock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorCache)
    };
}
