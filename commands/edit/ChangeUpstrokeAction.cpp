#include "commands/edit/ChangeUpstrokeAction.h"

#include "commands/framework/ActionManager.h"

namespace pvl
{
    ChangeUpstrokeAction::ChangeUpstrokeAction (SongDoc* doc)
        : ActionBase (doc, "Brush upstroke...", "Brush upstroke", actionId, actionFlags, juce::KeyPress ('u', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeUpstrokeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }

    // Both stroke dialogs post through the down-stroke command, with the direction of their own.
    void ChangeUpstrokeAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), 1, nullptr);
    }

    void ChangeUpstrokeAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), 0, nullptr);
    }
}
