#include "commands/app/GraphDisconnectPluginAction.h"

namespace pvl
{
    GraphDisconnectPluginAction::GraphDisconnectPluginAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.disconnectPlugin", "action.graph.disconnectPlugin", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphDisconnectPluginAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
