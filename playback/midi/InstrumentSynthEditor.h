#pragma once

#include "playback/graph/PluginGraphNode.h"
#include "playback/midi/InstrumentSynthLoaderListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace cmn
{
    class AppToolbar;
    class AppComboBox;
    class LinearVolumeSlider;
    class SvgDrawableButton;
}

namespace pvl
{
    class ChannelGraph;
    class InstrumentManager;
    class InstrumentSynth;
    class InstrumentSynthLoader;
    class PianoKeyboard;
    class PluginGraphPlayer;

    /** The window in which the user configures the synthesizer of one instrument: the
        configuration is loaded into a channel graph of the window's own, played on the audio
        device through the window's player (an on-screen keyboard tries it), with the synth
        plug-in's editor, a volume and, for plug-ins of other makers, a transpose. Save stores into
        the edited custom configuration, Save as stores a copy under a new name, Delete removes
        the custom configuration; the instrument manager applies the outcome when the window
        closes. Modal, shown once its synth has loaded. Message thread only, but for the player's
        rendering.
    */
    class InstrumentSynthEditor : public juce::DocumentWindow,
                                  public juce::AudioPlayHead,
                                  public InstrumentSynthLoaderListener,
                                  private juce::Button::Listener,
                                  private juce::Slider::Listener,
                                  public juce::ChangeBroadcaster,
                                  private juce::ChangeListener,
                                  private juce::ComboBox::Listener
    {
    public:
        enum ResultCode { noResult = 0, savedResult = 1, savedAsResult = 2, deleteResult = 3 };

        static constexpr const char* notUniqueText = "The name is not unique. Please choose a different name";
        static constexpr const char* saveAsTitle = "Save the current configuration as...";
        static constexpr int keyboardHeight = 48;
        static constexpr int minimumContentWidth = 480;

        /** Watches the synth plug-in for changes of its parameters or state. */
        class AudioProcessorChangedListener : public juce::AudioProcessorListener,
                                              public juce::ChangeBroadcaster
        {
        public:
            AudioProcessorChangedListener() = default;
            ~AudioProcessorChangedListener() override;

            /** Leaves the processor watched so far and watches this one (or none). */
            void watch (juce::AudioProcessor* processor);

            void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override;
            void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
            void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override {}
            void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override {}

        private:
            void changed (juce::AudioProcessor* source);

            juce::AudioProcessor* watched = nullptr;
        };

        InstrumentSynthEditor (InstrumentManager& manager, int instrument, std::shared_ptr<InstrumentSynth> configuration);
        ~InstrumentSynthEditor() override;

        //==============================================================================
        void synthLoaded (int program, const std::shared_ptr<InstrumentSynth>& synth, PluginGraphNode* node) override;
        void loaderFinished (InstrumentSynthLoader* loader) override;

        void showEditorWindow();
        bool save();
        bool saveAs();
        bool askConfigName (juce::String& name);
        void storeSettings (InstrumentSynth& target);
        void syncVolume (bool towardsGraph);
        int getTranspose() const;
        void selectTransposeOption (int semitones);
        void setKeyboardVisible (bool shouldBeVisible);

        //==============================================================================
        int getResultCode() const noexcept                              { return resultCode; }
        bool hasChanges() const noexcept                                { return changed; }
        const std::shared_ptr<InstrumentSynth>& getConfiguration() const noexcept { return configuration; }
        int getInstrument() const noexcept                              { return instrument; }
        const std::shared_ptr<ChannelGraph>& getChannelGraph() const noexcept { return channelGraph; }
        PluginGraphNode* getNode() const noexcept                       { return node.get(); }
        juce::Component* getPluginEditor() const noexcept               { return pluginEditor.get(); }
        InstrumentSynthLoader* getLoader() const noexcept               { return loader.get(); }
        juce::Button& getSaveButton() const noexcept;
        juce::Button& getSaveAsButton() const noexcept;
        juce::Button& getDeleteButton() const noexcept;
        juce::Button& getKeyboardButton() const noexcept;
        juce::Slider& getVolumeSlider() const noexcept;
        juce::ComboBox* getTransposeBox() const noexcept;
        bool isKeyboardVisible() const noexcept;
        juce::Rectangle<int> getContentArea() const noexcept            { return contentArea; }

        //==============================================================================
        juce::Optional<PositionInfo> getPosition() const override;
        void paint (juce::Graphics& g) override;
        void resized() override;
        void childBoundsChanged (juce::Component* child) override;
        int getDesktopWindowStyleFlags() const override;
        void closeButtonPressed() override;

        /** The window's questions and messages; by default modal alert windows. */
        struct Dialogs
        {
            /** The name dialog: true with the text on OK, false on Cancel. */
            std::function<bool (juce::String& text)> askName;
            /** A message box without icon. */
            std::function<void (const juce::String& title, const juce::String& text)> showMessage;
            /** The delete confirmation: true on OK. */
            std::function<bool()> confirmDelete;
            /** The question on closing with changes: 1 save, 2 discard, 0 cancel. */
            std::function<int()> askSaveChanges;
        };

        /** Replaces the dialogs (empty members keep the alert windows). */
        static void setDialogs (Dialogs dialogs);

    private:
        bool runNameDialog (juce::String& text);
        void showMessage (const juce::String& title, const juce::String& text);
        bool confirmDelete();
        int askSaveChanges();

        void buttonClicked (juce::Button*) override;
        void sliderValueChanged (juce::Slider*) override;
        void comboBoxChanged (juce::ComboBox*) override;
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;
        void markChanged();
        void setChangedOff();
        void enableCustomButtons();

        InstrumentManager& manager;
        std::shared_ptr<PluginGraphPlayer> player;
        std::shared_ptr<ChannelGraph> channelGraph;
        const int instrument;
        std::shared_ptr<InstrumentSynth> configuration;
        std::shared_ptr<InstrumentSynthLoader> loader;
        PluginGraphNode::Ptr node;
        std::unique_ptr<juce::Component> pluginEditor;
        juce::Rectangle<int> contentArea { 0, 0, 640, 480 };
        float editorScale = 1.0f;
        std::unique_ptr<cmn::AppToolbar> toolbar;
        juce::Button* saveButton = nullptr;
        juce::Button* saveAsButton = nullptr;
        juce::Button* deleteButton = nullptr;
        cmn::LinearVolumeSlider* volumeSlider = nullptr;
        cmn::AppComboBox* transposeBox = nullptr;
        cmn::SvgDrawableButton* keyboardButton = nullptr;
        std::unique_ptr<PianoKeyboard> keyboard;
        bool changed = false;
        int resultCode = noResult;
        AudioProcessorChangedListener processorWatcher;
        const std::vector<std::pair<juce::String, int>> transposeOptions;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentSynthEditor)
    };
}
