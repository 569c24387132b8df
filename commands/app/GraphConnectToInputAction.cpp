#include "commands/app/GraphConnectToInputAction.h"

namespace pvl
{
    GraphConnectToInputAction::GraphConnectToInputAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.connectToInput", "action.graph.connectToInput", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphConnectToInputAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
