#include "commands/app/GraphConnectToOutputAction.h"

namespace pvl
{
    GraphConnectToOutputAction::GraphConnectToOutputAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.connectToOutput", "action.graph.connectToOutput", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphConnectToOutputAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
