#include "score/model/CountDownTrack.h"
#include "score/model/Lyric.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"
#include "app/SettingsKeys.h"

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 countDownCapabilities = Track::NotStored | Track::Hideable | Track::Collapsible | Track::MuteSolo;
        constexpr juce::uint8 countDownMixerCapabilities = Track::HasOption | Track::HasVolume | Track::HasPan;

        constexpr const char* trackTag = "Countdown";
        constexpr juce::uint32 countDownColour = 0xff2b1cff;
        constexpr int countDownIconId = 1663;
        constexpr int clickProgram = 127;
        constexpr double minLevelDb = -40.0;
        constexpr double maxLevelDb = 6.0;
    }

    CountDownTrack::CountDownTrack (SongFactory& factory)
        : ScoreTrack (factory.createLyric(), countDownCapabilities, countDownMixerCapabilities, 0)
    {
        CountDownTrack::resetToDefaults();
    }

    CountDownTrack::~CountDownTrack() = default;

    const char* CountDownTrack::getXmlTag() const           { return trackTag; }
    juce::String CountDownTrack::getName() const            { return trackTag; }
    juce::uint32 CountDownTrack::getColour() const          { return countDownColour; }
    int CountDownTrack::getIconResourceId() const           { return countDownIconId; }
    juce::String CountDownTrack::getOptionTitle() const     { return "Countdown sound"; }
    int CountDownTrack::validateOption (int option) const   { return option; }
    int CountDownTrack::getInstrument() const               { return firstInstrumentCode + getOption(); }

    juce::String CountDownTrack::getOptionText (int option) const
    {
        return "Countdown sound " + juce::String (option + 1);
    }

    std::shared_ptr<Track> CountDownTrack::clone (SongFactory& factory) const
    {
        return factory.createCountInTrack();
    }

    void CountDownTrack::resetToDefaults()
    {
        ScoreTrack::resetToDefaults();
        setCollapsed (true);
        setVisible (TrackServices::getBool (juce::String (trackTag) + "_def_vis", isVisible()));
        setName (trackTag);
        setChannelId (channelKey);
        setNumber (trackNumber);
        setMuted (TrackServices::getBool (SettingsKeys::countdownMute, true));
        setSolo (false);

        bank = 0;
        program = clickProgram;
        storeOption (juce::jlimit (0, maxSound, TrackServices::getInt (SettingsKeys::countdownVoice, 0)));

        setVolumeDb ((float) juce::jlimit (minLevelDb, maxLevelDb, TrackServices::getDouble (SettingsKeys::countdownLevel, 0.0)),
                     juce::sendNotificationAsync);
    }
}
