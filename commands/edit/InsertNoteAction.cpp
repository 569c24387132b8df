#include "commands/edit/InsertNoteAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl
{
    InsertNoteAction::InsertNoteAction (SongDoc* doc)
        : EditActionBase (doc, "action.note.insert", "action.note.insert", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool InsertNoteAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();

        if (c == nullptr || c->measure == nullptr || caret == nullptr || c->length <= 0)
            return false;

        // The caller's measure may have left the song since it was taken (a measure deletion).
        if (! isMeasureOfSong (c->measure.get()))
            return false;

        auto* track = dynamic_cast<ScoreTrack*> (c->measure->getTrack());

        if (track == nullptr)
            return false;

        const int voiceIndex = caret->getVoiceIndex();

        struct Accents { juce::int64 start; bool accented, heavy; };
        std::vector<Accents> accents;

        for (auto& beat : c->measure->getBeats())
            if (auto* voice = beat->getVoice (voiceIndex))
                accents.push_back ({ beat->getStart(), voice->hasAccent(), voice->hasHeavyAccent() });

        // The record holds the measure that changes: the context's.
        auto record = UndoableMeasureGeneric::create (*getDocument(), c->measure);

        if (record == nullptr)
            return false;

        auto& measures = *getMeasureManager();
        const auto note = measures.insertNoteByPitch (c->measure.get(), c->midiValue, c->start, c->length, voiceIndex, c->velocity);

        if (note == nullptr)
        {
            // Nothing survived: put back whatever the attempt touched.
            record->undo();
            return false;
        }

        for (auto& a : accents)
        {
            if (auto beat = measures.findBeatByStart (c->measure.get(), a.start))
            {
                if (auto* voice = beat->getVoice (voiceIndex))
                {
                    for (auto& n : voice->getNotes())
                    {
                        if (a.heavy)
                            n->getEffect().setHeavyAccentuatedNote (true);
                        else if (a.accented)
                            n->getEffect().setAccentuatedNote (true);
                    }
                }
            }
        }

        const auto* beat = note->getVoice() != nullptr ? note->getVoice()->getBeat() : nullptr;
        const auto tick = beat != nullptr ? beat->getStart() : c->start;
        caret->setPositionLocked (track->getNumber(), tick, note->getString() > 0 ? note->getString() : caret->getStringNumber());

        postMeasureUpdate (c->measure->getHeader()->getNumber());
        record->storeNewState (c->measure);
        c->undoRecord = record;
        markModified();

        if (c->audition)
            if (auto* b = caret->getBeat())
                auditionBeat (b->getShared());

        return true;
    }
}
