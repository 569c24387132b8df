#pragma once

#include "commands/app/AudioTrackSetDataAction.h"

namespace pvl
{
    /** "Add an audio backing tack": "Add an audio audio backing tack". */
    class AudioTrackAddDataAction : public AudioTrackSetDataAction
    {
    public:
        static constexpr int actionId = 0x3d012;
        static constexpr juce::uint32 actionFlags = 0x2057;

        /** The command of the document's manager (null in the application's own). */
        explicit AudioTrackAddDataAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackAddDataAction)
    };
}
