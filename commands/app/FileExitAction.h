#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Exit": "action.file.exit". */
    class FileExitAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3000a;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (FileExitAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit FileExitAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileExitAction)
    };
}
