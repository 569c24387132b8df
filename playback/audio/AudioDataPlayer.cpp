#include "playback/audio/AudioDataPlayer.h"

#include "score/model/AudioTrackData.h"
#include "score/model/Song.h"
#include "score/model/Track.h"

#include <cmath>

namespace pvl
{
    AudioDataPlayer::AudioDataPlayer (const Song& song, cmn::BaseRecorder* r) : recorder (r)
    {
        for (const auto* list : { &song.getAudioTracks(), &song.getScoreTracks() })
            for (const auto& track : *list)
                if (track != nullptr && track->getAudioData() != nullptr)
                    tracks.push_back (track->getAudioData());
    }

    AudioDataPlayer::~AudioDataPlayer() = default;

    double AudioDataPlayer::sanitiseRatio (double ratio) noexcept
    {
        return ratio < 0.0 || ratio > maxRatio || ! std::isfinite (ratio) ? 1.0 : ratio;
    }

    void AudioDataPlayer::stopAll()
    {
        for (auto& track : tracks)
            if (track->isPlaying())
                track->stop();

        for (auto& track : tracks)
            track->setStretchRatio (1.0, ratioFactor);
    }

    void AudioDataPlayer::moveTo (AudioTrackData& track, double seconds) const
    {
        const auto rate = track.getSampleRate();

        if (rate > 0.0)
            track.setNextReadPosition ((juce::int64) std::llround (rate * juce::jmax (0.0, seconds)));
    }

    void AudioDataPlayer::seekAndSetRatio (double seconds, double ratio)
    {
        stopAll();
        const auto played = sanitiseRatio (ratio);

        for (auto& track : tracks)
        {
            moveTo (*track, seconds);
            track->setStretchRatio (played, ratioFactor);
        }

        for (auto& track : tracks)
            track->start();
    }

    void AudioDataPlayer::seek (double seconds, bool startStopped)
    {
        for (auto& track : tracks)
        {
            moveTo (*track, seconds);

            if (startStopped && ! track->isPlaying())
                track->start();
        }
    }
}
