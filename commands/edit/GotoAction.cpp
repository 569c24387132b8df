#include "commands/edit/GotoAction.h"

#include "commands/undo/UndoableChangeMarker.h"
#include "commands/undo/UndoableMacro.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"

namespace pvl
{
    GotoAction::GotoAction (SongDoc* doc)
        : EditActionBase (doc, "Go to...", "Go to", actionId, actionFlags, juce::KeyPress ('g', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool GotoAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && song->countMeasureHeaders() > 0;
    }

    bool GotoAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());
        return c != nullptr && goToMeasure (c->measureNumber);
    }
}
