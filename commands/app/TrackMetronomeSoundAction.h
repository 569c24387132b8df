#pragma once

#include "commands/app/TrackInputModeAction.h"

namespace pvl
{
    /** "Metronome sound": "Set the metronome sound type". */
    class TrackMetronomeSoundAction : public TrackInputModeAction
    {
    public:
        static constexpr int actionId = 0x3d024;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit TrackMetronomeSoundAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackMetronomeSoundAction)
    };
}
