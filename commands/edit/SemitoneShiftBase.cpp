#include "commands/edit/SemitoneShiftBase.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"

namespace pvl
{
    SemitoneShiftBase::SemitoneShiftBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                          int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int fretStep)
        : EditActionBase (doc, name, description, id, flags, defaultKey), step (fretStep)
    {
    }

    bool SemitoneShiftBase::isEnabled() const
    {
        const auto caret = getCaret();

        if (caret == nullptr || caret->getNote() == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        if (caret->getTrack() == nullptr || caret->getTrack()->getInstrument() == 0)
            return false;

        return getMeasureManager()->shiftNoteFret (caret->getMeasure().get(), caret->getBeat()->getStart(),
                                                   caret->getNote()->getString(), step, true);
    }

    bool SemitoneShiftBase::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getNote() == nullptr || caret->getBeat() == nullptr
             || caret->getTrack() == nullptr)
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        if (! getMeasureManager()->shiftNoteFret (caret->getMeasure().get(), caret->getBeat()->getStart(),
                                                  caret->getNote()->getString(), step, false))
            return false;

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
