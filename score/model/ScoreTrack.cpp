#include "score/model/ScoreTrack.h"

#include <algorithm>
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/InstrString.h"
#include "score/model/InstrumentDisplayNames.h"
#include "score/model/LayoutStyles.h"
#include "score/model/Lyric.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ModelDspHook.h"
#include "score/model/ModelXml.h"
#include "score/model/NoteNames.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pvl
{
    namespace
    {
        constexpr juce::uint8 scoreTrackCapabilities = Track::Renamable | Track::Recolourable | Track::ScoreKind
                                                     | Track::Collapsible | Track::Lockable | Track::MuteSolo;
        constexpr juce::uint8 scoreMixerCapabilities = Track::HasOption | Track::HasVolume | Track::HasPan
                                                     | Track::HasMidiChannel;
        constexpr juce::uint8 scoreKindData = 2;

        constexpr int scoreTrackIconId = 61;
        constexpr int maxInstrumentCode = 128;
        constexpr int laneHeightUnits = 20;

        void logDroppedBars (int trackNumber, int dropped, int headerCount)
        {
            juce::Logger::writeToLog ("Track " + juce::String (trackNumber) + ": ignored " + juce::String (dropped)
                                      + " bar(s) beyond the song's " + juce::String (headerCount) + " measure(s)");
        }
    }

    ScoreTrack::ScoreTrack (std::shared_ptr<Lyric> l)
        : ScoreTrack (std::move (l), scoreTrackCapabilities, scoreMixerCapabilities, scoreKindData)
    {
    }

    ScoreTrack::ScoreTrack (std::shared_ptr<Lyric> l, juce::uint8 trackCaps, juce::uint8 mixerCaps, juce::uint8 kindData3)
        : lyric (std::move (l))
    {
        jassert (lyric != nullptr);
        setCapabilities (trackCaps, mixerCaps, kindData3);
        ScoreTrack::resetToDefaults();

        // The track's own output meter, fed by the channel graph that sounds it.
        if (auto* hook = ModelDspHook::get())
            levelWatcher = hook->createLevelWatcher (levelWatcherName, 2);
    }

    ScoreTrack::~ScoreTrack()
    {
        levelWatcher.reset();
        channelParams.clear();
        strings.clear();

        for (auto& measure : measures)
            if (measure->getTrack() == this)
                measure->setTrack (nullptr);

        measures.clear();
    }

    //==============================================================================
    const char* ScoreTrack::getXmlTag() const   { return xmlTag; }
    int ScoreTrack::getIconResourceId() const   { return scoreTrackIconId; }

    void ScoreTrack::raiseNextTrackNumber()
    {
        auto* owner = getSong();

        if (owner != nullptr && getNumber() >= owner->getNextTrackNumber() && getNumber() < std::numeric_limits<int>::max())
            owner->setNextTrackNumber (getNumber() + 1);
    }

    void ScoreTrack::setNumber (int newNumber)
    {
        Track::setNumber (newNumber);
        raiseNextTrackNumber();
    }

    void ScoreTrack::setSong (Song* newSong)
    {
        Track::setSong (newSong);
        raiseNextTrackNumber();
    }

    std::shared_ptr<Track> ScoreTrack::clone (SongFactory& factory) const
    {
        return factory.createScoreTrack();
    }

    bool ScoreTrack::isRemovable() const
    {
        return getSong() != nullptr && getSong()->countScoreTracks() >= 2;
    }

    juce::String ScoreTrack::getOptionTitle() const
    {
        return "Score track options";
    }

    int ScoreTrack::validateOption (int option) const
    {
        return juce::jlimit (0, maxInstrumentCode, option);
    }

    juce::String ScoreTrack::getOptionText (int) const
    {
        auto& names = InstrumentDisplayNames::get();
        const auto code = getInstrument();
        const auto instrument = names.getInstrumentName (code);
        const auto synthesizer = names.getSynthesizerName (code);

        return synthesizer.isEmpty() ? instrument : instrument + " [ " + synthesizer + " ]";
    }

    std::shared_ptr<cmn::LevelWatcher> ScoreTrack::getLevelWatcher() const
    {
        return levelWatcher;
    }

    void ScoreTrack::setLevelWatcher (std::shared_ptr<cmn::LevelWatcher> watcher)
    {
        levelWatcher = std::move (watcher);
    }

    int ScoreTrack::getInstrument() const
    {
        return getBank() == drumKitBank ? 0 : getProgram() + 1;
    }

    //==============================================================================
    std::shared_ptr<Measure> ScoreTrack::getMeasure (int index) const
    {
        return juce::isPositiveAndBelow (index, getNumMeasures()) ? measures[(size_t) index] : nullptr;
    }

    void ScoreTrack::insertMeasure (int index, std::shared_ptr<Measure> measure)
    {
        if (measure == nullptr)
            return;

        measure->setTrack (this);

        if (juce::isPositiveAndBelow (index, getNumMeasures()))
            measures.insert (measures.begin() + index, std::move (measure));
        else
            measures.push_back (std::move (measure));
    }

    void ScoreTrack::removeMeasure (int index)
    {
        if (! juce::isPositiveAndBelow (index, getNumMeasures()))
            return;

        measures[(size_t) index]->dropLayoutCache();
        measures.erase (measures.begin() + index);
    }

    std::shared_ptr<Measure> ScoreTrack::getMeasureAtTick (juce::int64 tick) const
    {
        // Measures lie in start order: the last one starting at or before the tick is the one,
        // when it reaches the tick. Otherwise (measures out of order while an edit is under
        // way) every measure is asked in turn.
        const auto after = std::partition_point (measures.begin(), measures.end(),
                                                 [tick] (const auto& m) { return m->getHeader()->getStart() <= tick; });

        if (after != measures.begin())
        {
            const auto& candidate = *std::prev (after);
            const auto& header = *candidate->getHeader();

            if (tick < header.getStart() + header.getLength())
                return candidate;
        }

        for (auto& measure : measures)
        {
            auto& header = *measure->getHeader();

            if (tick >= header.getStart() && tick < header.getStart() + header.getLength())
                return measure;
        }

        return {};
    }

    std::shared_ptr<Measure> ScoreTrack::getFirstMeasure() const
    {
        std::shared_ptr<Measure> first;

        for (auto& measure : measures)
            if (first == nullptr || measure->getHeader()->getStart() < first->getHeader()->getStart())
                first = measure;

        return first;
    }

    void ScoreTrack::setClefFrom (Measure& measure, int clef, bool toTheEnd)
    {
        measure.setClef (clef);

        if (! toTheEnd)
            return;

        const auto from = measure.getHeader()->getStart();

        for (auto& m : measures)
            if (m->getHeader()->getStart() > from)
                m->setClef (clef);
    }

    void ScoreTrack::addString (std::shared_ptr<InstrString> string)
    {
        if (string != nullptr)
            strings.push_back (std::move (string));
    }

    void ScoreTrack::clearStrings()
    {
        strings.clear();
    }

    void ScoreTrack::getTuning (std::vector<int>& tuning) const
    {
        tuning.clear();

        const auto n = getNumStrings();

        if (n == 0)
            return;

        tuning.resize ((size_t) n, 0);

        for (auto& s : strings)
            if (s->getNumber() >= 1 && s->getNumber() <= n)
                tuning[(size_t) (n - s->getNumber())] = s->getTuning();
    }

    void ScoreTrack::getStringNames (juce::StringArray& names, bool withOctave) const
    {
        names.clear();

        for (auto& s : strings)
            names.add (getNoteName (s->getTuning(), true, withOctave));
    }

    void ScoreTrack::addChannelParam (std::shared_ptr<ChannelInfoParam> param)
    {
        if (param != nullptr)
            channelParams.push_back (std::move (param));
    }

    void ScoreTrack::clearChannelParams()
    {
        channelParams.clear();
    }

    //==============================================================================
    void ScoreTrack::resetScoreFields()
    {
        offset = 0;
        lyric->setFromBar (1);
        lyric->setText ({});
        strings.clear();

        for (auto& measure : measures)
            measure->dropLayoutCache();

        measures.clear();
        channelParams.clear();
        tablatureHeight = notationHeight = laneHeight = 0;
    }

    void ScoreTrack::resetToDefaults()
    {
        Track::resetToDefaults();
        setCollapsed (false);
        resetScoreFields();
    }

    void ScoreTrack::updateLayoutHeights (const LayoutStyles& styles)
    {
        const auto s = styles.scale;

        tablatureHeight = styles.showTablature
                            ? std::max (0, getNumStrings() - 1) * juce::roundToInt ((float) styles.getTabLineSpacing() * s)
                            : 0;
        notationHeight = styles.showNotation ? 4 * juce::roundToInt ((float) styles.getStaffLineSpacing() * s) : 0;
        laneHeight = (hasMixerCapability (HoldsAudio) && getAudioData() != nullptr)
                       ? juce::roundToInt ((float) laneHeightUnits * s) : 0;
    }

    //==============================================================================
    void ScoreTrack::readXml (Song* owner, SongFactory& factory, juce::ZipFile* archive,
                              const juce::XmlElement& element, int index)
    {
        if (! isPersistent())
            return;

        const auto loadingScope = makeLoadingScope();

        Track::readXml (owner, factory, archive, element, index);
        setNumber (index);
        offset = ModelXml::saturatingToInt ((juce::int64) ModelXml::getInt (element, "offset", 0) - offsetBias);

        for (auto* paramElement : element.getChildWithTagNameIterator ("Param"))
        {
            auto param = factory.createChannelInfoParam();
            param->setName (paramElement->getStringAttribute ("name"));
            param->setValue (paramElement->getStringAttribute ("value"));
            channelParams.push_back (std::move (param));
        }

        if (auto* bars = element.getChildByName ("Bars"))
        {
            const auto headerCount = owner != nullptr ? owner->countMeasureHeaders() : 0;
            const Measure* previous = nullptr;
            int m = 0;
            int dropped = 0;

            for (auto* bar : bars->getChildWithTagNameIterator ("Bar"))
            {
                // A bar without a header of its own has no place in the song: it is left out
                // rather than attached to a header that does not exist.
                if (m >= headerCount)
                {
                    ++dropped;
                    continue;
                }

                auto measure = factory.createMeasure (owner->getMeasureHeader (m++));
                measure->readXml (factory, *bar, previous);
                measure->setTrack (this);
                measures.push_back (measure);
                previous = measure.get();
            }

            if (dropped > 0)
                logDroppedBars (getNumber(), dropped, headerCount);
        }

        if (auto* stringsElement = element.getChildByName ("Strings"))
        {
            int k = 1;

            for (auto* stringElement : stringsElement->getChildWithTagNameIterator ("String"))
            {
                auto string = factory.createInstrString();
                string->readXml (*stringElement, k++);
                strings.push_back (std::move (string));
            }
        }

        if (auto* lyricsElement = element.getChildByName ("Lyrics"))
            lyric->readXml (*lyricsElement);
    }

    void ScoreTrack::writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& element) const
    {
        if (! isPersistent())
            return;

        Track::writeXml (archive, element);

        element.setAttribute ("id", getNumber());
        element.setAttribute ("offset", ModelXml::saturatingToInt ((juce::int64) offset + offsetBias));

        if (! strings.empty())
        {
            auto* stringsElement = element.createNewChildElement ("Strings");

            for (auto& s : strings)
                s->writeXml (*stringsElement->createNewChildElement ("String"));
        }

        if (lyric->getText().isNotEmpty())
            lyric->writeXml (*element.createNewChildElement ("Lyrics"));

        if (! measures.empty())
        {
            auto* bars = element.createNewChildElement ("Bars");
            const Measure* previous = nullptr;
            int position = 1;

            for (auto& measure : measures)
            {
                measure->writeXml (*bars->createNewChildElement ("Bar"), previous, position++);
                previous = measure.get();
            }
        }

        // The parameters came from an imported file; writing them keeps them across a save.
        for (auto& param : channelParams)
        {
            auto* paramElement = element.createNewChildElement ("Param");
            paramElement->setAttribute ("name", param->getName());
            paramElement->setAttribute ("value", param->getValue());
        }
    }

    void ScoreTrack::copyTo (SongFactory& factory, Track& target, bool withAudio) const
    {
        Track::copyTo (factory, target, withAudio);

        auto* scoreTarget = dynamic_cast<ScoreTrack*> (&target);

        if (scoreTarget == nullptr)
            return;

        scoreTarget->offset = offset;
        scoreTarget->lyric->clear();
        scoreTarget->lyric->setFromBar (lyric->getFromBar());
        scoreTarget->lyric->setText (lyric->getText());

        for (auto& s : strings)
            scoreTarget->strings.push_back (s->clone (factory));

        auto* targetSong = scoreTarget->getSong();
        const auto headerCount = targetSong != nullptr ? targetSong->countMeasureHeaders() : 0;
        int dropped = 0;

        for (size_t i = 0; i < measures.size(); ++i)
        {
            if ((int) i >= headerCount)
            {
                ++dropped;
                continue;
            }

            auto copy = factory.createMeasure (targetSong->getMeasureHeader ((int) i));
            measures[i]->copyTo (factory, *copy);
            copy->setTrack (scoreTarget);
            scoreTarget->measures.push_back (std::move (copy));
        }

        if (dropped > 0)
            logDroppedBars (scoreTarget->getNumber(), dropped, headerCount);

        for (auto& param : channelParams)
            scoreTarget->channelParams.push_back (param);
    }

    //==============================================================================
    std::shared_ptr<ChannelInfo> ScoreTrack::createChannelInfo (SongFactory& factory) const
    {
        auto info = factory.createChannelInfo();

        if (auto* owner = getSong())
        {
            auto& list = owner->getScoreTracks();

            for (size_t i = 0; i < list.size(); ++i)
            {
                if (list[i].get() == this)
                {
                    info->channel = (int) i + 1;
                    break;
                }
            }
        }

        info->balance = (juce::int16) getMidiBalance();
        info->bank = bank;
        info->program = program;
        info->chorus = chorus;
        info->reverb = reverb;
        info->phaser = phaser;
        info->tremolo = tremolo;
        info->volume = (juce::int16) juce::jlimit (0, 127, volumeDbToLevel (getVolumeDb()));
        info->name = getName();
        info->stringCount = getNumStrings();

        for (auto& param : channelParams)
        {
            auto copy = factory.createChannelInfoParam();
            copy->setName (param->getName());
            copy->setValue (param->getValue());
            info->parameters.push_back (std::move (copy));
        }

        return info;
    }

    void ScoreTrack::applyChannelInfo (const ChannelInfo* info, SongFactory& factory)
    {
        if (info == nullptr)
            return;

        setMidiBalance (info->balance);

        chorus = info->chorus;
        bank = info->bank;
        program = (juce::int16) juce::jlimit (0, 127, (int) info->program);
        phaser = info->phaser;
        reverb = info->reverb;
        tremolo = info->tremolo;

        setVolumeLevel (info->volume);

        channelParams.clear();

        for (auto& param : info->parameters)
            if (param != nullptr)
                channelParams.push_back (param->clone (factory));
    }

    //==============================================================================
    int getColourStringIndex (const ScoreTrack* track, int stringIndex)
    {
        if (track == nullptr || track->getInstrument() == 0)
            return 0;

        const auto code = track->getInstrument();
        const auto numStrings = track->getNumStrings();

        if (isBassCode (code) && numStrings <= 7)
            return stringIndex + (numStrings <= 5 ? 2 : 1);

        return stringIndex;
    }

    juce::uint32 getStringColour (const ScoreTrack* track, int stringIndex, const StringPalette& palette)
    {
        if (track != nullptr && track->getInstrument() != 0)
        {
            const auto shifted = getColourStringIndex (track, stringIndex);

            if (shifted >= 1 && shifted <= 8)
                return palette[(size_t) shifted];
        }

        return palette[0];
    }
}
