#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace cmn
{
    class BaseRecorder;
}

namespace pvl
{
    class AudioTrackData;
    class Song;

    /** Keeps a song's backing audio in time with its MIDI playback: the audio of the backing
        tracks that hold some, then that of the score tracks that hold some, moved to a time of
        the song, set to a playback ratio and started or stopped together.

        Owned by the MIDI player while it plays and dropped when playback stops. Made on the
        message thread; the MIDI player's thread moves and starts the tracks while a pass plays.
        The tracks do their own locking against the audio thread.
    */
    class AudioDataPlayer
    {
    public:
        /** The widest ratio the tracks are played at; a ratio outside 0..3 plays at 1. */
        static constexpr double maxRatio = 3.0;

        /** Collects the song's backing tracks; the recorder is kept for the tracks' engine. */
        AudioDataPlayer (const Song& song, cmn::BaseRecorder* recorder);
        ~AudioDataPlayer();

        const std::vector<std::shared_ptr<AudioTrackData>>& getTracks() const noexcept { return tracks; }
        bool hasTracks() const noexcept                                 { return ! tracks.empty(); }
        cmn::BaseRecorder* getRecorder() const noexcept                 { return recorder; }

        /** The factor every track takes with a ratio. */
        void setRatioFactor (float factor) noexcept                     { ratioFactor = factor; }
        float getRatioFactor() const noexcept                           { return ratioFactor; }

        /** Stops every playing track and sets every ratio back to 1. */
        void stopAll();

        /** Stops everything, moves every track with audio to the time, gives each the ratio
            (1 outside 0..3) and starts them all. */
        void seekAndSetRatio (double seconds, double ratio);

        /** Moves every track with audio to the time, keeping its ratio; with startStopped,
            starts the tracks that do not play. */
        void seek (double seconds, bool startStopped);

        /** The ratio a track is played at for the one asked. */
        static double sanitiseRatio (double ratio) noexcept;

    private:
        void moveTo (AudioTrackData& track, double seconds) const;

        std::vector<std::shared_ptr<AudioTrackData>> tracks;
        cmn::BaseRecorder* const recorder;
        float ratioFactor = 1.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDataPlayer)
    };
}
