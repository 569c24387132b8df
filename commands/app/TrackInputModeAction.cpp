#include "commands/app/TrackInputModeAction.h"

namespace pvl
{
    TrackInputModeAction::TrackInputModeAction (SongDoc* doc, const juce::String& name, const juce::String& description, int id)
        : TrackBaseAction (doc, name, description, id, 0x1f043, {})
    {
    }
}
