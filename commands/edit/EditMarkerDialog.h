#pragma once

#include "commands/framework/ActionDialog.h"

#include <memory>

namespace pvl
{
    /** The marker dialog of the add-marker (0x35000) and edit-marker (0x35001) commands, for a
        measure (-1: the caret's): the list of the song's measures, the marker's title with a
        menu of common section names, and Apply (Clear too when editing). Titled with the
        command's description. Message thread.
    */
    class EditMarkerDialog : public ActionDialog
    {
    public:
        EditMarkerDialog (SongDoc* document, int actionId, int measureNumber);
        ~EditMarkerDialog() override;

        /** The names offered by the title's menu, in menu order (ids 1 to 6). */
        static const juce::StringArray& getPredefinedNames();

        /** The colour every marker made here gets: opaque black. */
        static constexpr juce::uint32 markerColour = 0xff000000;

        int getActionId() const noexcept                { return actionId; }
        bool isEditing() const noexcept;

        /** The measure number the dialog was opened with (-1: the caret's). */
        int getMeasureNumber() const noexcept           { return measureNumber; }

        /** The measure it works on, after taking the caret's and keeping it within the song. */
        int getDialogMeasure() const noexcept           { return dialogMeasure; }

        juce::ComboBox& getMeasureList() noexcept       { return *measureList; }
        juce::TextEditor& getTitleEditor() noexcept     { return *titleEditor; }
        juce::Button& getNamesButton() noexcept         { return *namesButton; }

        /** Puts the predefined name with the menu id (1 to 6) into the title; other ids change nothing. */
        void choosePredefinedName (int menuId);

        /** The names menu, with a tick at the name equal to the title. */
        juce::PopupMenu makeNamesMenu() const;

        int getPreferredWidth() override                { return 300; }
        std::pair<int, int> layoutContent (int width) override;
        void onApply() override;
        void onClear() override;

    private:
        const int actionId, measureNumber;
        int dialogMeasure = 0;
        juce::String startTitle;
        juce::Label measureLabel { {}, "Measure :" }, titleLabel { {}, "Title :" };
        std::unique_ptr<juce::ComboBox> measureList;
        std::unique_ptr<juce::TextEditor> titleEditor;
        std::unique_ptr<juce::Button> namesButton;

        void showMarkerOfSelection();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditMarkerDialog)
    };
}
