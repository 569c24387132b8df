#pragma once

#include "score/model/Track.h"

namespace pvl
{
    /** The plug-in host track: its mute, solo, gain, volume and balance drive the application's
        plug-in host graph. */
    class PHostTrack : public Track
    {
    public:
        /** The fixed number under which the song finds the track. */
        static constexpr int trackNumber = -10;

        PHostTrack();
        ~PHostTrack() override;

        //==============================================================================
        const char* getXmlTag() const override;
        int getNumber() const override;
        std::shared_ptr<Track> clone (SongFactory& factory) const override;
        void resetToDefaults() override;
        void readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                      const juce::XmlElement& element, int index) override;
        void setMuted (bool shouldBeMuted) override;
        void applyAnySolo (bool anySolo) override;
        juce::String getOptionTitle() const override;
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
        void pushMute (bool hostMuted);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PHostTrack)
    };
}
