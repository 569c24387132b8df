#pragma once

#include "ui/AppDialogPanel.h"
#include "ui/AppStringListBox.h"
#include "ui/AppTextEditor.h"

namespace cmn
{
    /** A dialog that saves, loads and deletes named presets of some settings; a subclass supplies
        the storage and calls initialise once it is fully built. */
    class PresetsDialog : public AppDialogPanel,
                          public AppStringListBox::Listener
    {
    public:
        explicit PresetsDialog (const juce::String& presetsName);
        ~PresetsDialog() override;

        /** Fills the names, proposes a free name, fills the list and sizes the dialog. */
        void initialise();

        /** Rebuilds the list from the names, ids from 1, nothing selected. */
        void refreshList();

        int getPreferredWidth() override                            { return 392; }
        std::pair<int, int> layoutContent (int width) override;
        void buttonClicked (juce::Button*) override;
        void selectionChanged (AppStringListBox&) override;
        void itemDoubleClicked (AppStringListBox&, int row, const juce::MouseEvent&) override;

        AppTextEditor& getNameEditor() noexcept                     { return nameEditor; }
        AppStringListBox& getList() noexcept                        { return list; }
        juce::TextButton& getSaveButton() noexcept                  { return saveButton; }
        juce::TextButton& getLoadButton() noexcept                  { return loadButton; }
        juce::TextButton& getDeleteButton() noexcept                { return deleteButton; }
        const juce::StringArray& getNames() const noexcept          { return names; }

    protected:
        virtual void fillPresetNames() = 0;
        virtual void presetsChanged() = 0;
        virtual bool savePreset (const juce::String& name) = 0;
        virtual bool loadPreset (const juce::String& name) = 0;
        virtual bool deletePreset (const juce::String& name) = 0;

        juce::String presetsName;
        juce::StringArray names;

    private:
        juce::GroupComponent saveGroup;
        AppTextEditor nameEditor;
        juce::TextButton saveButton;
        juce::GroupComponent listGroup;
        AppStringListBox list;
        juce::TextButton loadButton, deleteButton;

        void save();
        void load();
        void remove();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsDialog)
    };
}
