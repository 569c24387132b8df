#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <memory>
#include <mutex>

namespace cmn
{
    class MultiBandEQ;
    class LevelWatcher;
}

namespace pvl
{
    class SongFactory;

    /** Backing audio attached to a track, as the track sees it: the mixer values the track
        pushes into it (mute, linear gain, balance, channel mode), the two channel gains derived
        from them, the equaliser and the level meter.

        The audio device thread reads the channel gains while the message thread changes them,
        so they are atomics. The audio itself (file data, time positions, its element in the song
        file) belongs to the backing-audio engine, which derives from this class.
    */
    class AudioTrackData
    {
    public:
        /** Channel modes (a track's option). */
        enum ChannelMode
        {
            bothChannels = 0,
            leftChannel = 1,
            rightChannel = 2
        };

        AudioTrackData() = default;
        virtual ~AudioTrackData();

        //==============================================================================
        bool isMuted() const noexcept                       { return muted.load(); }
        void setMuted (bool shouldBeMuted) noexcept         { muted = shouldBeMuted; }
        float getGain() const noexcept                      { return gain.load(); }
        void setGain (float newLinearGain) noexcept         { gain = newLinearGain; }
        float getBalance() const noexcept                   { return balance.load(); }
        void setBalance (float newBalance) noexcept         { balance = juce::jlimit (-1.0f, 1.0f, newBalance); }
        int getChannelMode() const noexcept                 { return channelMode.load(); }
        void setChannelMode (int newMode) noexcept          { channelMode = newMode; }

        /** Recomputes the two channel gains from gain, balance and mute. */
        void updateChannelGains() noexcept;

        float getLeftGain() const noexcept                  { return leftGain.load(); }
        float getRightGain() const noexcept                 { return rightGain.load(); }

        //==============================================================================
        /** The equaliser attached to the audio (may be empty). */
        std::shared_ptr<cmn::MultiBandEQ> getEq() const;

        /** Swaps in a new equaliser. */
        virtual void setEq (std::shared_ptr<cmn::MultiBandEQ> newEq);

        /** True when an equaliser is attached and switched on. An equaliser is switched on
            when it is made, so here any attached one counts. */
        virtual bool isEqActive() const;

        /** The level meter of the audio (may be empty). */
        virtual std::shared_ptr<cmn::LevelWatcher> getLevelWatcher() const  { return {}; }

        //==============================================================================
        /** Copies the mixer values and the equaliser of another audio object. */
        virtual void copyFrom (const AudioTrackData& other);

        /** Reads the "audio" element of a track; answers whether audio was read. Without the
            backing-audio engine there is nothing to read into, so the plain object answers false
            and the caller drops it. */
        virtual bool readXml (SongFactory& factory, juce::ZipFile* archive, const juce::XmlElement& element);

        /** Fills the "audio" element of a track and adds the audio's own archive entries. */
        virtual void writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const;

    private:
        std::atomic<bool> muted { false };
        std::atomic<float> gain { 1.0f };
        std::atomic<float> balance { 0.0f };
        std::atomic<int> channelMode { bothChannels };
        std::atomic<float> leftGain { 1.0f };
        std::atomic<float> rightGain { 1.0f };
        std::shared_ptr<cmn::MultiBandEQ> eq;
        mutable std::mutex eqLock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackData)
    };
}
