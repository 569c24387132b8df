#include "commands/app/ViewSongRemarks.h"

namespace pvl
{
    ViewSongRemarks::ViewSongRemarks (SongDoc* doc)
        : ActionBase (doc, "action.view.song-remarks", "action.view.song-remarks", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ViewSongRemarks::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
