#include "score/doc/MidiFileParser.h"

#include "app/OutsideText.h"
#include "score/layout/MeasureDefaults.h"
#include "score/layout/MeasureManager.h"
#include "score/model/ChannelInfo.h"
#include "score/model/DefaultTuning.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        // Beyond this song tick nothing can be placed: the song manager caps the measure count,
        // and the longest measure a file can ask for is 255 whole notes.
        constexpr double maxSongTick = 960.0 + (double) SongManager::maxMeasures * 255.0 * 3840.0;

        constexpr int minTempo = 1, maxTempo = 999;

        /** The meta event's data, bounded by the bytes the message holds; empty when short. */
        std::pair<const juce::uint8*, int> metaData (const juce::MidiMessage& m)
        {
            const auto size = m.getRawDataSize();

            if (size < 3)
                return { nullptr, 0 };

            // FF type varlen data: read the length ourselves, never past the message.
            const auto* raw = m.getRawData();
            int pos = 2, length = 0;

            for (int i = 0; i < 4; ++i)
            {
                if (pos >= size)
                    return { nullptr, 0 };

                const auto b = raw[pos++];
                length = (length << 7) | (b & 0x7f);

                if ((b & 0x80) == 0)
                    break;
            }

            return { raw + pos, std::min (length, size - pos) };
        }
    }

    std::vector<int> MidiFileParser::TrackTuningHelper::computeTuning() const
    {
        const int l = lowest, h = highest;

        if (l >= 40 && h <= 88)            return { 64, 59, 55, 50, 45, 40 };
        if (l >= 38 && l < 40 && h <= 88)  return { 64, 59, 55, 50, 45, 38 };
        if (l >= 35 && l < 38 && h <= 88)  return { 64, 59, 55, 50, 45, 40, 35 };
        if (l >= 28 && l < 35 && h <= 67)  return { 43, 38, 33, 28 };
        if (l >= 23 && l < 28 && h <= 67)  return { 43, 38, 33, 28, 23 };

        const int q = (h - l - 20) / 6;
        const int n = q > 5 ? 7 : 6;
        const int step = q > 5 ? (h - l - 20) / 7 : q;
        std::vector<int> strings;

        for (int k = 1; k <= n; ++k)
            strings.push_back (l + step * (n - k));

        return strings;
    }

    MidiFileParser::MidiFileParser (std::shared_ptr<SongManager> manager) : songManager (std::move (manager)) {}
    MidiFileParser::~MidiFileParser() = default;

    juce::int64 MidiFileParser::snapToStep (juce::int64 tick) noexcept
    {
        return 60 * (juce::int64) std::nearbyint ((float) tick / 60.0f);
    }

    std::shared_ptr<Song> MidiFileParser::parse (const juce::MidiFile& file)
    {
        if (songManager == nullptr)
            return {};

        auto song = songManager->getFactory()->createSong();

        if (! readTracks (*song, file))
            return {};

        buildTracks (*song);

        // Measures that got notes were finished as they were filled; the rest are done here.
        std::sort (finishedMeasures.begin(), finishedMeasures.end());

        for (auto& t : song->getScoreTracks())
            if (auto* track = dynamic_cast<ScoreTrack*> (t.get()))
                for (auto& measure : track->getMeasures())
                    if (! std::binary_search (finishedMeasures.begin(), finishedMeasures.end(), measure.get()))
                        finishMeasure (measure.get());

        finishedMeasures.clear();
        return song;
    }

    void MidiFileParser::finishMeasure (Measure* measure)
    {
        auto& measures = songManager->getMeasureManager();
        measures.sortBeats (*measure);
        measures.resolveOverlaps (measure);
        measures.assignStrings (measure, 0);
    }

    bool MidiFileParser::readTracks (Song& song, const juce::MidiFile& file)
    {
        const auto format = (int) file.getTimeFormat();

        if (format <= 0 || file.getNumTracks() == 0)
            return false;

        resolution = format;

        // The temporary notes live in one block for the whole import, not one allocation each.
        size_t noteOns = 0;

        for (int i = 0; i < file.getNumTracks(); ++i)
            for (auto* event : *file.getTrack (i))
                if (event->message.isNoteOn (false))
                    ++noteOns;

        notePool = std::make_shared<std::vector<SongManager::TempNote>>();
        notePool->reserve (noteOns);

        for (int i = 0; i < file.getNumTracks(); ++i)
        {
            int id = 1;

            while (openNotes.count (id) != 0)
                ++id;

            if (id > maxNoteTracks)
            {
                juce::Logger::writeToLog ("MIDI import: tracks beyond " + juce::String (maxNoteTracks) + " dropped");
                break;
            }

            trackOpen = &openNotes[id];
            trackFinished = &finishedNotes[id];
            trackTuning = nullptr;
            auto* sequence = file.getTrack (i);

            for (int e = 0; e < sequence->getNumEvents(); ++e)
                handleEvent (song, id, sequence->getEventPointer (e)->message);

            trackOpen = trackFinished = nullptr;
            trackTuning = nullptr;

            if (! finishedNotes[id].empty())
                getTempTrack (id);
            else
            {
                // A track without notes leaves its id to the next track.
                openNotes.erase (id);
                finishedNotes.erase (id);
            }
        }

        return true;
    }

    void MidiFileParser::handleEvent (Song& song, int id, const juce::MidiMessage& message)
    {
        const auto time = std::floor (message.getTimeStamp());
        const auto songTick = (time + resolution) * 960.0 / resolution;

        if (! (songTick >= 0.0 && songTick <= maxSongTick))
        {
            if (! overflowLogged)
                juce::Logger::writeToLog ("MIDI import: events beyond the longest song dropped");

            overflowLogged = true;
            return;
        }

        const auto tick = (juce::int64) songTick;

        if (message.isNoteOn (false))
            noteOn (id, tick, message);
        else if (message.isNoteOff (true))
            noteOff (tick, id, message.getChannel(), message.getNoteNumber());
        else if (message.isProgramChange())
            getTempTrack (id).program = std::min (127, message.getProgramChangeNumber());
        else if (message.isController())
            controller (id, message);
        else if (message.isMetaEvent() && message.getMetaEventType() == 0x58)
            timeSignature (song, tick, message);
        else if (message.isMetaEvent() && message.getMetaEventType() == 0x51)
            tempo (song, tick, message);
        else if (message.isMetaEvent() && message.getMetaEventType() == 0x03)
            trackName (id, message);
    }

    void MidiFileParser::noteOn (int id, juce::int64 tick, const juce::MidiMessage& message)
    {
        const auto key = message.getNoteNumber();

        if (key == 0)
            return;

        if (trackTuning == nullptr || trackTuning->trackId != id)
            trackTuning = &getTuningHelper (id);

        auto& tuning = *trackTuning;
        tuning.lowest = tuning.lowest < 0 ? key : std::min (tuning.lowest, key);
        tuning.highest = std::max (tuning.highest, key);

        std::shared_ptr<SongManager::TempNote> note;

        if (notePool != nullptr && notePool->size() < notePool->capacity())
            note = std::shared_ptr<SongManager::TempNote> (notePool, &notePool->emplace_back());
        else
            note = std::make_shared<SongManager::TempNote>();

        note->trackId = id;
        note->channel = message.getChannel();
        note->pitch = key;
        note->start = note->firstStart = note->end = snapToStep (tick);
        const int velocity = message.getVelocity();
        note->velocity = velocity < 31 ? 79 : velocity;
        (trackOpen != nullptr ? *trackOpen : openNotes[id]).push_back (std::move (note));
    }

    void MidiFileParser::noteOff (juce::int64 tick, int id, int channel, int key)
    {
        auto& open = trackOpen != nullptr ? *trackOpen : openNotes[id];
        auto found = std::find_if (open.begin(), open.end(), [&] (auto& n) { return n->channel == channel && n->pitch == key; });

        if (found == open.end())
            return;

        auto note = std::move (*found);
        open.erase (found);
        note->end = snapToStep (tick);

        if (note->end - note->start < 60)
            note->end = note->start + 60;

        (trackFinished != nullptr ? *trackFinished : finishedNotes[id]).push_back (std::move (note));
    }

    void MidiFileParser::controller (int id, const juce::MidiMessage& message)
    {
        auto& t = getTempTrack (id);
        const auto value = message.getControllerValue();

        switch (message.getControllerNumber())
        {
            case 0:  t.bank = value != 0 ? 128 : 0; break;
            case 7:  t.volume = value; break;
            case 10: t.pan = value; break;
            case 91: t.reverb = value; break;
            case 93: t.chorus = value; break;
            case 95: t.phaser = value; break;
            default: break;
        }
    }

    void MidiFileParser::timeSignature (Song& song, juce::int64 tick, const juce::MidiMessage& message)
    {
        auto [data, length] = metaData (message);

        if (length < 2)
            return;

        const int numerator = data[0], exponent = data[1];

        if (numerator < 1 || exponent > 6)
            return;

        static constexpr int values[] = { 1, 2, 4, 8, 16, 32, 64 };

        if (auto header = songManager->ensureMeasureHeaderAt (&song, std::max<juce::int64> (tick, 960)))
            header->getTimeSignature().setNumerator (numerator), header->getTimeSignature().getDenominator().setValue (values[exponent]);
    }

    void MidiFileParser::tempo (Song& song, juce::int64 tick, const juce::MidiMessage& message)
    {
        auto [data, length] = metaData (message);

        if (length < 3)
            return;

        const auto micros = ((int) data[0] << 16) | ((int) data[1] << 8) | (int) data[2];

        if (micros == 0)
            return;

        const auto bpm = juce::jlimit (minTempo, maxTempo, (int) (60000.0 / (micros / 1000.0)));

        if (auto header = songManager->ensureMeasureHeaderAt (&song, std::max<juce::int64> (tick, 960)))
            header->getTempo().setValue (bpm);
    }

    void MidiFileParser::trackName (int id, const juce::MidiMessage& message)
    {
        auto [data, length] = metaData (message);

        if (data == nullptr || length <= 0)
            return;

        auto name = cmn::OutsideText::fromBytes (data, length).trim();

        if (name.isNotEmpty())
            getTempTrack (id).name = name;
    }

    MidiFileParser::TempTrack& MidiFileParser::getTempTrack (int id)
    {
        for (auto& t : tempTracks)
            if (t->id == id)
                return *t;

        auto t = std::make_shared<TempTrack>();
        t->id = id;
        t->name = "Track " + juce::String (id);
        tempTracks.push_back (t);
        return *t;
    }

    MidiFileParser::TrackTuningHelper& MidiFileParser::getTuningHelper (int id)
    {
        for (auto& t : tunings)
            if (t->trackId == id)
                return *t;

        auto t = std::make_shared<TrackTuningHelper>();
        t->trackId = id;
        tunings.push_back (t);
        return *t;
    }

    void MidiFileParser::buildTracks (Song& song)
    {
        auto& factory = *songManager->getFactory();

        for (auto& temp : tempTracks)
        {
            auto& notes = finishedNotes[temp->id];

            if (notes.empty())
                continue;

            auto track = songManager->getOrCreateScoreTrack (&song, temp->id);

            if (track == nullptr)
                continue;

            track->setName (temp->name);

            auto info = track->createChannelInfo (factory);
            info->volume = (juce::int16) juce::jlimit (0, 127, temp->volume);
            info->balance = (juce::int16) juce::jlimit (0, 127, temp->pan);
            info->reverb = (juce::int16) temp->reverb;
            info->tremolo = (juce::int16) temp->tremolo;
            info->chorus = (juce::int16) temp->chorus;
            info->phaser = (juce::int16) temp->phaser;

            const auto lowerName = temp->name.toLowerCase();
            bool percussion = false;
            int program = 0;

            if (temp->bank < 0 && temp->program < 0)
            {
                if (lowerName.contains ("piano"))       program = 0;
                else if (lowerName.contains ("guitar")) program = 25;
                else if (lowerName.contains ("bass"))   program = 33;
                else                                    percussion = true;
            }
            else if (lowerName.contains ("drum") || temp->bank == 128)
            {
                percussion = true;
            }
            else
            {
                program = juce::jlimit (0, 127, temp->program < 0 ? 25 : temp->program);
            }

            info->bank = (juce::int16) (percussion ? 128 : 0);
            info->program = (juce::int16) (percussion ? 0 : program);
            track->applyChannelInfo (info.get(), factory);
            track->setBalance (temp->pan == 64 ? 0.0f : (float) juce::jlimit (0, 127, temp->pan) / 63.5f - 1.0f,
                               juce::dontSendNotification);

            // Notes end mostly in the order they start: the sort is for the rest.
            const auto byStart = [] (auto& a, auto& b) { return a->start != b->start ? a->start < b->start : a->pitch < b->pitch; };

            if (! std::is_sorted (notes.begin(), notes.end(), byStart))
                std::stable_sort (notes.begin(), notes.end(), byStart);

            std::vector<std::shared_ptr<InstrString>> strings;

            if (percussion)
            {
                songManager->setPercussionNoteEnds (&song, *track, notes);

                for (auto& n : notes)
                    n->velocity = std::max (n->velocity, 79);

                createDefaultTuning (factory, 0, 7, strings);
            }
            else
            {
                int number = 1;

                for (auto pitch : getTuningHelper (track->getNumber()).computeTuning())
                {
                    auto s = factory.createInstrString();
                    s->setNumber (number++);
                    s->setTuning (pitch);
                    strings.push_back (s);
                }
            }

            track->clearStrings();

            for (auto& s : strings)
                track->addString (s);

            // The song gets its headers up to the last note at once and the track a measure under
            // each; the notes then fill the measures in order from the first tick. Looking each
            // measure up by its tick walked the whole track every time, which made a long song with
            // many tracks take minutes.
            juce::int64 lastStart = 960;

            for (auto& n : notes)
                lastStart = std::max (lastStart, n->start);

            songManager->ensureTrackMeasuresTo (&song, *track, lastStart);

            auto inOrder = track->getMeasures();
            std::stable_sort (inOrder.begin(), inOrder.end(), [] (const auto& a, const auto& b)
                              { return a->getHeader()->getStart() < b->getHeader()->getStart(); });
            auto next = std::find_if (inOrder.begin(), inOrder.end(), [] (const auto& m)
                                      { return m->getHeader()->getStart() + m->getHeader()->getLength() > 960; });

            // A measure takes its notes from those that have begun by its end; the later ones
            // wait, so a long track is not walked again for every measure. That is the same as
            // handing over the whole list while no note is shorter than the grid (a measure drops
            // such notes from the whole list; the note-offs above never make one).
            const bool anyShorterThanTheGrid = std::any_of (notes.begin(), notes.end(), [] (const auto& n)
                                                            { return n->end - n->start < 60; });
            SongManager::TempNoteList begun;
            size_t waiting = 0;

            while (! notes.empty() || ! begun.empty())
            {
                if (next == inOrder.end())
                {
                    juce::Logger::writeToLog ("MIDI import: notes beyond the longest song dropped");
                    break;
                }

                auto* measure = (next++)->get();

                // Each measure is finished as soon as it is filled, while its beats are in cache;
                // filling the next one reads only the notes, never this measure.
                if (anyShorterThanTheGrid)
                {
                    songManager->notesToBeats (measure, notes, 0, false, nullptr, 0, 0);
                    finishMeasure (measure);
                    finishedMeasures.push_back (measure);
                    continue;
                }

                const auto measureEnd = getMeasureEnd (*measure);

                for (; waiting < notes.size() && notes[waiting]->start < measureEnd; ++waiting)
                    begun.push_back (notes[waiting]);

                songManager->notesToBeats (measure, begun, 0, false, nullptr, 0, 0);
                finishMeasure (measure);
                finishedMeasures.push_back (measure);

                if (waiting == notes.size())
                    notes.clear();
            }
        }
    }
}
