#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

#include <map>

namespace pvl
{
    /** The shared base of a family of commands that differ only in the values of their rows. */
    class TrackCollapseExpandAllAction : public ActionBase
    {
    public:
        /** The arguments of one run; the commands of the family share it, each with its own id. */
        class ActionContext : public ActionContextBase
        {
        public:
            explicit ActionContext (int id) : ActionContextBase (id) {}

            bool collapse = false;
            std::map<int, bool> statesBefore;
            std::map<int, bool> statesToApply;
        };

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

        /** True for "collapse all", false for "expand all". */
        bool isCollapse() const noexcept                            { return collapse; }

    protected:
        TrackCollapseExpandAllAction (SongDoc* document, const juce::String& name, const juce::String& description,
                                      int id, juce::uint32 flags, bool collapse);

    private:
        const bool collapse;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackCollapseExpandAllAction)
    };
}
