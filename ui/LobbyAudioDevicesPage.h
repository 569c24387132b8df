#pragma once

#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/HoverListBoxModel.h"
#include "ui/LobbyPageBase.h"
#include "ui/LobbySwitchButton.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace cmn
{
    /** The audio settings page: the device type, the output and input devices with their active
        channels (one stereo pair each), the sample rate (up to 96000 Hz) and buffer size, the
        driver's control panel, a device reset and a test tone, an input level meter, optionally the
        active MIDI inputs, and the "Release Audio in Background" switch. Every choice goes to the
        device manager at once; the page stores only the switch.

        Message thread only.
    */
    class LobbyAudioDevicesPage : public LobbyPageBase,
                                  public juce::ComboBox::Listener,
                                  public juce::ChangeListener
    {
    public:
        /** The device manager and the channel limits that the panel and the channel lists use. */
        struct AudioDeviceSetupDetails
        {
            juce::AudioDeviceManager* deviceManager = nullptr;
            int minNumInputChannels = 0, maxNumInputChannels = 0;
            int minNumOutputChannels = 0, maxNumOutputChannels = 0;
            bool useStereoPairs = false;
        };

        class AudioDeviceSettingsPanel;
        class ChannelSelectorListBox;
        class MidiInputSelectorComponentListBox;
        class DeviceManagerInputLevelMeter;

        /** The settings key of the switch. */
        static constexpr const char* releaseAudioKey = "release.audio.in.background";

        LobbyAudioDevicesPage (int id, LobbyViewBase* view, const juce::String& name,
                               juce::AudioDeviceManager& deviceManager, bool showMidiInputs);
        ~LobbyAudioDevicesPage() override;

        /** Rebuilds the rows from the device manager. */
        void updateAllControls();

        /** Row height, gap, content width and extra width of the layout. */
        static int getRowHeight();
        static int getGap();

        juce::AudioDeviceManager& deviceManager;
        std::unique_ptr<AppLabel> deviceTypeLabel;
        std::unique_ptr<AppComboBox> deviceTypeBox;
        std::unique_ptr<LobbySwitchButton> releaseAudioSwitch;
        std::unique_ptr<AudioDeviceSettingsPanel> settingsPanel;
        std::unique_ptr<AppLabel> midiInputsLabel;
        std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
        juce::String settingsPanelType;
        AudioDeviceSetupDetails setupDetails;

        void resized() override;
        void comboBoxChanged (juce::ComboBox*) override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbyAudioDevicesPage)
    };

    //==============================================================================
    /** The controls of one device type. */
    class LobbyAudioDevicesPage::AudioDeviceSettingsPanel : public juce::Component,
                                                            public juce::ChangeListener,
                                                            public juce::ComboBox::Listener,
                                                            public juce::Button::Listener
    {
    public:
        AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const AudioDeviceSetupDetails& setup);
        ~AudioDeviceSettingsPanel() override;

        void updateAllControls();
        void updateOutputsComboBox();
        void updateInputsComboBox();
        void updateControlPanelButton();
        void updateResetButton();
        void updateSampleRateComboBox (juce::AudioIODevice& device);
        void updateBufferSizeComboBox (juce::AudioIODevice& device);

        /** The text of the no-device entry. */
        static juce::String getNoDeviceString()         { return "< " + juce::String ("none") + " >"; }

        /** The lowest bottom edge among the children. */
        int getLowestY() const;

        juce::AudioIODeviceType& type;
        const AudioDeviceSetupDetails setup;

        std::unique_ptr<AppLabel> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
                                  inputChannelsLabel, outputChannelsLabel;
        std::unique_ptr<AppComboBox> outputDeviceBox, inputDeviceBox, sampleRateBox, bufferSizeBox;
        std::unique_ptr<ChannelSelectorListBox> inputChannelsList, outputChannelsList;
        std::unique_ptr<juce::TextButton> testButton;
        std::unique_ptr<DeviceManagerInputLevelMeter> inputLevelMeter;
        std::unique_ptr<juce::TextButton> controlPanelButton, resetDeviceButton;

        void resized() override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { updateAllControls(); }
        void comboBoxChanged (juce::ComboBox*) override;
        void buttonClicked (juce::Button*) override;

    private:
        void addNamesToDeviceBox (juce::ComboBox&, bool isInputs);
        void showCorrectDeviceName (juce::ComboBox*, bool isInput);
        void showDeviceControlPanel();
        void resetDevice();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
    };

    //==============================================================================
    /** The input or output channels (as stereo pairs) with tick boxes. */
    class LobbyAudioDevicesPage::ChannelSelectorListBox : public juce::ListBox,
                                                          public HoverListBoxModel
    {
    public:
        enum BoxType { audioInputType = 0, audioOutputType = 1 };

        ChannelSelectorListBox (const AudioDeviceSetupDetails& setup, BoxType type, const juce::String& noItemsMessage);
        ~ChannelSelectorListBox() override;

        /** Reads the channel names (pair names with stereo pairs) of the current device. */
        void refresh();

        /** The height of the rows up to the limit (at least two rows), with the outline. */
        int getBestHeight (int maxHeight);

        /** Turns a row's channel (or pair) on or off within the limits, and applies it. */
        void flipEnablement (int row);

        /** Whether a row's channel (or pair) is active. */
        bool isRowOn (int row) const;

        int getTickX() const                            { return getRowHeight() + 5; }

        /** The name of a stereo pair: the common prefix once, then both distinct endings. */
        static juce::String getNameForChannelPair (const juce::String& name1, const juce::String& name2);

        /** Changes the set within the limits: a set bit clears while more than minimum are set; a clear
            bit sets, first clearing the lowest (or, below it, the highest) set bit at the maximum. */
        static void flipBit (juce::BigInteger& chans, int index, int minNumber, int maxNumber);

        const juce::StringArray& getItems() const noexcept  { return items; }

        int getNumRows() override                       { return items.size(); }
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected, bool underMouse) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
        void returnKeyPressed (int row) override;
        void paint (juce::Graphics&) override;

    private:
        const AudioDeviceSetupDetails setup;
        const BoxType type;
        const juce::String noItemsMessage;
        juce::StringArray items;
        bool contentUpdated = false;
        RowHoverTracker hoverTracker { *this };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
    };

    //==============================================================================
    /** The MIDI inputs with tick boxes. */
    class LobbyAudioDevicesPage::MidiInputSelectorComponentListBox : public juce::ListBox,
                                                                     public HoverListBoxModel
    {
    public:
        MidiInputSelectorComponentListBox (juce::AudioDeviceManager&, const juce::String& noItemsMessage);
        ~MidiInputSelectorComponentListBox() override;

        int getBestHeight (int maxHeight);
        void flipEnablement (int row);
        bool isRowOn (int row) const;
        int getTickX() const;

        const juce::StringArray& getItems() const noexcept  { return items; }

        int getNumRows() override                       { return items.size(); }
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected, bool underMouse) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
        void returnKeyPressed (int row) override;
        void paint (juce::Graphics&) override;

    private:
        juce::AudioDeviceManager& deviceManager;
        const juce::String noItemsMessage;
        juce::StringArray items;
        bool contentUpdated = false;
        RowHoverTracker hoverTracker { *this };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
    };

    //==============================================================================
    /** The input level bar, with a clip mark for three seconds after a level above 0.96. */
    class LobbyAudioDevicesPage::DeviceManagerInputLevelMeter : public juce::Component,
                                                                public juce::Timer
    {
    public:
        static constexpr int timerPeriodMs = 50;
        static constexpr double clipLevel = 0.96;
        static constexpr juce::int64 clipHoldMs = 3000;

        explicit DeviceManagerInputLevelMeter (juce::AudioDeviceManager&);
        ~DeviceManagerInputLevelMeter() override;

        /** One tick of the meter at the time given in milliseconds. */
        void update (juce::int64 nowMs);

        double getLevel() const noexcept                { return level; }
        bool isClipping() const noexcept                { return clipping; }

        void timerCallback() override;
        void paint (juce::Graphics&) override;

    private:
        juce::AudioDeviceManager& deviceManager;
        juce::AudioDeviceManager::LevelMeter::Ptr levelSource;
        double level = 0.0;
        bool clipping = false;
        juce::int64 lastClipTime = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceManagerInputLevelMeter)
    };
}
