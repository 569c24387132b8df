#include "commands/app/ViewSetPlayerScoreView.h"

namespace pvl
{
    ViewSetPlayerScoreView::ViewSetPlayerScoreView (SongDoc* doc)
        : ViewSetViewType (doc, "Viewer mode", "Switch to Viewer mode", actionId, actionFlags, juce::KeyPress())
    {
    }
}
