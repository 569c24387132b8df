#include "commands/edit/SemitoneDownAction.h"

namespace pvl
{
    SemitoneDownAction::SemitoneDownAction (SongDoc* doc)
        : ActionBase (doc, "Semi-tone Down", "Semi-tone Down", actionId, actionFlags, juce::KeyPress ('-', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool SemitoneDownAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
