#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Save As...": "Save As". */
    class FileSaveAsAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x30006;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (FileSaveAsAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit FileSaveAsAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileSaveAsAction)
    };
}
