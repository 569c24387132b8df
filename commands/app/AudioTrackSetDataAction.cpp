#include "commands/app/AudioTrackSetDataAction.h"

namespace pvl
{
    AudioTrackSetDataAction::AudioTrackSetDataAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                      int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : AudioTrackBaseAction (doc, name, description, id, flags, defaultKey)
    {
    }
}
