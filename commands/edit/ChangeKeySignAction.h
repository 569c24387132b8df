#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

#include <array>
#include <vector>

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

        /** The command's input dialog: a preview of the key on a staff in the measure's clef,
            the Major and Minor toggles and the list of the fifteen keys. Apply runs the command
            for the track and measure it was opened for when the key differs from the measure's.
            Track and measure -1 stand for the caret's; key -1 for the measure's own key. */
        class Dialog : public ActionDialog
        {
        public:
            Dialog (SongDoc* document, int key, int track, int measure);
            ~Dialog() override;

            /** The keys in list order: seven flats down to one, none, one sharp up to seven. */
            static const std::array<int, 15>& getKeyOrder();

            /** The staff steps (1 the top line, counting down in half spaces) of the key's
                accidentals in writing order for the clef; empty for key 0, clefs other than
                1 to 4 and keys outside 0 to 14. */
            static std::vector<int> getAccidentalSteps (int clef, int key);

            /** Refills the list with the names of the ticked mode and selects the key's item
                (the first one when the key is not listed). */
            void fillKeyList (int keyCode);

            /** The selected key, with the minor flag when Minor is ticked. */
            int getSelectedKey() const;

            int getStartKey() const noexcept                        { return startKey; }
            int getTrackNumber() const noexcept                     { return trackNumber; }
            int getMeasureNumber() const noexcept                   { return measureNumber; }
            int getClef() const noexcept                            { return clef; }

            juce::ToggleButton& getMajorToggle() noexcept           { return majorToggle; }
            juce::ToggleButton& getMinorToggle() noexcept           { return minorToggle; }
            juce::ComboBox& getKeyList() noexcept                   { return *keyList; }
            juce::Rectangle<int> getPreviewArea() const noexcept    { return previewArea; }

            int getPreferredWidth() override                        { return 220; }
            std::pair<int, int> layoutContent (int width) override;
            void paint (juce::Graphics&) override;
            void onApply() override;

        private:
            int startKey = 0, trackNumber = -1, measureNumber = -1, clef = 0, measureKey = 0;
            juce::ToggleButton majorToggle { "Major" }, minorToggle { "Minor" };
            std::unique_ptr<juce::ComboBox> keyList;
            juce::Rectangle<int> previewArea;

            void setMode (bool minor);
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeKeySignAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeKeySignAction)
    };
}
