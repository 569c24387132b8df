#pragma once

#include "playback/graph/BasePluginEditor.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/SvgDrawableButton.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace pvl
{
    class SFMidiSynth;

    /** The editor of "SoundFont Loader": the SoundFont file (load button with the recent files,
        a file chooser, file drop), bank and program choosers and a volume knob (gain 0..10 as
        0..100). The recent files, newest first, are shared by every such editor through the
        setting "sf.recent.files". */
    class SFMidiSynthEditor : public juce::FileDragAndDropTarget,
                              public BasePluginEditor,
                              private juce::Button::Listener,
                              private juce::Slider::Listener,
                              private juce::ComboBox::Listener,
                              private juce::ChangeListener
    {
    public:
        static constexpr int loadIconResource = 1668;
        static constexpr int maxRecentFiles = 10;

        explicit SFMidiSynthEditor (SFMidiSynth& plugin);
        ~SFMidiSynthEditor() override;

        void resized() override;
        void paint (juce::Graphics& g) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;

        bool isInterestedInFileDrag (const juce::StringArray& files) override;
        void filesDropped (const juce::StringArray& files, int x, int y) override;

        /** Loads a file into the plug-in: on success it heads the recent files; on failure the
            "Couldn't load" message box shows the plug-in's error. */
        bool loadFile (const juce::String& path);

        // For checks.
        const juce::String& getFileNameText() const noexcept        { return fileName; }
        juce::Rectangle<int> getFileNameArea() const noexcept       { return fileNameArea; }
        juce::ComboBox& getBankBox() noexcept                       { return bankBox; }
        juce::ComboBox& getProgramBox() noexcept                    { return programBox; }
        juce::Slider& getVolumeSlider() noexcept                    { return volumeSlider; }
        juce::Button& getLoadButton() noexcept                      { return loadButton; }
        const juce::RecentlyOpenedFilesList& getRecentFiles() const { return recentFiles; }

        /** Whether a path has the ".sf2" extension, in any letter case. */
        static bool hasSoundFontExtension (const juce::String& path);

    private:
        void updateContent();
        void fillBanks();
        void fillPrograms();
        void browseForFile (const juce::String& path);
        void showRecentMenu();

        void buttonClicked (juce::Button*) override;
        void sliderValueChanged (juce::Slider*) override;
        void comboBoxChanged (juce::ComboBox*) override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        SFMidiSynth& synth;
        cmn::AppLabel fileLabel { "fileLabel", "SoundFont File:" };
        juce::String fileName;
        juce::Rectangle<int> fileNameArea;
        cmn::SvgDrawableButton loadButton { loadIconResource, 0.15f, juce::DrawableButton::ImageFitted, 1.0f, false };
        cmn::AppLabel bankLabel { "bankLabel", "Bank:" };
        cmn::AppComboBox bankBox;
        cmn::AppLabel programLabel { "programLabel", "Programs:" };
        cmn::AppComboBox programBox;
        juce::Slider volumeSlider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
        cmn::AppLabel volumeLabel { "volumeLabel", "Volume:" };
        juce::RecentlyOpenedFilesList recentFiles;
        std::unique_ptr<juce::FileChooser> chooser;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SFMidiSynthEditor)
    };
}
