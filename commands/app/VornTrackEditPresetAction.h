#pragma once

#include "commands/app/VornTrackSetPresetAction.h"

namespace pvl
{
    /** "Edit FX set": "Edit FX set". */
    class VornTrackEditPresetAction : public VornTrackSetPresetAction
    {
    public:
        static constexpr int actionId = 0x3d02a;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit VornTrackEditPresetAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornTrackEditPresetAction)
    };
}
