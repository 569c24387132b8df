#pragma once

#include "score/model/Track.h"

namespace pvl
{
    /** A backing-audio track: a row that carries a piece of audio played in sync with the
        score, with volume, balance, a channel-routing choice ("Play mode"), mute, solo, lock
        and an equaliser. A song holds at least one; every one reports the same number. */
    class AudioTrack : public Track
    {
    public:
        /** The number every backing-audio track reports; the song's lookup by it gives the first. */
        static constexpr int trackNumber = -32;

        /** The element name of a backing-audio track; the song appends the track's position. */
        static constexpr const char* xmlTag = "Backing_track";

        AudioTrack();
        ~AudioTrack() override;

        //==============================================================================
        const char* getXmlTag() const override;
        int getNumber() const override;
        std::shared_ptr<Track> clone (SongFactory& factory) const override;
        void resetToDefaults() override;
        void readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                      const juce::XmlElement& element, int index) override;
        juce::String getOptionTitle() const override;
        int validateOption (int option) const override;
        juce::String getOptionText (int option) const override;
        juce::String getName() const override;
        juce::uint32 getColour() const override;
        int getIconResourceId() const override;

        /** The label of an input-routing option (0 "L:R -> L:R", 1 "L -> L:R", 2 "R -> L:R";
            any other value the first), shared by the kinds that route an input. */
        static juce::String getRouteText (int option);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrack)
    };
}
