#include "score/doc/EditorCache.h"

#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

#include <algorithm>

namespace pvl
{
    EditorCache::EditorCache (SongDoc& doc) : document (doc)
    {
    }

    EditorCache::~EditorCache() = default;

    //==============================================================================
    const std::vector<std::shared_ptr<Measure>>& EditorCache::getMeasureSelection() const
    {
        return document.getSelection();
    }

    std::shared_ptr<Measure> EditorCache::getPlayingMeasure() const
    {
        const juce::SpinLock::ScopedLockType sl (positionLock);
        return playingMeasure;
    }

    std::shared_ptr<Beat> EditorCache::getPlayingBeat() const
    {
        const juce::SpinLock::ScopedLockType sl (positionLock);
        return playingBeat;
    }

    //==============================================================================
    bool EditorCache::refresh()
    {
        if (! dirty.exchange (false))
            return false;

        auto& player = document.getMidiPlayer();
        const auto song = document.getSong();

        if (song == nullptr || ! player.isPlaying())
            return false;

        const auto playbackTick = player.getPosition();
        juce::int64 scoreTick = 0;
        int headerIndex = -1;
        const auto header = document.findPlayedMeasure (playbackTick, &scoreTick, &headerIndex);

        if (header == nullptr)
            return false;

        // The measure of the caret's track, else of the first score track.
        std::shared_ptr<ScoreTrack> track;

        if (const auto& caret = document.getCaret(); caret != nullptr)
        {
            const juce::ScopedLock sl (caret->getLock());
            track = caret->getTrack();
        }

        if (track == nullptr && ! song->getScoreTracks().empty())
            track = std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks().front());

        std::shared_ptr<Measure> measure;
        std::shared_ptr<Beat> beat;

        if (track != nullptr)
            measure = track->getMeasure (headerIndex);

        if (measure != nullptr)
            for (const auto& b : measure->getBeats())
                if (beat == nullptr || b->getStart() <= scoreTick)
                    beat = b;

        bool changed;

        {
            const juce::SpinLock::ScopedLockType sl (positionLock);
            changed = measure != playingMeasure || beat != playingBeat;
            playingMeasure = measure;
            playingBeat = beat;
        }

        std::vector<Listener*> toTell;

        {
            const juce::ScopedLock sl (listenerLock);
            toTell = listeners;
        }

        for (auto* l : toTell)
            if (hasListener (l))
                l->playPositionChanged (*this, beat.get(), playbackTick, scoreTick);

        return changed;
    }

    //==============================================================================
    void EditorCache::addListener (Listener* listener)
    {
        const juce::ScopedLock sl (listenerLock);

        if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back (listener);
    }

    void EditorCache::removeListener (Listener* listener)
    {
        const juce::ScopedLock sl (listenerLock);
        listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
    }

    bool EditorCache::hasListener (Listener* listener) const
    {
        const juce::ScopedLock sl (listenerLock);
        return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
    }
}
