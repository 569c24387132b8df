#include "commands/app/GraphDeletePluginAction.h"

namespace pvl
{
    GraphDeletePluginAction::GraphDeletePluginAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.deletePlugin", "action.graph.deletePlugin", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphDeletePluginAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
