#pragma once

#include "score/model/ScoreTrack.h"

namespace pvl
{
    /** A track of generated clicks (the metronome and the count-in): gives them a row in the
        timeline and a strip in the mixer. It is never stored in the song file: every reset
        takes its mute, sound, level and visibility from the application settings. */
    class ClickTrack : public ScoreTrack
    {
    public:
        /** What sets one kind of click track apart from the other. */
        struct Profile
        {
            const char* tag;                 // XML tag, name and prefix of the visibility setting
            const char* soundName;           // option title; option n reads "<soundName> n+1"
            int trackNumber;
            int channelKey;
            int firstInstrumentCode;
            int maxSound;
            const char* muteKey;
            const char* voiceKey;
            const char* levelKey;
            bool visibleByDefault;           // when the settings hold no visibility of their own
        };

        ~ClickTrack() override;

        //==============================================================================
        const char* getXmlTag() const override;
        void resetToDefaults() override;
        juce::String getOptionTitle() const override;
        int validateOption (int option) const override;
        juce::String getOptionText (int option) const override;
        juce::String getName() const override;
        juce::uint32 getColour() const override;
        int getIconResourceId() const override;
        int getInstrument() const override;

    protected:
        /** Creates the track with a lyric from the factory; the derived class resets it. */
        ClickTrack (SongFactory& factory, const Profile& profile);

    private:
        const Profile& profile;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickTrack)
    };
}
