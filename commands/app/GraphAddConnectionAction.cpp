#include "commands/app/GraphAddConnectionAction.h"

namespace pvl
{
    GraphAddConnectionAction::GraphAddConnectionAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.addConnection", "action.graph.addConnection", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphAddConnectionAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
