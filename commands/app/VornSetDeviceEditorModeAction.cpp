#include "commands/app/VornSetDeviceEditorModeAction.h"

namespace pvl
{
    VornSetDeviceEditorModeAction::VornSetDeviceEditorModeAction (SongDoc* doc)
        : VornActionBase (doc, "VORN Editor mode", "action.vorn.view.editor-mode", actionId, actionFlags, juce::KeyPress())
    {
    }
}
