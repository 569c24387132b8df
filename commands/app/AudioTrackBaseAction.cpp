#include "commands/app/AudioTrackBaseAction.h"

namespace pvl
{
    AudioTrackBaseAction::AudioTrackBaseAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : ActionBase (doc, name, description, id, flags, defaultKey)
    {
    }

    bool AudioTrackBaseAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
