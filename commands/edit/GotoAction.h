#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** "Go to...": moves to a measure by number. */
    class GotoAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x3100a;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int measureNumberArg, int id = GotoAction::actionId) : EditActionContext (id), measureNumber (measureNumberArg) {}
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int measureNumberArg) { return std::make_shared<ActionContext> (measureNumberArg); }

        /** The command's input dialog: a mode list (by measure, or by label when the song has
            markers) above the list of targets. Digits typed in measure mode pick the measure by
            number; OK remembers the mode and goes to the selected target. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document);
            ~Dialog() override;

            /** Digits typed this close together (in milliseconds) make one number. */
            static constexpr int typingIntervalMs = 500;

            enum Mode { measureMode = 1, labelMode = 2 };

            juce::ComboBox& getModeList() noexcept                  { return *modeList; }
            juce::ComboBox& getTargetList() noexcept                { return *targetList; }
            juce::Label& getCaption() noexcept                      { return *caption; }
            int getInitialMeasure() const noexcept                  { return initialMeasure; }

            /** Takes a typed digit: in measure mode it extends the number typed within the
                interval (or starts a new one) and selects that measure when it is listed. */
            void typeDigit (int digit);

            bool keyPressed (const juce::KeyPress&) override;
            std::pair<int, int> layoutContent (int width) override;
            void onOk() override;

        private:
            std::unique_ptr<juce::ComboBox> modeList, targetList;
            std::unique_ptr<juce::Label> caption;
            std::vector<std::pair<int, juce::String>> markers;     // measure number and text, in song order
            int initialMeasure = 1;

            void fillTargets();
            juce::String categoryName (int categoryId, const juce::String& fallback) const;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit GotoAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoAction)
    };
}
