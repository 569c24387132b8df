#include "commands/app/ViewSetPlayer3DView.h"

namespace pvl
{
    ViewSetPlayer3DView::ViewSetPlayer3DView (SongDoc* doc)
        : ViewSetViewType (doc, "3D mode", "Switch to 3D Score Viewer mode", actionId, actionFlags, juce::KeyPress())
    {
    }
}
