#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/dialogs/ApplyOptionsDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Tempo...": "Tempo". */
    class ChangeTempoAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x37004;
        static constexpr juce::uint32 actionFlags = 0x1f15f;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeTempoAction::actionId) {}

            int tempo = -1;
            int measureNumber = -1;
            int applyOption = 0;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command's input dialog: the tempo above the range it applies to. */
        class Dialog : public ApplyOptionsDialog
        {
        public:
            Dialog (SongDoc* document, int tempoToShow) : ApplyOptionsDialog (document, "Tempo"), tempo (tempoToShow) {}

            const int tempo;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTempoAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTempoAction)
    };
}
