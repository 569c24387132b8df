#include "commands/edit/ChangeTripletFeelAction.h"

#include "commands/undo/UndoableChangeTripletFeel.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    ChangeTripletFeelAction::ChangeTripletFeelAction (SongDoc* doc)
        : EditActionBase (doc, "Triplet Feel...", "Triplet feel", actionId, actionFlags, juce::KeyPress ('/', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeTripletFeelAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeTripletFeelAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        const int value = juce::jlimit (1, 3, c->tripletFeel);

        return changeTargetMeasureValues (*c, [&] { return std::make_shared<UndoableChangeTripletFeel> (*getDocument(), value); });
    }

    bool ChangeTripletFeelAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->getTripletFeel() != 1;
    }
}
