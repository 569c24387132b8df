#include "playback/graph/PianoKeyboard.h"

namespace pvl
{
    PianoKeyboard::PianoKeyboard (juce::MidiKeyboardState& state)
        : juce::MidiKeyboardComponent (state, juce::MidiKeyboardComponent::horizontalKeyboard), keyboardState (state)
    {
        setKeyWidth (16.0f);
        juce::MidiKeyboardComponent::setMidiChannel (1);
        juce::MidiKeyboardComponent::setMidiChannelsToDisplay (0xffff);
    }

    void PianoKeyboard::resetAnyKeysInUse()
    {
        // JUCE releases every key held by mouse or computer key on the current channel whenever
        // the channel changes; a change there and back does just that.
        const auto channel = getMidiChannel();
        juce::MidiKeyboardComponent::setMidiChannel (channel == 16 ? 15 : channel + 1);
        juce::MidiKeyboardComponent::setMidiChannel (channel);
    }

    void PianoKeyboard::setMidiChannel (int channel)
    {
        channel = juce::jlimit (1, 16, channel);

        // JUCE releases the held keys on the old channel first.
        juce::MidiKeyboardComponent::setMidiChannel (channel);
    }

    void PianoKeyboard::setMidiChannelsToDisplay (int mask)
    {
        juce::MidiKeyboardComponent::setMidiChannelsToDisplay (mask);
    }
}
