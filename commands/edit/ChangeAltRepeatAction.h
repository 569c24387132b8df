#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

#include <array>

namespace pvl
{
    class UndoableEdit;
    /** "Alternate endings...": sets the alternate endings of the target measures. */
    class ChangeAltRepeatAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37009;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int maskArg, int measureNumberArg, int id = ChangeAltRepeatAction::actionId) : EditActionContext (id), mask (maskArg), measureNumber (measureNumberArg) {}
            int mask;
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int maskArg, int measureNumberArg) { return std::make_shared<ActionContext> (maskArg, measureNumberArg); }

        /** The command's input dialog for a measure (below 0: the caret's measure): eight
            toggles, one per ending. Apply runs the command with the ticked endings when they
            differ from the measure's; Clear removes the measure's endings. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int measure);
            ~Dialog() override;

            int getMeasureNumber() const noexcept               { return measureNumber; }
            int getStartMask() const noexcept                   { return startMask; }
            juce::ToggleButton& getEndingToggle (int ending)    { return *toggles[(size_t) juce::jlimit (1, 8, ending) - 1]; }

            /** The endings ticked: toggle i sets bit i - 1. */
            int getMask() const;

            int getPreferredWidth() override                    { return 240; }
            std::pair<int, int> layoutContent (int width) override;
            void onApply() override;
            void onClear() override;

        private:
            int measureNumber = -1, startMask = 0;
            std::array<std::unique_ptr<juce::ToggleButton>, 8> toggles;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeAltRepeatAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeAltRepeatAction)
    };
}
