#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class EffectTremoloBar;
    class UndoableEdit;

    /** "Tremolo Bar...": "Tremolo bar". */
    class EffectChangeTremoloBarAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3a00e;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (EffectChangeTremoloBarAction::actionId) {}

            std::shared_ptr<EffectTremoloBar> effect;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Tremolo bar", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeTremoloBarAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTremoloBarAction)
    };
}
