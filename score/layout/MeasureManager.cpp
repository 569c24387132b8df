#include "score/layout/MeasureManager.h"
#include "score/layout/MeasureDefaults.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Stroke.h"
#include "score/model/Track.h"
#include "score/model/Velocities.h"
#include "score/model/Voice.h"

#include <algorithm>
#include <map>

namespace pvl
{
    namespace
    {
        constexpr int octave = 12;

        juce::int64 getMeasureStart (const Measure& measure)    { return measure.getHeader()->getStart(); }
        juce::int64 getBeatLength (const Beat& beat)            { return beat.getDuration().getTicks(); }
        juce::int64 getBeatEnd (const Beat& beat)               { return beat.getStart() + getBeatLength (beat); }

        ScoreTrack* getTrackOf (const Measure* measure)
        {
            return measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;
        }

        bool isFilled (const Voice* voice)      { return voice != nullptr && ! voice->isEmpty(); }
        bool isRest (const Voice* voice)        { return isFilled (voice) && voice->getNumNotes() == 0; }
        bool hasNotes (const Beat& beat)        { return beat.getVoice()->getNumNotes() > 0; }

        bool hasFilledVoice (const Beat& beat)
        {
            for (int i = 0; i < Beat::numVoices; ++i)
                if (isFilled (beat.getVoice (i)))
                    return true;

            return false;
        }

        /** The beat holding the note, when that beat belongs to a measure. */
        Beat* getMeasuredBeatOf (const Note& note)
        {
            auto* beat = note.getVoice() != nullptr ? note.getVoice()->getBeat() : nullptr;
            return beat != nullptr && beat->getMeasure() != nullptr ? beat : nullptr;
        }

        bool isDrumTrack (const ScoreTrack* track)
        {
            return track != nullptr && track->getBank() == Track::drumKitBank;
        }

        /** The open pitch of a 1-based string; false for strings the track does not have, so a
            string number read from a file never reaches past the track's list. */
        bool getOpenPitch (const ScoreTrack* track, int string, int& pitch)
        {
            if (track == nullptr || string < 1 || string > track->getNumStrings())
                return false;

            pitch = track->getStrings()[(size_t) (string - 1)]->getTuning();
            return true;
        }

        /** The beat, among those for which the predicate holds, with the smallest (or largest)
            start; the first met among equal starts. */
        template <typename Predicate>
        std::shared_ptr<Beat> findExtremeBeat (const BeatList& beats, bool earliest, Predicate&& predicate)
        {
            std::shared_ptr<Beat> best;

            for (auto& beat : beats)
            {
                if (! predicate (*beat))
                    continue;

                if (best == nullptr || (earliest ? beat->getStart() < best->getStart()
                                                 : beat->getStart() > best->getStart()))
                    best = beat;
            }

            return best;
        }

        std::shared_ptr<Voice> voiceOf (const std::shared_ptr<Beat>& beat, int index)
        {
            return beat != nullptr ? beat->getSharedVoice (index) : nullptr;
        }
    }

    //==============================================================================
    std::shared_ptr<Beat> getEarliestBeat (const BeatList& beats)
    {
        return findExtremeBeat (beats, true, [] (const Beat&) { return true; });
    }

    MeasureManager::MeasureManager (SongManager& owner)
        : songManager (owner),
          minimumDuration (Duration::sixtyFourth, false, false, DivisionType (3, 2))
    {
        jassert (minimumDuration.getTicks() == minimumTicks);
    }

    MeasureManager::~MeasureManager() = default;

    SongFactory& MeasureManager::getFactory() const
    {
        return *songManager.getFactory();
    }

    std::shared_ptr<Beat> MeasureManager::createBeatAt (juce::int64 start) const
    {
        auto beat = getFactory().createBeat();
        beat->setStart (start);
        return beat;
    }

    //==============================================================================
    void MeasureManager::moveVoiceToBeat (const std::shared_ptr<Voice>& voice, const std::shared_ptr<Beat>& target)
    {
        if (voice == nullptr || target == nullptr)
            return;

        auto* source = voice->getBeat();

        if (source == target.get())
            return;

        if (source != nullptr && source->getVoice (voice->getIndex()) == voice.get())
        {
            if (source->getText() != nullptr && otherVoicesEmpty (*voice, false))
            {
                auto text = source->getText();
                source->removeText();
                target->setText (text);
            }

            if (otherVoicesEmpty (*voice, true))
            {
                if (auto chord = source->getChord())
                {
                    source->removeChord();
                    target->setChord (chord);
                }

                if (source->getStroke().getDirection() != Stroke::none)
                {
                    target->getStroke().setDirection (source->getStroke().getDirection());
                    target->getStroke().setValue (source->getStroke().getValue());
                    source->getStroke().setDirection (Stroke::none);
                }
            }

            // A beat's duration is its voice's length: it travels with the voice, or a moved
            // note would take whatever length the target beat had.
            target->setDuration (source->getDuration());

            // The source keeps a fresh, empty voice in the slot; the beat goes when nothing
            // of it is left.
            source->setVoice (getFactory().createVoice (voice->getIndex()));

            if (! hasFilledVoice (*source))
                detachBeat (*source);
        }

        target->setVoice (voice);
    }

    void MeasureManager::shiftVoice (const std::shared_ptr<Voice>& voice, juce::int64 delta)
    {
        if (voice == nullptr || voice->getBeat() == nullptr)
            return;

        auto* measure = voice->getBeat()->getMeasure();

        if (measure == nullptr)
            return;

        moveVoiceToBeat (voice, getOrCreateBeat (measure, voice->getBeat()->getStart() + delta));
    }

    void MeasureManager::shiftVoices (const VoiceList& voices, juce::int64 delta)
    {
        // Back to front when moving later, so that no voice lands on a beat that a voice still
        // to be moved occupies.
        if (delta < 0)
        {
            for (auto& voice : voices)
                shiftVoice (voice, delta);
        }
        else
        {
            for (auto v = voices.rbegin(); v != voices.rend(); ++v)
                shiftVoice (*v, delta);
        }
    }

    void MeasureManager::clearVoice (Voice& voice)
    {
        voice.setEmpty (true);

        auto* beat = voice.getBeat();

        if (beat != nullptr && ! hasFilledVoice (*beat))
            detachBeat (*beat);
    }

    bool MeasureManager::otherVoicesEmpty (const Voice& voice, bool countRestsAsEmpty) const
    {
        auto* beat = voice.getBeat();

        if (beat == nullptr)
            return true;

        for (int i = 0; i < Beat::numVoices; ++i)
        {
            auto* other = beat->getVoice (i);

            if (other == nullptr || other == &voice || other->isEmpty())
                continue;

            if (! (countRestsAsEmpty && other->getNumNotes() == 0))
                return false;
        }

        return true;
    }

    void MeasureManager::collectVoicesFrom (const BeatList& beats, juce::int64 tick, int index, VoiceList& out) const
    {
        for (auto& beat : beats)
            if (beat->getStart() >= tick)
                if (auto voice = beat->getSharedVoice (index); isFilled (voice.get()))
                    out.push_back (voice);
    }

    std::shared_ptr<Voice> MeasureManager::nextRestVoice (const BeatList& beats, const Voice& voice) const
    {
        auto next = getNextVoice (beats, voice.getBeat(), voice.getIndex());

        while (next != nullptr && next->getNumNotes() > 0)
            next = getNextVoice (beats, next->getBeat(), voice.getIndex());

        return next;
    }

    //==============================================================================
    void MeasureManager::addNote (const std::shared_ptr<Beat>& beat, const std::shared_ptr<Note>& note,
                                  const Duration& duration, juce::int64 start, int index)
    {
        if (beat == nullptr || note == nullptr)
            return;

        auto voice = beat->getSharedVoice (index);

        if (voice == nullptr)
            return;

        auto* measure = beat->getMeasure();
        const bool wasEmpty = voice->isEmpty();
        voice->setEmpty (false);

        auto fitted = duration;

        if (! fitBeatDuration (measure, beat, index, fitted, true, true))
        {
            voice->setEmpty (wasEmpty);
            return;
        }

        removeNoteOnString (measure, beat->getStart(), 0, note->getString());
        beat->setDuration (fitted);
        realignFollowingRest (measure, *voice);

        auto receiving = voice;

        if (beat->getStart() != start)
            if (auto found = getVoiceAtTick (measure, start, index))
                receiving = found;

        receiving->addNote (note);
    }

    void MeasureManager::removeNoteOnString (Measure* measure, juce::int64 start, int index, int string)
    {
        if (auto beat = findBeatByStart (measure, start))
            if (auto* voice = beat->getVoice (index))
                if (auto note = getVoiceNoteOnString (voice, string))
                    removeNoteFromVoice (note);
    }

    void MeasureManager::addNoteToBeat (const std::shared_ptr<Beat>& beat, const std::shared_ptr<Note>& note,
                                        const Duration& duration, int index)
    {
        if (beat != nullptr)
            addNote (beat, note, duration, beat->getStart(), index);
    }

    void MeasureManager::addNoteAt (Measure* measure, juce::int64 start, const std::shared_ptr<Note>& note,
                                    const Duration& duration, int index)
    {
        if (auto beat = findBeatByStart (measure, start))
            addNote (beat, note, duration, start, index);
    }

    void MeasureManager::removeNoteFromVoice (const std::shared_ptr<Note>& note)
    {
        if (auto continuation = findTiedContinuation (*note))
            continuation->setTied (false);

        if (auto* voice = note->getVoice())
        {
            note->setVoice (nullptr);
            voice->removeNote (note.get());
            voice->sortNotes();
        }
    }

    void MeasureManager::clearRestBeatMarks (Beat& beat)
    {
        beat.getStroke().setDirection (Stroke::none);

        if (auto* measure = beat.getMeasure())
            removeChordAt (measure, beat.getStart());
        else
            beat.removeChord();
    }

    void MeasureManager::removeNote (const std::shared_ptr<Note>& note, bool clearIfRest)
    {
        if (note == nullptr)
            return;

        auto* voice = note->getVoice();
        auto* beat = voice != nullptr ? voice->getBeat() : nullptr;

        removeNoteFromVoice (note);

        if (clearIfRest && beat != nullptr && beat->isRestBeat())
            clearRestBeatMarks (*beat);
    }

    void MeasureManager::removeAllNotes (Voice& voice)
    {
        if (voice.isEmpty())
            return;

        auto* beat = voice.getBeat();
        bool marksCleared = false;

        while (voice.getNumNotes() > 0)
        {
            auto note = voice.getNotes().front();

            if (auto continuation = findTiedContinuation (*note))
                continuation->setTied (false);

            note->setVoice (nullptr);
            voice.removeNote (note.get());

            if (! marksCleared && beat != nullptr && beat->isRestBeat())
            {
                clearRestBeatMarks (*beat);
                marksCleared = true;
            }
        }
    }

    void MeasureManager::clearBeat (Beat& beat)
    {
        beat.getStroke().setDirection (Stroke::none);
        beat.removeText();
        beat.removeChord();
        removeAllNotes (*beat.getVoice());
    }

    void MeasureManager::removeBeatNotes (Beat& beat)
    {
        removeAllNotes (*beat.getVoice());
    }

    void MeasureManager::removeNotesAboveString (Measure* measure, int stringCount)
    {
        if (measure == nullptr)
            return;

        const auto beats = measure->getBeats();

        for (auto& beat : beats)
        {
            for (int i = 0; i < Beat::numVoices; ++i)
            {
                auto* voice = beat->getVoice (i);

                if (voice == nullptr)
                    continue;

                const auto notes = voice->getNotes();

                for (auto& note : notes)
                    if (note->getString() > stringCount)
                        removeNote (note, true);
            }
        }
    }

    std::shared_ptr<Note> MeasureManager::findTiedContinuation (const Note& note) const
    {
        auto* voice = note.getVoice();
        auto* beat = voice != nullptr ? voice->getBeat() : nullptr;
        auto* measure = beat != nullptr ? beat->getMeasure() : nullptr;

        if (measure == nullptr)
            return {};

        auto next = getNextBeat (measure->getBeats(), beat);

        if (next == nullptr || next->isRestBeat())
            return {};

        auto* nextVoice = next->getVoice (voice->getIndex());

        if (nextVoice == nullptr)
            return {};

        for (auto& candidate : nextVoice->getNotes())
            if (candidate->getFret() == note.getFret() && candidate->getString() == note.getString())
                return candidate->isTied() ? candidate : nullptr;

        return {};
    }

    std::shared_ptr<Note> MeasureManager::getNoteOnString (const Measure* measure, juce::int64 start, int string) const
    {
        if (auto beat = findBeatByStart (measure, start))
            return getVoiceNoteOnString (beat->getVoice(), string);

        return {};
    }

    std::shared_ptr<Note> MeasureManager::getBeatNoteOnString (const Beat* beat, int string) const
    {
        if (beat == nullptr || ! isFilled (beat->getVoice()))
            return {};

        return getVoiceNoteOnString (beat->getVoice(), string);
    }

    std::shared_ptr<Note> MeasureManager::getVoiceNoteOnString (const Voice* voice, int string) const
    {
        if (voice != nullptr)
            for (auto& note : voice->getNotes())
                if (note->getString() == string)
                    return note;

        return {};
    }

    std::shared_ptr<Note> MeasureManager::findNextNoteOnString (const Measure* measure, juce::int64 start,
                                                                int index, int string) const
    {
        if (measure == nullptr)
            return {};

        auto& beats = measure->getBeats();
        auto beat = findExtremeBeat (beats, true, [start] (const Beat& b) { return b.getStart() > start; });

        for (; beat != nullptr; beat = getNextBeat (beats, beat.get()))
        {
            auto* voice = beat->getVoice (index);

            if (isFilled (voice))
                if (auto note = getVoiceNoteOnString (voice, string))
                    return note;
        }

        return {};
    }

    std::shared_ptr<Note> MeasureManager::findNextNoteOnStringAfter (const Measure* measure, const Beat* beat,
                                                                     int index, int string) const
    {
        return beat != nullptr ? findNextNoteOnString (measure, beat->getStart(), index, string) : nullptr;
    }

    int MeasureManager::getNotePitch (const Measure* measure, const Note& note) const
    {
        int open = 0;

        if (note.getString() > 0 && getOpenPitch (getTrackOf (measure), note.getString(), open))
            return open + note.getFret();

        return note.getFret();
    }

    void MeasureManager::toggleTie (Note& note)
    {
        note.setTied (! note.isTied());
        note.getEffect().setDeadNote (false);
    }

    //==============================================================================
    std::shared_ptr<Beat> MeasureManager::getLatestBeat (const BeatList& beats) const
    {
        return findExtremeBeat (beats, false, [] (const Beat&) { return true; });
    }

    std::shared_ptr<Beat> MeasureManager::getLatestBeatBefore (const BeatList& beats, const Beat* beat) const
    {
        if (beat == nullptr)
            return {};

        const auto start = beat->getStart();
        return findExtremeBeat (beats, false, [start] (const Beat& b) { return b.getStart() < start; });
    }

    std::shared_ptr<Beat> MeasureManager::getNextBeat (const BeatList& beats, const Beat* beat) const
    {
        if (beat == nullptr)
            return {};

        const auto start = beat->getStart();
        return findExtremeBeat (beats, true, [start] (const Beat& b) { return b.getStart() > start; });
    }

    std::shared_ptr<Voice> MeasureManager::getFirstVoice (const BeatList& beats, int index) const
    {
        return voiceOf (findExtremeBeat (beats, true, [index] (const Beat& b) { return isFilled (b.getVoice (index)); }), index);
    }

    std::shared_ptr<Voice> MeasureManager::getLastVoice (const BeatList& beats, int index) const
    {
        return voiceOf (findExtremeBeat (beats, false, [index] (const Beat& b) { return isFilled (b.getVoice (index)); }), index);
    }

    std::shared_ptr<Voice> MeasureManager::getNextVoice (const BeatList& beats, const Beat* beat, int index) const
    {
        if (beat == nullptr)
            return {};

        const auto start = beat->getStart();
        return voiceOf (findExtremeBeat (beats, true, [start, index] (const Beat& b)
                                         { return b.getStart() > start && isFilled (b.getVoice (index)); }), index);
    }

    std::shared_ptr<Voice> MeasureManager::getPreviousVoice (const BeatList& beats, const Beat* beat, int index) const
    {
        if (beat == nullptr)
            return {};

        const auto start = beat->getStart();
        return voiceOf (findExtremeBeat (beats, false, [start, index] (const Beat& b)
                                         { return b.getStart() < start && isFilled (b.getVoice (index)); }), index);
    }

    std::shared_ptr<Voice> MeasureManager::getVoiceAtTick (const Measure* measure, juce::int64 tick, int index) const
    {
        if (measure != nullptr)
            for (auto& beat : measure->getBeats())
                if (isFilled (beat->getVoice (index)) && tick >= beat->getStart() && tick < getBeatEnd (*beat))
                    return beat->getSharedVoice (index);

        return {};
    }

    std::shared_ptr<Beat> MeasureManager::findBeatAtTick (const Measure* measure, juce::int64 tick) const
    {
        if (measure == nullptr)
            return {};

        return findExtremeBeat (measure->getBeats(), false, [this, tick] (const Beat& b)
        {
            return tick >= b.getStart() && tick < b.getStart() + getShortestVoiceDuration (b).getTicks();
        });
    }

    Duration MeasureManager::getShortestVoiceDuration (const Beat& beat) const
    {
        return hasFilledVoice (beat) ? beat.getDuration() : Duration (0);
    }

    std::shared_ptr<Beat> MeasureManager::findBeatByStart (const Measure* measure, juce::int64 tick) const
    {
        if (measure != nullptr)
            for (auto& beat : measure->getBeats())
                if (beat->getStart() == tick)
                    return beat;

        return {};
    }

    std::shared_ptr<Beat> MeasureManager::findBeatInTrack (const ScoreTrack* track, juce::int64 tick) const
    {
        if (track != nullptr)
            for (auto& measure : track->getMeasures())
                if (auto beat = findBeatByStart (measure.get(), tick))
                    return beat;

        return {};
    }

    std::shared_ptr<Beat> MeasureManager::getOrCreateBeat (Measure* measure, juce::int64 tick)
    {
        if (measure == nullptr)
            return {};

        if (auto beat = findBeatByStart (measure, tick))
            return beat;

        return measure->addBeat (createBeatAt (tick));
    }

    //==============================================================================
    int MeasureManager::getVelocityAt (const Measure* measure, juce::int64 tick) const
    {
        if (auto beat = findBeatByStart (measure, tick))
            return beat->getVoice()->getVelocity();

        return Velocities::defaultVelocity;
    }

    bool MeasureManager::findVelocityChange (const Measure* measure, int velocity, juce::int64 tick,
                                             juce::int64& outTick) const
    {
        if (measure != nullptr)
        {
            for (auto& beat : measure->getBeats())
            {
                if (beat->getStart() > tick && beat->getVoice()->getVelocity() != velocity)
                {
                    outTick = beat->getStart();
                    return true;
                }
            }
        }

        return false;
    }

    void MeasureManager::setVelocityInRange (int velocity, Measure* measure, juce::int64 from, juce::int64 to)
    {
        if (measure != nullptr)
            for (auto& beat : measure->getBeats())
                if (beat->getStart() >= from && beat->getStart() < to)
                    beat->getVoice()->setVelocity (velocity);
    }

    void MeasureManager::setVelocityInRangeAll (int velocity, const std::vector<std::shared_ptr<Measure>>& measures,
                                                juce::int64 from, juce::int64 to)
    {
        for (auto& measure : measures)
            setVelocityInRange (velocity, measure.get(), from, to);
    }

    bool MeasureManager::setStroke (Measure* measure, juce::int64 start, int strokeValue, int direction)
    {
        auto beat = findBeatByStart (measure, start);

        if (beat == nullptr)
            return false;

        beat->getStroke().setValue (strokeValue);
        beat->getStroke().setDirection (direction);
        return true;
    }

    void MeasureManager::removeChordAt (Measure* measure, juce::int64 start)
    {
        if (auto beat = findBeatByStart (measure, start))
            beat->removeChord();
    }

    void MeasureManager::setChord (Beat& beat, std::shared_ptr<Chord> chord)
    {
        beat.removeChord();
        beat.setChord (std::move (chord));
    }

    void MeasureManager::removeChord (Beat* beat)
    {
        if (beat != nullptr)
            beat->removeChord();
    }

    void MeasureManager::setText (Beat& beat, std::shared_ptr<ScoreText> text)
    {
        beat.removeText();

        if (text != nullptr && text->getText().isNotEmpty())
            beat.setText (std::move (text));
    }

    void MeasureManager::removeText (Beat& beat)
    {
        beat.removeText();
    }

    void MeasureManager::shiftBeat (Beat& beat, juce::int64 delta)
    {
        beat.setStart (beat.getStart() + delta);
    }

    void MeasureManager::shiftBeats (const BeatList& beats, juce::int64 delta)
    {
        for (auto& beat : beats)
            shiftBeat (*beat, delta);
    }

    void MeasureManager::shiftBeatsFrom (const BeatList& beats, juce::int64 from, juce::int64 delta)
    {
        BeatList moving;
        collectBeatsFrom (beats, from, moving);
        shiftBeats (moving, delta);
    }

    void MeasureManager::shiftMeasureBeats (Measure* measure, juce::int64 delta)
    {
        if (measure != nullptr)
            shiftBeats (measure->getBeats(), delta);
    }

    void MeasureManager::collectBeatsInRange (const BeatList& beats, juce::int64 from, juce::int64 to, BeatList& out) const
    {
        for (auto& beat : beats)
            if (beat->getStart() >= from && beat->getStart() < to)
                out.push_back (beat);
    }

    void MeasureManager::collectBeatsFrom (const BeatList& beats, juce::int64 from, BeatList& out) const
    {
        for (auto& beat : beats)
            if (beat->getStart() >= from)
                out.push_back (beat);
    }

    void MeasureManager::collectNotesOfBeat (const Beat& beat, NoteList& out) const
    {
        if (isFilled (beat.getVoice()))
            for (auto& note : beat.getVoice()->getNotes())
                out.push_back (note);
    }

    void MeasureManager::detachBeat (const Beat& beat)
    {
        if (auto* measure = beat.getMeasure())
            measure->removeBeat (&beat);
    }

    void MeasureManager::attachBeat (const std::shared_ptr<Beat>& beat, Measure& measure)
    {
        if (beat != nullptr)
            measure.addBeat (beat);
    }

    void MeasureManager::detachAllBeats (Measure& measure)
    {
        while (measure.getNumBeats() > 0)
            measure.removeBeat (measure.getBeats().front().get());
    }

    void MeasureManager::removeBeatsInRange (Measure& measure, juce::int64 from, juce::int64 to)
    {
        BeatList doomed;
        collectBeatsInRange (measure.getBeats(), from, to, doomed);

        for (auto& beat : doomed)
            measure.removeBeat (beat.get());
    }

    void MeasureManager::removeEmptyBeats (Measure& measure)
    {
        BeatList doomed;

        for (auto& beat : measure.getBeats())
            if (getShortestVoiceDuration (*beat).getValue() == 0)
                doomed.push_back (beat);

        for (auto& beat : doomed)
            measure.removeBeat (beat.get());
    }

    void MeasureManager::sortBeats (Measure& measure)
    {
        measure.sortBeats();
    }

    //==============================================================================
    bool MeasureManager::fitBeatDuration (Measure* measure, const std::shared_ptr<Beat>& beat, int index,
                                          Duration& newDuration, bool tryMove, bool keepCurrent)
    {
        if (measure == nullptr || beat == nullptr)
            return false;

        sortBeats (*measure);

        const auto beatStart = beat->getStart();
        const auto newEnd = beatStart + newDuration.getTicks();
        const auto measureEnd = getMeasureEnd (*measure);
        const BeatList beats = measure->getBeats();

        auto ownBeat = findBeatByStart (measure, beatStart);
        auto own = voiceOf (ownBeat, index);

        // Shortening always fits; the gap it leaves is filled afterwards.
        if (isFilled (own.get()) && newDuration.getTicks() <= getBeatLength (*ownBeat))
            return true;

        auto next = voiceOf (findExtremeBeat (beats, true, [beatStart, index] (const Beat& b)
                                              { return b.getStart() > beatStart && isFilled (b.getVoice (index)); }), index);

        if (! isFilled (own.get()))
        {
            const auto limit = next != nullptr ? next->getBeat()->getStart() : measureEnd;

            if (newEnd < limit + fitTolerance)
                return true;
        }

        // The rests that follow may be absorbed up to the first sounding voice or text.
        if (isRest (next.get()))
        {
            VoiceList run;
            auto limit = measureEnd;

            for (auto current = next; current != nullptr;)
            {
                auto* currentBeat = current->getBeat();

                if (! isRest (current.get()) || currentBeat->getText() != nullptr)
                {
                    limit = currentBeat->getStart();
                    break;
                }

                run.push_back (current);
                current = getNextVoice (beats, currentBeat, index);
            }

            if (newEnd <= limit + fitTolerance)
            {
                for (auto& rest : run)
                    clearVoice (*rest);

                return true;
            }
        }

        if (tryMove && next != nullptr)
        {
            const auto nextStart = next->getBeat()->getStart();
            const auto overlap = newEnd - nextStart;
            juce::int64 free = 0;

            if (auto* beatVoice = beat->getVoice (index))
                for (auto rest = nextRestVoice (beats, *beatVoice); rest != nullptr; rest = nextRestVoice (beats, *rest))
                    free += getBeatLength (*rest->getBeat());

            if (overlap <= free + fitTolerance)
            {
                // Each sounding voice moves by the overlap still uncovered when it is reached;
                // the rests give up their length. The amounts are decided front to back and
                // applied back to front, so that no voice lands on one that has yet to move.
                auto remaining = overlap;
                VoiceList moving, rests;
                std::vector<juce::int64> amounts;

                for (auto& b : beats)
                {
                    auto voice = b->getSharedVoice (index);

                    if (b->getStart() < nextStart || ! isFilled (voice.get()))
                        continue;

                    if (voice->getNumNotes() > 0)
                    {
                        if (remaining > 0)
                        {
                            moving.push_back (voice);
                            amounts.push_back (remaining);
                        }
                    }
                    else
                    {
                        remaining -= getBeatLength (*b);
                        rests.push_back (voice);
                    }
                }

                for (auto& rest : rests)
                    clearVoice (*rest);

                for (size_t i = moving.size(); i-- > 0;)
                    shiftVoice (moving[i], amounts[i]);

                return true;
            }
        }

        if (keepCurrent && isFilled (own.get()))
        {
            newDuration = ownBeat->getDuration();
            return true;
        }

        return false;
    }

    bool MeasureManager::setBeatDuration (Measure* measure, const std::shared_ptr<Beat>& beat, const Duration& duration,
                                          int index, bool tryMove)
    {
        auto fitted = duration;

        if (! fitBeatDuration (measure, beat, index, fitted, tryMove, false))
            return false;

        beat->setDuration (fitted);

        if (auto voice = beat->getSharedVoice (index))
            realignFollowingRest (measure, *voice);

        return true;
    }

    bool MeasureManager::setBeatDurationOf (const std::shared_ptr<Beat>& beat, const Duration& duration, int index)
    {
        if (beat == nullptr || beat->getMeasure() == nullptr)
            return false;

        return setBeatDuration (beat->getMeasure(), beat, duration, index, false);
    }

    void MeasureManager::realignFollowingRest (Measure* measure, Voice& voice)
    {
        auto* beat = voice.getBeat();

        if (measure == nullptr || beat == nullptr)
            return;

        const auto voiceEnd = getBeatEnd (*beat);
        const auto editedDuration = beat->getDuration();
        const auto measureEnd = getMeasureEnd (*measure);

        fillMeasureGaps (measure, songManager.getPreviousMeasure (*measure).get());

        auto next = getNextVoice (measure->getBeats(), beat, voice.getIndex());

        if (! isRest (next.get()) || voiceEnd > measureEnd)
            return;

        // The rest is to start where the voice ends, on the beat unit when one is near and the
        // rest still fits before whatever follows it there.
        auto* nextBeat = next->getBeat();
        const auto nextStart = nextBeat->getStart();
        const auto nextLength = getBeatLength (*nextBeat);
        auto following = getNextVoice (measure->getBeats(), nextBeat, voice.getIndex());
        const auto limit = following != nullptr ? following->getBeat()->getStart() : measureEnd;
        auto target = snapToBeatUnit (measure, voiceEnd);

        if (target + nextLength > limit)
            target = voiceEnd;

        if (target < measureEnd && target + nextLength <= limit)
        {
            shiftVoice (next, target - nextStart);

            if (auto* moved = next->getBeat())
                if (auto movedBeat = moved->getShared())
                    setBeatDuration (measure, movedBeat, editedDuration, next->getIndex(), false);
        }
    }

    void MeasureManager::fillRests (Measure* measure, juce::int64 start, juce::int64 length, int index)
    {
        if (measure == nullptr || length < minimumTicks)
            return;

        const auto spanEnd = start + length;

        // Rests start on beat-unit boundaries when one is near, unless the snap would leave too
        // little to fill; the values are taken from what is left after it, so that a snapped
        // run never reaches past the span.
        for (;;)
        {
            if (const auto snapped = snapToBeatUnit (measure, start); spanEnd - snapped >= minimumTicks)
                start = snapped;

            const auto remaining = spanEnd - start;

            if (remaining < minimumTicks)
                break;

            const auto value = Duration::fromTicks (remaining, minimumDuration, fitTolerance, false, false);
            auto beat = findBeatByStart (measure, start);
            const bool created = beat == nullptr;

            if (created)
                beat = createBeatAt (start);

            beat->setDuration (value);

            if (auto* voice = beat->getVoice (index))
                voice->setEmpty (false);

            if (created)
            {
                auto before = getLatestBeatBefore (measure->getBeats(), beat.get());
                measure->addBeat (beat);

                if (before != nullptr && before->getVoice (index) != nullptr && beat->getVoice (index) != nullptr)
                    beat->getVoice (index)->setVelocity (before->getVoice (index)->getVelocity());
            }

            start += value.getTicks();
        }
    }

    void MeasureManager::fillMeasureGaps (Measure* measure, const Measure* previous)
    {
        if (measure == nullptr)
            return;

        const auto start = getMeasureStart (*measure);
        const auto end = getMeasureEnd (*measure);
        auto first = getFirstVoice (measure->getBeats(), 0);

        // A measure with nothing in it (or only empty voices) becomes one run of rests that
        // carries on the dynamic of the previous measure.
        if (first == nullptr)
        {
            fillRests (measure, start, end - start, 0);

            if (auto earliest = getEarliestBeat (measure->getBeats()))
            {
                int velocity = Velocities::defaultVelocity;

                if (previous != nullptr)
                    if (auto latest = getLatestBeat (previous->getBeats()))
                        velocity = latest->getVoice()->getVelocity();

                earliest->getVoice()->setVelocity (velocity);
            }

            return;
        }

        if (first->getBeat()->getStart() > start)
            fillRests (measure, start, first->getBeat()->getStart() - start, 0);

        for (auto beat = getEarliestBeat (measure->getBeats()); beat != nullptr;
             beat = getNextBeat (measure->getBeats(), beat.get()))
        {
            if (! isFilled (beat->getVoice()))
                continue;

            const auto voiceEnd = getBeatEnd (*beat);
            auto next = getNextVoice (measure->getBeats(), beat.get(), 0);
            const auto limit = next != nullptr ? next->getBeat()->getStart() : end;

            if (voiceEnd < limit)
                fillRests (measure, voiceEnd, limit - voiceEnd, 0);
        }
    }

    juce::int64 MeasureManager::snapToBeatUnit (const Measure* measure, juce::int64 tick) const
    {
        if (measure == nullptr)
            return tick;

        const auto unit = SongManager::getBeatUnitTicks (*measure->getHeader());
        const auto past = ((tick % unit) + unit) % unit;
        const auto boundary = past == 0 ? tick : tick + unit - past;

        return boundary < tick + minimumTicks ? boundary : tick;
    }

    void MeasureManager::removeVoicesOutOfMeasure (Measure* measure)
    {
        if (measure == nullptr)
            return;

        const auto start = getMeasureStart (*measure);
        const auto end = getMeasureEnd (*measure);
        VoiceList outside;

        for (auto& beat : measure->getBeats())
            if (isFilled (beat->getVoice()) && (beat->getStart() < start || getBeatEnd (*beat) > end))
                outside.push_back (beat->getSharedVoice (0));

        for (auto& voice : outside)
            clearVoice (*voice);
    }

    void MeasureManager::relocateBeats (Measure* measure, bool allowGrow)
    {
        auto* track = getTrackOf (measure);

        if (track == nullptr)
            return;

        const auto start = getMeasureStart (*measure);
        const auto end = getMeasureEnd (*measure);
        BeatList misplaced;

        for (auto& beat : measure->getBeats())
            if (beat->getStart() < start || beat->getStart() >= end
                 || (isFilled (beat->getVoice()) && getBeatEnd (*beat) > end))
                misplaced.push_back (beat);

        for (auto& beat : misplaced)
        {
            detachBeat (*beat);
            relocateBeat (beat, track, allowGrow);
        }
    }

    void MeasureManager::relocateBeat (const std::shared_ptr<Beat>& beat, ScoreTrack* track, bool allowGrow)
    {
        if (beat == nullptr || track == nullptr)
            return;

        detachBeat (*beat);

        auto target = track->getMeasureAtTick (beat->getStart());

        if (target == nullptr)
        {
            if (! allowGrow && beat->isRestBeat() && beat->getText() == nullptr)
                return;

            auto* song = track->getSong();

            while (target == nullptr)
            {
                if (beat->getStart() < SongManager::firstTick || song == nullptr
                     || song->countMeasureHeaders() >= SongManager::maxMeasures)
                    return;

                // Appending only helps a beat beyond the song's end; a beat that falls between
                // measures of a broken track is dropped instead of growing the song forever.
                if (auto last = songManager.getLastMeasureHeader (song))
                    if (beat->getStart() < last->getStart() + last->getLength())
                        return;

                const auto measuresBefore = track->getNumMeasures();
                songManager.appendMeasure (song);

                if (track->getNumMeasures() <= measuresBefore)
                    return;

                target = track->getMeasureAtTick (beat->getStart());
            }
        }

        auto* voice = beat->getVoice();
        const auto targetEnd = getMeasureEnd (*target);

        if (isFilled (voice) && getBeatEnd (*beat) > targetEnd)
        {
            const auto overflow = getBeatEnd (*beat) - targetEnd;
            const auto inside = getBeatLength (*beat) - overflow;
            const bool sounding = voice->getNumNotes() > 0;

            // No note value is as short as a sliver below the smallest step, so such a part
            // cannot stay before the barline: a rest is dropped (the gap is filled again with
            // rests that fit), a note starts at the barline with the length that lay beyond it.
            if (inside < minimumTicks)
            {
                if (! sounding)
                    return;

                beat->setStart (targetEnd);
                beat->setDuration (Duration::fromTicks (overflow, minimumDuration, fitTolerance, true, true));
                relocateBeat (beat, track, allowGrow);
                return;
            }

            beat->setDuration (Duration::fromTicks (inside, minimumDuration, fitTolerance, sounding, sounding));

            // Likewise a carried-over sliver would overlap what follows; it is left out.
            if (overflow >= minimumTicks)
            {
                auto rest = Duration::fromTicks (overflow, minimumDuration, fitTolerance, sounding, sounding);

                if (rest.getValue() != 0)
                {
                    auto continuation = findBeatInTrack (track, targetEnd);

                    if (continuation == nullptr)
                        continuation = createBeatAt (targetEnd);

                    auto* continuationVoice = continuation->getVoice();
                    continuationVoice->setVelocity (voice->getVelocity());

                    for (auto& note : voice->getNotes())
                    {
                        auto tied = getFactory().createNote();
                        tied->setFret (note->getFret());
                        tied->setString (note->getString());
                        tied->setTied (true);
                        continuationVoice->addNote (tied);
                    }

                    continuationVoice->setEmpty (false);
                    continuation->setDuration (rest);
                    relocateBeat (continuation, track, allowGrow);
                }
            }
        }

        target->addBeat (beat);
    }

    void MeasureManager::removeOverlappedRests (Measure* measure)
    {
        if (measure == nullptr)
            return;

        BeatList filled;

        for (auto& beat : measure->getBeats())
            if (isFilled (beat->getVoice()))
                filled.push_back (beat);

        std::stable_sort (filled.begin(), filled.end(), [] (auto& a, auto& b) { return a->getStart() < b->getStart(); });
        VoiceList doomed;

        for (size_t i = 0; i < filled.size(); ++i)
        {
            for (size_t j = i + 1; j < filled.size() && filled[j]->getStart() < getBeatEnd (*filled[i]) - fitTolerance; ++j)
            {
                for (auto* beat : { filled[i].get(), filled[j].get() })
                    if (isRest (beat->getVoice()))
                        doomed.push_back (beat->getSharedVoice (0));
            }
        }

        for (auto& rest : doomed)
            if (! rest->isEmpty())
                clearVoice (*rest);
    }

    void MeasureManager::resolveOverlaps (Measure* measure)
    {
        if (measure == nullptr)
            return;

        const auto end = getMeasureEnd (*measure);

        for (bool restart = true; restart;)
        {
            restart = false;
            std::shared_ptr<Beat> previous;
            const BeatList beats = measure->getBeats();

            for (auto& current : beats)
            {
                if (previous != nullptr && previous->getStart() <= current->getStart())
                {
                    if (current->getStart() < previous->getStart() + mergeWindow)
                    {
                        auto* into = previous->getVoice();
                        const auto notes = current->getVoice()->getNotes();

                        for (auto& note : notes)
                        {
                            current->getVoice()->removeNote (note.get());
                            into->addNote (note);
                        }

                        if (previous->getChord() == nullptr && current->getChord() != nullptr)
                        {
                            auto chord = current->getChord();
                            current->removeChord();
                            previous->setChord (chord);
                        }

                        if (previous->getText() == nullptr && current->getText() != nullptr)
                        {
                            auto text = current->getText();
                            current->removeText();
                            previous->setText (text);
                        }

                        if (getBeatLength (*current) > getBeatLength (*previous) && getBeatEnd (*current) <= end)
                            previous->setDuration (current->getDuration());

                        detachBeat (*current);
                        restart = true;
                        break;
                    }

                    if (previous->getStart() < current->getStart() && current->getStart() < getBeatEnd (*previous))
                    {
                        if (! hasNotes (*current))
                        {
                            detachBeat (*current);
                            restart = true;
                            break;
                        }

                        previous->setDuration (Duration::fromTicks (current->getStart() - previous->getStart(),
                                                                    minimumDuration, fitTolerance, true, true));
                    }
                }

                if (getBeatEnd (*current) > end)
                {
                    if (! hasNotes (*current))
                    {
                        detachBeat (*current);
                        restart = true;
                        break;
                    }

                    current->setDuration (Duration::fromTicks (end - current->getStart(), minimumDuration,
                                                               fitTolerance, true, true));
                }

                previous = current;
            }
        }
    }

    bool MeasureManager::shiftVoicesFrom (Measure* measure, juce::int64 from, juce::int64 move, int index,
                                          const Duration& fill)
    {
        if (measure == nullptr || move == 0)
            return false;

        // In start order, so that voices moved one after another never land on each other.
        sortBeats (*measure);

        const auto start = getMeasureStart (*measure);
        const auto end = getMeasureEnd (*measure);
        BeatList candidates;
        VoiceList toMove, toRemove;

        for (auto& beat : measure->getBeats())
        {
            if (beat->getStart() < from)
                continue;

            candidates.push_back (beat);

            if (auto voice = beat->getSharedVoice (index); isFilled (voice.get()))
                toMove.push_back (voice);
        }

        auto isLooseRest = [] (const Voice& voice)
        {
            return (voice.getNumNotes() == 0 || voice.isEmpty()) && voice.getBeat()->getText() == nullptr;
        };

        auto dropCandidate = [&candidates] (const Beat* beat)
        {
            candidates.erase (std::remove_if (candidates.begin(), candidates.end(),
                                              [beat] (auto& b) { return b.get() == beat; }),
                              candidates.end());
        };

        auto first = getFirstVoice (candidates, index);

        while (first != nullptr && isLooseRest (*first) && first->getBeat()->getStart() + move < start)
        {
            auto* beat = first->getBeat();
            dropCandidate (beat);
            toRemove.push_back (first);
            first = getNextVoice (candidates, beat, index);
        }

        auto last = getLastVoice (candidates, index);

        while (last != nullptr && isLooseRest (*last) && getBeatEnd (*last->getBeat()) + move > end)
        {
            auto* beat = last->getBeat();
            dropCandidate (beat);
            toRemove.push_back (last);
            last = getPreviousVoice (candidates, beat, index);
        }

        if (first != nullptr && last != nullptr && getBeatLength (*last->getBeat()) > 0)
            if (first->getBeat()->getStart() + move < start || getBeatEnd (*last->getBeat()) + move > end)
                return false;

        shiftVoices (toMove, move);

        for (auto& voice : toRemove)
            clearVoice (*voice);

        const auto fillTicks = fill.getTicks();

        if (fill.getValue() != 0 && fillTicks > 0)
        {
            juce::int64 position = from;
            juce::int64 limit = end;

            if (move < 0)
            {
                if (auto lastVoice = getLastVoice (measure->getBeats(), index))
                    position = getBeatEnd (*lastVoice->getBeat());
            }
            else
            {
                BeatList after;
                collectBeatsFrom (measure->getBeats(), from, after);

                if (auto firstAfter = getFirstVoice (after, index))
                    limit = firstAfter->getBeat()->getStart();
            }

            if (position + fillTicks <= limit)
            {
                auto beat = getOrCreateBeat (measure, position);
                beat->setDuration (fill);
                beat->getVoice (index)->setEmpty (false);
            }
        }

        removeEmptyBeats (*measure);
        return true;
    }

    //==============================================================================
    std::shared_ptr<Note> MeasureManager::insertNoteByPitch (Measure* measure, int pitch, juce::int64 start,
                                                             juce::int64 length, int index, int velocity)
    {
        if (measure == nullptr)
            return {};

        auto newSpan = std::make_shared<SongManager::TempNote>();
        newSpan->pitch = pitch;
        newSpan->start = start;
        newSpan->firstStart = start;
        newSpan->end = start + length;
        newSpan->velocity = velocity;

        SongManager::TempNoteList spans { newSpan };
        const BeatList recorded = measure->getBeats();

        for (auto& beat : recorded)
        {
            auto* voice = beat->getVoice (index);

            if (getBeatLength (*beat) <= 0 || ! isFilled (voice) || voice->getNumNotes() == 0)
                continue;

            const auto beatStart = beat->getStart();
            const auto beatEnd = getBeatEnd (*beat);

            for (auto& note : voice->getNotes())
            {
                const auto notePitch = getNotePitch (measure, *note);

                if (note->isTied())
                {
                    auto held = std::find_if (spans.begin(), spans.end(), [&] (auto& span)
                    {
                        return span != newSpan && span->pitch == notePitch && span->end == beatStart;
                    });

                    if (held != spans.end())
                    {
                        (*held)->end = beatEnd;
                        continue;
                    }
                }

                auto span = std::make_shared<SongManager::TempNote>();
                span->pitch = notePitch;
                span->start = beatStart;
                span->firstStart = beatStart;
                span->end = beatEnd;
                span->velocity = voice->getVelocity();
                spans.push_back (span);
            }
        }

        detachAllBeats (*measure);

        // The new note wins over an existing one of its pitch: the old one ends where the new
        // one starts, or starts where it ends; neither is tied at its new start.
        for (auto& span : spans)
        {
            if (span == newSpan || span->pitch != pitch)
                continue;

            if (span->start <= newSpan->start && newSpan->start <= span->end)
                span->end = newSpan->start;
            else if (newSpan->start < span->start && span->start < newSpan->end && newSpan->end <= span->end)
                span->start = newSpan->end;

            span->firstStart = span->start;
        }

        spans.erase (std::remove_if (spans.begin(), spans.end(),
                                     [] (auto& span) { return isShortSpan (span->end - span->start); }),
                     spans.end());

        std::shared_ptr<Note> created;
        auto lastBeat = songManager.notesToBeats (measure, spans, index, false, &created, pitch, start);

        if (lastBeat != nullptr && lastBeat->getVoice (index) != nullptr)
            realignFollowingRest (measure, *lastBeat->getVoice (index));
        else
            fillMeasureGaps (measure, songManager.getPreviousMeasure (*measure).get());

        assignStrings (measure, index);

        if (created != nullptr)
            for (auto& beat : measure->getBeats())
                if (auto* voice = beat->getVoice (index))
                    for (auto& note : voice->getNotes())
                        if (note == created)
                            return created;

        return {};
    }

    bool MeasureManager::isStringAvailable (const StringList& strings, int number) const
    {
        return std::any_of (strings.begin(), strings.end(), [number] (auto& s) { return s->getNumber() == number; });
    }

    void MeasureManager::assignStrings (Measure* measure, int index)
    {
        if (measure == nullptr)
            return;

        // Plain values throughout: this runs for every measure of an imported song, where
        // allocating per beat cost more than the placing itself.
        struct OpenString { int number, tuning; };
        using PitchStrings = std::vector<std::pair<int, int>>;     // pitch -> string number

        auto* track = getTrackOf (measure);
        std::vector<OpenString> trackStrings, available;

        // Strings are numbered by their place in the track's list, as every note lookup reads them.
        if (track != nullptr)
            for (int i = 0; i < track->getNumStrings(); ++i)
                trackStrings.push_back ({ i + 1, track->getStrings()[(size_t) i]->getTuning() });

        PitchStrings carried, fresh;
        NoteList unplaced;

        auto find = [] (const PitchStrings& list, int pitch)
        {
            return std::find_if (list.begin(), list.end(), [pitch] (auto& p) { return p.first == pitch; });
        };

        auto remember = [&fresh, &find] (int pitch, int number)
        {
            auto found = find (fresh, pitch);

            if (found != fresh.end())
                fresh[(size_t) (found - fresh.begin())].second = number;
            else
                fresh.push_back ({ pitch, number });
        };

        auto take = [&available] (int number)
        {
            available.erase (std::remove_if (available.begin(), available.end(),
                                             [number] (auto& s) { return s.number == number; }),
                             available.end());
        };

        for (auto& beat : measure->getBeats())
        {
            auto* voice = beat->getVoice (index);
            fresh.clear();

            if (voice == nullptr)
            {
                carried.clear();
                continue;
            }

            available = trackStrings;
            unplaced.clear();
            const auto& notes = voice->getNotes();

            // Notes that already have a string keep it, and nothing else may take it.
            for (auto& note : notes)
                if (note->getString() >= 1)
                    take (note->getString());

            for (auto& note : notes)
            {
                if (note->getString() >= 1 || ! note->isTied())
                    continue;

                const auto notePitch = note->getFret();
                auto held = find (carried, notePitch);

                if (held != carried.end()
                     && std::any_of (available.begin(), available.end(), [n = held->second] (auto& s) { return s.number == n; }))
                {
                    const auto number = held->second;
                    note->setString (number);
                    note->setFret (notePitch - trackStrings[(size_t) (number - 1)].tuning);
                    remember (notePitch, number);
                    take (number);
                }
            }

            for (auto& note : notes)
            {
                if (note->getString() >= 1)
                    continue;

                if (available.empty())
                {
                    unplaced.push_back (note);
                    continue;
                }

                const auto notePitch = note->getFret();
                auto placedPitch = notePitch;

                // A pitch below every free open string would get a negative fret: it is played an
                // octave (or several) higher instead.
                int lowestOpen = available.front().tuning;

                for (auto& s : available)
                    lowestOpen = std::min (lowestOpen, s.tuning);

                if (placedPitch < lowestOpen)
                    placedPitch += ((lowestOpen - placedPitch + octave - 1) / octave) * octave;

                const OpenString* best = nullptr;

                for (auto& s : available)
                {
                    const auto fret = placedPitch - s.tuning;

                    if (fret >= 0 && (best == nullptr || fret < placedPitch - best->tuning))
                        best = &s;
                }

                jassert (best != nullptr);
                const auto chosen = *best;
                note->setString (chosen.number);
                note->setFret (placedPitch - chosen.tuning);
                remember (notePitch, chosen.number);
                take (chosen.number);
            }

            for (auto& note : unplaced)
            {
                note->setVoice (nullptr);
                voice->removeNote (note.get());
            }

            voice->sortNotes();
            std::swap (carried, fresh);
        }
    }

    //==============================================================================
    StringList MeasureManager::collectSortedStrings (const ScoreTrack& track, int semitones) const
    {
        StringList sorted (track.getStrings());

        std::stable_sort (sorted.begin(), sorted.end(), [semitones] (auto& a, auto& b)
        {
            return semitones > 0 ? a->getTuning() < b->getTuning() : a->getTuning() > b->getTuning();
        });

        return sorted;
    }

    void MeasureManager::transposeMeasure (Measure* measure, int semitones, bool keepStrings, bool includeChords)
    {
        auto* track = getTrackOf (measure);

        if (semitones == 0 || track == nullptr)
            return;

        const auto sorted = collectSortedStrings (*track, semitones);
        const auto beats = measure->getBeats();

        for (auto& beat : beats)
            transposeBeat (*beat, sorted, semitones, keepStrings, includeChords, -1);
    }

    void MeasureManager::retuneMeasure (Measure* measure, const std::vector<int>& amounts, bool keepStrings,
                                        bool includeChords)
    {
        auto* track = getTrackOf (measure);

        if (amounts.empty() || track == nullptr)
            return;

        // The order depends only on the direction of the shift.
        const auto raising = collectSortedStrings (*track, 1);
        const auto lowering = collectSortedStrings (*track, -1);
        const auto beats = measure->getBeats();

        for (auto& beat : beats)
        {
            NoteList held (amounts.size());

            for (size_t n = 1; n <= amounts.size(); ++n)
                held[n - 1] = getVoiceNoteOnString (beat->getVoice(), (int) n);

            for (size_t n = 1; n <= amounts.size(); ++n)
            {
                if (held[n - 1] == nullptr || amounts[n - 1] == 0)
                    continue;

                transposeBeat (*beat, amounts[n - 1] > 0 ? raising : lowering, amounts[n - 1], keepStrings,
                               includeChords, held[n - 1]->getString());
            }
        }
    }

    void MeasureManager::transposeBeat (Beat& beat, const StringList& sorted, int semitones, bool keepStrings,
                                        bool includeChords, int stringFilter)
    {
        if (semitones == 0)
            return;

        NoteList notes;
        collectNotesOfBeat (beat, notes);

        for (size_t i = sorted.size(); i-- > 0;)
        {
            const auto number = sorted[i]->getNumber();

            if (stringFilter != -1 && number != stringFilter)
                continue;

            std::shared_ptr<Note> onString;

            for (auto& note : notes)
                if (note->getString() == number)
                    onString = note;

            if (onString != nullptr)
                transposeNote (onString, notes, sorted, semitones, keepStrings, false);

            if (includeChords && beat.getChord() != nullptr)
            {
                auto& chord = *beat.getChord();
                const auto chordIndex = number - 1;

                if (juce::isPositiveAndBelow (chordIndex, chord.getNumStrings()) && chord.getFret (chordIndex) != Chord::notPlayed)
                    transposeChordFret (chord, chordIndex, sorted, semitones, keepStrings, false);

                chord.setFirstFret (-1);
            }
        }
    }

    bool MeasureManager::transposeNote (const std::shared_ptr<Note>& note, NoteList& notes, const StringList& sorted,
                                        int semitones, bool keepStrings, bool mustMove)
    {
        const auto newFret = note->getFret() + semitones;
        bool fitsHere = false;

        if (newFret >= 0 && newFret <= maxNoteFret)
        {
            if (keepStrings && ! mustMove)
            {
                note->setFret (newFret);
                return true;
            }

            fitsHere = true;
        }

        auto position = std::find_if (sorted.begin(), sorted.end(),
                                      [&note] (auto& s) { return s->getNumber() == note->getString(); });

        // A note on a string the track does not have is left alone unless it can stay.
        if (position == sorted.end())
        {
            if (fitsHere && ! mustMove)
                note->setFret (newFret);

            return fitsHere;
        }

        const auto pitch = (*position)->getTuning() + note->getFret() + semitones;

        auto moveTo = [&note] (const InstrString& target, int fret)
        {
            note->setFret (fret);
            note->setString (target.getNumber());

            if (auto* voice = note->getVoice())
                voice->sortNotes();
        };

        for (auto t = std::next (position); t != sorted.end(); ++t)
        {
            const auto fret = pitch - (*t)->getTuning();

            if (fret < 0 || fret > maxNoteFret)
                continue;

            std::shared_ptr<Note> other;

            for (auto& candidate : notes)
                if (candidate != note && candidate->getString() == (*t)->getNumber())
                    other = candidate;

            if (other == nullptr)
            {
                moveTo (**t, fret);
                return true;
            }

            const bool otherStayed = transposeNote (other, notes, sorted, 0, keepStrings, ! fitsHere);

            if (! otherStayed || other->getString() != (*t)->getNumber())
            {
                moveTo (**t, fret);
                return true;
            }
        }

        if (! mustMove && fitsHere)
        {
            note->setFret (newFret);
            return true;
        }

        notes.erase (std::remove (notes.begin(), notes.end(), note), notes.end());
        removeNote (note, true);
        return false;
    }

    bool MeasureManager::transposeChordFret (Chord& chord, int stringIndex, const StringList& sorted,
                                             int semitones, bool keepStrings, bool mustMove)
    {
        const auto fret = chord.getFret (stringIndex);
        const auto newFret = fret + semitones;
        bool fitsHere = false;

        if (newFret >= 0 && newFret <= maxChordFret)
        {
            if (keepStrings && ! mustMove)
            {
                chord.setFret (stringIndex, newFret);
                return true;
            }

            fitsHere = true;
        }

        auto position = std::find_if (sorted.begin(), sorted.end(),
                                      [stringIndex] (auto& s) { return s->getNumber() == stringIndex + 1; });

        if (position != sorted.end())
        {
            const auto pitch = (*position)->getTuning() + fret + semitones;

            for (auto t = std::next (position); t != sorted.end(); ++t)
            {
                const auto targetFret = pitch - (*t)->getTuning();
                const auto targetIndex = (*t)->getNumber() - 1;

                if (targetFret < 0 || targetFret > maxChordFret || ! juce::isPositiveAndBelow (targetIndex, chord.getNumStrings()))
                    continue;

                bool free = chord.getFret (targetIndex) == Chord::notPlayed;

                if (! free)
                {
                    const bool otherStayed = transposeChordFret (chord, targetIndex, sorted, 0, keepStrings, ! fitsHere);
                    free = ! otherStayed || chord.getFret (targetIndex) == Chord::notPlayed;
                }

                if (free)
                {
                    chord.setFret (stringIndex, Chord::notPlayed);
                    chord.setFret (targetIndex, targetFret);
                    return true;
                }
            }
        }

        if (! mustMove && fitsHere)
        {
            chord.setFret (stringIndex, newFret);
            return true;
        }

        chord.setFret (stringIndex, Chord::notPlayed);
        return false;
    }

    bool MeasureManager::shiftNoteFret (const Measure* measure, juce::int64 start, int string, int semitones, bool dryRun)
    {
        auto note = getNoteOnString (measure, start, string);

        if (note == nullptr)
            return false;

        const auto newFret = note->getFret() + semitones;

        if (newFret < 0 || (newFret > maxNoteFret && ! isDrumTrack (getTrackOf (measure))))
            return false;

        if (! dryRun)
            note->setFret (newFret);

        return true;
    }

    int MeasureManager::moveNoteToString (const Measure* measure, juce::int64 start, int string, int step, bool dryRun)
    {
        auto note = getNoteOnString (measure, start, string);
        auto* track = getTrackOf (measure);

        if (note == nullptr || track == nullptr || step == 0)
            return 0;

        const auto count = track->getNumStrings();
        auto beat = findBeatByStart (measure, start);
        auto target = string + step;

        while (target >= 1 && target <= count && getBeatNoteOnString (beat.get(), target) != nullptr)
            target += step;

        int fromOpen = 0, toOpen = 0;

        if (target < 1 || target > count || ! getOpenPitch (track, note->getString(), fromOpen)
             || ! getOpenPitch (track, target, toOpen))
            return 0;

        const auto fret = fromOpen + note->getFret() - toOpen;

        if (fret < 0 || (fret > maxNoteFret && ! isDrumTrack (track)))
            return 0;

        if (! dryRun)
        {
            note->setFret (fret);
            note->setString (target);

            if (auto* voice = note->getVoice())
                voice->sortNotes();
        }

        return target;
    }

    bool MeasureManager::raiseNoteSemitone (const Note& note, bool dryRun)
    {
        auto* beat = getMeasuredBeatOf (note);

        if (beat == nullptr)
            return false;

        return shiftNoteFret (beat->getMeasure(), beat->getStart(), note.getString(), 1, dryRun);
    }

    bool MeasureManager::lowerNoteSemitone (const Note& note, bool dryRun)
    {
        auto* beat = getMeasuredBeatOf (note);

        if (beat == nullptr)
            return false;

        return shiftNoteFret (beat->getMeasure(), beat->getStart(), note.getString(), -1, dryRun);
    }

    int MeasureManager::moveNoteStringUp (const Note& note, bool dryRun)
    {
        auto* beat = getMeasuredBeatOf (note);

        if (beat == nullptr)
            return 0;

        return moveNoteToString (beat->getMeasure(), beat->getStart(), note.getString(), -1, dryRun);
    }

    int MeasureManager::moveNoteStringDown (const Note& note, bool dryRun)
    {
        auto* beat = getMeasuredBeatOf (note);

        if (beat == nullptr)
            return 0;

        return moveNoteToString (beat->getMeasure(), beat->getStart(), note.getString(), 1, dryRun);
    }
}
