#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** The shared base of a family of commands that differ only in the values of their rows. */
    class TrackInputModeAction : public TrackBaseAction
    {
    public:
        /** The arguments of one run; the commands of the family share it, each with its own id. */
        class ActionContext : public ActionContextBase
        {
        public:
            explicit ActionContext (int id) : ActionContextBase (id) {}

            int trackNumber = -1;
            int oldMode = -1;
            int newMode = 0;
        };

    protected:
        /** Flags 0x1f043, no default key. */
        TrackInputModeAction (SongDoc* document, const juce::String& name, const juce::String& description, int id);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackInputModeAction)
    };
}
