#include "score/model/MasterTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"
#include "app/SettingsKeys.h"

#include <atomic>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 trackCapabilities = Track::Hideable | Track::Collapsible;
        constexpr juce::uint8 mixerCapabilities = Track::HasVolume;
        constexpr int iconResourceId = 101;
        constexpr int maxVolumeDb = 12;

        std::atomic<juce::uint32> themeTextColour { 0xff000000 };
    }

    MasterTrack::MasterTrack()
    {
        setCapabilities (trackCapabilities, mixerCapabilities);
        MasterTrack::resetToDefaults();
    }

    MasterTrack::~MasterTrack() = default;

    const char* MasterTrack::getXmlTag() const          { return "Master_track"; }
    int MasterTrack::getNumber() const                  { return trackNumber; }
    juce::String MasterTrack::getName() const           { return "Master"; }
    juce::uint32 MasterTrack::getColour() const         { return themeTextColour.load(); }
    int MasterTrack::getIconResourceId() const          { return iconResourceId; }
    int MasterTrack::getMaxVolumeDb() const             { return maxVolumeDb; }
    void MasterTrack::applyAnySolo (bool)               {}

    void MasterTrack::setThemeTextColour (juce::uint32 argb) noexcept
    {
        themeTextColour = argb;
    }

    std::shared_ptr<Track> MasterTrack::clone (SongFactory& factory) const
    {
        return factory.createMasterTrack();
    }

    std::shared_ptr<cmn::LevelWatcher> MasterTrack::getLevelWatcher() const
    {
        auto* output = TrackServices::getMasterOutput();
        return output != nullptr ? output->getMasterLevelWatcher() : nullptr;
    }

    void MasterTrack::resetToDefaults()
    {
        Track::resetToDefaults();
        setMuted (false);
        setSolo (false);
        setVolumeDb ((float) juce::jlimit ((double) silentVolumeDb, (double) maxVolumeDb,
                                           TrackServices::getDouble (SettingsKeys::masterTrackLevel, 0.0)),
                     juce::sendNotificationAsync);
    }

    void MasterTrack::readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                               const juce::XmlElement& element, int index)
    {
        Track::readXml (song, factory, archive, element, index);
        setCollapsed (true);
    }

    void MasterTrack::setVolumeDb (float dB, juce::NotificationType notification)
    {
        Track::setVolumeDb (dB, notification);

        if (std::isnan (dB))
            return;

        if (auto* output = TrackServices::getMasterOutput())
            output->setMasterGainTarget (volumeDbToGain (dB));
    }
}
