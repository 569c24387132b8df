#include "score/model/Song.h"
#include "score/model/AudioTrack.h"
#include "score/model/AudioTrackData.h"
#include "score/model/ChannelInfo.h"
#include "score/model/CountDownTrack.h"
#include "score/model/Duration.h"
#include "score/model/GSarnset.h"
#include "score/model/MasterTrack.h"
#include "score/model/MeasureHeader.h"
#include "score/model/MetronomeTrack.h"
#include "score/model/MidiRepeatController.h"
#include "score/model/ModelXml.h"
#include "score/model/MovieTrack.h"
#include "score/model/PHostTrack.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/VornTrack.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        /** The largest plug-in set list read from a song file. */
        constexpr juce::int64 maxPluginSetListBytes = 64 * 1024 * 1024;
    }

    Song::Song (SongFactory& factory)
    {
        countInTrack = factory.createCountInTrack();
        metronomeTrack = factory.createMetronomeTrack();
        vornTrack = factory.createVornTrack();
        pluginHostTrack = factory.createPluginHostTrack();
        movieTrack = factory.createMovieTrack();
        masterTrack = factory.createMasterTrack();

        for (auto* track : { &countInTrack, &metronomeTrack, &vornTrack, &pluginHostTrack, &movieTrack, &masterTrack })
            (*track)->setSong (this);

        specialTracks = { metronomeTrack, vornTrack, pluginHostTrack, movieTrack };

        auto backing = factory.createAudioTrack();
        backing->setSong (this);
        audioTracks.push_back (std::move (backing));

        rebuildControlTracks();
    }

    Song::~Song()
    {
        clearPlaybackMap();
    }

    void Song::rebuildControlTracks()
    {
        controlTracks = specialTracks;
        controlTracks.insert (controlTracks.end(), audioTracks.begin(), audioTracks.end());
    }

    //==============================================================================
    void Song::clear (bool clearPluginSets)
    {
        for (auto* text : { &name, &artist, &album, &author, &date, &copyright, &writer, &transcriber, &remarks })
            *text = {};

        scoreTracks.clear();
        tracksByNumber.clear();
        headers.clear();
        nextTrackNumber = 1;

        for (auto& track : specialTracks)
            track->resetToDefaults();

        audioTracks.resize (1);
        audioTracks.front()->resetToDefaults();

        if (clearPluginSets)
            pluginSets.clear();

        rebuildControlTracks();
    }

    //==============================================================================
    std::shared_ptr<MeasureHeader> Song::getMeasureHeader (int index) const
    {
        return juce::isPositiveAndBelow (index, countMeasureHeaders()) ? headers[(size_t) index] : nullptr;
    }

    void Song::insertMeasureHeader (int index, std::shared_ptr<MeasureHeader> header)
    {
        if (header == nullptr)
            return;

        header->setSong (this);

        if (juce::isPositiveAndNotGreaterThan (index, countMeasureHeaders()))
            headers.insert (headers.begin() + index, std::move (header));
        else
            headers.push_back (std::move (header));
    }

    void Song::appendMeasureHeader (std::shared_ptr<MeasureHeader> header)
    {
        insertMeasureHeader (-1, std::move (header));
    }

    std::shared_ptr<MeasureHeader> Song::getFirstMeasureHeader() const
    {
        std::shared_ptr<MeasureHeader> first;

        for (auto& header : headers)
            if (first == nullptr || header->getStart() < first->getStart())
                first = header;

        return first;
    }

    std::shared_ptr<MeasureHeader> Song::findMeasureHeaderAt (juce::int64 tick) const
    {
        for (auto& header : headers)
            if (tick >= header->getStart() && tick < header->getStart() + header->getLength())
                return header;

        return {};
    }

    std::shared_ptr<MeasureHeader> Song::removeMeasureHeader (int index)
    {
        if (! juce::isPositiveAndBelow (index, countMeasureHeaders()))
            return {};

        auto removed = std::move (headers[(size_t) index]);
        headers.erase (headers.begin() + index);
        return removed;
    }

    //==============================================================================
    // GCC 12 takes the iterator that juce::ListenerList links into itself during a call for a
    // dangling pointer; it is unlinked before the call returns.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")

    void Song::insertTrack (std::shared_ptr<Track> track, int index)
    {
        if (track == nullptr)
            return;

        const bool inRange = juce::isPositiveAndBelow (index, countScoreTracks());

        track->setSong (this);
        track->setChannelId (-1);

        if (inRange)
            scoreTracks.insert (scoreTracks.begin() + index, track);
        else
            scoreTracks.push_back (track);

        tracksByNumber[track->getNumber()] = track;

        listeners.call ([&track] (Listener& l) { l.trackAdded (track); });
    }

    void Song::removeTrack (const std::shared_ptr<Track>& track)
    {
        if (track == nullptr)
            return;

        scoreTracks.erase (std::remove (scoreTracks.begin(), scoreTracks.end(), track), scoreTracks.end());

        if (auto entry = tracksByNumber.find (track->getNumber()); entry != tracksByNumber.end() && entry->second == track)
            tracksByNumber.erase (entry);

        track->setChannelId (-1);

        listeners.call ([&track] (Listener& l) { l.trackRemoved (track); });
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    std::shared_ptr<Track> Song::getFirstScoreTrack() const
    {
        return scoreTracks.empty() ? nullptr : scoreTracks.front();
    }

    std::shared_ptr<Track> Song::findScoreTrack (int number) const
    {
        for (auto& track : scoreTracks)
            if (track->getNumber() == number)
                return track;

        return {};
    }

    void Song::reindexTracks()
    {
        tracksByNumber.clear();

        for (auto& track : scoreTracks)
            tracksByNumber[track->getNumber()] = track;
    }

    void Song::moveTrack (int index, const std::shared_ptr<Track>& track)
    {
        if (track == nullptr)
            return;

        scoreTracks.erase (std::remove (scoreTracks.begin(), scoreTracks.end(), track), scoreTracks.end());

        if (juce::isPositiveAndBelow (index, countScoreTracks()))
            scoreTracks.insert (scoreTracks.begin() + index, track);
        else
            scoreTracks.push_back (track);
    }

    std::shared_ptr<Track> Song::getTrackByNumber (int number) const
    {
        switch (number)
        {
            case MetronomeTrack::trackNumber:   return metronomeTrack;
            case CountDownTrack::trackNumber:   return countInTrack;
            case VornTrack::trackNumber:        return vornTrack;
            case MovieTrack::trackNumber:       return movieTrack;
            case PHostTrack::trackNumber:       return pluginHostTrack;
            case MasterTrack::trackNumber:      return masterTrack;
            case AudioTrack::trackNumber:       return audioTracks.empty() ? nullptr : audioTracks.front();
            default:                            break;
        }

        if (number <= 0)
            return {};

        auto entry = tracksByNumber.find (number);
        return entry != tracksByNumber.end() ? entry->second : nullptr;
    }

    void Song::appendAudioTrack (std::shared_ptr<Track> track)
    {
        if (track == nullptr)
            return;

        track->setSong (this);
        audioTracks.push_back (std::move (track));
        rebuildControlTracks();
    }

    void Song::adoptSpecialTrack (const std::shared_ptr<Track>& track)
    {
        switch (track->getNumber())
        {
            case MetronomeTrack::trackNumber:   metronomeTrack = track; break;
            case CountDownTrack::trackNumber:   countInTrack = track; break;
            case VornTrack::trackNumber:        vornTrack = track; break;
            case MovieTrack::trackNumber:       movieTrack = track; break;
            case PHostTrack::trackNumber:       pluginHostTrack = track; break;
            case MasterTrack::trackNumber:      masterTrack = track; break;
            default:                            break;
        }
    }

    //==============================================================================
    void Song::addPluginSet (std::shared_ptr<GSarnset> pluginSet)
    {
        if (pluginSet != nullptr)
            pluginSets.push_back (std::move (pluginSet));
    }

    const std::vector<std::shared_ptr<ChannelInfo>>& Song::buildChannelInfos (SongFactory& factory)
    {
        channelInfos.clear();

        for (auto& track : scoreTracks)
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                channelInfos.push_back (scoreTrack->createChannelInfo (factory));

        return channelInfos;
    }

    void Song::clearChannelInfos()
    {
        channelInfos.clear();
    }

    //==============================================================================
    void Song::copyTo (SongFactory& factory, Song& target, bool withAudio) const
    {
        if (&target == this)
            return;

        target.clear (false);

        for (auto& entry : getInfoTexts())
            target.*(entry.second) = this->*(entry.second);

        target.showRemarks = showRemarks;

        for (auto& header : headers)
        {
            auto copy = factory.createMeasureHeader();
            header->copyTo (factory, *copy, true);
            target.appendMeasureHeader (copy);
        }

        const auto copyTrack = [&factory, &target, withAudio] (const Track& source)
        {
            auto copy = source.clone (factory);
            copy->setSong (&target);
            source.copyTo (factory, *copy, withAudio);
            copy->setNumber (source.getNumber());
            return copy;
        };

        for (auto& track : scoreTracks)
        {
            auto copy = copyTrack (*track);

            if (dynamic_cast<ScoreTrack*> (copy.get()) != nullptr)
                target.insertTrack (copy, -1);
        }

        target.nextTrackNumber = nextTrackNumber;

        // The copies replace the target's own special tracks, so that its lookup by number and
        // its control rows name the same objects.
        target.specialTracks.clear();

        for (auto& track : specialTracks)
        {
            auto copy = copyTrack (*track);
            target.adoptSpecialTrack (copy);
            target.specialTracks.push_back (std::move (copy));
        }

        if (withAudio)
        {
            std::vector<std::shared_ptr<Track>> copies;

            for (auto& track : audioTracks)
            {
                auto copy = copyTrack (*track);

                if (dynamic_cast<AudioTrack*> (copy.get()) != nullptr)
                    copies.push_back (std::move (copy));
            }

            if (! copies.empty())
                target.audioTracks = std::move (copies);
        }

        target.rebuildControlTracks();
    }

    //==============================================================================
    const Song::InfoTexts& Song::getInfoTexts()
    {
        static const InfoTexts texts
        { {
            { "name",        &Song::name },
            { "artist",      &Song::artist },
            { "album",       &Song::album },
            { "author",      &Song::author },
            { "date",        &Song::date },
            { "copyright",   &Song::copyright },
            { "writer",      &Song::writer },
            { "transcriber", &Song::transcriber },
            { "remarks",     &Song::remarks }
        } };

        return texts;
    }

    void Song::readXml (SongFactory& factory, juce::ZipFile* archive, const juce::XmlElement& root)
    {
        if (auto* info = root.getChildByName ("info"))
        {
            for (auto& [tag, text] : getInfoTexts())
                this->*text = info->getChildElementAllSubText (tag, {}).trim();

            const auto flag = info->getChildElementAllSubText ("show_remarks", {}).trim();
            showRemarks = flag.equalsIgnoreCase ("yes") || flag.equalsIgnoreCase ("true") || flag.getIntValue() != 0;
        }

        if (auto* barIndex = root.getChildByName ("BarIndex"))
        {
            juce::int64 start = Duration::ticksPerQuarter;
            const MeasureHeader* previous = nullptr;
            int number = 1;

            for (auto* bar : barIndex->getChildWithTagNameIterator ("Bar"))
            {
                auto header = factory.createMeasureHeader();
                header->readXml (factory, *bar, number++, start, previous);
                start += header->getLength();
                appendMeasureHeader (header);
                previous = header.get();
            }
        }

        auto* tracksElement = root.getChildByName ("Tracks");

        if (tracksElement != nullptr)
        {
            int position = 1;

            for (auto* element : tracksElement->getChildWithTagNameIterator ("Track"))
            {
                auto track = factory.createScoreTrack();
                track->readXml (this, factory, archive, *element, position++);
                insertTrack (track, -1);
            }
        }

        for (auto& track : specialTracks)
            if (track->isPersistent())
                if (auto* element = ModelXml::findChildIgnoringCase (root, track->getXmlTag()))
                    track->readXml (this, factory, archive, *element, 0);

        for (int n = 1; n <= maxBackingTracks; ++n)
        {
            auto* element = ModelXml::findChildIgnoringCase (root, AudioTrack::xmlTag + juce::String (n));

            if (element == nullptr)
                break;

            if (n > (int) audioTracks.size())
                appendAudioTrack (factory.createAudioTrack());

            audioTracks[(size_t) n - 1]->readXml (this, factory, archive, *element, 0);
        }

        juce::MemoryBlock listData;

        if (ModelXml::readArchiveEntry (archive, pluginSetListEntry, listData, maxPluginSetListBytes)
             || ModelXml::readArchiveEntry (archive, oldPluginSetListEntry, listData, maxPluginSetListBytes))
        {
            if (auto list = ModelXml::parseFromFileBytes (listData.getData(), listData.getSize()))
                readPluginSetLists (factory, *list);
        }

        // Files from before backing tracks had elements of their own kept the audio inside a
        // score track.
        if (tracksElement != nullptr)
        {
            std::shared_ptr<AudioTrackData> oldAudio;

            for (auto* element : tracksElement->getChildWithTagNameIterator ("Track"))
            {
                if (auto* audioElement = element->getChildByName ("audio"))
                {
                    auto audio = factory.createAudioTrackData();

                    if (audio != nullptr && audio->readXml (factory, archive, *audioElement))
                    {
                        oldAudio = audio;
                        break;
                    }
                }
            }

            if (oldAudio != nullptr && audioTracks.front()->getAudioData() == nullptr)
                audioTracks.front()->setAudioData (oldAudio);
        }
    }

    void Song::writeXml (juce::ZipFile::Builder* archive, juce::XmlElement& root) const
    {
        auto* info = root.createNewChildElement ("info");

        for (auto& [tag, member] : getInfoTexts())
        {
            auto* child = info->createNewChildElement (tag);
            const auto& text = this->*member;

            if (text.isNotEmpty())
                child->addTextElement (text);
        }

        info->createNewChildElement ("show_remarks")->addTextElement (showRemarks ? "yes" : "no");

        auto* barIndex = root.createNewChildElement ("BarIndex");
        const MeasureHeader* previous = nullptr;

        for (auto& header : headers)
        {
            header->writeXml (*barIndex->createNewChildElement ("Bar"), previous);
            previous = header.get();
        }

        auto* tracksElement = root.createNewChildElement ("Tracks");

        for (auto& track : scoreTracks)
            track->writeXml (archive, *tracksElement->createNewChildElement (track->getXmlTag()));

        for (auto& track : specialTracks)
            if (track->isPersistent())
                track->writeXml (archive, *root.createNewChildElement (track->getXmlTag()));

        for (size_t i = 0; i < audioTracks.size(); ++i)
            audioTracks[i]->writeXml (archive, *root.createNewChildElement (AudioTrack::xmlTag + juce::String ((int) i + 1)));

        if (archive != nullptr)
        {
            juce::String text;
            pluginSetListToXml (text);

            juce::MemoryBlock data (text.toRawUTF8(), text.getNumBytesAsUTF8());
            data.append ("", 1);

            archive->addEntry (new juce::MemoryInputStream (data, true), 1, pluginSetListEntry,
                               juce::Time::getCurrentTime());
        }
    }

    void Song::pluginSetListToXml (juce::String& text) const
    {
        juce::XmlElement root ("plg_set_list");

        for (auto& pluginSet : pluginSets)
            pluginSet->saveToXml (*root.createNewChildElement ("plg_set"));

        text = root.toString();
    }

    void Song::readPluginSetLists (SongFactory& factory, const juce::String& text)
    {
        if (auto root = ModelXml::parseFromFileBytes (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            readPluginSetLists (factory, *root);
    }

    void Song::readPluginSetLists (SongFactory& factory, const juce::XmlElement& root)
    {
        const char* childTag = nullptr;

        if (root.hasTagName ("plg_set_list"))
            childTag = "plg_set";
        else if (root.hasTagName ("sarnset_list"))
            childTag = "sarnset";
        else
            return;

        pluginSets.clear();

        for (auto* element : root.getChildWithTagNameIterator (childTag))
        {
            auto pluginSet = factory.createPluginSet();
            pluginSet->loadFromXml (*element);
            pluginSets.push_back (std::move (pluginSet));
        }
    }

    //==============================================================================
    void Song::rebuildPlaybackMap()
    {
        std::vector<PlayedMeasure> played;
        std::vector<std::optional<PlayedMeasure>> written;
        bool truncated = false;

        if (! headers.empty())
        {
            written.resize (headers.size());

            MidiRepeatController walk (*this, headers.front()->getNumber(), headers.back()->getNumber());
            juce::int64 tick = 0;
            double seconds = 0.0;
            bool started = false;

            while (! walk.isFinished())
            {
                const auto index = walk.getCursor();
                walk.advance();

                if (! walk.isPlayed())
                    continue;

                const auto& header = *headers[(size_t) index];

                if (! started)
                {
                    tick = header.getStart();
                    started = true;
                }

                PlayedMeasure entry;
                entry.index = (int) played.size();
                entry.headerIndex = index;
                entry.measureNumber = header.getNumber();
                entry.startTick = tick;
                entry.lengthTicks = header.getLength();
                entry.startSeconds = seconds;
                entry.lengthSeconds = header.getLengthInSeconds();
                played.push_back (entry);

                const auto slot = (juce::int64) entry.measureNumber - 1;

                if (juce::isPositiveAndBelow (slot, (juce::int64) written.size()) && ! written[(size_t) slot].has_value())
                {
                    auto copy = entry;
                    copy.index = (int) slot;
                    copy.startTick = header.getStart();
                    written[(size_t) slot] = copy;
                }

                tick += entry.lengthTicks;
                seconds += entry.lengthSeconds;
            }

            truncated = walk.wasTruncated();

            if (truncated)
                juce::Logger::writeToLog ("Playback map stopped after " + juce::String ((int) played.size())
                                          + " played measures: the song's repeats unroll beyond the limit");
        }

        std::vector<PlayedMeasure> byTick;

        for (auto& slot : written)
            if (slot.has_value())
                byTick.push_back (*slot);

        std::stable_sort (byTick.begin(), byTick.end(),
                          [] (const PlayedMeasure& a, const PlayedMeasure& b) { return a.startTick < b.startTick; });

        const juce::ScopedLock sl (songLock);
        playedMap.swap (played);
        writtenMap.swap (written);
        writtenByTick.swap (byTick);
        mapTruncated = truncated;
        ++playbackMapVersion;
    }

    void Song::clearPlaybackMap()
    {
        const juce::ScopedLock sl (songLock);
        playedMap.clear();
        writtenMap.clear();
        writtenByTick.clear();
        mapTruncated = false;
        ++playbackMapVersion;
    }

    bool Song::isPlaybackMapTruncated() const
    {
        const juce::ScopedLock sl (songLock);
        return mapTruncated;
    }

    int Song::getPlayedMeasureCount (bool played) const
    {
        const juce::ScopedLock sl (songLock);
        return (int) (played ? playedMap.size() : writtenMap.size());
    }

    std::optional<PlayedMeasure> Song::getPlayedMeasure (int index, bool played) const
    {
        const juce::ScopedLock sl (songLock);

        if (played)
            return juce::isPositiveAndBelow (index, (int) playedMap.size()) ? std::optional (playedMap[(size_t) index]) : std::nullopt;

        return juce::isPositiveAndBelow (index, (int) writtenMap.size()) ? writtenMap[(size_t) index] : std::nullopt;
    }

    const std::vector<PlayedMeasure>& Song::getSearchList (bool played) const
    {
        return played ? playedMap : writtenByTick;
    }

    std::optional<PlayedMeasure> Song::findPlayedMeasureAt (juce::int64 tick, bool played) const
    {
        const juce::ScopedLock sl (songLock);
        const auto& entries = getSearchList (played);

        if (entries.empty())
            return std::nullopt;

        if (tick < entries.front().getEndTick())
            return entries.front();

        if (tick >= entries.back().getEndTick())
            return entries.back();

        // The last entry that starts at or before the tick holds it, unless the tick falls in a
        // gap after it (a written measure that is never played leaves one).
        auto after = std::upper_bound (entries.begin(), entries.end(), tick,
                                       [] (juce::int64 t, const PlayedMeasure& e) { return t < e.startTick; });

        if (after == entries.begin())
            return std::nullopt;

        const auto& candidate = *std::prev (after);

        if (tick < candidate.getEndTick())
            return candidate;

        return std::nullopt;
    }

    double Song::tickToSeconds (juce::int64 tick, bool played) const
    {
        const juce::ScopedLock sl (songLock);
        const auto entry = findPlayedMeasureAt (tick, played);

        if (! entry.has_value() || entry->lengthTicks == 0)
            return 0.0;

        return entry->startSeconds
             + ((double) tick - (double) entry->startTick) * entry->lengthSeconds / (double) entry->lengthTicks;
    }

    double Song::getPlayedLengthSeconds() const
    {
        const juce::ScopedLock sl (songLock);

        if (playedMap.empty())
            return 0.0;

        return playedMap.back().getEndSeconds() - playedMap.front().startSeconds;
    }
}
