#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/edit/DenominatorSlider.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Time Signature...": sets the time signature of the target measures and the run after them. */
    class ChangeTimeSignatureAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37005;
        static constexpr juce::uint32 actionFlags = 0x1f15f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int numeratorArg, int denominatorArg, int id = ChangeTimeSignatureAction::actionId) : EditActionContext (id), numerator (numeratorArg), denominator (denominatorArg) {}
            int numerator;
            int denominator;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int numeratorArg, int denominatorArg) { return std::make_shared<ActionContext> (numeratorArg, denominatorArg); }

        /** The command's input dialog: a numerator slider above a denominator slider that
            takes note values only. Apply runs the command when either value changed. Values
            below 0 start from the caret measure's time signature. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int numeratorToShow, int denominatorToShow);
            ~Dialog() override;

            int getStartNumerator() const noexcept                  { return numerator; }
            int getStartDenominator() const noexcept                { return denominator; }
            juce::Slider& getNumeratorSlider() noexcept             { return numeratorSlider; }
            DenominatorSlider& getDenominatorSlider() noexcept      { return denominatorSlider; }

            int getPreferredWidth() override                        { return 160; }
            std::pair<int, int> layoutContent (int width) override;
            void onApply() override;

        private:
            int numerator = 4, denominator = 4;
            juce::Slider numeratorSlider;
            DenominatorSlider denominatorSlider;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTimeSignatureAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTimeSignatureAction)
    };
}
