#pragma once

#include "score/model/Track.h"

namespace pvl
{
    /** The master row: its volume is the application's master output volume and its meter is
        the application's master meter. Its level lives in the settings, not in the song. */
    class MasterTrack : public Track
    {
    public:
        /** The fixed number under which the song finds the track. */
        static constexpr int trackNumber = -11;

        MasterTrack();
        ~MasterTrack() override;

        //==============================================================================
        const char* getXmlTag() const override;
        int getNumber() const override;
        std::shared_ptr<Track> clone (SongFactory& factory) const override;
        void resetToDefaults() override;
        void readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                      const juce::XmlElement& element, int index) override;
        void applyAnySolo (bool anySolo) override;
        int getMaxVolumeDb() const override;

        /** Stores the volume as every track does, then sets the master gain from the value
            passed (not the limited one), on every call. */
        void setVolumeDb (float dB, juce::NotificationType notification) override;

        juce::String getName() const override;
        juce::uint32 getColour() const override;
        std::shared_ptr<cmn::LevelWatcher> getLevelWatcher() const override;
        int getIconResourceId() const override;

        //==============================================================================
        /** The row takes the text colour of the user interface's theme; the user interface
            sets it whenever the theme changes (opaque black until then). */
        static void setThemeTextColour (juce::uint32 argb) noexcept;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterTrack)
    };
}
