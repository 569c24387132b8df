#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Dynamic...": "Dynamic". */
    class ChangeDynamicAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x38011;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The dynamic to set (a velocity; clamped to 15..127). */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int dynamicValue, int id = ChangeDynamicAction::actionId) : EditActionContext (id), value (dynamicValue) {}
            const int value;
        };

        /** A context of this command with the dynamic. */
        static std::shared_ptr<ActionContext> makeContext (int dynamicValue) { return std::make_shared<ActionContext> (dynamicValue); }

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Dynamic", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDynamicAction (SongDoc* document);

        /** Only while the caret stands on a beat. */
        bool isEnabled() const override;

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        ChangeDynamicAction (SongDoc* document, const juce::String& name, const juce::String& description,
                             int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDynamicAction)
    };
}
