#include "commands/edit/MoveCaretDownAction.h"

namespace pvl
{
    MoveCaretDownAction::MoveCaretDownAction (SongDoc* doc)
        : ActionBase (doc, "Move Down", "Move caret down", actionId, actionFlags, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (0), 0))
    {
    }

    bool MoveCaretDownAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
