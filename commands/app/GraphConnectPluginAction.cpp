#include "commands/app/GraphConnectPluginAction.h"

namespace pvl
{
    GraphConnectPluginAction::GraphConnectPluginAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.connectPlugin", "action.graph.connectPlugin", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphConnectPluginAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
