#pragma once

#include "commands/app/TrackBaseAction.h"

namespace pvl
{
    /** The shared base of a family of commands that differ only in the values of their rows. */
    class VornTrackSetPresetAction : public TrackBaseAction
    {
    protected:
        /** Flags 0x1f043, no default key. */
        VornTrackSetPresetAction (SongDoc* document, int id, const juce::String& name, const juce::String& description);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornTrackSetPresetAction)
    };
}
