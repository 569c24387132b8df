#include "commands/edit/StringMoveBase.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"

namespace pvl
{
    StringMoveBase::StringMoveBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                    int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int stringDirection)
        : EditActionBase (doc, name, description, id, flags, defaultKey), direction (stringDirection)
    {
    }

    bool StringMoveBase::isEnabled() const
    {
        const auto caret = getCaret();

        if (caret == nullptr || caret->getNote() == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        return getMeasureManager()->moveNoteToString (caret->getMeasure().get(), caret->getBeat()->getStart(),
                                                      caret->getNote()->getString(), direction, true) > 0;
    }

    bool StringMoveBase::execute (const std::shared_ptr<ActionContextBase>& context)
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

        const int newString = getMeasureManager()->moveNoteToString (caret->getMeasure().get(), caret->getBeat()->getStart(),
                                                                     caret->getNote()->getString(), direction, false);

        if (newString <= 0)
            return false;

        caret->setPositionLocked (caret->getTrack()->getNumber(), caret->getTick(), newString);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
