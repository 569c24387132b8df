#include "commands/edit/RemoveMeasureAction.h"

#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    RemoveMeasureAction::RemoveMeasureAction (SongDoc* doc)
        : EditActionBase (doc, "Delete measure", "Delete the selected measure(s)", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool RemoveMeasureAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && song->countMeasureHeaders() > 1;
    }

    bool RemoveMeasureAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        return editTargetMeasures (*c, c->allTracks, &ActionBase::removeSegmentMeasures);
    }
}
