#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace pvl
{
    /** An on-screen piano keyboard bound to a keyboard state: notes played on it go into the
        state on the keyboard's channel, and the held notes of the displayed channels are drawn.
        White keys start 16 wide, channel 1, all channels shown. */
    class PianoKeyboard : public juce::MidiKeyboardComponent
    {
    public:
        explicit PianoKeyboard (juce::MidiKeyboardState& state);

        /** Sends a note off on the current channel for every key held down here, and forgets them. */
        void resetAnyKeysInUse();

        /** Releases the held keys, then plays on the channel (clamped to 1..16) from now on. */
        void setMidiChannel (int channel);

        int getMidiChannel() const noexcept                             { return juce::MidiKeyboardComponent::getMidiChannel(); }

        void setMidiChannelsToDisplay (int mask);

    private:
        juce::MidiKeyboardState& keyboardState;
    };
}
