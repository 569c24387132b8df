#pragma once

#include "commands/app/VornTrackSetPresetAction.h"

namespace pvl
{
    /** "Remove FX set": "Remove FX set". */
    class VornTrackRemovePresetAction : public VornTrackSetPresetAction
    {
    public:
        static constexpr int actionId = 0x3d02b;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit VornTrackRemovePresetAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornTrackRemovePresetAction)
    };
}
