#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Add measure...": inserts empty measures before or after the caret's measure, or after the last. */
    class AddMeasureAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37000;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int positionArg, int countArg, int id = AddMeasureAction::actionId) : EditActionContext (id), position (positionArg), count (countArg) {}
            int position;
            int count;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int positionArg, int countArg) { return std::make_shared<ActionContext> (positionArg, countArg); }

        /** The command's input dialog: how many measures, and where they go. Both choices are
            kept in the application's settings for the next time. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document);
            ~Dialog() override;

            static constexpr const char* countKey = "add.bar.value";
            static constexpr const char* positionKey = "add.bar.option";

            juce::Slider& getCountSlider() noexcept             { return countSlider; }
            juce::ComboBox& getPositionList() noexcept          { return *positionList; }

            int getPreferredWidth() override                    { return 280; }
            std::pair<int, int> layoutContent (int width) override;
            void onApply() override;

        private:
            juce::Label countLabel { {}, "Num measures: " };
            juce::Slider countSlider;
            std::unique_ptr<juce::ComboBox> positionList;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit AddMeasureAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddMeasureAction)
    };
}
