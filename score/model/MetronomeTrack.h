#pragma once

#include "score/model/ClickTrack.h"

namespace pvl
{
    /** The song's metronome track, which plays a click on every beat. */
    class MetronomeTrack : public ClickTrack
    {
    public:
        /** The fixed number under which the song finds the track. */
        static constexpr int trackNumber = -3;

        /** The key of the track in the MIDI router and the synthesizers. */
        static constexpr int channelKey = 1024;

        /** The instrument code of sound 0; sound n has the code firstInstrumentCode + n. */
        static constexpr int firstInstrumentCode = 1024;

        /** The highest sound number. */
        static constexpr int maxSound = 5;

        /** Creates the track with a lyric from the factory, already reset to the settings. */
        explicit MetronomeTrack (SongFactory& factory);
        ~MetronomeTrack() override;

        std::shared_ptr<Track> clone (SongFactory& factory) const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeTrack)
    };
}
