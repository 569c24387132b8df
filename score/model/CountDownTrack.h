#pragma once

#include "score/model/ClickTrack.h"

namespace pvl
{
    /** The song's count-in track, which plays the clicks before the song starts. */
    class CountDownTrack : public ClickTrack
    {
    public:
        /** The fixed number under which the song finds the track. */
        static constexpr int trackNumber = -4;

        /** The key of the track in the MIDI router and the synthesizers. */
        static constexpr int channelKey = 1000;

        /** The instrument code of sound 0; sound n has the code firstInstrumentCode + n. */
        static constexpr int firstInstrumentCode = 1000;

        /** The highest sound number. */
        static constexpr int maxSound = 1;

        /** Creates the track with a lyric from the factory, already reset to the settings. */
        explicit CountDownTrack (SongFactory& factory);
        ~CountDownTrack() override;

        std::shared_ptr<Track> clone (SongFactory& factory) const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CountDownTrack)
    };
}
