#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class EffectTremoloPicking;
    class UndoableEdit;

    /** "Tremolo Picking...": "Tremolo Picking". */
    class EffectChangeTremoloPickingAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3a012;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (EffectChangeTremoloPickingAction::actionId) {}

            std::shared_ptr<EffectTremoloPicking> effect;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The dialog the run operation builds around an editor as its content. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, const juce::String& title, unsigned buttons) : ActionDialog (document, title, buttons) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeTremoloPickingAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTremoloPickingAction)
    };
}
