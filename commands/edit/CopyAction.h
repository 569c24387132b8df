#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Copy": "action.edit.copy". */
    class CopyAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x31000;
        static constexpr juce::uint32 actionFlags = 0x201f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (CopyAction::actionId) {}

            bool allTracks = false;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit CopyAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyAction)
    };
}
