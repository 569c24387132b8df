#include "commands/app/TrackCollapseExpandAllAction.h"

namespace pvl
{
    TrackCollapseExpandAllAction::TrackCollapseExpandAllAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                                int id, juce::uint32 flags, bool collapseAll)
        : ActionBase (doc, name, description, id, flags), collapse (collapseAll)
    {
    }

    bool TrackCollapseExpandAllAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
