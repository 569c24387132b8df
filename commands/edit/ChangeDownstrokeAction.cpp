#include "commands/edit/ChangeDownstrokeAction.h"

#include "commands/framework/ActionManager.h"

namespace pvl
{
    ChangeDownstrokeAction::ChangeDownstrokeAction (SongDoc* doc)
        : ActionBase (doc, "Brush downstroke...", "Brush downstroke", actionId, actionFlags, juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeDownstrokeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }

    // Both stroke dialogs post through the down-stroke command, with the direction of their own.
    void ChangeDownstrokeAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), -1, nullptr);
    }

    void ChangeDownstrokeAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), 0, nullptr);
    }
}
