#include "score/model/AudioTrack.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 trackCapabilities = Track::Hideable | Track::Collapsible | Track::Lockable | Track::MuteSolo;
        constexpr juce::uint8 mixerCapabilities = Track::HasOption | Track::HasVolume | Track::HasPan
                                                | Track::HoldsAudio | Track::HasEq;
        constexpr juce::uint32 trackColour = 0xff40a0a0;
        constexpr int iconResourceId = 172;
        constexpr int maxRoute = 2;
    }

    AudioTrack::AudioTrack()
    {
        setCapabilities (trackCapabilities, mixerCapabilities);
        AudioTrack::resetToDefaults();
    }

    AudioTrack::~AudioTrack() = default;

    const char* AudioTrack::getXmlTag() const           { return xmlTag; }
    int AudioTrack::getNumber() const                   { return trackNumber; }
    juce::String AudioTrack::getName() const            { return "Backing track"; }
    juce::uint32 AudioTrack::getColour() const          { return trackColour; }
    int AudioTrack::getIconResourceId() const           { return iconResourceId; }
    juce::String AudioTrack::getOptionTitle() const     { return "Play mode"; }
    int AudioTrack::validateOption (int option) const   { return juce::jlimit (0, maxRoute, option); }
    juce::String AudioTrack::getOptionText (int option) const { return getRouteText (option); }

    juce::String AudioTrack::getRouteText (int option)
    {
        switch (option)
        {
            case 1:  return "L -> L:R";
            case 2:  return "R -> L:R";
            default: return "L:R -> L:R";
        }
    }

    std::shared_ptr<Track> AudioTrack::clone (SongFactory& factory) const
    {
        return factory.createAudioTrack();
    }

    void AudioTrack::resetToDefaults()
    {
        Track::resetToDefaults();
        setOption (0);
        setMuted (false);
        setBalance (0.0f, juce::sendNotificationAsync);
        setVolumeDb (0.0f, juce::sendNotificationAsync);
    }

    void AudioTrack::readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                              const juce::XmlElement& element, int index)
    {
        Track::readXml (song, factory, archive, element, index);
        setCollapsed (true);
    }
}
