#pragma once

#include "playback/graph/FilePluginParameter.h"
#include "playback/graph/PluginParamEditor.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"

#include <functional>

namespace pvl
{
    /** A file selector over a file parameter: its fixed choices, the recent files and
        "Browse for file..." in one popup, and the chosen file's folder below it.
    */
    class FileParamEditor : public PluginParamEditor,
                            public juce::ComboBox::Listener
    {
    public:
        /** The combo whose popup the editor fills. */
        class SelectorCombo : public cmn::AppComboBox
        {
        public:
            explicit SelectorCombo (FileParamEditor& e) : editor (e) {}
            void showPopup() override;

        private:
            FileParamEditor& editor;
        };

        FileParamEditor (FilePluginParameter& parameter, int width, const juce::String& filePattern);
        ~FileParamEditor() override;

        /** Shows the current choice in the combo and the file's folder in the path label. */
        void updateDisplay();

        /** Fills the popup: choices, the "Recent files" sub-menu, "Browse for file...". */
        void fillPopupMenu (juce::PopupMenu& menu);

        /** Acts on a chosen menu item id. */
        void itemChosen (int menuItemId);

        /** Asks the user for a file to open (title, start folder, pattern); answers the chosen
            path, or an empty text when cancelled. By default a modal file chooser. */
        std::function<juce::String (const juce::File& startFolder, const juce::String& pattern)> chooseFile;

        SelectorCombo& getCombo() noexcept                              { return combo; }
        juce::Label& getPathLabel() noexcept                            { return pathLabel; }

        void getPreferredSize (int& width, int& height) override;
        void resized() override                                         { stackChildren(); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { updateDisplay(); }
        void comboBoxChanged (juce::ComboBox*) override;

    private:
        FilePluginParameter& fileParameter;
        cmn::AppLabel nameLabel { {}, {} };
        SelectorCombo combo { *this };
        cmn::AppLabel pathLabel { {}, {} };
        const juce::String filePattern;
    };
}
