#include "commands/app/GraphAddPluginAction.h"

namespace pvl
{
    GraphAddPluginAction::GraphAddPluginAction (SongDoc* doc)
        : ActionBase (doc, "action.graph.addPlugin", "action.graph.addPlugin", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GraphAddPluginAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
