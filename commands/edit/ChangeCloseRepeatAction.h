#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Closing repeat...": sets the closing repeat count of a measure. */
    class ChangeCloseRepeatAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x3700a;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int countArg, int measureNumberArg, int id = ChangeCloseRepeatAction::actionId) : EditActionContext (id), count (countArg), measureNumber (measureNumberArg) {}
            int count;
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int countArg, int measureNumberArg) { return std::make_shared<ActionContext> (countArg, measureNumberArg); }

        /** The command's input dialog for a measure (below 0: the caret's measure): how many
            times the section plays (the count plus 1). Apply runs the command when the count
            changed; Clear removes the closing repeat. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int measure);
            ~Dialog() override;

            int getMeasureNumber() const noexcept               { return measureNumber; }
            int getStartCount() const noexcept                  { return startCount; }
            juce::Slider& getPlaysSlider() noexcept             { return playsSlider; }

            int getPreferredWidth() override                    { return 160; }
            std::pair<int, int> layoutContent (int width) override;
            void onApply() override;
            void onClear() override;

        private:
            int measureNumber = -1, startCount = 0;
            juce::Slider playsSlider;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeCloseRepeatAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeCloseRepeatAction)
    };
}
