#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "New": "New song". */
    class FileNewAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x30000;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (FileNewAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit FileNewAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileNewAction)
    };
}
