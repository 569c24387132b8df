#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Key Signature...": sets the key signature of the target measures and the run after them. */
    class ChangeKeySignAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37006;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int keyArg, int trackNumberArg, int measureNumberArg, int id = ChangeKeySignAction::actionId) : EditActionContext (id), key (keyArg), trackNumber (trackNumberArg), measureNumber (measureNumberArg) {}
            int key;
            int trackNumber;
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int keyArg, int trackNumberArg, int measureNumberArg) { return std::make_shared<ActionContext> (keyArg, trackNumberArg, measureNumberArg); }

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

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeKeySignAction)
    };
}
