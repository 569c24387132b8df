#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Print...": "Print song". */
    class FilePrintAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x30008;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (FilePrintAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit FilePrintAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilePrintAction)
    };
}
