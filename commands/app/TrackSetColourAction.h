#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "change.track.colour": "change.track.colour". */
    class TrackSetColourAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d00f;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The colour value that stands for no colour: the old colour until the command reads it. */
        static constexpr juce::uint32 noColour = 0xDF9A0;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TrackSetColourAction::actionId) {}

            int trackNumber = -1;
            juce::uint32 oldColour = noColour;
            juce::uint32 newColour = noColour;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TrackSetColourAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackSetColourAction)
    };
}
