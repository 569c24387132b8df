#pragma once

#include "commands/app/TrackBaseAction.h"

namespace pvl
{
    /** "hdr.track.toggle.vis": "hdr.track.toggle.vis". */
    class TrackToggleVisibleAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d005;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit TrackToggleVisibleAction (SongDoc* document);

    protected:
        TrackToggleVisibleAction (SongDoc* document, const juce::String& name, const juce::String& description,
                                  int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackToggleVisibleAction)
    };
}
