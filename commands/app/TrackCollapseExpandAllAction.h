#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** The shared base of a family of commands that differ only in the values of their rows. */
    class TrackCollapseExpandAllAction : public ActionBase
    {
    public:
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
