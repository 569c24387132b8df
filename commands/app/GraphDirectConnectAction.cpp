#include "commands/app/GraphDirectConnectAction.h"

namespace pvl
{
    GraphDirectConnectAction::GraphDirectConnectAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.direct.connect", "action.graph.direct.connect", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphDirectConnectAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
