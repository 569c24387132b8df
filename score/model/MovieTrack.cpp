#include "score/model/MovieTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"

namespace pvl
{
    namespace
    {
        constexpr const char* movieXmlTag = "Movies";
        constexpr juce::uint32 movieColour = 0xfff100c3;
        constexpr int movieIconId = 111;
    }

    MovieTrack::MovieTrack()
    {
        setCapabilities (Track::Hideable, 0);
        MovieTrack::resetToDefaults();
    }

    MovieTrack::~MovieTrack() = default;

    const char* MovieTrack::getXmlTag() const       { return movieXmlTag; }
    int MovieTrack::getNumber() const               { return trackNumber; }
    juce::String MovieTrack::getName() const        { return movieXmlTag; }
    juce::uint32 MovieTrack::getColour() const      { return movieColour; }
    int MovieTrack::getIconResourceId() const       { return movieIconId; }
    bool MovieTrack::isCollapsed() const            { return true; }
    void MovieTrack::setCollapsed (bool)            {}

    std::shared_ptr<Track> MovieTrack::clone (SongFactory& factory) const
    {
        return factory.createMovieTrack();
    }

    void MovieTrack::applySettings()
    {
        setCollapsed (true);
        setVisible (TrackServices::getBool (juce::String (movieXmlTag) + "_def_vis", false));
    }

    void MovieTrack::resetToDefaults()
    {
        Track::resetToDefaults();
        applySettings();
    }

    void MovieTrack::readXml (Song* song, SongFactory& factory, juce::ZipFile* archive,
                              const juce::XmlElement& element, int index)
    {
        Track::readXml (song, factory, archive, element, index);
        applySettings();
    }
}
