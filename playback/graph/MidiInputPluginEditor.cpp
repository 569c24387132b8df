#include "playback/graph/MidiInputPluginEditor.h"

#include "playback/graph/PluginSettings.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int cornerSize = 16;
        constexpr int minimumWidth = 150, maximumWidth = 2048;
        constexpr float playedKeyWidth = 32.0f;

        int roundHalfEven (double v)
        {
            return (int) std::nearbyint (v);
        }
    }

    MidiInputPluginEditor::MidiInputPluginEditor (MidiInputPlugin& n)
        : BasePluginEditor (n), node (n), keyboard (n.keyboardState),
          rowHeight ((int) std::round (cmn::getAppLookAndFeel().font.getHeight() * 1.5f))
    {
        channelLabel.setText ("MIDI Channel: ", juce::dontSendNotification);
        channelLabel.attachToComponent (&channelCombo, true);
        addAndMakeVisible (channelLabel);

        auto& settings = PluginSettings::getMain();
        lastWidth = settings.getIntValue (widthKey, defaultWidth);
        lastHeight = keyboardHeight + 2 * rowHeight;

        channelCombo.setTextWhenNothingSelected ("-");

        for (int i = 1; i <= 16; ++i)
            channelCombo.addItem (juce::String (i), i);

        channelCombo.addListener (this);
        addAndMakeVisible (channelCombo);

        setMidiChannel (settings.getIntValue (channelKey, 1));

        keyboard.setKeyWidth (playedKeyWidth);
        addAndMakeVisible (keyboard);

        constrainer.setSizeLimits (minimumWidth, juce::jmax (0, lastHeight), maximumWidth, juce::jmax (0, lastHeight));
        resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
        addAndMakeVisible (*resizeCorner);

        setSize (juce::jlimit (minimumWidth, maximumWidth, lastWidth), lastHeight);
    }

    MidiInputPluginEditor::~MidiInputPluginEditor()
    {
        auto& settings = PluginSettings::getMain();
        settings.setValue (widthKey, lastWidth);
        settings.setValue (channelKey, node.getMidiChannel());
        resizeCorner.reset();
        channelCombo.removeListener (this);
    }

    void MidiInputPluginEditor::setMidiChannel (int channel)
    {
        channel = juce::jlimit (1, 16, channel);

        if (channelCombo.getSelectedItemIndex() != channel - 1)
            channelCombo.setSelectedItemIndex (channel - 1, juce::dontSendNotification);

        node.setMidiChannel (channel);
        keyboard.setMidiChannel (channel);
        keyboard.setMidiChannelsToDisplay (1 << (channel - 1));
    }

    void MidiInputPluginEditor::comboBoxChanged (juce::ComboBox* combo)
    {
        if (combo == &channelCombo)
            setMidiChannel (channelCombo.getSelectedItemIndex() + 1);
    }

    void MidiInputPluginEditor::resized()
    {
        const auto w = getWidth(), h = getHeight();
        const auto top = juce::jmin (h, rowHeight / 2);
        const auto rowH = juce::jmin (rowHeight, h - top);
        const auto& font = cmn::getAppLookAndFeel().font;
        const auto labelWidth = roundHalfEven (std::ceil (font.getStringWidthFloat (channelLabel.getText())) * 1.25);
        const auto comboWidth = roundHalfEven (std::ceil (font.getStringWidthFloat ("WWWW")) * 1.25);

        channelLabel.setBounds (0, top, juce::jmin (w, labelWidth), rowH);
        channelCombo.setBounds (labelWidth, top, juce::jmax (0, juce::jmin (w - labelWidth, comboWidth)), rowH);
        keyboard.setBounds (0, h - juce::jmin (h - top - rowH, keyboardHeight), w, juce::jmin (h - top - rowH, keyboardHeight));

        if (resizeCorner != nullptr)
            resizeCorner->setBounds (w - cornerSize, h - cornerSize, cornerSize, cornerSize);

        lastWidth = w;
        lastHeight = h;
    }

    void MidiInputPluginEditor::paint (juce::Graphics& g)
    {
        g.fillAll (cmn::getAppLookAndFeel().windowBackgroundColour);
    }
}
