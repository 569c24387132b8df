#include "commands/app/GraphDeleteConnectionAction.h"

namespace pvl
{
    GraphDeleteConnectionAction::GraphDeleteConnectionAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.deleteConnection", "action.graph.deleteConnection", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphDeleteConnectionAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
