#pragma once

#include "playback/graph/BasePluginEditor.h"
#include "playback/graph/MidiInputPlugin.h"
#include "playback/graph/PianoKeyboard.h"

namespace pvl
{
    /** The MIDI input node's editor: an on-screen keyboard that plays into the graph on a chosen
        channel, and the channel chooser. Its width and the channel are kept in the main settings
        ("virt.midi.keyboard.w", "virt.midi.keyboard.channel"); its height is fixed.
    */
    class MidiInputPluginEditor : public BasePluginEditor,
                                  public juce::ComboBox::Listener
    {
    public:
        static constexpr const char* widthKey = "virt.midi.keyboard.w";
        static constexpr const char* channelKey = "virt.midi.keyboard.channel";
        static constexpr int defaultWidth = 800;
        static constexpr int keyboardHeight = 128;

        explicit MidiInputPluginEditor (MidiInputPlugin& node);
        ~MidiInputPluginEditor() override;

        /** Chooses the keyboard's channel (clamped to 1..16); held keys are released on the old one. */
        void setMidiChannel (int channel);

        PianoKeyboard& getKeyboard() noexcept                           { return keyboard; }
        juce::ComboBox& getChannelCombo() noexcept                      { return channelCombo; }
        int getRowHeight() const noexcept                               { return rowHeight; }

        void comboBoxChanged (juce::ComboBox* combo) override;
        void resized() override;
        void paint (juce::Graphics& g) override;

    private:
        MidiInputPlugin& node;
        PianoKeyboard keyboard;
        juce::ComboBox channelCombo;
        juce::Label channelLabel;
        juce::ComponentBoundsConstrainer constrainer;
        int rowHeight;
        std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
        int lastWidth, lastHeight;
    };
}
