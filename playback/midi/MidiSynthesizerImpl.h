#pragma once

#include "playback/midi/MidiSynthesizer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <map>
#include <memory>

namespace cmn
{
    class BaseRecorder;
}

namespace pvl
{
    class MidiChannelImpl;

    /** Makes and keeps the MIDI channels of one song's playback, one per track channel id;
        each channel's player goes onto the application's audio device. The MIDI player owns
        one and opens a channel for every track it plays (the metronome's id is 1024).
        Channels are opened and closed on the message thread.
    */
    class MidiSynthesizerImpl : public MidiSynthesizer
    {
    public:
        /** With the application's audio device manager (made when an application runs; without
            one the channels stay silent). */
        MidiSynthesizerImpl (juce::AudioPlayHead* playHead, cmn::BaseRecorder* recorder);

        /** With the given device manager (may be null). */
        MidiSynthesizerImpl (juce::AudioPlayHead* playHead, cmn::BaseRecorder* recorder,
                             juce::AudioDeviceManager* deviceManager);

        ~MidiSynthesizerImpl() override;

        void open() override                                            { openFlag = true; }
        void close() override                                           { openFlag = false; }

        /** Always true: the open flag is kept but not consulted. */
        bool isOpen() const override                                    { return true; }

        std::shared_ptr<MidiChannel> openChannel (std::shared_ptr<Track> track) override;
        void closeChannel (const std::shared_ptr<MidiChannel>& channel) override;
        bool hasChannelGraph (const std::shared_ptr<MidiChannel>& channel) const override;

        /** The entry of a track channel id (empty after closeChannel). */
        std::shared_ptr<MidiChannelImpl> getChannel (int trackChannelId) const;
        bool hasEntry (int trackChannelId) const                        { return channels.count (trackChannelId) != 0; }

        juce::AudioDeviceManager* getAudioDeviceManager() const noexcept { return deviceManager; }

    private:
        bool openFlag = false;
        std::map<int, std::shared_ptr<MidiChannelImpl>> channels;
        juce::AudioDeviceManager* const deviceManager;
        juce::AudioPlayHead* const playHead;
        cmn::BaseRecorder* const recorder;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSynthesizerImpl)
    };
}
