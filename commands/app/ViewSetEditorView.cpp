#include "commands/app/ViewSetEditorView.h"

namespace pvl
{
    ViewSetEditorView::ViewSetEditorView (SongDoc* doc)
        : ViewSetViewType (doc, "Editor mode", "Switch to Editor mode", actionId, actionFlags, juce::KeyPress())
    {
    }
}
