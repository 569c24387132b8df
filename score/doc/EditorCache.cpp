#include "score/doc/EditorCache.h"

#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureImpl.h"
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
        reset();
    }

    EditorCache::~EditorCache() = default;

    //==============================================================================
    const std::vector<std::shared_ptr<Measure>>& EditorCache::getMeasureSelection() const
    {
        return document.getSelection();
    }

    bool EditorCache::clearSelection()
    {
        return document.clearSelection (false);
    }

    void EditorCache::addToSelection (const std::vector<std::shared_ptr<Measure>>& measures)
    {
        std::vector<std::shared_ptr<Measure>> laidOut;

        for (const auto& m : measures)
            if (dynamic_cast<MeasureImpl*> (m.get()) != nullptr)
                laidOut.push_back (m);

        if (! laidOut.empty())
            document.selectMeasures (laidOut);
    }

    //==============================================================================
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

    bool EditorCache::isPlaying() const
    {
        return document.getMidiPlayer().isBusy();
    }

    bool EditorCache::isCountDownActive() const
    {
        return document.getMidiPlayer().isCountingDown();
    }

    bool EditorCache::isPlayingMeasure (const Measure* measure) const
    {
        return measure != nullptr && isPlaying() && getPlayingMeasure().get() == measure;
    }

    bool EditorCache::isPlayingBeat (const Measure* measure, const Beat* beat) const
    {
        if (beat == nullptr || ! isPlayingMeasure (measure))
            return false;

        const auto playing = getPlayingBeat();
        return playing != nullptr && beat->getStart() == playing->getStart();
    }

    //==============================================================================
    Beat* EditorCache::getCaretBeat()
    {
        if (caretBeatStale)
        {
            const auto& caret = document.getCaret();
            const juce::ScopedLock sl (caret->getLock());
            caretBeat = caret->getBeat();
            caretBeatStale = false;
        }

        return caretBeat;
    }

    void EditorCache::reset()
    {
        trackNumber = 0;
        playedTick = scoreTick = beatEnd = 0;
        changed = false;

        {
            const juce::SpinLock::ScopedLockType sl (positionLock);
            playingBeat.reset();
            playingMeasure.reset();
        }

        measureIndex = 0;
    }

    //==============================================================================
    bool EditorCache::refresh()
    {
        if (! refreshRequested.load())
            return false;

        changed = false;

        if (! isPlaying() || document.getSong() == nullptr)
        {
            refreshRequested = false;
            return false;
        }

        const auto played = document.getMidiPlayer().getPosition();

        // Assume playback is still in the same pass of the same measure.
        auto score = played + (scoreTick - playedTick);
        auto measure = getPlayingMeasure();

        if (measure != nullptr)
        {
            const auto& header = measure->getHeader();

            if (header == nullptr || score < header->getStart() || score > header->getStart() + header->getLength())
                measure.reset();
        }

        if (measure == nullptr)
        {
            juce::int64 found = score;
            int index = -1;

            if (document.findPlayedMeasure (played, &found, &index) != nullptr)
                score = found;
            else
                index = -1;

            measureIndex = index;
        }

        std::shared_ptr<ScoreTrack> caretTrack;

        {
            const auto& caret = document.getCaret();
            const juce::ScopedLock sl (caret->getLock());
            caretTrack = caret->getTrack();
        }

        // A song whose caret sits on no score track plays its first one.
        if (caretTrack == nullptr && ! document.getSong()->getScoreTracks().empty())
            caretTrack = std::dynamic_pointer_cast<ScoreTrack> (document.getSong()->getScoreTracks().front());

        const int caretTrackNumber = caretTrack != nullptr ? caretTrack->getNumber() : 0;
        const bool beatStillPlays = measure != nullptr && beatEnd != 0 && score <= beatEnd && score >= scoreTick
                                     && caretTrackNumber == trackNumber;

        if (! beatStillPlays)
        {
            beatEnd = 0;
            changed = true;

            if (measure == nullptr || caretTrack == nullptr || measure->getTrack() != caretTrack.get())
            {
                measure.reset();

                if (caretTrack != nullptr)
                {
                    if (measureIndex >= 0)
                        measure = caretTrack->getMeasure (measureIndex);
                    else
                        for (const auto& m : caretTrack->getMeasures())
                            if (const auto& h = m->getHeader(); h != nullptr && score >= h->getStart() && score < h->getStart() + h->getLength())
                                measure = m;
                }
            }

            std::shared_ptr<Beat> beat;

            if (measure != nullptr && ! isCountDownActive())
            {
                for (const auto& b : measure->getBeats())
                    if (score >= b->getStart() && score < b->getStart() + b->getDuration().getTicks()
                        && (beat == nullptr || b->getStart() > beat->getStart()))
                        beat = b;

                if (beat != nullptr)
                {
                    beatEnd = beat->getStart() + beat->getDuration().getTicks();

                    for (const auto& b : measure->getBeats())
                        if (b->getStart() > beat->getStart())
                            beatEnd = std::min (beatEnd, b->getStart());
                }
            }

            const juce::SpinLock::ScopedLockType sl (positionLock);
            playingMeasure = measure;
            playingBeat = beat;
        }

        trackNumber = caretTrackNumber;
        playedTick = played;
        scoreTick = score;

        std::vector<Listener*> toTell;

        {
            const juce::ScopedLock sl (listenerLock);
            toTell = listeners;
        }

        const auto beat = getPlayingBeat();

        for (auto* l : toTell)
            if (hasListener (l))
                l->playPositionChanged (*this, beat.get(), played, score);

        refreshRequested = false;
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
