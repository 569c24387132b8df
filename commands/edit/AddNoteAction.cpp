#include "commands/edit/AddNoteAction.h"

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
#include "score/model/PercussionLabels.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Velocities.h"
#include "score/model/Voice.h"

namespace pvl
{
    AddNoteAction::AddNoteAction (SongDoc* doc)
        : EditActionBase (doc, "action.note.add", "action.note.add", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool AddNoteAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr || c->note == nullptr || c->voice == nullptr)
            return false;

        if (redoRecorded (*context))
            return true;

        auto* beat = c->voice->getBeat();
        auto* measure = beat != nullptr ? beat->getMeasure() : nullptr;
        auto* track = measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;
        const auto caret = getCaret();

        // The caller's voice may belong to a measure that has left the song since.
        if (track == nullptr || caret == nullptr || ! isMeasureOfSong (measure) || isTrackLocked())
            return false;

        // A note goes on a string the track has.
        const int string = c->note->getString();
        const auto& strings = track->getStrings();

        if (std::none_of (strings.begin(), strings.end(), [string] (auto& s) { return s->getNumber() == string; }))
            return false;

        // The record holds the measure that changes: the one of the voice's beat.
        auto record = UndoableMeasureGeneric::create (*getDocument(), track->getMeasure (measure->getHeader()->getNumber() - 1));

        if (record == nullptr)
            return false;

        auto& manager = *getMeasureManager();
        const auto sharedBeat = beat->getShared();
        const int voiceIndex = c->voice->getIndex();
        c->voice->setVelocity (Velocities::snapToDynamic (c->velocity));
        inheritAccent (beat, voiceIndex, *c->note);

        std::shared_ptr<Note> samePiece;

        if (track->getInstrument() == 0)
        {
            const int piece = getDrumKitPieceIndex (c->note->getFret());

            for (auto& n : c->voice->getNotes())
            {
                if (getDrumKitPieceIndex (n->getRealValue()) == piece)
                {
                    samePiece = n;
                    break;
                }
            }
        }

        if (samePiece != nullptr)
        {
            samePiece->setFret (c->note->getFret());

            if (beat->getDuration().getValue() != c->duration.getValue())
                manager.setBeatDuration (measure, sharedBeat, c->duration, voiceIndex, true);

            caret->setPositionLocked (track->getNumber(), beat->getStart(), samePiece->getString());
        }
        else
        {
            manager.addNote (sharedBeat, c->note, c->duration, c->position, voiceIndex);
            caret->setPositionLocked (track->getNumber(), sharedBeat->getStart(), c->note->getString());
        }

        postMeasureUpdate (measure->getHeader()->getNumber());
        record->storeNewState (track->getMeasure (measure->getHeader()->getNumber() - 1));
        c->undoRecord = record;
        markModified();

        if (c->audition)
            if (auto* b = caret->getBeat())
                auditionBeat (b->getShared());

        return true;
    }
}
