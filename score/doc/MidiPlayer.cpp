#include "score/doc/MidiPlayer.h"

namespace pvl
{
    MidiPlayer::MidiPlayer (SongDoc& doc) : document (doc)
    {
        juce::ignoreUnused (document);
    }

    MidiPlayer::~MidiPlayer() = default;

    void MidiPlayer::resetPosition (juce::int64 tick)
    {
        playing = false;
        paused = false;
        countIn = 0;
        currentTick = tick;
    }

    void MidiPlayer::resetChannels()
    {
        syncTrackChannels (false);
    }

    void MidiPlayer::syncTrackChannels (bool)
    {
        ++channelResets;
    }
}
