#pragma once

#include "score/model/ScoreTrack.h"

namespace pvl
{
    /** The song's metronome track: gives the metronome clicks a row in the timeline and a strip in
        the mixer. It is never stored in the song file: every reset takes its mute, sound,
        level and visibility from the application settings. */
    class MetronomeTrack : public ScoreTrack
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

        //==============================================================================
        const char* getXmlTag() const override;
        std::shared_ptr<Track> clone (SongFactory& factory) const override;
        void resetToDefaults() override;
        juce::String getOptionTitle() const override;
        int validateOption (int option) const override;
        juce::String getOptionText (int option) const override;
        juce::String getName() const override;
        juce::uint32 getColour() const override;
        int getIconResourceId() const override;
        int getInstrument() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeTrack)
    };
}
