#include "commands/app/TransportLoopAction.h"

#include "score/doc/SongDoc.h"

namespace pvl
{
    TransportLoopAction::TransportLoopAction (SongDoc* doc)
        : ActionBase (doc, "Loop...", "Loop", actionId, actionFlags, juce::KeyPress (juce::KeyPress::F9Key, juce::ModifierKeys (0), 0))
    {
    }

    namespace
    {
        unsigned getLoopDialogButtons (SongDoc* doc)
        {
            const bool selected = doc != nullptr && ! doc->getSelection().empty();
            return cmn::AppDialogPanel::applyButton | (selected ? cmn::AppDialogPanel::clearButton : cmn::AppDialogPanel::cancelButton);
        }
    }

    TransportLoopAction::Dialog::Dialog (SongDoc* doc, const MidiPlayerMode& seed)
        : ActionDialog (doc, "Loop", getLoopDialogButtons (doc)), mode (seed)
    {
    }

    bool TransportLoopAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
