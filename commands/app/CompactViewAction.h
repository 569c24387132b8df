#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "action.layout.compact-view": "action.layout.compact-view". */
    class CompactViewAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3200c;
        static constexpr juce::uint32 actionFlags = 0x1f047;

        /** The command of the document's manager (null in the application's own). */
        explicit CompactViewAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactViewAction)
    };
}
