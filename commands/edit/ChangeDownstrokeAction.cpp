#include "commands/edit/ChangeDownstrokeAction.h"

namespace pvl
{
    ChangeDownstrokeAction::ChangeDownstrokeAction (SongDoc* doc)
        : BrushStrokeActionBase (doc, "Brush downstroke...", "Brush downstroke", actionId, actionFlags,
                                 juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0), -1)
    {
    }
}
