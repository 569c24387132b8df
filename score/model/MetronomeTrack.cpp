#include "score/model/MetronomeTrack.h"
#include "score/model/Lyric.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"
#include "app/SettingsKeys.h"

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 metronomeCapabilities = Track::NotStored | Track::Hideable | Track::Collapsible | Track::MuteSolo;
        constexpr juce::uint8 metronomeMixerCapabilities = Track::HasOption | Track::HasVolume | Track::HasPan;

        constexpr const char* trackTag = "Metronome";
        constexpr juce::uint32 metronomeColour = 0xff2b1cff;
        constexpr int metronomeIconId = 1663;
        constexpr int clickProgram = 127;
        constexpr double minLevelDb = -40.0;
        constexpr double maxLevelDb = 6.0;
    }

    MetronomeTrack::MetronomeTrack (SongFactory& factory)
        : ScoreTrack (factory.createLyric(), metronomeCapabilities, metronomeMixerCapabilities, 0)
    {
        MetronomeTrack::resetToDefaults();
    }

    MetronomeTrack::~MetronomeTrack() = default;

    const char* MetronomeTrack::getXmlTag() const           { return trackTag; }
    juce::String MetronomeTrack::getName() const            { return trackTag; }
    juce::uint32 MetronomeTrack::getColour() const          { return metronomeColour; }
    int MetronomeTrack::getIconResourceId() const           { return metronomeIconId; }
    juce::String MetronomeTrack::getOptionTitle() const     { return "Metronome sound"; }
    int MetronomeTrack::validateOption (int option) const   { return option; }
    int MetronomeTrack::getInstrument() const               { return firstInstrumentCode + getOption(); }

    juce::String MetronomeTrack::getOptionText (int option) const
    {
        return "Metronome sound " + juce::String (option + 1);
    }

    std::shared_ptr<Track> MetronomeTrack::clone (SongFactory& factory) const
    {
        return factory.createMetronomeTrack();
    }

    void MetronomeTrack::resetToDefaults()
    {
        ScoreTrack::resetToDefaults();
        setCollapsed (true);
        setVisible (TrackServices::getBool (juce::String (trackTag) + "_def_vis", false));
        setName (trackTag);
        setChannelId (channelKey);
        setNumber (trackNumber);
        setMuted (TrackServices::getBool (SettingsKeys::metronomeMute, true));
        setSolo (false);

        bank = 0;
        program = clickProgram;
        storeOption (juce::jlimit (0, maxSound, TrackServices::getInt (SettingsKeys::metronomeVoice, 0)));

        setVolumeDb ((float) juce::jlimit (minLevelDb, maxLevelDb, TrackServices::getDouble (SettingsKeys::metronomeLevel, 0.0)),
                     juce::sendNotificationAsync);
    }
}
