#pragma once

#include "score/model/Track.h"

namespace pvl
{
    /** The play-along track: the user's instrument input through the Vorn amp-and-effects
        processor. Its mute, solo, input route, input gain, output volume and balance drive
        the processor, and it stores the song's Vorn preset changes (the FX sets of the measure
        headers) in the song file, with each preset as a blob in the archive. */
    class VornTrack : public Track
    {
    public:
        /** The fixed number under which the song finds the track. */
        static constexpr int trackNumber = -8;

        VornTrack();
        ~VornTrack() override;

        //==============================================================================
        const char* getXmlTag() const override;
        int getNumber() const override;
        std::shared_ptr<Track> clone (SongFactory& factory) const override;
        void resetToDefaults() override;
        void readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                      const juce::XmlElement& element, int index) override;
        void writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const override;

        /** True when the track has no song or no measure header of its song holds an FX set. */
        bool lacksAudio() const override;

        void setMuted (bool shouldBeMuted) override;
        void applyAnySolo (bool anySolo) override;
        juce::String getOptionTitle() const override;
        void setOption (int newOption) override;
        int validateOption (int option) const override;
        juce::String getOptionText (int option) const override;
        int getMaxVolumeDb() const override;
        void setGain (float newGain, juce::NotificationType notification) override;
        void setVolumeDb (float dB, juce::NotificationType notification) override;
        void setBalance (float newBalance, juce::NotificationType notification) override;
        juce::String getName() const override;
        juce::uint32 getColour() const override;
        std::shared_ptr<cmn::LevelWatcher> getInputLevelWatcher() const override;
        std::shared_ptr<cmn::LevelWatcher> getLevelWatcher() const override;
        int getIconResourceId() const override;

    private:
        void pushMute (bool processorMuted);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornTrack)
    };
}
