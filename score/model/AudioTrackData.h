#pragma once

#include "score/model/AudioDataTimePositions.h"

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

    /** Backing audio attached to a track: the audio file's bytes as the song archive holds
        them, its place against the score (time offset, bar positions), the mixer values the
        track pushes into it (mute, linear gain, balance, channel mode), the two channel gains
        derived from them, the equaliser and the level meter.

        The audio device thread reads the channel gains while the message thread changes them,
        so they are atomics. Decoding, analysis and playing belong to the backing-audio engine,
        which derives from this class. The equaliser is made, read and written through the
        installed ModelDspHook; while none is installed its saved state ("eq_fx") is kept as it
        was read and written back unchanged.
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

        /** The largest audio file a song archive entry is read with. */
        static constexpr juce::int64 maxFileBytes = (juce::int64) 1 << 30;

        AudioTrackData() = default;
        virtual ~AudioTrackData();

        //==============================================================================
        /** Takes the bytes of an audio file and the name shown for it; the archive entry is
            named after the bytes. */
        void setFileData (const juce::MemoryBlock& data, const juce::String& displayName);

        const juce::MemoryBlock& getFileData() const noexcept   { return fileData; }
        const juce::String& getName() const noexcept            { return name; }

        /** The name of the audio's entry inside the archive's "audio/" folder. */
        const juce::String& getDataFileName() const noexcept    { return dataFileName; }

        /** Seconds from the start of the score to the start of the audio. */
        double getTimeOffset() const noexcept                   { return timeOffset; }
        void setTimeOffset (double seconds) noexcept            { timeOffset = seconds; }

        /** Stores a new time offset and lets the playing side follow it (the plain data only
            stores it and flushes its buffers). */
        virtual void changeTimeOffset (double seconds);

        /** Empties the read-ahead and level buffers; the plain data has none. */
        virtual void flushBuffers() {}

        /** The audio's length in seconds; 0 while nothing decodes it (decoding belongs to the
            backing-audio engine). */
        virtual double getLengthInSeconds() const;

        /** Where beats and bars fall in the audio (empty until the audio is analysed). */
        const AudioDataTimePositions& getTimePositions() const noexcept { return timePositions; }
        void setTimePositions (AudioDataTimePositions positions)    { timePositions = std::move (positions); }

        /** The bar positions found in the audio, in their stored text form. */
        const juce::String& getBarPositions() const noexcept    { return barPositions; }
        void setBarPositions (const juce::String& text)         { barPositions = text; }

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

        /** True when an equaliser is attached and switched on. */
        virtual bool isEqActive() const;

        /** The level meter of the audio (may be empty). */
        virtual std::shared_ptr<cmn::LevelWatcher> getLevelWatcher() const  { return {}; }

        //==============================================================================
        // The playing side, which the backing-audio engine fills in: the plain data has no
        // decoded audio (its sample rate is 0), so moving it does nothing, and starting and
        // stopping only keep the playing flag.

        /** The decoded audio's sample rate; 0 while nothing is loaded. */
        virtual double getSampleRate() const                { return 0.0; }

        /** Whether the audio plays along with the song. */
        bool isPlaying() const noexcept                     { return playing.load(); }
        virtual void start()                                { playing = true; }

        /** Clears the playing flag; the engine returns once its audio thread has noticed. */
        virtual void stop()                                 { playing = false; }

        /** Where the next read starts, in samples of the decoded audio. */
        virtual void setNextReadPosition (juce::int64 sample) { nextReadPosition = sample; }
        juce::int64 getNextReadPosition() const noexcept    { return nextReadPosition.load(); }

        /** The playback ratio (1 plays the audio as it is; other ratios go through the engine's
            time stretcher) and the factor the backing-track player scales it by. */
        virtual void setStretchRatio (double ratio, float factor) { stretchRatio = ratio; ratioFactor = factor; }
        double getStretchRatio() const noexcept             { return stretchRatio.load(); }
        float getRatioFactor() const noexcept               { return ratioFactor.load(); }

        //==============================================================================
        /** Copies the audio, its time positions and offset, the mixer values and the equaliser
            of another audio object. */
        virtual void copyFrom (const AudioTrackData& other);

        /** Reads the "audio" element of a track and its file from the archive; answers whether
            audio was read (the caller drops the object otherwise). */
        virtual bool readXml (SongFactory& factory, juce::ZipFile* archive, const juce::XmlElement& element);

        /** Fills the "audio" element of a track and adds the audio's own archive entries. */
        virtual void writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const;

    private:
        juce::MemoryBlock fileData;
        juce::String name;
        juce::String dataFileName;
        double timeOffset = 0.0;
        juce::String barPositions;
        AudioDataTimePositions timePositions;
        std::unique_ptr<juce::XmlElement> eqState;

        std::atomic<bool> muted { false };
        std::atomic<float> gain { 1.0f };
        std::atomic<float> balance { 0.0f };
        std::atomic<int> channelMode { bothChannels };
        std::atomic<float> leftGain { 1.0f };
        std::atomic<float> rightGain { 1.0f };
        std::atomic<bool> playing { false };
        std::atomic<juce::int64> nextReadPosition { 0 };
        std::atomic<double> stretchRatio { 1.0 };
        std::atomic<float> ratioFactor { 1.0f };
        std::shared_ptr<cmn::MultiBandEQ> eq;
        mutable std::mutex eqLock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackData)
    };
}
