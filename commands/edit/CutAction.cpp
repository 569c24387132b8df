#include "commands/edit/CutAction.h"

#include "commands/edit/MeasureTransferable.h"
#include "commands/undo/UndoableMacro.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    CutAction::CutAction (SongDoc* doc)
        : EditActionBase (doc, "Cut", "action.edit.cut", actionId, actionFlags, juce::KeyPress ('x', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
        setRefreshesSong (true);
    }

    namespace
    {
        /** The measures a copy or cut takes: the target measures, with every track over their
            range for a multitrack one. */
        std::shared_ptr<SongSegment> cutSegment (const EditActionBase& action, bool multitrack)
        {
            auto segment = action.getTargetSegment();

            if (multitrack && ! segment->headers.empty())
                segment->completeTracks();

            return segment;
        }
    }

    bool CutAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && song->countMeasureHeaders() > 0;
    }

    bool CutAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (c == nullptr || song == nullptr)
            return false;

        const auto segment = cutSegment (*this, c->multitrack);

        if (segment->headers.empty() || segment->trackSegments.empty())
            return false;

        getDocument()->setMeasureClipboard (std::make_shared<MeasureTransferable> (*getDocument(), *segment));

        // Every track cut: the measures go; otherwise they are emptied in the cut tracks.
        const auto record = segment->trackSegments.size() >= (size_t) song->countScoreTracks()
                              ? removeSegmentMeasures (*segment)
                              : clearSegmentMeasures (*segment);

        if (record == nullptr)
            return false;

        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}
