#include "score/model/PHostTrack.h"
#include "score/model/AudioTrack.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"
#include "app/SettingsKeys.h"

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 trackCapabilities = Track::Hideable | Track::Collapsible | Track::MuteSolo;
        constexpr juce::uint8 mixerCapabilities = Track::HasGain | Track::HasVolume | Track::HasPan;
        constexpr juce::uint8 kindData = 1;
        constexpr const char* pluginHostXmlTag = "Plugin_Host";
        constexpr juce::uint32 trackColour = 0xffffa500;
        constexpr int iconResourceId = 66;
        constexpr int maxVolumeDb = 12;
        constexpr int maxRoute = 2;
    }

    PHostTrack::PHostTrack()
    {
        setCapabilities (trackCapabilities, mixerCapabilities, kindData);
        PHostTrack::resetToDefaults();
    }

    PHostTrack::~PHostTrack() = default;

    const char* PHostTrack::getXmlTag() const           { return pluginHostXmlTag; }
    int PHostTrack::getNumber() const                   { return trackNumber; }
    juce::String PHostTrack::getName() const            { return "Plugin Host"; }
    juce::uint32 PHostTrack::getColour() const          { return trackColour; }
    int PHostTrack::getIconResourceId() const           { return iconResourceId; }
    int PHostTrack::getMaxVolumeDb() const              { return maxVolumeDb; }
    juce::String PHostTrack::getOptionTitle() const     { return "Input mode"; }
    int PHostTrack::validateOption (int option) const   { return juce::jlimit (0, maxRoute, option); }
    juce::String PHostTrack::getOptionText (int option) const { return AudioTrack::getRouteText (option); }

    std::shared_ptr<Track> PHostTrack::clone (SongFactory& factory) const
    {
        return factory.createPluginHostTrack();
    }

    void PHostTrack::pushMute (bool hostMuted)
    {
        if (auto* host = TrackServices::getPluginHostInstance())
        {
            host->setMuted (hostMuted);
            host->updateOutputGains();
        }
    }

    void PHostTrack::setMuted (bool shouldBeMuted)
    {
        Track::setMuted (shouldBeMuted);
        pushMute (shouldBeMuted);
    }

    void PHostTrack::applyAnySolo (bool anySolo)
    {
        Track::applyAnySolo (anySolo);
        pushMute (isMuted() || isSilencedBySolo());
    }

    void PHostTrack::setGain (float newGain, juce::NotificationType notification)
    {
        Track::setGain (newGain, notification);

        if (auto* host = TrackServices::getPluginHostInstance())
            host->setGainTarget (volumeDbToGain (getGain()));
    }

    void PHostTrack::setVolumeDb (float dB, juce::NotificationType notification)
    {
        Track::setVolumeDb (dB, notification);

        if (auto* host = TrackServices::getPluginHostInstance())
        {
            host->setOutputLevel (volumeDbToGain (getVolumeDb()));
            host->updateOutputGains();
        }
    }

    void PHostTrack::setBalance (float newBalance, juce::NotificationType notification)
    {
        Track::setBalance (newBalance, notification);

        if (auto* host = TrackServices::getPluginHostInstance())
        {
            if (host->getBalance() != getBalance())
            {
                host->setBalance (juce::jlimit (-1.0f, 1.0f, getBalance()));
                host->updateOutputGains();
            }
        }
    }

    std::shared_ptr<cmn::LevelWatcher> PHostTrack::getInputLevelWatcher() const
    {
        auto* host = TrackServices::getPluginHostInstance();
        return host != nullptr ? host->getInputLevelWatcher() : nullptr;
    }

    std::shared_ptr<cmn::LevelWatcher> PHostTrack::getLevelWatcher() const
    {
        auto* host = TrackServices::getPluginHostInstance();
        return host != nullptr ? host->getOutputLevelWatcher() : nullptr;
    }

    void PHostTrack::resetToDefaults()
    {
        Track::resetToDefaults();
        setCollapsed (true);
        setVisible (TrackServices::getBool (juce::String (pluginHostXmlTag) + "_def_vis", false));
        setOption (juce::jlimit (0, maxRoute, TrackServices::getInt (SettingsKeys::pluginHostChRoute, 1)));
        setMuted (TrackServices::getBool (SettingsKeys::pluginHostMute, true));
        setSolo (false);
        setBalance (0.0f, juce::sendNotificationAsync);
        setGain ((float) juce::jlimit (-100.0, 12.0, TrackServices::getDouble (SettingsKeys::pluginHostGain, 0.0)),
                 juce::sendNotificationAsync);
        setVolumeDb ((float) juce::jlimit (-100.0, 6.0, TrackServices::getDouble (SettingsKeys::pluginHostLevel, 0.0)),
                     juce::sendNotificationAsync);
    }

    void PHostTrack::readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                              const juce::XmlElement& element, int index)
    {
        Track::readXml (song, factory, archive, element, index);
        setCollapsed (true);
    }
}
