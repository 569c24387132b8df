#include "commands/app/GraphMovePluginAction.h"

namespace pvl
{
    GraphMovePluginAction::GraphMovePluginAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.movePlugin", "action.graph.movePlugin", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphMovePluginAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
