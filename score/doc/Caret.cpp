#include "score/doc/Caret.h"

#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SpacingTrack.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        /** The default pitch of pitch entry for a clef code: treble 8va-bassa G3, bass F2, else C3. */
        int defaultPitchForClef (int clef)
        {
            return clef == 1 ? 55 : clef == 2 ? 41 : 48;
        }

        /** How many strings pitch entry looks through for a free one. */
        constexpr int freeStringSearch = 8;

        bool hasNotes (const Beat& b, int voiceIndex)
        {
            auto* v = b.getVoice (voiceIndex);
            return v != nullptr && ! v->isEmpty() && ! v->getNotes().empty();
        }

        bool isFilled (const Beat& b, int voiceIndex)
        {
            auto* v = b.getVoice (voiceIndex);
            return v != nullptr && ! v->isEmpty();
        }
    }

    Caret::Caret (SongDoc& doc)
        : document (doc)
    {
    }

    Caret::~Caret() = default;

    //==============================================================================
    void Caret::setVelocity (int newVelocity)
    {
        const juce::ScopedLock sl (lock);
        velocity = newVelocity;
    }

    void Caret::setPosition (int trackNumber, juce::int64 newTick, int newString, int newVelocity)
    {
        const juce::ScopedLock sl (lock);
        const auto song = document.getSong();

        if (song != nullptr)
        {
            // During playback every placement lands on the beat being played.
            if (document.getMidiPlayer().isPlaying())
            {
                juce::int64 playedTick = 0;

                if (document.findPlayedMeasure (document.getMidiPlayer().getPosition(), &playedTick, nullptr) != nullptr)
                    newTick = playedTick;
            }

            auto newTrack = std::dynamic_pointer_cast<ScoreTrack> (song->findScoreTrack (trackNumber));

            if (newTrack == nullptr)
                for (auto& t : song->getScoreTracks())
                    if ((newTrack = std::dynamic_pointer_cast<ScoreTrack> (t)) != nullptr)
                        break;

            if (newTrack != nullptr)
            {
                auto newMeasure = newTrack->getMeasureAtTick (newTick);

                if (newMeasure == nullptr)
                    newMeasure = newTrack->getFirstMeasure();

                if (newMeasure != nullptr)
                {
                    Beat* newBeat = nullptr;

                    for (auto& b : newMeasure->getBeats())
                        if (isFilled (*b, voice) && b->getStart() <= newTick
                              && newTick < b->getStart() + b->getDuration().getTicks())
                        {
                            newBeat = b.get();
                            break;
                        }

                    if (newBeat == nullptr)
                        newBeat = getEarliestBeat (newMeasure->getBeats()).get();

                    // A measure that no view has filled with rests yet holds no beat: the caret
                    // still goes there, at the measure's start.
                    place (newTrack, newMeasure, newBeat, newString, restoring);
                    velocity = newVelocity;
                    return;
                }
            }
        }

        // Nowhere to go (no song, no score track, a track without measures): the caret lets go
        // of whatever it held, which may belong to a song no longer shown.
        track.reset();
        measure.reset();
        beat = nullptr;
        note.reset();
        velocity = newVelocity;
    }

    void Caret::setPositionLocked (int trackNumber, juce::int64 newTick, int newString)
    {
        const juce::ScopedLock sl (lock);
        setPosition (trackNumber, newTick, newString, velocity);
    }

    void Caret::followPlayer()
    {
        const juce::ScopedLock sl (lock);
        juce::int64 scoreTick = 0;

        if (document.findPlayedMeasure (document.getMidiPlayer().getPosition(), &scoreTick, nullptr) == nullptr)
            return;

        setPosition (track != nullptr ? track->getNumber() : 1, scoreTick, string, velocity);
        changed = true;
    }

    void Caret::refresh()
    {
        const juce::ScopedLock sl (lock);
        auto current = track;

        if (current == nullptr)
            if (const auto song = document.getSong(); song != nullptr && ! song->getScoreTracks().empty())
                current = std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks().front());

        setPositionLocked (current != nullptr ? current->getNumber() : 1, tick, string);
    }

    void Caret::moveToTrack (int trackNumber)
    {
        const juce::ScopedLock sl (lock);
        setPositionLocked (trackNumber, tick, string);
    }

    void Caret::setTick (juce::int64 newTick)
    {
        placedByRestore = false;
        setPositionLocked (track != nullptr ? track->getNumber() : 1, newTick, string);
        document.notifyCaretChanged (true, true);
    }

    bool Caret::moveToMeasure (const std::shared_ptr<Measure>& target)
    {
        const auto song = document.getSong();

        if (target == nullptr || song == nullptr)
            return false;

        std::shared_ptr<ScoreTrack> owner;

        for (auto& t : song->getScoreTracks())
            if (t.get() == target->getTrack())
                owner = std::dynamic_pointer_cast<ScoreTrack> (t);

        if (owner == nullptr)
            return false;

        const int n = owner->getNumStrings();
        place (owner, target, target->getBeats().empty() ? nullptr : target->getBeats().front().get(), string <= 0 ? 1 : juce::jlimit (1, juce::jmax (1, n), string), false);
        return true;
    }

    void Caret::moveToBeat (const std::shared_ptr<Measure>& target, Beat* targetBeat, int targetString)
    {
        if (track == nullptr || target == nullptr || targetBeat == nullptr)
            return;

        place (track, target, targetBeat, targetString < 0 ? string : targetString, false);
    }

    //==============================================================================
    std::shared_ptr<Measure> Caret::findNeighbourMeasure (bool next) const
    {
        if (track == nullptr || measure == nullptr)
            return {};

        const int number = measure->getHeader()->getNumber();
        std::shared_ptr<Measure> best;

        for (auto& m : track->getMeasures())
        {
            const int n = m->getHeader()->getNumber();

            if (next ? (n > number && (best == nullptr || n < best->getHeader()->getNumber()))
                     : (n < number && (best == nullptr || n > best->getHeader()->getNumber())))
                best = m;
        }

        return best;
    }

    bool Caret::moveRight()
    {
        if (beat == nullptr || measure == nullptr)
            return true;

        auto earliestFilledAfter = [this] (const Measure& m, juce::int64 after) -> Beat*
        {
            Beat* found = nullptr;

            for (auto& b : m.getBeats())
                if (b->getStart() > after && isFilled (*b, voice) && (found == nullptr || b->getStart() < found->getStart()))
                    found = b.get();

            return found;
        };

        auto target = measure;
        auto* next = earliestFilledAfter (*measure, beat->getStart());

        if (isOnCollapsedTrack())
        {
            // A collapsed track shows no beats: the caret walks its measures.
            target = findNeighbourMeasure (true);

            if (target == nullptr)
                return true;

            next = earliestFilledAfter (*target, std::numeric_limits<juce::int64>::min());

            if (next == nullptr)
                next = getEarliestBeat (target->getBeats()).get();

            if (next == nullptr)
                return true;
        }
        else if (next == nullptr)
        {
            target = findNeighbourMeasure (true);

            if (target == nullptr)
                return false;

            next = earliestFilledAfter (*target, std::numeric_limits<juce::int64>::min());

            if (next == nullptr)
                next = getEarliestBeat (target->getBeats()).get();

            if (next == nullptr)
                return true;
        }

        place (track, target, next, string, false);
        return true;
    }

    void Caret::moveLeft()
    {
        if (beat == nullptr || measure == nullptr)
            return;

        auto latestFilledBefore = [this] (const Measure& m, juce::int64 before) -> Beat*
        {
            Beat* found = nullptr;

            for (auto& b : m.getBeats())
                if (b->getStart() < before && isFilled (*b, voice) && (found == nullptr || b->getStart() > found->getStart()))
                    found = b.get();

            return found;
        };

        auto target = measure;
        auto* previous = isOnCollapsedTrack() ? nullptr : latestFilledBefore (*measure, beat->getStart());

        if (previous == nullptr)
        {
            target = findNeighbourMeasure (false);

            if (target == nullptr)
                return;

            previous = latestFilledBefore (*target, std::numeric_limits<juce::int64>::max());

            if (previous == nullptr)
                previous = getEarliestBeat (target->getBeats()).get();

            if (previous == nullptr)
                return;
        }

        place (track, target, previous, string, false);
    }

    bool Caret::isOnCollapsedTrack() const
    {
        return track != nullptr && (document.getViewStyleFlags() & LayoutBase::multitrackFlag) != 0 && track->isCollapsed();
    }

    void Caret::moveUp()
    {
        if (isPitchModeActive() && pitchCount > 0)
        {
            pitchIndex = pitchIndex <= 0 ? pitchCount - 1 : pitchIndex - 1;
            selectStringForPitch();
            return;
        }

        if (track == nullptr || track->getNumStrings() < 1)
            return;

        const int n = track->getNumStrings();
        string = (string + n - 2) % n + 1;
        refreshNote();
    }

    void Caret::moveDown()
    {
        if (isPitchModeActive() && pitchCount > 0)
        {
            pitchIndex = pitchIndex >= pitchCount - 1 ? 0 : pitchIndex + 1;
            selectStringForPitch();
            return;
        }

        if (track == nullptr || track->getNumStrings() < 1)
            return;

        const int n = track->getNumStrings();
        string = string % n + 1;
        refreshNote();
    }

    //==============================================================================
    void Caret::place (const std::shared_ptr<ScoreTrack>& newTrack, const std::shared_ptr<Measure>& newMeasure,
                       Beat* newBeat, int newString, bool restore)
    {
        if (newTrack == nullptr || newMeasure == nullptr)
            return;

        placedByRestore = restore;
        const auto previousTrack = track;

        track = newTrack;
        measure = newMeasure;
        string = newString;
        beat = newBeat;
        tick = beat != nullptr ? beat->getStart() : measure->getHeader()->getStart();

        if (beat != nullptr && hasNotes (*beat, voice))
            duration = beat->getDuration();

        if (string <= 0 || string > track->getNumStrings())
            string = 1;

        refreshNote();
        restBeat = beat == nullptr || ! hasNotes (*beat, voice);

        // While the player is busy the caret sits on the measure being played, where a seek
        // does nothing; skipping it also keeps the caret lock from waiting for the document
        // lock that the transport's refresh holds.
        if (! document.getMidiPlayer().isPlaying())
            document.getTransport().seekToMeasure (measure->getHeader(), false);

        if (isPitchModeActive())
            rebuildPitchList (previousTrack != track);

        changed = true;
    }

    void Caret::refreshNote()
    {
        note.reset();

        if (track == nullptr || measure == nullptr || getString() == nullptr)
            return;

        for (auto& b : measure->getBeats())
        {
            if (b->getStart() != tick)
                continue;

            if (auto* v = b->getVoice (voice))
                for (auto& n : v->getNotes())
                    if (n->getString() == string)
                    {
                        note = n;
                        return;
                    }
        }
    }

    //==============================================================================
    Duration Caret::getDuration() const
    {
        if (beat != nullptr && hasNotes (*beat, voice))
            return beat->getDuration();

        return duration;
    }

    void Caret::setDuration (const Duration& newDuration)
    {
        duration = newDuration;

        if (beat != nullptr && measure != nullptr)
            for (auto& b : measure->getBeats())
                if (b.get() == beat)
                {
                    document.getSongManager()->getMeasureManager().setBeatDuration (measure.get(), b, newDuration, voice, false);
                    break;
                }

        changed = true;
    }

    int Caret::getBeatVelocity()
    {
        if (beat != nullptr)
            if (auto* v = beat->getVoice (voice))
            {
                if (v->getVelocity() != velocity)
                    velocity = v->getVelocity();

                return velocity;
            }

        return velocity;
    }

    int Caret::getValidStringNumber() const
    {
        return getString() != nullptr ? string : 1;
    }

    std::shared_ptr<InstrString> Caret::getString() const
    {
        if (track != nullptr)
            for (auto& s : track->getStrings())
                if (s->getNumber() == string)
                    return s;

        return {};
    }

    //==============================================================================
    void Caret::setPitchMode (bool on)
    {
        if (pitchMode == on)
            return;

        pitchMode = on;

        if (on)
            rebuildPitchList (true);
        else
            clearPitchList();
    }

    bool Caret::isPitchModeActive() const
    {
        return pitchMode && track != nullptr && track->getInstrument() != 0 && ! document.getMidiPlayer().isPlaying();
    }

    void Caret::clearPitchList()
    {
        pitchIndex = -1;
        pitchFound = false;
        pitchCount = 0;
        pitches.fill (0);
    }

    void Caret::rebuildPitchList (bool rebuild)
    {
        if (! rebuild)
        {
            selectStringForPitch();
            return;
        }

        clearPitchList();

        if (track == nullptr || track->getStrings().empty())
            return;

        const int top = track->getStrings().front()->getTuning();
        const int bottom = track->getStrings().back()->getTuning();

        // The list has room for 127 pitches; a wider tuning ends it there.
        for (int pitch = top + pitchesAboveTopString; pitch >= bottom && pitchCount < maxPitches; --pitch)
            pitches[(size_t) pitchCount++] = pitch;

        pitchIndex = pitchCount / 2;

        if (measure != nullptr)
        {
            const int wanted = defaultPitchForClef (measure->getClef());

            for (int i = 0; i < pitchCount; ++i)
                if (pitches[(size_t) i] == wanted)
                    pitchIndex = i;
        }

        selectStringForPitch();
    }

    void Caret::setPitchIndex (int index)
    {
        if (juce::isPositiveAndBelow (index, pitchCount))
        {
            pitchIndex = index;
            selectStringForPitch();
        }
    }

    void Caret::selectStringForPitch()
    {
        pitchFound = false;

        if (beat == nullptr)
            return;

        auto* v = beat->getVoice (voice);

        if (v == nullptr)
            return;

        const int wanted = getSelectedPitch();
        bool used[freeStringSearch + 1] = {};
        int found = 0;

        for (auto& n : v->getNotes())
        {
            if (juce::isPositiveAndNotGreaterThan (n->getString(), freeStringSearch))
                used[n->getString()] = true;

            if (wanted >= 0 && n->getValue() == wanted)
            {
                pitchFound = true;
                found = n->getString();
            }
        }

        if (found > 0)
        {
            string = found;
        }
        else
        {
            string = 1;

            for (int s = 1; s <= freeStringSearch; ++s)
                if (! used[s])
                {
                    string = s;
                    break;
                }
        }

        refreshNote();
    }

    void Caret::selectPitchOfNote (const Note& n)
    {
        if (! isPitchModeActive())
            return;

        const int value = n.getValue();

        for (int i = 0; i < pitchCount; ++i)
            if (pitches[(size_t) i] == value)
            {
                pitchIndex = i;
                selectStringForPitch();
                return;
            }
    }

    //==============================================================================
    int Caret::getPitchOffset (const LayoutBase& layout, const MeasureImpl& staffMeasure, int pitch)
    {
        const auto u = layout.px ((float) layout.staffLineSpacing);
        const auto key = staffMeasure.getKeySignature() & ~Measure::minorKeyFlag;
        return 4 * u + layout.getNoteY (juce::jlimit (0, 127, pitch), key, staffMeasure.getKnownClef()) - u / 2;
    }

    void Caret::selectPitchAtY (const LayoutBase& layout, const MeasureImpl& staffMeasure, int y)
    {
        if (! isPitchModeActive() || pitchCount <= 0)
            return;

        const auto staffTop = staffMeasure.y + staffMeasure.getRowTop (SpacingTrack::staff);
        const auto d = layout.px ((float) layout.staffLineSpacing) * 3 / 4;
        const auto last = pitchCount - 1;
        // The highest pitch's zone reaches as far down its head as every other natural's, so that
        // a click on its head selects it.
        auto g = staffTop + getPitchOffset (layout, staffMeasure, pitches[0]) + d;
        int index = 0;

        if (y < g)
            index = 0;
        else if (y > staffTop + getPitchOffset (layout, staffMeasure, pitches[(size_t) last]))
            index = last;
        else
            while (g < y && index < last)
            {
                const int pitch = pitches[(size_t) ++index];

                // Black keys share the height of a natural: only naturals move the walk down.
                switch (pitch % 12)
                {
                    case 1: case 3: case 6: case 8: case 10:
                        break;
                    default:
                        g = staffTop + getPitchOffset (layout, staffMeasure, pitch) + d;
                        break;
                }
            }

        pitchIndex = index;
        selectStringForPitch();
    }

    void Caret::toggleNoteAtPitch()
    {
        if (! isPitchModeActive() || beat == nullptr || noteInputHandler == nullptr)
            return;

        const int pitch = getSelectedPitch();

        if (auto* v = beat->getVoice (voice); v != nullptr && pitch >= 0)
            noteInputHandler (*v, pitch);
    }
}
