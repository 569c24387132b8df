#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "hdr.track.toggle.mute": "hdr.track.toggle.mute". */
    class TrackToggleMuteAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d007;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The arguments of one run; the commands of the family share it, each with its own id. */
        class ActionContext : public ActionContextBase
        {
        public:
            explicit ActionContext (int id) : ActionContextBase (id) {}

            int trackNumber = -1;
            bool flag = false;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TrackToggleMuteAction (SongDoc* document);

    protected:
        TrackToggleMuteAction (SongDoc* document, const juce::String& name, const juce::String& description,
                               int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackToggleMuteAction)
    };
}
