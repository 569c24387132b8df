#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class Chord;

    /** "Chord...": puts a chord diagram on the caret's beat, its fingering replacing the beat's notes, or removes it. */
    class ChangeChordAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x38004;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<Chord> chordArg, bool removeArg, int id = ChangeChordAction::actionId) : EditActionContext (id), chord (chordArg), remove (removeArg) {}
            std::shared_ptr<Chord> chord;
            bool remove;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<Chord> chordArg, bool removeArg) { return std::make_shared<ActionContext> (chordArg, removeArg); }

        /** The command's input dialog. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document) : ActionDialog (document, "Beat chord", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeChordAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeChordAction)
    };
}
