#pragma once

#include "commands/app/AudioTrackBaseAction.h"

namespace pvl
{
    /** The shared base of a family of commands that differ only in the values of their rows. */
    class AudioTrackSetDataAction : public AudioTrackBaseAction
    {
    protected:
        AudioTrackSetDataAction (SongDoc* document, const juce::String& name, const juce::String& description,
                                 int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackSetDataAction)
    };
}
