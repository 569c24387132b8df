#include "commands/edit/CopyAction.h"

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
    CopyAction::CopyAction (SongDoc* doc)
        : EditActionBase (doc, "Copy", "action.edit.copy", actionId, actionFlags, juce::KeyPress ('c', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    namespace
    {
        /** The measures a copy or cut takes: the target measures, with every track over their
            range for a multitrack one. */
        std::shared_ptr<SongSegment> copySegment (const EditActionBase& action, bool multitrack)
        {
            auto segment = action.getTargetSegment();

            if (multitrack && ! segment->headers.empty())
                segment->completeTracks();

            return segment;
        }
    }

    bool CopyAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool CopyAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr || getDocument() == nullptr)
            return false;

        const auto segment = copySegment (*this, c->multitrack);

        if (segment->headers.empty() || segment->trackSegments.empty())
            return false;

        getDocument()->setMeasureClipboard (std::make_shared<MeasureTransferable> (*getDocument(), *segment));
        return true;
    }
}
