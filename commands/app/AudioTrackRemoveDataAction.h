#pragma once

#include "commands/app/AudioTrackSetDataAction.h"

namespace pvl
{
    /** "Remove audio backing tack": "Remove the audio backing tack". */
    class AudioTrackRemoveDataAction : public AudioTrackSetDataAction
    {
    public:
        static constexpr int actionId = 0x3d013;
        static constexpr juce::uint32 actionFlags = 0x20d7;

        /** The command of the document's manager (null in the application's own). */
        explicit AudioTrackRemoveDataAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackRemoveDataAction)
    };
}
