#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** "Go to...": "Go to". */
    class GotoAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3100a;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (GotoAction::actionId) {}

            int measureNumber = -1;
        };

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Go to", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit GotoAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoAction)
    };
}
