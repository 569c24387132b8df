#include "playback/synth/SFMidiSynthEditor.h"

#include "app/SettingsKeys.h"
#include "playback/graph/PluginSettings.h"
#include "playback/synth/SFMidiSynth.h"
#include "playback/synth/SynthEditorLayout.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    namespace
    {
        // The folder of a path: the text before its last separator.
        juce::String folderOf (const juce::String& path)
        {
            const int slash = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
            return slash > 0 ? path.substring (0, slash) : juce::String();
        }
    }

    SFMidiSynthEditor::SFMidiSynthEditor (SFMidiSynth& plugin)
        : BasePluginEditor (plugin), synth (plugin)
    {
        for (auto* label : { &fileLabel, &bankLabel, &programLabel })
            label->setJustificationType (juce::Justification::centredLeft);
        volumeLabel.setJustificationType (juce::Justification::centred);

        loadButton.setTooltip ("Load...");
        loadButton.addListener (this);
        bankBox.addListener (this);
        programBox.addListener (this);
        volumeSlider.setRange (0.0, 100.0, 1.0);
        volumeSlider.addListener (this);

        for (auto* c : std::initializer_list<juce::Component*> { &fileLabel, &loadButton, &bankLabel, &bankBox, &programLabel,
                                                                &programBox, &volumeLabel, &volumeSlider })
            addAndMakeVisible (c);

        recentFiles.setMaxNumberOfItems (maxRecentFiles);
        auto stored = juce::StringArray::fromLines (PluginSettings::getMain().getValue (SettingsKeys::sfRecentFiles));
        stored.removeEmptyStrings();
        while (stored.size() > maxRecentFiles)
            stored.remove (stored.size() - 1);
        for (int i = stored.size(); --i >= 0;)
            if (juce::File::isAbsolutePath (stored[i]))
                recentFiles.addFile (juce::File (stored[i]));

        setSize (600, 250);
        updateContent();
        synth.addChangeListener (this);
    }

    SFMidiSynthEditor::~SFMidiSynthEditor()
    {
        synth.removeChangeListener (this);
        volumeSlider.removeListener (this);
        programBox.removeListener (this);
        bankBox.removeListener (this);
        loadButton.removeListener (this);
    }

    //==============================================================================
    void SFMidiSynthEditor::updateContent()
    {
        if (synth.getErrorText().isNotEmpty())
        {
            fileName = "None";
            volumeSlider.setEnabled (false);
        }
        else
        {
            fileName = synth.getSoundFontFile();
            volumeSlider.setEnabled (true);
            volumeSlider.setValue (synth.getGain() * 10.0, juce::dontSendNotification);
        }

        fillBanks();
        fillPrograms();
        repaint();
    }

    void SFMidiSynthEditor::fillBanks()
    {
        bankBox.clear (juce::dontSendNotification);
        const int count = synth.getNumBanks();

        for (int i = 0; i < count; ++i)
            if (const auto name = synth.getBankName (i); name.isNotEmpty())
                bankBox.addItem (name, i + 1);

        if (count > 0)
            bankBox.setSelectedId (synth.getBank() + 1, juce::dontSendNotification);
        bankBox.setEnabled (count > 0);
    }

    void SFMidiSynthEditor::fillPrograms()
    {
        programBox.clear (juce::dontSendNotification);
        const int count = synth.getNumPrograms();

        for (int i = 0; i < count; ++i)
            if (const auto name = synth.getProgramName (i); name.isNotEmpty())
                programBox.addItem (name, i + 1);

        if (count > 0)
            programBox.setSelectedId (synth.getCurrentProgram() + 1, juce::dontSendNotification);
        programBox.setEnabled (count > 0);
    }

    bool SFMidiSynthEditor::loadFile (const juce::String& path)
    {
        synth.setErrorText ({});

        if (juce::File::isAbsolutePath (path) && synth.loadSoundFont (juce::File (path)))
        {
            synth.setErrorText ({});
            recentFiles.addFile (juce::File (synth.getSoundFontFile()));
            PluginSettings::getMain().setValue (SettingsKeys::sfRecentFiles, recentFiles.getAllFilenames().joinIntoString ("\n"));
            PluginSettings::saveIfNeeded();
            updateContent();
            return true;
        }

        if (synth.getErrorText().isEmpty())
            synth.setErrorText (juce::String (SFSynthPlugin::loadErrorText).replace ("_FPN_", "\n" + path));

        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Couldn't load", synth.getErrorText(), {}, this);
        return false;
    }

    void SFMidiSynthEditor::browseForFile (const juce::String& path)
    {
        juce::File start;

        if (juce::File::isAbsolutePath (path))
            start = juce::File (path);
        else if (recentFiles.getNumFiles() > 0)
            start = recentFiles.getFile (0).getParentDirectory();
        else
            start = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

        chooser = std::make_unique<juce::FileChooser> ("Choose a SoundFont file to load...", start, "*.sf2;*.*");
        juce::Component::SafePointer<SFMidiSynthEditor> safe (this);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe] (const juce::FileChooser& fc)
                              {
                                  if (safe != nullptr && fc.getResult() != juce::File())
                                      safe->loadFile (fc.getResult().getFullPathName());
                              });
    }

    void SFMidiSynthEditor::showRecentMenu()
    {
        juce::PopupMenu menu;
        const int n = recentFiles.getNumFiles();

        for (int i = 0; i < n; ++i)
            menu.addItem (i + 1, recentFiles.getFile (i).getFileNameWithoutExtension());

        menu.addSeparator();
        menu.addItem (n + 1, "Browse for file...");

        juce::Component::SafePointer<SFMidiSynthEditor> safe (this);
        const auto files = recentFiles.getAllFilenames();
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&loadButton), [safe, files] (int result)
        {
            if (safe == nullptr || result == 0)
                return;

            if (result <= files.size())
                safe->loadFile (files[result - 1]);
            else
                safe->browseForFile ({});
        });
    }

    //==============================================================================
    void SFMidiSynthEditor::buttonClicked (juce::Button*)
    {
        if (recentFiles.getNumFiles() > 0)
            showRecentMenu();
        else
            browseForFile ({});
    }

    void SFMidiSynthEditor::sliderValueChanged (juce::Slider*)
    {
        synth.setGain ((float) (volumeSlider.getValue() / 10.0));
    }

    void SFMidiSynthEditor::comboBoxChanged (juce::ComboBox* box)
    {
        if (box == &bankBox)
        {
            synth.setBank (bankBox.getSelectedId() - 1);
            fillPrograms();
        }
        else if (box == &programBox)
        {
            synth.setCurrentProgram (programBox.getSelectedId() - 1);
        }
    }

    void SFMidiSynthEditor::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        fillBanks();
        fillPrograms();
    }

    void SFMidiSynthEditor::mouseDoubleClick (const juce::MouseEvent& e)
    {
        if (fileNameArea.contains (e.getPosition()))
            browseForFile (synth.getErrorText().isNotEmpty() ? juce::String() : folderOf (synth.getSoundFontFile()));
    }

    bool SFMidiSynthEditor::hasSoundFontExtension (const juce::String& path)
    {
        const int dot = path.lastIndexOfChar ('.');
        const int slash = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        return dot > slash && path.substring (dot).equalsIgnoreCase (".sf2");
    }

    bool SFMidiSynthEditor::isInterestedInFileDrag (const juce::StringArray& files)
    {
        return files.size() > 0 && hasSoundFontExtension (files[0]);
    }

    void SFMidiSynthEditor::filesDropped (const juce::StringArray& files, int, int)
    {
        if (files.size() > 0)
            loadFile (files[0]);
    }

    //==============================================================================
    void SFMidiSynthEditor::resized()
    {
        const SynthEditorLayout layout (*this);
        auto area = layout.inner (getWidth(), getHeight());
        const int w = area.getWidth();

        fileLabel.setBounds (layout.takeRow (area));

        fileNameArea = layout.takeRow (area);
        const int b = juce::jmin (fileNameArea.getWidth(), fileNameArea.getHeight());
        loadButton.setBounds (fileNameArea.removeFromRight (b));

        for (auto [label, box] : { std::pair<juce::Component*, juce::Component*> { &bankLabel, &bankBox }, { &programLabel, &programBox } })
        {
            auto row = layout.takeRow (area);
            label->setBounds (row.removeFromLeft (juce::jmin (w, 4 * row.getHeight())));
            row.removeFromLeft (juce::jmin (row.getWidth(), layout.sideMargin));
            box->setBounds (row);
        }

        volumeLabel.setBounds (layout.takeRow (area));

        const int knob = 2 * layout.rowHeight;
        const int offset = juce::jmin (w, (w - knob) / 2);
        volumeSlider.setBounds (area.getX() + offset, area.getY(), juce::jmin (w - offset, knob), juce::jmin (area.getHeight(), knob));
    }

    void SFMidiSynthEditor::paint (juce::Graphics& g)
    {
        BasePluginEditor::paint (g);

        if (fileName.isNotEmpty())
        {
            const auto& look = cmn::getAppLookAndFeel();
            g.setFont (look.font);
            g.setColour (look.textColour);
            g.drawText (fileName, fileNameArea, juce::Justification::centredLeft, true);
        }
    }
}
