#include "ui/LobbyAudioDevicesPage.h"
#include "app/AppBase.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr int layoutBudget = 2048;
        constexpr int listOutline = 1;
        constexpr int maxChannels = 256;

        /** Rows and gaps of a layout take what is left of a height budget. */
        struct Budget
        {
            int left = layoutBudget;
            int y = 0;

            int take (int size)
            {
                const int taken = juce::jmax (0, juce::jmin (size, left));
                left -= taken;
                y += taken;
                return taken;
            }
        };

        int getContentWidth()       { return uiScaleY (40.0f); }
        int getExtraWidth()         { return uiScaleY (0.52f); }

        void applySetup (juce::AudioDeviceManager& manager, const juce::AudioDeviceManager::AudioDeviceSetup& setup,
                         bool showError)
        {
            const auto error = manager.setAudioDeviceSetup (setup, true);

            if (showError && error.isNotEmpty())
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                        "Error when trying to open audio device!", error);
        }

        void paintTickRow (juce::ListBox& list, juce::Graphics& g, const juce::String& text, int tickX,
                           int width, int height, bool on, bool selected, bool underMouse)
        {
            auto& lookAndFeel = getAppLookAndFeel();
            lookAndFeel.fillButtonBackground (g, 0, 0, width, height, selected, underMouse);

            const float t = 0.75f * (float) height;
            lookAndFeel.drawTickBox (g, list, (float) tickX - t, ((float) height - t) / 2.0f, t, t, on, true, true, false);

            const float alpha = juce::jmin (1.0f, lookAndFeel.textColour.getFloatAlpha() * (on ? 1.0f : 0.6f));
            g.setFont (lookAndFeel.font);
            g.setColour (lookAndFeel.textColour.withAlpha (alpha));
            g.drawText (text, tickX, 0, width - tickX - 2, height, juce::Justification::centredLeft, true);
        }

        void paintTickList (juce::ListBox& list, juce::Graphics& g, bool empty, const juce::String& noItemsMessage)
        {
            auto& lookAndFeel = getAppLookAndFeel();
            g.fillAll (lookAndFeel.findColour (juce::ListBox::backgroundColourId));
            g.setColour (lookAndFeel.outlineColour);
            g.drawRect (list.getLocalBounds(), listOutline);

            if (empty)
            {
                g.setColour (juce::Colour (0xff808080));
                g.setFont (lookAndFeel.font);
                g.drawText (noItemsMessage, 0, 0, list.getWidth(), list.getHeight() / 2, juce::Justification::centred, true);
            }
        }
    }

    //==============================================================================
    int LobbyAudioDevicesPage::getRowHeight()     { return uiScaleX (1.7f); }
    int LobbyAudioDevicesPage::getGap()           { return uiScaleX (0.4f); }

    LobbyAudioDevicesPage::LobbyAudioDevicesPage (int pageId, LobbyViewBase* owner, const juce::String& name,
                                                  juce::AudioDeviceManager& manager, bool showMidiInputs)
        : LobbyPageBase (pageId, owner, name), deviceManager (manager)
    {
        setupDetails.deviceManager = &deviceManager;
        setupDetails.minNumInputChannels = 1;
        setupDetails.maxNumInputChannels = 2;
        setupDetails.minNumOutputChannels = 2;
        setupDetails.maxNumOutputChannels = 2;
        setupDetails.useStereoPairs = true;

        const auto& types = deviceManager.getAvailableDeviceTypes();

        if (! types.isEmpty())
        {
            deviceTypeBox = std::make_unique<AppComboBox>();
            deviceTypeBox->setWantsKeyboardFocus (false);

            for (int i = 0; i < types.size(); ++i)
            {
                const auto typeName = types.getUnchecked (i)->getTypeName();

                if (typeName.isNotEmpty())
                    deviceTypeBox->addItem (typeName, i + 1);
            }

            addAndMakeVisible (*deviceTypeBox);
            deviceTypeBox->addListener (this);

            deviceTypeLabel = std::make_unique<AppLabel> (juce::String(), "Technology:");
            deviceTypeLabel->setJustificationType (juce::Justification::centredLeft);
            addAndMakeVisible (*deviceTypeLabel);

            releaseAudioSwitch = std::make_unique<LobbySwitchButton> (
                "Release Audio in Background",
                []
                {
                    auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
                    auto* settings = app != nullptr ? app->getSettings() : nullptr;
                    return settings != nullptr && settings->getBoolValue (releaseAudioKey, false);
                },
                [] (bool state)
                {
                    auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());

                    if (auto* settings = app != nullptr ? app->getSettings() : nullptr)
                    {
                        settings->setValue (releaseAudioKey, state);
                        settings->saveIfNeeded();
                    }
                },
                0.5f);
            addAndMakeVisible (*releaseAudioSwitch);
        }

        if (showMidiInputs)
        {
            midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (deviceManager, "(" + juce::String ("No MIDI inputs available") + ")");
            addAndMakeVisible (*midiInputsList);
            midiInputsLabel = std::make_unique<AppLabel> (juce::String(), "Active MIDI inputs:");
            midiInputsLabel->setJustificationType (juce::Justification::topLeft);
            addAndMakeVisible (*midiInputsLabel);
        }

        deviceManager.addChangeListener (this);
        updateAllControls();
    }

    LobbyAudioDevicesPage::~LobbyAudioDevicesPage()
    {
        deviceManager.removeChangeListener (this);
    }

    void LobbyAudioDevicesPage::updateAllControls()
    {
        if (deviceTypeBox != nullptr)
        {
            const auto currentType = deviceManager.getCurrentAudioDeviceType();
            deviceTypeBox->setText (currentType, juce::dontSendNotification);

            if (settingsPanel == nullptr || settingsPanelType != currentType)
            {
                settingsPanelType = currentType;
                settingsPanel.reset();

                const auto& types = deviceManager.getAvailableDeviceTypes();
                const int index = deviceTypeBox->getSelectedId() - 1;

                if (juce::isPositiveAndBelow (index, types.size()))
                {
                    if (auto* type = types.getUnchecked (index))
                    {
                        settingsPanel = std::make_unique<AudioDeviceSettingsPanel> (*type, setupDetails);
                        addAndMakeVisible (*settingsPanel);
                        settingsPanel->updateAllControls();
                    }
                }
            }
        }

        if (midiInputsList != nullptr)
        {
            midiInputsList->updateContent();
            midiInputsList->repaint();
        }

        resized();
    }

    void LobbyAudioDevicesPage::resized()
    {
        const int r = getRowHeight(), g = getGap(), w = getContentWidth();
        Budget budget;

        if (releaseAudioSwitch != nullptr)
        {
            releaseAudioSwitch->setBounds (0, 0, juce::jmax (0, w), juce::jmin (r, layoutBudget));
            budget.take (r);
            budget.take (2 * g);
        }

        if (deviceTypeBox != nullptr)
        {
            int y = budget.y;
            deviceTypeLabel->setBounds (0, y, w, budget.take (r));
            y = budget.y;
            deviceTypeBox->setBounds (0, y, w, budget.take (r));
            budget.take (2 * g);
        }

        if (settingsPanel != nullptr)
        {
            settingsPanel->setSize (juce::jmax (0, w), settingsPanel->getHeight());
            settingsPanel->resized();
            const int y = budget.y;
            settingsPanel->setBounds (0, y, juce::jmax (0, w), budget.take (settingsPanel->getHeight()));
            budget.take (g);
        }

        if (midiInputsList != nullptr)
        {
            int y = budget.y;
            midiInputsLabel->setBounds (0, y, w, budget.take (r));
            const int rows = midiInputsList->getNumRows();
            const int rowHeight = midiInputsList->getRowHeight();
            const int wanted = juce::jmax (2 * rowHeight + 2 * listOutline,
                                           juce::jmin (rows * rowHeight + 2 * listOutline, 8 * r));
            y = budget.y;
            midiInputsList->setBounds (0, y, w, budget.take (wanted));
            budget.take (g);
        }

        setSize (w + getExtraWidth(), budget.y + g);
    }

    void LobbyAudioDevicesPage::comboBoxChanged (juce::ComboBox* box)
    {
        juce::MouseCursor::showWaitCursor();

        if (box == deviceTypeBox.get() && deviceTypeBox != nullptr)
        {
            const auto& types = deviceManager.getAvailableDeviceTypes();
            const int index = deviceTypeBox->getSelectedId() - 1;

            if (auto* type = juce::isPositiveAndBelow (index, types.size()) ? types.getUnchecked (index) : nullptr)
            {
                settingsPanel.reset();
                deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
                updateAllControls();
            }
        }

        juce::MouseCursor::hideWaitCursor();
    }

    void LobbyAudioDevicesPage::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        updateAllControls();
    }

    //==============================================================================
    using Panel = LobbyAudioDevicesPage::AudioDeviceSettingsPanel;

    Panel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& t, const AudioDeviceSetupDetails& details)
        : type (t), setup (details)
    {
        type.scanForDevices();
        setup.deviceManager->addChangeListener (this);
    }

    Panel::~AudioDeviceSettingsPanel()
    {
        setup.deviceManager->removeChangeListener (this);
    }

    int Panel::getLowestY() const
    {
        int lowest = 0;

        for (auto* child : getChildren())
            lowest = juce::jmax (lowest, child->getBottom());

        return lowest;
    }

    void Panel::updateAllControls()
    {
        updateOutputsComboBox();
        updateInputsComboBox();
        updateControlPanelButton();
        updateResetButton();

        if (auto* device = setup.deviceManager->getCurrentAudioDevice())
        {
            if (setup.maxNumOutputChannels > 0 && setup.minNumOutputChannels <= device->getOutputChannelNames().size())
            {
                if (outputChannelsList == nullptr)
                {
                    outputChannelsList = std::make_unique<ChannelSelectorListBox> (setup, ChannelSelectorListBox::audioOutputType,
                                                                                    "(no audio output channels found)");
                    addAndMakeVisible (*outputChannelsList);
                    outputChannelsLabel = std::make_unique<AppLabel> (juce::String(), "Active audio output channels:");
                    outputChannelsLabel->setJustificationType (juce::Justification::centredLeft);
                    addAndMakeVisible (*outputChannelsLabel);
                }

                outputChannelsList->refresh();
            }
            else
            {
                outputChannelsLabel.reset();
                outputChannelsList.reset();
            }

            if (setup.maxNumInputChannels > 0 && setup.minNumInputChannels <= device->getInputChannelNames().size())
            {
                if (inputChannelsList == nullptr)
                {
                    inputChannelsList = std::make_unique<ChannelSelectorListBox> (setup, ChannelSelectorListBox::audioInputType,
                                                                                   "(no audio input channels found)");
                    addAndMakeVisible (*inputChannelsList);
                    inputChannelsLabel = std::make_unique<AppLabel> (juce::String(), "Active audio input channels:");
                    inputChannelsLabel->setJustificationType (juce::Justification::centredLeft);
                    addAndMakeVisible (*inputChannelsLabel);
                }

                inputChannelsList->refresh();
            }
            else
            {
                inputChannelsLabel.reset();
                inputChannelsList.reset();
            }

            updateSampleRateComboBox (*device);
            updateBufferSizeComboBox (*device);
        }
        else
        {
            sampleRateLabel.reset();
            sampleRateBox.reset();
            bufferSizeLabel.reset();
            bufferSizeBox.reset();

            if (outputDeviceBox != nullptr)
                outputDeviceBox->setSelectedId (-1, juce::dontSendNotification);

            if (inputDeviceBox != nullptr)
                inputDeviceBox->setSelectedId (-1, juce::dontSendNotification);
        }

        sendLookAndFeelChange();
        resized();
        setSize (getWidth(), getLowestY() + 4);
    }

    void Panel::updateOutputsComboBox()
    {
        if (setup.maxNumOutputChannels > 0 || ! type.hasSeparateInputsAndOutputs())
        {
            if (outputDeviceBox == nullptr)
            {
                outputDeviceBox = std::make_unique<AppComboBox>();
                outputDeviceBox->setWantsKeyboardFocus (false);
                outputDeviceBox->addListener (this);
                addAndMakeVisible (*outputDeviceBox);

                outputDeviceLabel = std::make_unique<AppLabel> (juce::String(), type.hasSeparateInputsAndOutputs() ? "Output:" : "Device:");
                addAndMakeVisible (*outputDeviceLabel);

                if (setup.maxNumOutputChannels > 0)
                {
                    testButton = std::make_unique<juce::TextButton> ("Test output", "Plays a test tone");
                    testButton->setWantsKeyboardFocus (false);
                    testButton->addListener (this);
                    addAndMakeVisible (*testButton);
                }
            }

            addNamesToDeviceBox (*outputDeviceBox, false);
        }

        showCorrectDeviceName (outputDeviceBox.get(), false);
    }

    void Panel::updateInputsComboBox()
    {
        if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
        {
            if (inputDeviceBox == nullptr)
            {
                inputDeviceBox = std::make_unique<AppComboBox>();
                inputDeviceBox->setWantsKeyboardFocus (false);
                inputDeviceBox->addListener (this);
                addAndMakeVisible (*inputDeviceBox);

                inputDeviceLabel = std::make_unique<AppLabel> (juce::String(), "Input:");
                addAndMakeVisible (*inputDeviceLabel);
            }

            addNamesToDeviceBox (*inputDeviceBox, true);
        }

        inputLevelMeter.reset();
        inputLevelMeter = std::make_unique<DeviceManagerInputLevelMeter> (*setup.deviceManager);
        addAndMakeVisible (*inputLevelMeter);

        showCorrectDeviceName (inputDeviceBox.get(), true);
    }

    void Panel::addNamesToDeviceBox (juce::ComboBox& box, bool isInputs)
    {
        const auto names = type.getDeviceNames (isInputs);
        box.clear (juce::dontSendNotification);

        for (int i = 0; i < names.size(); ++i)
            if (names[i].isNotEmpty())
                box.addItem (names[i], i + 1);

        box.addItem (getNoDeviceString(), -1);
        box.setSelectedId (-1, juce::dontSendNotification);
    }

    void Panel::showCorrectDeviceName (juce::ComboBox* box, bool isInput)
    {
        if (box == nullptr)
            return;

        auto* device = setup.deviceManager->getCurrentAudioDevice();
        const int index = type.getIndexOfDevice (device, isInput);
        box->setSelectedId (index + 1, juce::dontSendNotification);

        if (testButton != nullptr && ! isInput)
            testButton->setEnabled (index >= 0);
    }

    void Panel::updateControlPanelButton()
    {
        controlPanelButton.reset();
        auto* device = setup.deviceManager->getCurrentAudioDevice();

        if (device != nullptr && device->hasControlPanel())
        {
            controlPanelButton = std::make_unique<juce::TextButton> ("Control panel", "Opens the device's own control panel");
            controlPanelButton->setWantsKeyboardFocus (false);
            controlPanelButton->addListener (this);
            addAndMakeVisible (*controlPanelButton);
        }

        resized();
    }

    void Panel::updateResetButton()
    {
        auto* device = setup.deviceManager->getCurrentAudioDevice();

        if (device == nullptr || ! device->hasControlPanel())
        {
            resetDeviceButton.reset();
            return;
        }

        if (resetDeviceButton == nullptr)
        {
            resetDeviceButton = std::make_unique<juce::TextButton> ("Reset device",
                "Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel");
            resetDeviceButton->setWantsKeyboardFocus (false);
            resetDeviceButton->addListener (this);
            addAndMakeVisible (*resetDeviceButton);
            resized();
        }
    }

    void Panel::updateSampleRateComboBox (juce::AudioIODevice& device)
    {
        if (sampleRateBox == nullptr)
        {
            sampleRateBox = std::make_unique<AppComboBox>();
            sampleRateBox->setWantsKeyboardFocus (false);
            addAndMakeVisible (*sampleRateBox);
            sampleRateLabel = std::make_unique<AppLabel> (juce::String(), "Sample rate:");
            addAndMakeVisible (*sampleRateLabel);
        }
        else
        {
            sampleRateBox->clear();
            sampleRateBox->removeListener (this);
        }

        for (auto rate : device.getAvailableSampleRates())
        {
            const int rounded = juce::roundToInt (rate);

            if (rounded > 96000)
                break;

            sampleRateBox->addItem (juce::String (rounded) + " Hz", rounded);
        }

        sampleRateBox->setSelectedId (juce::roundToInt (device.getCurrentSampleRate()), juce::dontSendNotification);
        sampleRateBox->addListener (this);
    }

    void Panel::updateBufferSizeComboBox (juce::AudioIODevice& device)
    {
        if (bufferSizeBox == nullptr)
        {
            bufferSizeBox = std::make_unique<AppComboBox>();
            bufferSizeBox->setWantsKeyboardFocus (false);
            addAndMakeVisible (*bufferSizeBox);
            bufferSizeLabel = std::make_unique<AppLabel> (juce::String(), "Audio buffer size:");
            addAndMakeVisible (*bufferSizeLabel);
        }
        else
        {
            bufferSizeBox->clear();
            bufferSizeBox->removeListener (this);
        }

        auto rate = device.getCurrentSampleRate();

        if (rate == 0.0)
            rate = 48000.0;

        for (auto size : device.getAvailableBufferSizes())
            bufferSizeBox->addItem (juce::String (size) + " samples (" + juce::String ((double) size * 1000.0 / rate, 1) + " ms)", size);

        bufferSizeBox->setSelectedId (device.getCurrentBufferSizeSamples(), juce::dontSendNotification);
        bufferSizeBox->addListener (this);
    }

    void Panel::comboBoxChanged (juce::ComboBox* box)
    {
        auto& manager = *setup.deviceManager;
        auto config = manager.getAudioDeviceSetup();

        if (box == outputDeviceBox.get() || box == inputDeviceBox.get())
        {
            if (outputDeviceBox != nullptr)
                config.outputDeviceName = outputDeviceBox->getSelectedId() < 0 ? juce::String() : outputDeviceBox->getText();

            if (inputDeviceBox != nullptr)
                config.inputDeviceName = inputDeviceBox->getSelectedId() < 0 ? juce::String() : inputDeviceBox->getText();

            if (! type.hasSeparateInputsAndOutputs())
                config.inputDeviceName = config.outputDeviceName;

            if (box == inputDeviceBox.get())
                config.useDefaultInputChannels = true;
            else
                config.useDefaultOutputChannels = true;

            applySetup (manager, config, true);
            showCorrectDeviceName (inputDeviceBox.get(), true);
            showCorrectDeviceName (outputDeviceBox.get(), false);
            updateControlPanelButton();
            resized();
        }
        else if (box == sampleRateBox.get() && sampleRateBox->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateBox->getSelectedId();
            applySetup (manager, config, true);
        }
        else if (box == bufferSizeBox.get() && bufferSizeBox->getSelectedId() > 0)
        {
            config.bufferSize = bufferSizeBox->getSelectedId();
            applySetup (manager, config, true);
        }
    }

    void Panel::buttonClicked (juce::Button* button)
    {
        if (button == controlPanelButton.get())
            showDeviceControlPanel();
        else if (button == testButton.get())
            setup.deviceManager->playTestSound();
        else if (button == resetDeviceButton.get())
            resetDevice();
    }

    void Panel::showDeviceControlPanel()
    {
        auto* device = setup.deviceManager->getCurrentAudioDevice();

        if (device == nullptr)
            return;

        // Blocks the application's windows while the driver's own panel is open.
        juce::Component blocker;
        blocker.setOpaque (true);
        blocker.addToDesktop (0);
        blocker.enterModalState();
        const bool changed = device->showControlPanel();
        blocker.exitModalState (0);
        blocker.removeFromDesktop();

        if (changed)
        {
            setup.deviceManager->closeAudioDevice();
            setup.deviceManager->restartLastAudioDevice();

            if (auto* top = getTopLevelComponent())
                top->toFront (true);
        }
    }

    void Panel::resetDevice()
    {
        setup.deviceManager->closeAudioDevice();
        setup.deviceManager->restartLastAudioDevice();
    }

    void Panel::resized()
    {
        if (findParentComponentOfClass<LobbyAudioDevicesPage>() == nullptr)
            return;

        const int w = juce::jmin (uiScaleY (40.0f), getWidth());
        const int r = LobbyAudioDevicesPage::getRowHeight(), g = LobbyAudioDevicesPage::getGap();
        const int h = uiScaleY (0.52f);
        const int preferred = uiScaleX (5.0f);
        Budget budget;
        int meterWidth = 0;

        auto labelRow = [&] (juce::Component& label) { const int y = budget.y; label.setBounds (0, y, w, budget.take (r)); };

        if (outputDeviceBox != nullptr)
        {
            labelRow (*outputDeviceLabel);
            const int y = budget.y;
            const int rowHeight = budget.take (r);
            int bw = 0;

            if (testButton != nullptr)
            {
                testButton->changeWidthToFitText (r);
                bw = juce::jmin (w, testButton->getWidth());
                testButton->setBounds (w - bw, y, bw, rowHeight);
            }

            outputDeviceBox->setBounds (0, y, bw > 0 ? w - bw - juce::jmin (w - bw, h) : w, rowHeight);
            budget.take (g);
        }

        if (inputLevelMeter != nullptr)
            meterWidth = juce::jmin (w, testButton != nullptr ? testButton->getWidth() : w / 6);

        if (inputDeviceBox != nullptr)
        {
            labelRow (*inputDeviceLabel);
            const int y = budget.y;
            const int rowHeight = budget.take (r);
            inputDeviceBox->setBounds (0, y, (w - meterWidth) - juce::jmin (w - meterWidth, h), rowHeight);

            if (inputLevelMeter != nullptr)
                inputLevelMeter->setBounds (w - meterWidth, y, meterWidth, rowHeight);

            budget.take (g);
        }

        if (inputChannelsList != nullptr)
        {
            labelRow (*inputChannelsLabel);
            const int y = budget.y;
            const int listHeight = budget.take (inputChannelsList->getBestHeight (preferred));

            if (inputLevelMeter != nullptr)
            {
                inputLevelMeter->setBounds (w - meterWidth, y, meterWidth, r);
                inputChannelsList->setBounds (0, y, (w - meterWidth) - juce::jmin (w - meterWidth, h), listHeight);
            }
            else
            {
                inputChannelsList->setBounds (0, y, w, listHeight);
            }

            budget.take (g);
        }

        if (outputChannelsList != nullptr)
        {
            labelRow (*outputChannelsLabel);
            const int y = budget.y;
            outputChannelsList->setBounds (0, y, w, budget.take (outputChannelsList->getBestHeight (preferred)));
            budget.take (g);
        }

        budget.take (2 * g);

        if (sampleRateBox != nullptr)
        {
            labelRow (*sampleRateLabel);
            const int y = budget.y;
            sampleRateBox->setBounds (0, y, w, budget.take (r));
            budget.take (g);
        }

        if (bufferSizeBox != nullptr)
        {
            labelRow (*bufferSizeLabel);
            const int y = budget.y;
            bufferSizeBox->setBounds (0, y, w, budget.take (r));
            budget.take (g);
        }

        budget.take (g);
        const int y = budget.y;
        const int rowHeight = juce::jmin (budget.left, r);

        if (controlPanelButton == nullptr && resetDeviceButton == nullptr)
        {
            setSize (getWidth(), y);
            return;
        }

        int x = 0;

        if (controlPanelButton != nullptr)
        {
            controlPanelButton->changeWidthToFitText (r);
            controlPanelButton->setBounds (0, y, juce::jmin (w, controlPanelButton->getWidth()), rowHeight);
            x = controlPanelButton->getRight() + h;
        }

        if (resetDeviceButton != nullptr)
        {
            resetDeviceButton->changeWidthToFitText (r);
            resetDeviceButton->setBounds (x, y, juce::jmin (juce::jmax (0, w - x), resetDeviceButton->getWidth()), rowHeight);
        }

        budget.take (rowHeight);
        setSize (getWidth(), y + rowHeight + juce::jmin (budget.left, g));
    }

    //==============================================================================
    using ChannelList = LobbyAudioDevicesPage::ChannelSelectorListBox;

    ChannelList::ChannelSelectorListBox (const AudioDeviceSetupDetails& details, BoxType boxType, const juce::String& message)
        : juce::ListBox (juce::String(), nullptr), setup (details), type (boxType), noItemsMessage (message)
    {
        refresh();
        setModel (this);
        setRowHeight (juce::jmax (1, uiScaleX (1.25f)));
        setOutlineThickness (listOutline);
    }

    ChannelList::~ChannelSelectorListBox()
    {
        setModel (nullptr);
    }

    juce::String ChannelList::getNameForChannelPair (const juce::String& name1, const juce::String& name2)
    {
        juce::String commonBit;

        for (int j = 0; j < name1.length(); ++j)
            if (name1.substring (0, j).equalsIgnoreCase (name2.substring (0, j)))
                commonBit = name1.substring (0, j);

        while (commonBit.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (commonBit.getLastCharacter()))
            commonBit = commonBit.dropLastCharacters (1);

        return name1.trim() + " + " + name2.substring (commonBit.length()).trim();
    }

    void ChannelList::refresh()
    {
        items.clear();

        if (auto* device = setup.deviceManager->getCurrentAudioDevice())
        {
            const auto names = type == audioInputType ? device->getInputChannelNames() : device->getOutputChannelNames();

            if (setup.useStereoPairs)
            {
                for (int i = 0; i < names.size(); i += 2)
                {
                    if (i + 1 >= names.size())
                        items.add (names[i].trim());
                    else
                        items.add (getNameForChannelPair (names[i], names[i + 1]));
                }
            }
            else
            {
                items = names;
            }
        }

        updateContent();
        repaint();
    }

    int ChannelList::getBestHeight (int maxHeight)
    {
        const int rowHeight = getRowHeight();
        const int rows = juce::jlimit (2, juce::jmax (2, maxHeight / rowHeight), getNumRows());
        return rowHeight * rows + 2 * getOutlineThickness();
    }

    bool ChannelList::isRowOn (int row) const
    {
        const auto config = setup.deviceManager->getAudioDeviceSetup();
        const auto& channels = type == audioInputType ? config.inputChannels : config.outputChannels;

        if (setup.useStereoPairs)
            return channels[row * 2] || channels[row * 2 + 1];

        return channels[row];
    }

    void ChannelList::flipBit (juce::BigInteger& chans, int index, int minNumber, int maxNumber)
    {
        const int numActive = chans.countNumberOfSetBits();

        if (chans[index])
        {
            if (numActive > minNumber)
                chans.setBit (index, false);
        }
        else
        {
            if (numActive >= maxNumber)
            {
                const int firstActiveChan = chans.findNextSetBit (0);
                chans.clearBit (index > firstActiveChan ? firstActiveChan : chans.getHighestBit());
            }

            chans.setBit (index, true);
        }
    }

    void ChannelList::flipEnablement (int row)
    {
        if (! juce::isPositiveAndBelow (row, items.size()))
            return;

        auto config = setup.deviceManager->getAudioDeviceSetup();
        auto& channels = type == audioInputType ? config.inputChannels : config.outputChannels;

        if (type == audioInputType)
            config.useDefaultInputChannels = false;
        else
            config.useDefaultOutputChannels = false;

        if (setup.useStereoPairs)
        {
            juce::BigInteger pairs;

            for (int i = 0; i < maxChannels / 2; ++i)
                pairs.setBit (i, channels[i * 2] || channels[i * 2 + 1]);

            if (type == audioInputType)
                flipBit (pairs, row, juce::jmax (1, setup.minNumInputChannels / 2), setup.maxNumInputChannels / 2);
            else
                flipBit (pairs, row, setup.minNumOutputChannels / 2, setup.maxNumOutputChannels / 2);

            for (int i = 0; i < maxChannels; ++i)
                channels.setBit (i, pairs[i / 2]);
        }
        else
        {
            if (type == audioInputType)
                flipBit (channels, row, setup.minNumInputChannels, setup.maxNumInputChannels);
            else
                flipBit (channels, row, setup.minNumOutputChannels, setup.maxNumOutputChannels);
        }

        applySetup (*setup.deviceManager, config, false);
    }

    void ChannelList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected, bool underMouse)
    {
        if (juce::isPositiveAndBelow (row, items.size()))
            paintTickRow (*this, g, items[row], getTickX(), width, height, isRowOn (row), selected, underMouse);
    }

    void ChannelList::listBoxItemClicked (int row, const juce::MouseEvent& e)
    {
        selectRow (row);

        if (e.x < getTickX())
            flipEnablement (row);
    }

    void ChannelList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)  { flipEnablement (row); }
    void ChannelList::returnKeyPressed (int row)                                    { flipEnablement (row); }

    void ChannelList::paint (juce::Graphics& g)
    {
        if (! contentUpdated)
        {
            contentUpdated = true;
            updateContent();
        }

        paintTickList (*this, g, items.isEmpty(), noItemsMessage);
    }

    //==============================================================================
    using MidiList = LobbyAudioDevicesPage::MidiInputSelectorComponentListBox;

    MidiList::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager, const juce::String& message)
        : juce::ListBox (juce::String(), nullptr), deviceManager (manager), noItemsMessage (message)
    {
        for (auto& device : juce::MidiInput::getAvailableDevices())
            items.add (device.name);

        setModel (this);
        setRowHeight (juce::jmax (1, uiScaleX (1.25f)));
        setOutlineThickness (listOutline);
    }

    MidiList::~MidiInputSelectorComponentListBox()
    {
        setModel (nullptr);
    }

    int MidiList::getTickX() const
    {
        return getRowHeight() + uiScaleX (0.25f);
    }

    int MidiList::getBestHeight (int maxHeight)
    {
        const int rowHeight = getRowHeight();
        return juce::jmax (2 * rowHeight + 2 * getOutlineThickness(),
                           juce::jmin (getNumRows() * rowHeight + 2 * getOutlineThickness(), maxHeight));
    }

    bool MidiList::isRowOn (int row) const
    {
        for (auto& device : juce::MidiInput::getAvailableDevices())
            if (device.name == items[row])
                return deviceManager.isMidiInputDeviceEnabled (device.identifier);

        return false;
    }

    void MidiList::flipEnablement (int row)
    {
        if (! juce::isPositiveAndBelow (row, items.size()))
            return;

        const bool enabled = isRowOn (row);

        for (auto& device : juce::MidiInput::getAvailableDevices())
        {
            if (device.name == items[row])
            {
                deviceManager.setMidiInputDeviceEnabled (device.identifier, ! enabled);
                return;
            }
        }
    }

    void MidiList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected, bool underMouse)
    {
        if (juce::isPositiveAndBelow (row, items.size()))
            paintTickRow (*this, g, items[row], getTickX(), width, height, isRowOn (row), selected, underMouse);
    }

    void MidiList::listBoxItemClicked (int row, const juce::MouseEvent& e)
    {
        selectRow (row);

        if (e.x < getTickX())
            flipEnablement (row);
    }

    void MidiList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)  { flipEnablement (row); }
    void MidiList::returnKeyPressed (int row)                                    { flipEnablement (row); }

    void MidiList::paint (juce::Graphics& g)
    {
        if (! contentUpdated)
        {
            contentUpdated = true;
            updateContent();
        }

        paintTickList (*this, g, items.isEmpty(), noItemsMessage);
    }

    //==============================================================================
    using Meter = LobbyAudioDevicesPage::DeviceManagerInputLevelMeter;

    Meter::DeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager)
        : deviceManager (manager), levelSource (manager.getInputLevelGetter())
    {
        startTimer (timerPeriodMs);
    }

    Meter::~DeviceManagerInputLevelMeter()
    {
        stopTimer();
    }

    void Meter::timerCallback()
    {
        update (juce::Time::currentTimeMillis());
    }

    void Meter::update (juce::int64 now)
    {
        if (! isShowing())
        {
            level = 0.0;
            return;
        }

        // JUCE keeps one input level for all channels: it is the larger of the two.
        const double m = levelSource != nullptr ? levelSource->getCurrentLevel() : 0.0;

        if (m > clipLevel)
            lastClipTime = now;

        const bool clipNow = lastClipTime != 0 && now - lastClipTime < clipHoldMs;

        if (std::abs (level - m) > 0.005 || clipNow != clipping)
        {
            level = m;
            clipping = clipNow;
            repaint();
        }
    }

    void Meter::paint (juce::Graphics& g)
    {
        const double shown = level > 0.0 ? std::exp (std::log (level) * 0.5) : 0.0;
        getAppLookAndFeel().drawLevelBar (g, 0, 0, getWidth(), getHeight(), shown, clipping, true);
    }
}
