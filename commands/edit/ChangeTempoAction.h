#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/dialogs/ApplyOptionsDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Tempo...": sets the tempo of the headers that the apply option names. */
    class ChangeTempoAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37004;
        static constexpr juce::uint32 actionFlags = 0x1f15f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int tempoArg, int applyOptionArg, int measureNumberArg, int id = ChangeTempoAction::actionId) : EditActionContext (id), tempo (tempoArg), applyOption (applyOptionArg), measureNumber (measureNumberArg) {}
            int tempo;
            int applyOption;
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int tempoArg, int applyOptionArg, int measureNumberArg) { return std::make_shared<ActionContext> (tempoArg, applyOptionArg, measureNumberArg); }

        /** The command's input dialog: the tempo above the range it applies to. */
        class Dialog : public ApplyOptionsDialog
        {
        public:
            Dialog (SongDoc* document, int tempoToShow) : ApplyOptionsDialog (document, "Tempo"), tempo (tempoToShow) {}

            const int tempo;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTempoAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTempoAction)
    };
}
