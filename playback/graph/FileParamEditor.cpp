#include "playback/graph/FileParamEditor.h"

namespace pvl
{
    namespace
    {
        juce::String defaultChooseFile (const juce::File& startFolder, const juce::String& pattern)
        {
            juce::FileChooser chooser ("Choose a file to load", startFolder, pattern);

           #if JUCE_MODAL_LOOPS_PERMITTED
            if (chooser.browseForFileToOpen())
                return chooser.getResult().getFullPathName();
           #endif

            return {};
        }

        // The file name after the last backslash or slash.
        juce::String getShownFileName (const juce::String& path)
        {
            const auto cut = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
            return cut >= 0 ? path.substring (cut + 1) : path;
        }
    }

    void FileParamEditor::SelectorCombo::showPopup()
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (&getLookAndFeel());
        editor.fillPopupMenu (menu);

        juce::Component::SafePointer<SelectorCombo> safe (this);

        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this)
                                                      .withMinimumWidth (getWidth())
                                                      .withMaximumNumColumns (1)
                                                      .withStandardItemHeight (getHeight()),
                            [safe] (int id)
                            {
                                if (safe == nullptr)
                                    return;

                                safe->hidePopup();

                                if (id != 0)
                                    safe->editor.itemChosen (id);
                            });
    }

    FileParamEditor::FileParamEditor (FilePluginParameter& p, int width, const juce::String& pattern)
        : PluginParamEditor (p), fileParameter (p), filePattern (pattern)
    {
        chooseFile = defaultChooseFile;

        setUpNameLabel (nameLabel, juce::Justification::centredLeft, width);

        combo.setEditableText (false);
        combo.addListener (this);

        const auto& choices = p.getChoices();

        for (int i = 0; i < choices.size(); ++i)
            combo.addItem (choices[i], i + 1);

        const auto& recent = p.getRecentFiles();

        for (int i = 0; i < recent.size(); ++i)
            combo.addItem (recent[i], FilePluginParameter::firstRecentIndex + i);

        combo.addItem ("Browse for file...", FilePluginParameter::browseItemId);
        combo.setSize (width, comboHeight);
        addAndMakeVisible (combo);

        pathLabel.setFont (font);
        pathLabel.setInterceptsMouseClicks (false, false);
        pathLabel.setJustificationType (juce::Justification::centredLeft);
        pathLabel.setSize (width, labelHeight);
        addAndMakeVisible (pathLabel);

        updateDisplay();

        int w = 0, h = 0;
        getPreferredSize (w, h);
        setSize (w, h);
    }

    FileParamEditor::~FileParamEditor()
    {
        combo.removeListener (this);
    }

    void FileParamEditor::getPreferredSize (int& width, int& height)
    {
        width = juce::jmax (nameLabel.getWidth(), combo.getWidth());
        height = nameLabel.getHeight() + combo.getHeight() + pathLabel.getHeight();
    }

    void FileParamEditor::updateDisplay()
    {
        const auto a = PluginParameter::roundToIndex (parameter.getValue());
        const auto n = fileParameter.getChoices().size();
        const auto numRecent = fileParameter.getRecentFiles().size();

        if (a >= 0 && a < n)
        {
            combo.setText (fileParameter.getChoices()[a], juce::dontSendNotification);
            pathLabel.setText ({}, juce::dontSendNotification);
        }
        else if (a >= FilePluginParameter::firstRecentIndex && a < FilePluginParameter::firstRecentIndex + numRecent)
        {
            const auto& path = fileParameter.getFilePath();
            combo.setText (getShownFileName (path), juce::dontSendNotification);
            pathLabel.setText (path.isEmpty() ? juce::String() : juce::File::getCurrentWorkingDirectory().getChildFile (path).getParentDirectory().getFullPathName(),
                               juce::dontSendNotification);
        }
        else
        {
            combo.setText ({}, juce::dontSendNotification);
            pathLabel.setText ({}, juce::dontSendNotification);
        }

        pathLabel.repaint();
    }

    void FileParamEditor::fillPopupMenu (juce::PopupMenu& menu)
    {
        const auto a = PluginParameter::roundToIndex (parameter.getValue());
        const auto& choices = fileParameter.getChoices();

        for (int i = 0; i < choices.size(); ++i)
            menu.addItem (i + 1, choices[i], true, i == a);

        const auto& recent = fileParameter.getRecentFiles();

        if (! recent.isEmpty())
        {
            menu.addSeparator();
            juce::PopupMenu sub;

            for (int i = 0; i < recent.size(); ++i)
                sub.addItem (FilePluginParameter::firstRecentIndex + i + 1, recent[i], true,
                             recent[i].equalsIgnoreCase (fileParameter.getFilePath()));

            menu.addSubMenu ("Recent files", sub);
        }

        menu.addSeparator();
        menu.addItem (FilePluginParameter::browseItemId, "Browse for file...");
    }

    void FileParamEditor::itemChosen (int id)
    {
        if (id == FilePluginParameter::browseItemId)
        {
            const auto& recent = fileParameter.getRecentFiles();
            const auto start = recent.isEmpty() ? juce::File::getCurrentWorkingDirectory()
                                                : juce::File (recent[0]).getParentDirectory();
            const auto chosen = chooseFile != nullptr ? chooseFile (start, filePattern.isEmpty() ? "*" : filePattern)
                                                      : juce::String();

            if (chosen.isNotEmpty() && juce::File::isAbsolutePath (chosen) && juce::File (chosen).existsAsFile())
                fileParameter.setFile (chosen);

            return;
        }

        const auto k = id - 1;
        const auto n = fileParameter.getChoices().size();
        const auto& recent = fileParameter.getRecentFiles();

        if (k >= 0 && k < n)
        {
            fileParameter.setFile ({});
            parameter.setValue ((float) k);
        }
        else if (k >= FilePluginParameter::firstRecentIndex && k < FilePluginParameter::firstRecentIndex + recent.size())
        {
            fileParameter.setFile (recent[k - FilePluginParameter::firstRecentIndex]);
            parameter.setValue ((float) k);
        }

        updateDisplay();
    }

    void FileParamEditor::comboBoxChanged (juce::ComboBox*)
    {
        const auto id = combo.getSelectedId();

        if (id >= 1 && id <= fileParameter.getChoices().size() && id != PluginParameter::roundToIndex (parameter.getValue()) + 1)
            parameter.setValue ((float) (id - 1));
    }
}
