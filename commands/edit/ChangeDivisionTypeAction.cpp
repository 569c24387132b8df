#include "commands/edit/ChangeDivisionTypeAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeDivisionTypeAction::ChangeDivisionTypeAction (SongDoc* doc)
        : EditActionBase (doc, "Triplet", "action.beat.change-tuplet", actionId, actionFlags, juce::KeyPress ('/', juce::ModifierKeys (0), 0))
    {
    }

    namespace
    {
        /** The tuplets a beat may take, as enters and times. */
        constexpr int tupletTable[][2] = { { 3, 2 }, { 5, 4 }, { 6, 4 }, { 7, 4 }, { 9, 8 },
                                           { 10, 8 }, { 11, 8 }, { 12, 8 }, { 13, 8 } };

        bool isKnownTuplet (int enters, int times)
        {
            if (enters == 1 && times == 1)
                return true;

            for (auto& t : tupletTable)
                if (t[0] == enters && t[1] == times)
                    return true;

            return false;
        }
    }

    bool ChangeDivisionTypeAction::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool ChangeDivisionTypeAction::isChecked() const
    {
        return isCaretOnBeat() && ! getEffectiveDuration().getDivisionType().isNormal();
    }

    bool ChangeDivisionTypeAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();

        if (c == nullptr || caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        DivisionType tuplet (c->enters, c->times);

        if (! isKnownTuplet (c->enters, c->times))
            tuplet = DivisionType (3, 2);

        auto& current = caret->getCurrentDuration();

        if (tuplet.equals (current.getDivisionType()))
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        Duration duration (current);
        duration.setDivisionType (tuplet);
        current = duration;
        getMeasureManager()->setBeatDuration (caret->getMeasure().get(), caret->getBeat()->getShared(), duration,
                                              caret->getVoiceIndex(), true);

        finishMeasureEdit (*record);
        c->undoRecord = record;
        return true;
    }
}
