#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** The shared base of a family of commands that differ only in the values of their rows. */
    class TrackBaseAction : public ActionBase
    {
    public:
        /** The arguments of one run; the commands of the family share it, each with its own id. */
        class ActionContext : public ActionContextBase
        {
        public:
            explicit ActionContext (int id) : ActionContextBase (id) {}

            int trackNumber = -1;
        };

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        TrackBaseAction (SongDoc* document, const juce::String& name, const juce::String& description,
                         int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackBaseAction)
    };
}
