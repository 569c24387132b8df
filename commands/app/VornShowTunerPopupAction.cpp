#include "commands/app/VornShowTunerPopupAction.h"

namespace pvl
{
    VornShowTunerPopupAction::VornShowTunerPopupAction (SongDoc* doc)
        : VornActionBase (doc, "Show tuner", "Show tuner", actionId, actionFlags, juce::KeyPress())
    {
    }
}
