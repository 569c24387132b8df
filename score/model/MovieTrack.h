#pragma once

#include "score/model/Track.h"

namespace pvl
{
    /** The movie row of the timeline. It has only a visibility, and that comes from the
        application settings, also when a song file says otherwise; it is always collapsed. */
    class MovieTrack : public Track
    {
    public:
        /** The fixed number under which the song finds the track. */
        static constexpr int trackNumber = -9;

        MovieTrack();
        ~MovieTrack() override;

        //==============================================================================
        const char* getXmlTag() const override;
        int getNumber() const override;
        std::shared_ptr<Track> clone (SongFactory& factory) const override;
        void resetToDefaults() override;
        void readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                      const juce::XmlElement& element, int index) override;
        bool isCollapsed() const override;
        void setCollapsed (bool shouldBeCollapsed) override;
        juce::String getName() const override;
        juce::uint32 getColour() const override;
        int getIconResourceId() const override;

    private:
        void applySettings();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovieTrack)
    };
}
