#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/dialogs/ApplyOptionsDialog.h"
#include "app/TapCounter.h"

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

        /** The command's input dialog: the tempo (a slider and a Tap button) above the range
            it applies to. Apply remembers the range in the document's settings and runs the
            command from the caret's measure. A tempo below 0 starts from the caret measure's. */
        class Dialog : public ApplyOptionsDialog
        {
        public:
            Dialog (SongDoc* document, int tempoToShow);
            ~Dialog() override;

            /** The document setting that keeps the last range chosen. */
            static constexpr const char* applyOptionKey = "change.tempo.apply.option";

            int getStartTempo() const noexcept                      { return startTempo; }
            juce::Slider& getTempoSlider() noexcept                 { return tempoSlider; }
            juce::TextButton& getTapButton() noexcept               { return tapButton; }

            /** One tap: the counter's tempo goes into the slider. The first tap only starts the
                count, so the wait before it is not taken for a beat. */
            void tap();

            int getPreferredWidth() override                        { return 300; }
            std::pair<int, int> layoutContent (int width) override;
            void onApply() override;

        private:
            int startTempo = 120;
            juce::Label tempoLabel { {}, "Tempo: " };
            juce::Slider tempoSlider;
            juce::TextButton tapButton { "Tap" };
            std::unique_ptr<cmn::TapCounter> tapCounter;
            bool tapping = false;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTempoAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTempoAction)
    };
}
