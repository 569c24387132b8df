#include "commands/edit/ChangeUpstrokeAction.h"

namespace pvl
{
    ChangeUpstrokeAction::ChangeUpstrokeAction (SongDoc* doc)
        : BrushStrokeActionBase (doc, "Brush upstroke...", "Brush upstroke", actionId, actionFlags,
                                 juce::KeyPress ('u', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0), 1)
    {
    }
}
