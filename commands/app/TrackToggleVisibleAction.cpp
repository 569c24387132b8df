#include "commands/app/TrackToggleVisibleAction.h"

namespace pvl
{
    TrackToggleVisibleAction::TrackToggleVisibleAction (SongDoc* doc)
        : TrackBaseAction (doc, "hdr.track.toggle.vis", "hdr.track.toggle.vis", actionId, actionFlags, juce::KeyPress())
    {
    }

    TrackToggleVisibleAction::TrackToggleVisibleAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                        int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : TrackBaseAction (doc, name, description, id, flags, defaultKey)
    {
    }
}
