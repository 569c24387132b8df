#include "commands/app/VornTrackSetPresetAction.h"

namespace pvl
{
    VornTrackSetPresetAction::VornTrackSetPresetAction (SongDoc* doc, int id, const juce::String& name, const juce::String& description)
        : TrackBaseAction (doc, name, description, id, 0x1f043, {})
    {
    }
}
