#include "playback/midi/InstrumentSynthEditor.h"

#include "app/AppBase.h"
#include "playback/graph/InternalPluginBase.h"
#include "playback/graph/PianoKeyboard.h"
#include "playback/graph/PluginGraphPlayer.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/InstrumentManager.h"
#include "playback/midi/InstrumentSynth.h"
#include "playback/midi/InstrumentSynthLoader.h"
#include "playback/midi/InstrumentSynthState.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/AppToolbar.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/LinearVolumeSlider.h"
#include "ui/SvgDrawableButton.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int saveIcon = 1635, saveAsIcon = 1687, deleteIcon = 1638, keyboardIcon = 1665;

        cmn::AppBase* getApp()
        {
            return dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating());
        }

        InstrumentSynthEditor::Dialogs& getDialogs()
        {
            static InstrumentSynthEditor::Dialogs dialogs;
            return dialogs;
        }

        juce::TopLevelWindow* getMainWindow()
        {
            auto* app = getApp();
            return app != nullptr ? app->getMainWindow() : nullptr;
        }
    }

    //==============================================================================
    InstrumentSynthEditor::AudioProcessorChangedListener::~AudioProcessorChangedListener()
    {
        watch (nullptr);
    }

    void InstrumentSynthEditor::AudioProcessorChangedListener::watch (juce::AudioProcessor* processor)
    {
        if (watched != nullptr)
            watched->removeListener (this);

        watched = processor;

        if (watched != nullptr)
            watched->addListener (this);
    }

    void InstrumentSynthEditor::AudioProcessorChangedListener::audioProcessorParameterChanged (juce::AudioProcessor* p, int, float)
    {
        changed (p);
    }

    void InstrumentSynthEditor::AudioProcessorChangedListener::audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails&)
    {
        changed (p);
    }

    void InstrumentSynthEditor::AudioProcessorChangedListener::changed (juce::AudioProcessor* source)
    {
        // May come from the plug-in's own threads: only an asynchronous message goes out.
        if (source == watched)
            sendChangeMessage();
    }

    //==============================================================================
    InstrumentSynthEditor::InstrumentSynthEditor (InstrumentManager& m, int instr, std::shared_ptr<InstrumentSynth> synth)
        : juce::DocumentWindow ({}, juce::Colours::white, juce::DocumentWindow::allButtons, false),
          manager (m), instrument (juce::jlimit (0, 128, instr)), configuration (std::move (synth)),
          transposeOptions ({ { "Two octaves higher", 24 }, { "One octave higher", 12 }, { "Same octave", 0 },
                              { "One octave lover", -12 }, { "Two octaves lover", -24 } })
    {
        changed = configuration != nullptr && configuration->isPluginSynth();

        toolbar = std::make_unique<cmn::AppToolbar> (1.0f);
        auto& bar = *toolbar;
        bar.addItem (new cmn::AppToolbar::Spacer (0.5f, false), {});
        saveButton = bar.addSvgButton ("Save the current settings", saveIcon, 0.15f);
        bar.addItem (new cmn::AppToolbar::Spacer (0.5f, false), {});
        saveAsButton = bar.addSvgButton ("Save the current settings with a different name", saveAsIcon, 0.15f);
        bar.addItem (new cmn::AppToolbar::Spacer (0.5f, false), {});
        deleteButton = bar.addSvgButton ("Delete the current settings", deleteIcon, 0.15f);
        bar.addItem (new cmn::AppToolbar::Spacer (0.5f, false), {});
        bar.addItem (new cmn::AppToolbar::Spacer (0.0f, false), {});
        bar.addLabel ("Volume:", 7);
        volumeSlider = bar.addVolumeSlider ("Volume");
        volumeSlider->setValue (0.0, juce::dontSendNotification);

        if (configuration != nullptr && configuration->isOtherMaker())
        {
            bar.addItem (new cmn::AppToolbar::Spacer (0.5f, false), {});
            bar.addLabel ("Transpose:", 9);
            juce::StringArray texts;
            for (const auto& option : transposeOptions)
                texts.add (option.first);
            transposeBox = bar.addComboBox (" Transpose MIDI notes", 12, texts);
            transposeBox->setSelectedId (0, juce::dontSendNotification);
            transposeBox->addListener (this);
        }

        bar.addItem (new cmn::AppToolbar::Spacer (0.0f, false), {});
        keyboardButton = bar.addToggleSvgButton ({}, keyboardIcon);
        bar.addItem (new cmn::AppToolbar::Spacer (0.5f, false), {});

        const bool custom = configuration != nullptr && manager.containsCustomSynth (*configuration);
        saveButton->setEnabled (custom);
        deleteButton->setEnabled (custom);

        for (auto* b : { saveButton, saveAsButton, deleteButton, static_cast<juce::Button*> (keyboardButton) })
            b->addListener (this);
        volumeSlider->addListener (this);
        Component::addAndMakeVisible (*toolbar);

        channelGraph = std::make_shared<ChannelGraph> (false);
        player = std::make_shared<PluginGraphPlayer> (this, nullptr, 0);
        keyboard = std::make_unique<PianoKeyboard> (player->keyboardState);
        keyboard->setKeyWidth (16.0f);
        const auto& look = cmn::getAppLookAndFeel();
        keyboard->setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, look.altBackgroundColour);
        keyboard->setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, look.textColour);
        Component::addChildComponent (*keyboard);

        player->addGraphNode (channelGraph.get(), false);
        player->detachFromAudioDevice();
        if (auto* devices = cmn::AppBase::getAudioDeviceManagerWithoutCreating())
            player->attachToAudioDevice (devices, true);

        loader = std::make_shared<InstrumentSynthLoader> (manager, this);
        loader->loadSynth (channelGraph, configuration, instrument);

        setKeyboardVisible (false);
    }

    InstrumentSynthEditor::~InstrumentSynthEditor()
    {
        processorWatcher.removeChangeListener (this);
        processorWatcher.watch (nullptr);
        keyboard.reset();

        if (player != nullptr)
        {
            player->detachFromAudioDevice();
            player->removeNodeForProcessor (channelGraph.get());
        }

        if (channelGraph != nullptr)
            channelGraph->removeInstrumentNode();

        if (pluginEditor != nullptr)
            if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (pluginEditor.get()))
                editor->processor.editorBeingDeleted (editor);

        pluginEditor.reset();
        channelGraph.reset();
        player.reset();
        loader.reset();
        toolbar.reset();
        node = nullptr;
    }

    //==============================================================================
    void InstrumentSynthEditor::synthLoaded (int, const std::shared_ptr<InstrumentSynth>& synth, PluginGraphNode* installed)
    {
        if (synth == configuration)
            node = installed;
    }

    void InstrumentSynthEditor::loaderFinished (InstrumentSynthLoader* finished)
    {
        if (finished != loader.get())
            return;

        // The loader is still inside its own call: it goes once that call has returned.
        juce::MessageManager::callAsync ([keep = std::move (loader)] {});

        if (node != nullptr)
        {
            showEditorWindow();
            return;
        }

        auto* owner = &manager;
        juce::Component::SafePointer<InstrumentSynthEditor> self (this);
        juce::MessageManager::callAsync ([owner, self]
        {
            if (self != nullptr && owner->getSynthEditor().get() == self.getComponent())
                owner->releaseEditor();
        });
    }

    void InstrumentSynthEditor::showEditorWindow()
    {
        auto* processor = node != nullptr ? node->getProcessor() : nullptr;

        if (processor != nullptr && pluginEditor == nullptr)
        {
            pluginEditor.reset (processor->createEditorIfNeeded());

            if (pluginEditor != nullptr && dynamic_cast<InternalPluginBase*> (processor) == nullptr)
                editorScale = (float) juce::Component::getApproximateScaleFactorForComponent (this);
        }

        setName (juce::String ("Configure \"1\" ").replace ("1", configuration->getName())
                 + juce::String ("for instrument \"2\"").replace ("2", InstrumentManager::getInstrumentName (instrument)));

        setUsingNativeTitleBar (true);
        setDropShadowEnabled (true);
        auto* main = getMainWindow();
        addToDesktop (getDesktopWindowStyleFlags(), main != nullptr ? main->getWindowHandle() : nullptr);

        if (pluginEditor != nullptr)
        {
            Component::addAndMakeVisible (*pluginEditor);
            childBoundsChanged (pluginEditor.get());
        }

        setResizable (false, false);
        resized();

        syncVolume (false);
        selectTransposeOption (channelGraph->getSynthTranspose());

        if (main != nullptr)
            centreAroundComponent (main, getWidth(), getHeight());
        else
            centreWithSize (getWidth(), getHeight());

        enterModalState (true, nullptr, false);
        setVisible (true);

        processorWatcher.addChangeListener (this);
        processorWatcher.watch (processor);
    }

    //==============================================================================
    void InstrumentSynthEditor::markChanged()
    {
        if (! changed)
        {
            changed = true;
            saveButton->setEnabled (true);
        }
    }

    void InstrumentSynthEditor::setChangedOff()
    {
        if (changed)
        {
            changed = false;
            saveButton->setEnabled (false);
        }
    }

    void InstrumentSynthEditor::enableCustomButtons()
    {
        const bool custom = manager.containsCustomSynth (*configuration);
        saveButton->setEnabled (custom);
        deleteButton->setEnabled (custom);
    }

    void InstrumentSynthEditor::buttonClicked (juce::Button* button)
    {
        if (button == saveAsButton)
            saveAs();
        else if (button == saveButton)
            save();
        else if (button == deleteButton)
        {
            if (confirmDelete())
            {
                resultCode = deleteResult;
                closeButtonPressed();
            }
        }
        else if (button == keyboardButton)
            setKeyboardVisible (! keyboard->isVisible());
    }

    void InstrumentSynthEditor::sliderValueChanged (juce::Slider*)
    {
        syncVolume (true);
        markChanged();
    }

    void InstrumentSynthEditor::comboBoxChanged (juce::ComboBox*)
    {
        channelGraph->setSynthTranspose (getTranspose());
        markChanged();
    }

    void InstrumentSynthEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
    {
        if (source == &processorWatcher)
            markChanged();
    }

    //==============================================================================
    bool InstrumentSynthEditor::save()
    {
        if (configuration->isPluginSynth())
            return saveAs();

        storeSettings (*configuration);
        resultCode = savedResult;
        setChangedOff();
        return true;
    }

    bool InstrumentSynthEditor::saveAs()
    {
        juce::String name;

        if (! askConfigName (name))
            return false;

        auto copy = configuration->clone();
        copy->setName (name);
        storeSettings (*copy);

        if (auto added = manager.addCustomSynth (copy))
        {
            configuration = added;
            resultCode = savedAsResult;
            setChangedOff();
            enableCustomButtons();
        }

        return true;
    }

    bool InstrumentSynthEditor::askConfigName (juce::String& result)
    {
        const auto base = configuration->getName();
        auto candidate = base;

        for (int i = 1; i < 9999 && manager.isSynthNameUsed (candidate); ++i)
            candidate = base + " " + juce::String (i);

        if (manager.isSynthNameUsed (candidate))
            candidate = base + " 9999";

        auto text = candidate;

        while (runNameDialog (text))
        {
            const auto name = text.trim();

            if (name.isNotEmpty() && ! manager.isSynthNameUsed (name))
            {
                result = name;
                return true;
            }

            showMessage (saveAsTitle, notUniqueText);
        }

        return false;
    }

    void InstrumentSynthEditor::storeSettings (InstrumentSynth& target)
    {
        const double v = volumeSlider->getValue();
        auto& state = *target.getState();
        state.setGain (v > -100.0 ? (float) std::pow (10.0, v * 0.05) : 0.0f);
        state.setTranspose (getTranspose());

        if (node != nullptr)
            if (auto* processor = node->getProcessor())
            {
                state.getData().reset();
                processor->getStateInformation (state.getData());
            }
    }

    void InstrumentSynthEditor::syncVolume (bool towardsGraph)
    {
        if (volumeSlider == nullptr || channelGraph == nullptr)
            return;

        if (towardsGraph)
        {
            const double v = volumeSlider->getValue();
            channelGraph->setSynthGain (v > -100.0 ? juce::jlimit (0.0f, 20.0f, (float) std::pow (10.0, v * 0.05)) : 0.0f);
            return;
        }

        const float g = channelGraph->getSynthGain();
        const double v = g > 0.0f ? juce::jmax (-100.0, 20.0 * std::log10 ((double) g)) : -100.0;
        volumeSlider->setValue (v, juce::dontSendNotification);
    }

    int InstrumentSynthEditor::getTranspose() const
    {
        if (transposeBox == nullptr)
            return 0;

        const int index = transposeBox->getSelectedItemIndex();
        return juce::isPositiveAndBelow (index, (int) transposeOptions.size()) ? transposeOptions[(size_t) index].second : 0;
    }

    void InstrumentSynthEditor::selectTransposeOption (int semitones)
    {
        if (transposeBox == nullptr)
            return;

        for (size_t i = 0; i < transposeOptions.size(); ++i)
            if (transposeOptions[i].second == semitones)
            {
                transposeBox->setSelectedItemIndex ((int) i, juce::dontSendNotification);
                return;
            }

        transposeBox->setSelectedId (0, juce::dontSendNotification);
    }

    void InstrumentSynthEditor::setKeyboardVisible (bool shouldBeVisible)
    {
        keyboard->setVisible (shouldBeVisible);
        keyboardButton->setToggleState (shouldBeVisible, juce::dontSendNotification);
        keyboardButton->setTooltip (juce::String (shouldBeVisible ? "Hide" : "Show") + " Midi keyboard");
        childBoundsChanged (keyboard.get());
        resized();
    }

    //==============================================================================
    juce::Button& InstrumentSynthEditor::getSaveButton() const noexcept      { return *saveButton; }
    juce::Button& InstrumentSynthEditor::getSaveAsButton() const noexcept    { return *saveAsButton; }
    juce::Button& InstrumentSynthEditor::getDeleteButton() const noexcept    { return *deleteButton; }
    juce::Button& InstrumentSynthEditor::getKeyboardButton() const noexcept  { return *keyboardButton; }
    juce::Slider& InstrumentSynthEditor::getVolumeSlider() const noexcept    { return *volumeSlider; }
    juce::ComboBox* InstrumentSynthEditor::getTransposeBox() const noexcept  { return transposeBox; }
    bool InstrumentSynthEditor::isKeyboardVisible() const noexcept           { return keyboard != nullptr && keyboard->isVisible(); }

    juce::Optional<juce::AudioPlayHead::PositionInfo> InstrumentSynthEditor::getPosition() const
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    void InstrumentSynthEditor::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colours::black);
    }

    void InstrumentSynthEditor::resized()
    {
        if (toolbar == nullptr || keyboard == nullptr)
            return;

        const auto inner = getLocalBounds();
        const int T = toolbar->isVisible() ? toolbar->getItemHeight() : 0;

        if (toolbar->isVisible())
            toolbar->setBounds (0, 0, inner.getWidth(), T);

        if (keyboard->isVisible())
            keyboard->setBounds (0, juce::jmin (inner.getHeight(), T), inner.getWidth(), keyboardHeight);

        if (pluginEditor != nullptr)
        {
            const auto scaled = [this] (int v) { return editorScale > 0.0f ? juce::roundToInt ((float) v / editorScale) : 0; };
            const int x = juce::roundToInt ((float) contentArea.getX() * editorScale) + (contentArea.getWidth() - scaled (pluginEditor->getWidth())) / 2;
            const int y = juce::roundToInt ((float) contentArea.getY() * editorScale) + (contentArea.getHeight() - scaled (pluginEditor->getHeight())) / 2;
            pluginEditor->setTopLeftPosition (x, y);
        }
    }

    void InstrumentSynthEditor::childBoundsChanged (juce::Component* child)
    {
        if (toolbar == nullptr || keyboard == nullptr)
            return;

        const auto border = getContentComponentBorder();
        juce::BorderSize<int> frame;
        if (auto* peer = getPeer())
            if (const auto size = peer->getFrameSizeIfPresent())
                frame = *size;
        const int top = border.getTop() + frame.getTop(), left = border.getLeft() + frame.getLeft();
        const int bottom = border.getBottom() + frame.getBottom(), right = border.getRight() + frame.getRight();
        const int T = toolbar->isVisible() ? toolbar->getItemHeight() : 0;
        const int K = keyboard->isVisible() ? keyboardHeight : 0;

        if (child != nullptr && child == pluginEditor.get())
        {
            if (child->getWidth() > 1)
                contentArea.setWidth (juce::jmax (minimumContentWidth, juce::roundToInt ((float) child->getWidth() / editorScale)));
            if (child->getHeight() > 1)
                contentArea.setHeight (editorScale > 0.0f ? juce::roundToInt ((float) child->getHeight() / editorScale) : 0);
        }

        contentArea.setWidth (juce::jmax (0, contentArea.getX() + contentArea.getWidth()));
        contentArea.setX (0);
        const int bottomEdge = contentArea.getBottom();
        contentArea.setY (T + K);
        contentArea.setHeight (juce::jmax (0, bottomEdge - (T + K)));

        setBounds (getX(), getY(), contentArea.getWidth() + left + right, contentArea.getHeight() + T + K + top + bottom);
    }

    int InstrumentSynthEditor::getDesktopWindowStyleFlags() const
    {
        return juce::DocumentWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
    }

    void InstrumentSynthEditor::closeButtonPressed()
    {
        if (changed && resultCode != deleteResult)
        {
            const int answer = askSaveChanges();

            if (answer == 0 || (answer == 1 && ! save()))
                return;
        }

        exitModalState (0);

        if (auto* main = getMainWindow())
            main->grabKeyboardFocus();

        if (manager.getSynthEditor().get() == this)
            manager.editorClosed (resultCode);
    }

    //==============================================================================
    void InstrumentSynthEditor::setDialogs (Dialogs dialogs)
    {
        getDialogs() = std::move (dialogs);
    }

    bool InstrumentSynthEditor::runNameDialog (juce::String& text)
    {
        if (getDialogs().askName)
            return getDialogs().askName (text);

        juce::AlertWindow w (saveAsTitle, {}, juce::MessageBoxIconType::QuestionIcon);
        w.addTextEditor ("name", text);
        w.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
        w.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        const int result = w.runModalLoop();
        text = w.getTextEditorContents ("name");
        return result == 1;
    }

    void InstrumentSynthEditor::showMessage (const juce::String& title, const juce::String& text)
    {
        if (getDialogs().showMessage)
            return getDialogs().showMessage (title, text);

        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, text, {}, this);
    }

    bool InstrumentSynthEditor::confirmDelete()
    {
        if (getDialogs().confirmDelete)
            return getDialogs().confirmDelete();

        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Delete the config",
                                                   "The configuration will be removed for all instrument maps\n"
                                                   "where this config is used. Do you want to delete?",
                                                   {}, {}, this);
    }

    int InstrumentSynthEditor::askSaveChanges()
    {
        if (getDialogs().askSaveChanges)
            return getDialogs().askSaveChanges();

        return juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::NoIcon, "Closing instrument editor...",
                                                      "Do you want to save the changes?", "Save", "Discard changes", "Cancel", this);
    }
}
