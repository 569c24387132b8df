#include "score/model/ClickTrack.h"
#include "score/model/Lyric.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 clickCapabilities = Track::NotStored | Track::Hideable | Track::Collapsible | Track::MuteSolo;
        constexpr juce::uint8 clickMixerCapabilities = Track::HasOption | Track::HasVolume | Track::HasPan;

        constexpr juce::uint32 clickColour = 0xff2b1cff;
        constexpr int clickIconId = 1663;
        constexpr int clickProgram = 127;
        constexpr double minLevelDb = -40.0;
        constexpr double maxLevelDb = 6.0;
    }

    ClickTrack::ClickTrack (SongFactory& factory, const Profile& p)
        : ScoreTrack (factory.createLyric(), clickCapabilities, clickMixerCapabilities, 0), profile (p)
    {
    }

    ClickTrack::~ClickTrack() = default;

    const char* ClickTrack::getXmlTag() const           { return profile.tag; }
    juce::String ClickTrack::getName() const            { return profile.tag; }
    juce::uint32 ClickTrack::getColour() const          { return clickColour; }
    int ClickTrack::getIconResourceId() const           { return clickIconId; }
    juce::String ClickTrack::getOptionTitle() const     { return profile.soundName; }
    int ClickTrack::validateOption (int option) const   { return option; }
    int ClickTrack::getInstrument() const               { return profile.firstInstrumentCode + getOption(); }

    juce::String ClickTrack::getOptionText (int option) const
    {
        return juce::String (profile.soundName) + " " + juce::String (option + 1);
    }

    void ClickTrack::resetToDefaults()
    {
        ScoreTrack::resetToDefaults();
        setCollapsed (true);
        setVisible (TrackServices::getBool (juce::String (profile.tag) + "_def_vis", profile.visibleByDefault));
        setName (profile.tag);
        setChannelId (profile.channelKey);
        setNumber (profile.trackNumber);
        setMuted (TrackServices::getBool (profile.muteKey, true));
        setSolo (false);

        bank = 0;
        program = clickProgram;
        storeOption (juce::jlimit (0, profile.maxSound, TrackServices::getInt (profile.voiceKey, 0)));

        setVolumeDb ((float) juce::jlimit (minLevelDb, maxLevelDb, TrackServices::getDouble (profile.levelKey, 0.0)),
                     juce::sendNotificationAsync);
    }
}
