#include "score/model/VornTrack.h"
#include "score/model/AudioTrack.h"
#include "score/model/FxSet.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ModelXml.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"
#include "app/SettingsKeys.h"

#include <map>

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 trackCapabilities = Track::Hideable | Track::Collapsible | Track::Lockable | Track::MuteSolo;
        constexpr juce::uint8 mixerCapabilities = Track::HasOption | Track::HasGain | Track::HasVolume | Track::HasPan
                                                | Track::VornKind;
        constexpr juce::uint32 trackColour = 0xffed1b02;
        constexpr int iconResourceId = 142;
        constexpr int maxVolumeDb = 12;
        constexpr int maxRoute = 2;

        /** The largest preset blob read from a song file. */
        constexpr juce::int64 maxBlobSize = 32 * 1024 * 1024;

        vorn::VornDeviceManager* getProcessor()
        {
            auto* instance = TrackServices::getVornPluginInstance();
            return instance != nullptr ? &instance->getDeviceManager() : nullptr;
        }
    }

    VornTrack::VornTrack()
    {
        setCapabilities (trackCapabilities, mixerCapabilities);
        VornTrack::resetToDefaults();
    }

    VornTrack::~VornTrack() = default;

    const char* VornTrack::getXmlTag() const            { return "Play_along"; }
    int VornTrack::getNumber() const                    { return trackNumber; }
    juce::String VornTrack::getName() const             { return "Ridu zuder FX"; }
    juce::uint32 VornTrack::getColour() const           { return trackColour; }
    int VornTrack::getIconResourceId() const            { return iconResourceId; }
    int VornTrack::getMaxVolumeDb() const               { return maxVolumeDb; }
    juce::String VornTrack::getOptionTitle() const      { return "Input channel route"; }
    int VornTrack::validateOption (int option) const    { return juce::jlimit (0, maxRoute, option); }
    juce::String VornTrack::getOptionText (int option) const { return AudioTrack::getRouteText (option); }

    std::shared_ptr<Track> VornTrack::clone (SongFactory& factory) const
    {
        return factory.createVornTrack();
    }

    bool VornTrack::lacksAudio() const
    {
        if (getSong() == nullptr)
            return true;

        for (auto& header : getSong()->getMeasureHeaders())
            if (header->getAttachment() != nullptr)
                return false;

        return true;
    }

    //==============================================================================
    void VornTrack::pushMute (bool processorMuted)
    {
        if (auto* processor = getProcessor())
        {
            processor->setMuted (processorMuted);
            processor->updateOutputGains();
        }
    }

    void VornTrack::setMuted (bool shouldBeMuted)
    {
        Track::setMuted (shouldBeMuted);
        pushMute (isMuted());
    }

    void VornTrack::applyAnySolo (bool anySolo)
    {
        Track::applyAnySolo (anySolo);
        pushMute (isMuted() || isSilencedBySolo());
    }

    void VornTrack::setOption (int newOption)
    {
        Track::setOption (newOption);

        if (auto* processor = getProcessor())
            processor->setInputRoute (juce::jlimit (0, maxRoute, getOption()));
    }

    void VornTrack::setGain (float newGain, juce::NotificationType notification)
    {
        Track::setGain (newGain, notification);

        if (auto* processor = getProcessor())
            processor->setInputGain (volumeDbToGain (getGain()), true);
    }

    void VornTrack::setVolumeDb (float dB, juce::NotificationType notification)
    {
        Track::setVolumeDb (dB, notification);

        if (auto* processor = getProcessor())
            processor->setOutputLevel (volumeDbToGain (getVolumeDb()), true);
    }

    void VornTrack::setBalance (float newBalance, juce::NotificationType notification)
    {
        Track::setBalance (newBalance, notification);

        if (auto* processor = getProcessor())
        {
            if (processor->getBalance() != getBalance())
            {
                processor->setBalance (juce::jlimit (-1.0f, 1.0f, getBalance()));
                processor->updateOutputGains();
            }
        }
    }

    std::shared_ptr<cmn::LevelWatcher> VornTrack::getInputLevelWatcher() const
    {
        auto* processor = getProcessor();
        return processor != nullptr ? processor->getInputLevelWatcher() : nullptr;
    }

    std::shared_ptr<cmn::LevelWatcher> VornTrack::getLevelWatcher() const
    {
        auto* processor = getProcessor();
        return processor != nullptr ? processor->getOutputLevelWatcher() : nullptr;
    }

    //==============================================================================
    void VornTrack::resetToDefaults()
    {
        Track::resetToDefaults();
        setOption (juce::jlimit (0, maxRoute, TrackServices::getInt (SettingsKeys::playAlongChRoute, 1)));
        setMuted (TrackServices::getBool (SettingsKeys::playAlongMute, false));
        setSolo (false);
        setBalance (0.0f, juce::sendNotificationAsync);
        setGain ((float) juce::jlimit (-100.0, 12.0, TrackServices::getDouble (SettingsKeys::playAlongGain, 0.0)),
                 juce::sendNotificationAsync);
        setVolumeDb ((float) juce::jlimit (-100.0, 6.0, TrackServices::getDouble (SettingsKeys::playAlongLevel, 0.0)),
                     juce::sendNotificationAsync);
    }

    void VornTrack::writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const
    {
        Track::writeXml (archive, element);

        if (getSong() == nullptr)
            return;

        const FxSet* previous = nullptr;

        for (auto& header : getSong()->getMeasureHeaders())
        {
            auto* set = header->getAttachment().get();

            if (set == previous)
                continue;

            auto* bar = element.createNewChildElement ("Bar");
            bar->setAttribute ("num", header->getNumber());
            bar->setAttribute ("uid", FxSet::idToString (set != nullptr ? set->getId() : FxSet::basePresetId));

            if (set != nullptr)
            {
                ModelXml::setHexColour (*bar, "colour", set->getColour());

                juce::MemoryBlock blob;

                if (archive != nullptr && set->saveToBlock (blob))
                    archive->addEntry (new juce::MemoryInputStream (blob, true), 0,
                                       FxSet::getBlobEntryName (set->getId()), juce::Time::getCurrentTime());
            }

            previous = set;
        }
    }

    void VornTrack::readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                             const juce::XmlElement& element, int index)
    {
        Track::readXml (song, factory, archive, element, index);

        if (song != nullptr && element.getChildByName ("Bar") != nullptr)
        {
            std::map<juce::uint64, std::shared_ptr<FxSet>> setsById { { FxSet::basePresetId, nullptr } };
            const auto& headers = song->getMeasureHeaders();
            const auto headerCount = (int) headers.size();
            int start = 0;
            std::shared_ptr<FxSet> current;

            for (auto* bar : element.getChildWithTagNameIterator ("Bar"))
            {
                const auto number = ModelXml::getInt (*bar, "num", 0);
                const auto id = (juce::uint64) bar->getStringAttribute ("uid").getHexValue64();

                std::shared_ptr<FxSet> set;

                if (auto known = setsById.find (id); known != setsById.end())
                {
                    set = known->second;
                }
                else
                {
                    juce::MemoryBlock blob;
                    auto candidate = factory.createFxSet (id);

                    // A set whose blob cannot become a preset now still keeps its bytes, so that
                    // saving the song again writes the preset back unchanged.
                    if (ModelXml::readArchiveEntry (archive, FxSet::getBlobEntryName (id), blob, maxBlobSize)
                         && (candidate->loadFromBlock (blob) || ! candidate->getStoredBlob().isEmpty()))
                    {
                        candidate->setColour (ModelXml::getHexColour (*bar, "colour").value_or (FxSet::defaultReadColour));
                        setsById[id] = candidate;
                        set = candidate;
                    }
                }

                if (number >= 1 && number <= headerCount)
                {
                    for (int i = start; i <= number - 2; ++i)
                        headers[(size_t) i]->setAttachment (current);

                    start = number - 1;
                }

                current = set;
            }

            for (int i = start; i < headerCount; ++i)
                headers[(size_t) i]->setAttachment (current);
        }

        setCollapsed (true);
    }
}
