#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;

    /** "Key Signature...": "Key signature". */
    class ChangeKeySignAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x37006;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ChangeKeySignAction::actionId) {}

            int keySignature = -1;
            int trackNumber = -1;
            int measureNumber = -1;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command's input dialog (−1: the caret's key, track or measure). */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int key, int track, int measure)
                : ActionDialog (document, "Key signature", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton),
                  keySignature (key), trackNumber (track), measureNumber (measure) {}

            const int keySignature, trackNumber, measureNumber;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeKeySignAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeKeySignAction)
    };
}
