#pragma once

#include "score/doc/MidiPlayerMode.h"

#include <juce_core/juce_core.h>

namespace pvl
{
    class SongDoc;

    /** The document's MIDI player, in the least form the document needs until the MIDI
        sequencer and players exist: the play position, the playback mode, and the play, pause
        and count-in state that the document asks about. It never plays, so it is never busy.
    */
    class MidiPlayer
    {
    public:
        /** The tick at which every song starts. */
        static constexpr juce::int64 songStartTick = 960;

        explicit MidiPlayer (SongDoc& document);
        virtual ~MidiPlayer();

        /** Stops playback and sets the play position. */
        void resetPosition (juce::int64 tick);
        juce::int64 getCurrentTick() const noexcept             { return currentTick; }

        /** Applies a playback mode. */
        void setMode (const MidiPlayerMode& newMode)             { mode = newMode; }
        const MidiPlayerMode& getMode() const noexcept          { return mode; }

        /** Brings the channels in line with the song's tracks. */
        void resetChannels();
        void syncTrackChannels (bool full);

        bool isPlaying() const noexcept                         { return playing; }
        bool isPaused() const noexcept                          { return paused; }
        bool isLoopEnabled() const noexcept                     { return mode.loop; }
        int getCountIn() const noexcept                         { return countIn; }

        /** Playing, counting in or its sequencer running. */
        bool isBusy() const noexcept                            { return playing || countIn > 0; }

        /** How many times the channels were brought in line (for the document's checks). */
        int getNumChannelResets() const noexcept                { return channelResets; }

    private:
        SongDoc& document;
        MidiPlayerMode mode;
        juce::int64 currentTick = songStartTick;
        bool playing = false, paused = false;
        int countIn = 0;
        int channelResets = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPlayer)
    };
}
