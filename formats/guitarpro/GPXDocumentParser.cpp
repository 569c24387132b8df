#include "formats/guitarpro/GPXDocumentParser.h"

#include "playback/midi/GMChannelRouterConfigurator.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Velocities.h"
#include "score/model/Voice.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pvl
{
    namespace
    {
        constexpr int percussionChannel = 9;

        bool isNoteValue (int value) noexcept
        {
            return value == 1 || value == 2 || value == 4 || value == 8 || value == 16 || value == 32 || value == 64;
        }

        int bendValue (int v) noexcept          { return (int) std::lround ((float) v / 25.0f); }
        int curvePosition (int x) noexcept      { return (int) std::lround ((float) x * 0.12f); }
        int whammyValue (int v) noexcept        { return (int) juce::jlimit (-12L, 12L, std::lround ((float) v * 0.04f)); }
    }

    GPXDocumentParser::GPXDocumentParser (SongManager& songManager, GPXDocument& doc)
        : manager (songManager), factory (*songManager.getFactory()), document (doc)
    {
        barsById = indexById (document.bars);
        voicesById = indexById (document.voices);
        beatsById = indexById (document.beats);
        notesById = indexById (document.notes);
        rhythmsById = indexById (document.rhythms);
    }

    GPXDocumentParser::~GPXDocumentParser() = default;

    template <typename Record>
    std::unordered_map<int, const Record*> GPXDocumentParser::indexById (const std::vector<std::shared_ptr<Record>>& list)
    {
        std::unordered_map<int, const Record*> index;
        index.reserve (list.size());

        // emplace keeps the first record of an id, as a scan in list order would find it.
        for (const auto& record : list)
            index.emplace (record->id, record.get());

        return index;
    }

    template <typename Record>
    const Record* GPXDocumentParser::find (const std::unordered_map<int, const Record*>& index, int id)
    {
        const auto it = index.find (id);
        return it != index.end() ? it->second : nullptr;
    }

    //==============================================================================
    std::shared_ptr<Song> GPXDocumentParser::buildSong()
    {
        auto song = factory.createSong();
        buildSongInfo (*song);

        if (! buildTracks (*song))
            return {};

        buildMeasures (*song);
        return song;
    }

    void GPXDocumentParser::buildSongInfo (Song& song)
    {
        song.setName (document.title);
        song.setArtist (document.artist);
        song.setAlbum (document.album);
        song.setAuthor (document.wordsAndMusic);
        song.setCopyright (document.copyright);
        song.setWriter (document.tabber);
        song.setRemarks (document.notices);
    }

    bool GPXDocumentParser::buildTracks (Song& song)
    {
        int number = 1;

        for (const auto& source : document.tracks)
        {
            if ((int) source->tuningPitches.size() > maxStrings)
                return false;

            const bool percussion = source->primaryChannel == percussionChannel;

            auto info = factory.createChannelInfo();
            info->program = (juce::int16) juce::jlimit (0, 127, source->program);
            info->bank = (juce::int16) (percussion ? GMChannelRouterConfigurator::drumBank : 0);

            auto first = factory.createChannelInfoParam();
            first->setName (GMChannelRouterConfigurator::channel1Parameter);
            first->setValue (juce::String (source->primaryChannel));

            auto second = factory.createChannelInfoParam();
            second->setName (GMChannelRouterConfigurator::channel2Parameter);
            second->setValue (juce::String (percussion ? percussionChannel : source->secondaryChannel));

            info->channel = 0;

            for (const auto& existing : channels)
                for (const auto& param : existing->parameters)
                    if (param->getName().equalsIgnoreCase (GMChannelRouterConfigurator::channel1Parameter)
                        && param->getValue().equalsIgnoreCase (first->getValue()))
                        info->channel = existing->channel;

            if (info->channel < 1)
            {
                info->channel = (int) channels.size() + 1;
                info->name = "#" + juce::String (info->channel);
                info->parameters.push_back (first);
                info->parameters.push_back (second);
                channels.push_back (info);
            }

            auto track = factory.createScoreTrack();
            track->setNumber (number++);
            track->setName (source->name);
            track->applyChannelInfo (info.get(), factory);

            const auto& pitches = source->tuningPitches;
            const auto n = (int) pitches.size();

            if (n > 0)
            {
                for (int i = 1; i <= n; ++i)
                {
                    auto string = factory.createInstrString();
                    string->setNumber (i);
                    string->setTuning (juce::jlimit (0, 127, pitches[(size_t) (n - i)]));
                    track->addString (string);
                }
            }
            else
            {
                static constexpr int standard[] = { 64, 59, 55, 50, 45, 40 };

                for (int i = 1; i <= 6; ++i)
                {
                    auto string = factory.createInstrString();
                    string->setNumber (i);
                    string->setTuning (percussion ? 0 : standard[i - 1]);
                    track->addString (string);
                }
            }

            song.insertTrack (track, -1);

            if (source->colour.size() == 3)
                track->setColour (0xff000000u | ((juce::uint32) (source->colour[0] & 0xff) << 16)
                                  | ((juce::uint32) (source->colour[1] & 0xff) << 8) | (juce::uint32) (source->colour[2] & 0xff));
        }

        return true;
    }

    //==============================================================================
    const GPXBar* GPXDocumentParser::barAt (int masterBar, size_t trackPosition) const
    {
        if (masterBar < 0)
            return nullptr;

        const auto& ids = document.masterBars[(size_t) masterBar]->barIds;
        return trackPosition < ids.size() ? find (barsById, ids[trackPosition]) : nullptr;
    }

    void GPXDocumentParser::buildMeasures (Song& song)
    {
        juce::int64 start = SongManager::firstTick;
        document.currentTempoAutomation.reset();

        // Tempo automations by bar, the earliest in list order first within a bar.
        std::multimap<int, std::shared_ptr<GPXAutomation>> tempos;

        for (const auto& automation : document.automations)
            if (automation->type.isNotEmpty() && automation->type.equalsIgnoreCase ("Tempo"))
                tempos.emplace (automation->bar, automation);

        auto nextTempo = tempos.begin();

        for (size_t k = 0; k < document.masterBars.size(); ++k)
        {
            const auto& masterBar = *document.masterBars[k];

            for (; nextTempo != tempos.end() && nextTempo->first <= (int) k; ++nextTempo)
                if (document.currentTempoAutomation == nullptr || nextTempo->first > document.currentTempoAutomation->bar)
                    document.currentTempoAutomation = nextTempo->second;

            auto header = factory.createMeasureHeader();
            header->setStart (start);
            header->setNumber ((int) k + 1);
            header->setOpenRepeat (masterBar.repeatStart);
            header->setCloseRepeat (juce::jlimit (0, MeasureHeader::maxRepeatCount, masterBar.repeatCount));
            header->setTripletFeel (tripletFeel (masterBar.tripletFeel));
            header->setSong (&song);

            auto& timeSignature = header->getTimeSignature();
            timeSignature.setNumerator (4);
            timeSignature.getDenominator().setValue (4);

            if (masterBar.time.size() == 2)
            {
                timeSignature.setNumerator (juce::jlimit (1, TimeSignature::maxNumerator, masterBar.time[0]));

                if (isNoteValue (masterBar.time[1]))
                    timeSignature.getDenominator().setValue (masterBar.time[1]);
            }

            header->getTempo().setValue (Tempo::defaultValue);

            if (const auto& automation = document.currentTempoAutomation; automation != nullptr && automation->value.size() == 2)
            {
                const auto v = (juce::int64) automation->value[0];
                juce::int64 tempo = v;

                switch (automation->value[1])
                {
                    case 1:  tempo = v / 2; break;
                    case 3:  tempo = v / 2 + v; break;
                    case 4:  tempo = 2 * v; break;
                    case 5:  tempo = 3 * v; break;
                    default: break;
                }

                header->getTempo().setValue ((int) juce::jlimit ((juce::int64) lowestTempo, (juce::int64) highestTempo, tempo));
            }

            song.appendMeasureHeader (header);

            const auto& tracks = song.getScoreTracks();

            for (size_t t = 0; t < tracks.size(); ++t)
            {
                auto* track = dynamic_cast<ScoreTrack*> (tracks[t].get());

                if (track == nullptr)
                    continue;

                auto measure = factory.createMeasure (header);
                const auto c = masterBar.keyAccidentalCount;
                const auto key = c >= 0 ? (juce::int64) c : 7 - (juce::int64) c;

                if (key >= 0 && key <= 14)
                    measure->setKeySignature ((int) key);

                measure->setTrack (track);
                track->insertMeasure (track->getNumMeasures(), measure);

                // A simile bar repeats the nearest earlier bar that is not one.
                auto position = (int) k;
                auto* bar = barAt (position, t);

                while (bar != nullptr && bar->simileMark.isNotEmpty())
                {
                    if (bar->simileMark.equalsIgnoreCase ("Simple"))
                        position -= 1;
                    else if (bar->simileMark.equalsIgnoreCase ("FirstOfDouble") || bar->simileMark.equalsIgnoreCase ("SecondOfDouble"))
                        position -= 2;
                    else
                        position = -1;      // an unknown mark repeats nothing

                    bar = barAt (position, t);
                }

                if (bar != nullptr)
                    readBar (*bar, *measure);
            }

            start += timeSignature.getBarTicks();
        }
    }

    void GPXDocumentParser::readBar (const GPXBar& bar, Measure& measure)
    {
        if (bar.clef.isNotEmpty())
        {
            if (bar.clef.equalsIgnoreCase ("F4"))       measure.setClef (Measure::bassClef);
            else if (bar.clef.equalsIgnoreCase ("C3"))  measure.setClef (Measure::altoClef);
            else if (bar.clef.equalsIgnoreCase ("C4"))  measure.setClef (Measure::tenorClef);
        }

        const auto& header = *measure.getHeader();
        std::map<juce::int64, std::shared_ptr<Beat>> beats;

        for (size_t slot = 0; slot < 2 && slot < bar.voiceIds.size(); ++slot)
        {
            if (bar.voiceIds[slot] < 0)
                continue;

            const auto* voice = find (voicesById, bar.voiceIds[slot]);

            if (voice == nullptr)
                continue;

            auto position = header.getStart();

            for (const auto beatId : voice->beatIds)
            {
                const auto* source = find (beatsById, beatId);

                if (source == nullptr)
                    continue;

                auto& beat = beats[position];

                if (beat == nullptr)
                {
                    beat = factory.createBeat();
                    beat->setStart (position);
                }

                auto* target = beat->getVoice();
                target->setEmpty (false);

                if (const auto* rhythm = find (rhythmsById, source->rhythmRef))
                {
                    auto duration = beat->getDuration();
                    durationFromRhythm (*rhythm, duration);
                    beat->setDuration (duration);
                }

                if (! source->noteIds.empty())
                {
                    const auto velocity = velocityOf (*source);

                    for (const auto noteId : source->noteIds)
                        if (const auto* note = find (notesById, noteId))
                            readNote (*note, measure, *target, velocity, *source);
                }

                position += beat->getDuration().getTicks();
            }
        }

        // The beats go in by start and keep the durations their rhythms gave them.
        for (auto& [start, beat] : beats)
            measure.addBeat (beat);

        if (header.getNumber() == 1)
            alignFirstMeasure (measure);
    }

    //==============================================================================
    int GPXDocumentParser::tripletFeel (const juce::String& text)
    {
        if (text.equalsIgnoreCase ("Triplet8th"))
            return MeasureHeader::tripletFeelEighth;

        if (text.equalsIgnoreCase ("Triplet16th"))
            return MeasureHeader::tripletFeelSixteenth;

        return MeasureHeader::noTripletFeel;
    }

    void GPXDocumentParser::durationFromRhythm (const GPXRhythm& rhythm, Duration& duration)
    {
        duration.setDotted (rhythm.augmentationDots == 1);
        duration.setDoubleDotted (rhythm.augmentationDots == 2);

        // A tuplet without its numbers (or with numbers the model cannot hold) plays straight.
        const bool usable = rhythm.tupletNum >= 1 && rhythm.tupletNum <= DivisionType::maxValue
                         && rhythm.tupletDen >= 1 && rhythm.tupletDen <= DivisionType::maxValue;
        duration.getDivisionType().setEnters (usable ? rhythm.tupletNum : 1);
        duration.getDivisionType().setTimes (usable ? rhythm.tupletDen : 1);

        static const std::pair<const char*, int> values[] = {
            { "Whole", 1 }, { "Half", 2 }, { "Quarter", 4 }, { "Eighth", 8 }, { "16th", 16 }, { "32nd", 32 }, { "64th", 64 }
        };

        for (const auto& [name, value] : values)
            if (rhythm.noteValue.equalsIgnoreCase (name))
                duration.setValue (value);
    }

    void GPXDocumentParser::alignFirstMeasure (Measure& measure)
    {
        const auto& header = *measure.getHeader();

        if (header.getNumber() != 1)
            return;

        const auto end = header.getStart() + header.getTimeSignature().getBarTicks();
        juce::int64 last = 0;

        for (const auto& beat : measure.getBeats())
            if (! beat->getVoice()->isEmpty())
                last = std::max (last, beat->getStart() + beat->getDuration().getTicks());

        if (last < end)
            for (const auto& beat : measure.getBeats())
                beat->setStart (beat->getStart() + (end - last));
    }

    //==============================================================================
    int GPXDocumentParser::velocityOf (const GPXBeat& beat)
    {
        static const std::pair<const char*, int> marks[] = {
            { "PPP", 15 }, { "PP", 31 }, { "P", 47 }, { "MP", 63 }, { "MF", 79 }, { "F", 95 }, { "FF", 111 }, { "FFF", 127 }
        };

        int velocity = Velocities::defaultVelocity;

        for (const auto& [text, value] : marks)
            if (beat.dynamic.equalsIgnoreCase (text))
                velocity = value;

        return Velocities::snapToDynamic (velocity);
    }

    int GPXDocumentParser::drumPitch (int element, int variation) noexcept
    {
        static constexpr int table[][3] = {
            { 0, 0, 36 }, { 1, 2, 37 }, { 1, 0, 38 }, { 5, 0, 41 }, { 10, 0, 42 }, { 6, 0, 43 }, { 11, 0, 44 },
            { 7, 0, 45 }, { 10, 2, 46 }, { 8, 0, 47 }, { 12, 0, 49 }, { 9, 0, 50 }, { 15, 0, 51 }, { 16, 0, 52 },
            { 15, 2, 53 }, { 14, 0, 55 }, { 3, 0, 56 }, { 13, 0, 57 }, { 15, 1, 59 }
        };

        for (const auto& row : table)
            if (row[0] == element && row[1] == variation)
                return row[2];

        return -1;
    }

    void GPXDocumentParser::readNote (const GPXNote& source, Measure& measure, Voice& voice, int velocity, const GPXBeat& beat)
    {
        auto* track = dynamic_cast<ScoreTrack*> (measure.getTrack());

        if (track == nullptr)
            return;

        int fret = -1;
        int stringNumber = 0;

        if (source.string >= 0 && source.fret >= 0)
        {
            fret = source.fret;
            stringNumber = track->getNumStrings() - source.string;
        }
        else
        {
            int pitch = -1;

            if (source.midiNumber >= 0)
                pitch = source.midiNumber;
            else if (source.toneStep >= 0 && source.octave >= 0)
                pitch = (int) juce::jlimit ((juce::int64) -1, (juce::int64) 1000,
                                            (juce::int64) source.toneStep + 12 * (juce::int64) source.octave - 12);
            else if (source.element >= 0)
                pitch = drumPitch (source.element, source.variation);

            if (pitch < 0)
                return;

            for (const auto& string : track->getStrings())
            {
                const bool used = std::any_of (voice.getNotes().begin(), voice.getNotes().end(),
                                               [&] (const auto& n) { return n->getString() == string->getNumber(); });

                if (string->getTuning() <= pitch && ! used)
                {
                    stringNumber = string->getNumber();
                    fret = pitch - string->getTuning();
                    break;
                }
            }

            if (fret < 0)
                return;
        }

        if (stringNumber < 1)
            return;

        auto note = factory.createNote();
        note->setFret (fret);
        note->setString (stringNumber);
        note->setTied (source.tieDestination);

        auto& effect = note->getEffect();
        effect.setVibrato (source.vibrato);
        effect.setSlide (source.slide);
        effect.setDeadNote (source.muted);
        effect.setPalmMute (source.palmMuted);
        effect.setTapping (source.tapped);
        effect.setHammer (source.hammerOnOrigin);
        effect.setGhostNote (source.ghost);
        effect.setStaccato (source.accent == 1);
        effect.setHeavyAccentuatedNote (source.accent == 4);
        effect.setAccentuatedNote (source.accent == 8);

        if (source.trill > 0)
        {
            auto trill = factory.createEffectTrill();
            trill->setFret (source.trill);
            effect.setTrill (trill);
        }
        else
        {
            effect.setTrill ({});
        }

        if (beat.tremolo.size() == 2)
        {
            auto picking = factory.createEffectTremoloPicking();
            picking->getDuration().setValue ((int) juce::jlimit ((juce::int64) 0, (juce::int64) 1 << 20, 4 * (juce::int64) beat.tremolo[1]));
            effect.setTremoloPicking (picking);
        }
        else
        {
            effect.setTremoloPicking ({});
        }

        effect.setHarmonic (makeHarmonic (source));
        effect.setBend (makeBend (source));
        effect.setTremoloBar (makeTremoloBar (beat));

        note->setVoice (&voice);
        voice.addNote (note);
        voice.setEmpty (false);
        voice.sortNotes();
        voice.setVelocity (velocity);
    }

    //==============================================================================
    std::shared_ptr<EffectHarmonic> GPXDocumentParser::makeHarmonic (const GPXNote& note)
    {
        if (note.harmonicType.isEmpty())
            return {};

        auto harmonic = factory.createEffectHarmonic();

        if (note.harmonicType.equalsIgnoreCase ("Artificial"))  harmonic->setType (EffectHarmonic::artificial);
        else if (note.harmonicType.equalsIgnoreCase ("Pinch"))  harmonic->setType (EffectHarmonic::pinch);
        else                                                    harmonic->setType (EffectHarmonic::natural);

        static constexpr int frets[] = { 12, 9, 5, 7, 4, 3 };

        for (int i = 0; i < (int) std::size (frets); ++i)
            if (note.harmonicFret >= 0 && note.harmonicFret == frets[i])
                harmonic->setData (i);

        return harmonic;
    }

    std::shared_ptr<EffectBend> GPXDocumentParser::makeBend (const GPXNote& note)
    {
        if (! note.bended || note.bendOriginValue == -1 || note.bendDestinationValue == -1)
            return {};

        auto bend = factory.createEffectBend();
        bend->setPoint (0, bendValue (note.bendOriginValue));

        if (note.bendOriginOffset != -1)
            bend->setPoint (curvePosition (note.bendOriginOffset), bendValue (note.bendOriginValue));

        if (note.bendMiddleValue != -1)
            for (const auto offset : { note.bendMiddleOffset1, note.bendMiddleOffset2 })
                if (offset != 12)
                    bend->setPoint (curvePosition (offset != -1 ? offset : 50), bendValue (note.bendMiddleValue));

        if (note.bendDestinationOffset != -1 && note.bendDestinationOffset < 100)
            bend->setPoint (curvePosition (note.bendDestinationOffset), bendValue (note.bendDestinationValue));

        bend->setPoint (12, bendValue (note.bendDestinationValue));
        return bend;
    }

    std::shared_ptr<EffectTremoloBar> GPXDocumentParser::makeTremoloBar (const GPXBeat& beat)
    {
        if (! beat.whammyBar || beat.whammyOriginValue == -1 || beat.whammyDestinationValue == -1)
            return {};

        auto bar = factory.createEffectTremoloBar();
        bar->setPoint (0, whammyValue (beat.whammyOriginValue));

        const auto o = beat.whammyOriginOffset;

        if (o != -1)
            bar->setPoint (curvePosition (o), whammyValue (beat.whammyOriginValue));

        if (beat.whammyMiddleValue != -1)
        {
            const auto m1 = beat.whammyMiddleOffset1 != -1 ? beat.whammyMiddleOffset1 : 50;
            const auto m2 = beat.whammyMiddleOffset2 != -1 ? beat.whammyMiddleOffset2 : 50;

            if (o == -1 || m1 >= o)
                bar->setPoint (curvePosition (m1), whammyValue (beat.whammyMiddleValue));

            if (o == -1 || (m1 >= o && m2 > m1))
                bar->setPoint (curvePosition (m2), whammyValue (beat.whammyMiddleValue));
        }

        if (beat.whammyDestinationOffset != -1 && beat.whammyDestinationOffset < 100)
            bar->setPoint (curvePosition (beat.whammyDestinationOffset), whammyValue (beat.whammyDestinationValue));

        bar->setPoint (12, whammyValue (beat.whammyDestinationValue));
        return bar;
    }
}
