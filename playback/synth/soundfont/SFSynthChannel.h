#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace pvl
{
    struct SfSynth;
    class ISoundFontPreset;
    class SoundFont;

    /** One SoundFont synthesizer bound to one plug-in: it loads one SoundFont file, plays one of
        the synthesizer's MIDI channels, turns JUCE MIDI into synthesizer calls, renders blocks
        and offers the font's banks and presets by position.

        The rendering thread owns the synthesizer. It never waits for the message thread: what the
        message thread asks (program, gain, sample rate, reset) goes through a lock-free queue that
        the next rendered block applies before it renders. The slow part of a program change, the
        loading of the preset's samples, is done on the message thread before the request is
        queued. The queries answer from values both threads keep up to date, never from the
        synthesizer itself. Should the queue ever fill (nothing renders for a long time), the
        message thread takes the synthesizer over for a moment; a block rendered meanwhile is
        silent rather than waiting.

        Events of a rendered block act at their sample positions (to the synthesizer's 64-sample
        grain). A font whose presets are numbered from 1 (the built-in bank's format) is played by
        position: MIDI program p plays the bank's (p + 1)-th preset, so every preset sounds.
    */
    class SFSynthChannel
    {
    public:
        virtual ~SFSynthChannel();

        /** A channel on a new synthesizer with the file's font loaded and the first preset of the
            first bank selected; empty when the synthesizer or the font cannot be made. */
        static std::shared_ptr<SFSynthChannel> createInstance (const juce::File& file, bool stereo);

        /** Applies one message to the played channel (rendering thread, or before rendering). */
        void handleMidiMessage (const juce::MidiMessage& message);

        /** Renders the block, applying each event at its position (rendering thread). */
        void processBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);

        //==============================================================================
        /** Selects preset j of bank i (positions); false when either is out of range. */
        bool selectProgram (int bankIndex, int programIndex);
        int getCurrentBankIndex() const;
        int getCurrentProgramIndex() const;
        int getNumBanks() const;
        int getBankNumber (int bankIndex) const;
        int getNumPrograms (int bankIndex) const;
        juce::String getProgramName (int bankIndex, int programIndex) const;

        float getGain() const noexcept                  { return gain.load(); }
        /** 0..10. */
        void setGain (float newGain);
        void setSampleRate (double rate);
        /** The played channel, 1..16. */
        int getChannel() const noexcept                 { return midiChannel.load() + 1; }
        /** n − 1, limited to 0..15. */
        void setChannel (int n) noexcept;
        /** Cuts every voice of the played channel and clears the reverb and chorus. */
        void reset();

        /** The loaded font's path. */
        juce::String getFileName() const;
        /** Whether the font's presets are numbered from 1. */
        bool isNumberedFromOne() const noexcept         { return numberedFromOne; }

    private:
        SFSynthChannel (SfSynth* synth, int fontId, SoundFont* font);

        enum CommandType { selectPresetCommand, gainCommand, sampleRateCommand, resetCommand };

        struct Command
        {
            CommandType type = resetCommand;
            int channel = 0;
            int program = 0;
            double value = 0.0;
            ISoundFontPreset* preset = nullptr;
        };

        void post (const Command& command);
        void apply (const Command& command) noexcept;
        void applyPending() noexcept;
        void programChange (int channel, int program) noexcept;
        void publishPreset (int channel) noexcept;
        void renderRange (juce::AudioBuffer<float>& buffer, int start, int end) noexcept;
        int positionOfPreset (const ISoundFontPreset* preset, int* bankIndex) const noexcept;

        SfSynth* synth;
        int fontId;
        SoundFont* font;
        bool numberedFromOne = false;
        std::atomic<int> midiChannel { 0 };
        std::atomic<float> gain { 4.0f };
        std::array<std::atomic<ISoundFontPreset*>, 16> shownPresets {};

        static constexpr int queueSize = 256;
        juce::AbstractFifo fifo { queueSize };
        std::array<Command, queueSize> commands;
        std::atomic<bool> rendering { false }, claimed { false };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SFSynthChannel)
    };
}
