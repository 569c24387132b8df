#include "commands/app/TrackToggleMuteAction.h"

namespace pvl
{
    TrackToggleMuteAction::TrackToggleMuteAction (SongDoc* doc)
        : TrackBaseAction (doc, "hdr.track.toggle.mute", "hdr.track.toggle.mute", actionId, actionFlags, juce::KeyPress())
    {
    }

    TrackToggleMuteAction::TrackToggleMuteAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                  int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : TrackBaseAction (doc, name, description, id, flags, defaultKey)
    {
    }
}
