#include "commands/edit/EditActionBase.h"

#include "commands/undo/UndoableEdit.h"
#include "commands/undo/UndoableMacro.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "commands/undo/UndonableMeasureValue.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongSegment.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

namespace pvl
{
    EditActionBase::EditActionBase (SongDoc* doc, const juce::String& actionName, const juce::String& actionDescription,
                                    int actionId, juce::uint32 actionFlags, const juce::KeyPress& key)
        : ActionBase (doc, actionName, actionDescription, actionId, actionFlags, key)
    {
    }

    EditActionBase::~EditActionBase() = default;

    void EditActionBase::undo (const std::shared_ptr<ActionContextBase>& context)
    {
        markModified();

        if (auto* c = dynamic_cast<EditActionContext*> (context.get()))
            if (c->undoRecord != nullptr)
                c->undoRecord->undo();

        if (refreshesSong)
            refreshSong();
    }

    //==============================================================================
    std::shared_ptr<Caret> EditActionBase::getCaret() const
    {
        auto caret = ActionBase::getCaret();

        if (caret == nullptr || caret->getTrack() == nullptr)
            return caret;

        const auto& track = caret->getTrack();
        const auto& measure = caret->getMeasure();
        const auto* beat = caret->getBeat();
        const auto& note = caret->getNote();
        bool valid = measure != nullptr && track->getMeasure (measure->getHeader()->getNumber() - 1) == measure;

        if (valid && beat != nullptr)
            valid = std::any_of (measure->getBeats().begin(), measure->getBeats().end(),
                                 [beat] (const auto& b) { return b.get() == beat; });

        if (valid && note != nullptr)
            valid = beat != nullptr && note->getVoice() != nullptr && note->getVoice()->getBeat() == beat;

        if (! valid)
            caret->setPositionLocked (track->getNumber(), caret->getTick(), caret->getStringNumber());

        return caret;
    }

    Voice* EditActionBase::getCaretVoice() const
    {
        const auto caret = getCaret();

        if (caret == nullptr || caret->getBeat() == nullptr)
            return nullptr;

        return caret->getBeat()->getVoice (caret->getVoiceIndex());
    }

    bool EditActionBase::isCaretOnBeat() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getBeat() != nullptr;
    }

    bool EditActionBase::isCaretOnSoundingBeat() const
    {
        return isCaretOnBeat() && ! isRest (getCaret()->getBeat());
    }

    Duration EditActionBase::getEffectiveDuration() const
    {
        const auto caret = getCaret();

        if (caret == nullptr)
            return {};

        if (auto* voice = getCaretVoice())
            if (! voice->isEmpty() && voice->getNumNotes() > 0)
                return caret->getBeat()->getDuration();

        return caret->getCurrentDuration();
    }

    std::shared_ptr<SongSegment> EditActionBase::getTargetSegment() const
    {
        auto segment = std::make_shared<SongSegment>();

        if (getDocument() == nullptr)
            return segment;

        if (hasMeasureSelection())
        {
            segment->addMeasures (getDocument()->getSelection());
        }
        else if (const auto caret = getCaret(); caret != nullptr && caret->getMeasure() != nullptr)
        {
            segment->addMeasure (caret->getMeasure());
        }

        return segment;
    }

    bool EditActionBase::hasMeasureSelection() const
    {
        return getDocument() != nullptr && ! getDocument()->getSelection().empty();
    }

    bool EditActionBase::isRest (const Beat* beat)
    {
        if (beat == nullptr)
            return true;

        const auto* voice = beat->getVoice();
        return voice == nullptr || voice->isEmpty() || voice->getNumNotes() == 0;
    }

    bool EditActionBase::isMeasureOfSong (const Measure* measure) const
    {
        const auto song = getSong();

        if (song == nullptr || measure == nullptr || measure->getHeader() == nullptr)
            return false;

        auto* track = dynamic_cast<ScoreTrack*> (measure->getTrack());

        if (track == nullptr)
            return false;

        const auto& tracks = song->getScoreTracks();

        if (std::none_of (tracks.begin(), tracks.end(), [track] (const auto& t) { return t.get() == track; }))
            return false;

        const int number = measure->getHeader()->getNumber();
        return number >= 1 && number <= track->getNumMeasures() && track->getMeasure (number - 1).get() == measure;
    }

    //==============================================================================
    bool EditActionBase::editTargetMeasures (EditActionContext& context, bool allTracks,
                                             std::shared_ptr<UndoableMacro> (ActionBase::*buildEdit) (const SongSegment&))
    {
        auto segment = getTargetSegment();

        if (segment->headers.empty() || segment->trackSegments.empty())
            return false;

        if (allTracks)
            segment->completeTracks();

        auto macro = (this->*buildEdit) (*segment);

        if (macro == nullptr)
            return false;

        context.undoRecord = macro;
        refreshSong();
        markModified();
        return true;
    }

    bool EditActionBase::changeTargetMeasureValues (EditActionContext& context,
                                                    const std::function<std::shared_ptr<UndonableMeasureValue>()>& makeRecord)
    {
        const auto segment = getTargetSegment();

        if (segment->headers.empty() || segment->trackSegments.empty())
            return false;

        auto record = makeRecord();
        record->collect (*segment, ! hasMeasureSelection());

        if (record->getOldValues().empty())
            return false;

        record->applyNewValue();
        updateViews (0);
        record->storeCaretAfter();
        context.undoRecord = record;

        if (refreshesSong)
            refreshSong();

        markModified();
        return true;
    }

    bool EditActionBase::redoRecorded (ActionContextBase& context)
    {
        auto* c = dynamic_cast<EditActionContext*> (&context);

        if (c == nullptr || c->undoRecord == nullptr)
            return false;

        c->undoRecord->redo();

        if (refreshesSong)
            refreshSong();

        markModified();
        return true;
    }

    EditActionContext& EditActionBase::editContext (const std::shared_ptr<ActionContextBase>& context)
    {
        jassert (dynamic_cast<EditActionContext*> (context.get()) != nullptr);
        return static_cast<EditActionContext&> (*context);
    }

    void EditActionBase::refreshCaret()
    {
        const auto caret = getCaret();

        if (caret == nullptr || caret->getTrack() == nullptr)
            return;

        // Placing the caret again after an edit keeps the value the user enters notes with.
        const auto current = caret->getCurrentDuration();
        caret->setPositionLocked (caret->getTrack()->getNumber(), caret->getTick(), caret->getStringNumber());
        caret->getCurrentDuration() = current;
    }

    void EditActionBase::finishMeasureEdit (UndoableMeasureGeneric& record)
    {
        const auto caret = getCaret();
        const auto measure = caret->getMeasure();
        refreshCaret();

        if (measure != nullptr)
            postMeasureUpdate (measure->getHeader()->getNumber());

        record.storeNewState (measure);
        markModified();
    }
}
