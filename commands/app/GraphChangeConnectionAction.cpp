#include "commands/app/GraphChangeConnectionAction.h"

namespace pvl
{
    GraphChangeConnectionAction::GraphChangeConnectionAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.changeConnection", "action.graph.changeConnection", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphChangeConnectionAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
