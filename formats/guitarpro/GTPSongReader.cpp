#include "formats/guitarpro/GTPSongReader.h"

#include "formats/guitarpro/GTPInputStream.h"
#include "playback/midi/GMChannelRouterConfigurator.h"
#include "score/doc/ioUtils.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/Lyric.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Velocities.h"
#include "score/model/Voice.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int drumTableEntry = 9;
        constexpr int bassTuningBelow = 35;
        constexpr int maxFret = 99;

        /** Notice lines and lyrics lines take at least this many bytes each. */
        constexpr int minSizedStringBytes = 5;

        /** Copies what a beat's effects give every note of the beat onto a note's effect. */
        void applyBeatEffect (SongFactory& factory, NoteEffect& target, const NoteEffect& source)
        {
            if (source.isVibrato())     target.setVibrato (true);
            if (source.isFadeIn())      target.setFadeIn (true);
            if (source.isTapping())     target.setTapping (true);
            if (source.isSlapping())    target.setSlapping (true);
            if (source.isPopping())     target.setPopping (true);

            if (auto& bar = source.getTremoloBar())
                target.setTremoloBar (std::dynamic_pointer_cast<EffectTremoloBar> (bar->clone (factory)));

            if (auto& harmonic = source.getHarmonic())
                target.setHarmonic (harmonic->clone (factory));
        }

        /** The tuplet of a stored tuplet int, or 1:1 for any other value. */
        DivisionType toDivision (int tuplet, bool allowThirteen)
        {
            switch (tuplet)
            {
                case 3:                         return { 3, 2 };
                case 5: case 6: case 7:         return { tuplet, 4 };
                case 9: case 10: case 11: case 12: return { tuplet, 8 };
                case 13:                        return allowThirteen ? DivisionType (13, 8) : DivisionType();
                default:                        return {};
            }
        }

        juce::int64 tickLength (const Duration& d) noexcept
        {
            if (d.getValue() <= 0)
                return 0;

            juce::int64 ticks = 3840 / d.getValue();

            if (d.isDotted())
                ticks += ticks / 2;

            const auto& division = d.getDivisionType();
            return division.getEnters() > 0 ? ticks * division.getTimes() / division.getEnters() : ticks;
        }

        int toVelocity (int dynamic) noexcept
        {
            return Velocities::snapToDynamic (juce::jlimit (1, 8, dynamic) * 16 - 1);
        }
    }

    //==============================================================================
    GTPSongReader::GTPSongReader (GTPInputStream& input, SongManager& songManager, Layout l, int index)
        : in (input), manager (songManager), factory (*songManager.getFactory()), layout (l), versionIndex (index)
    {
    }

    GTPSongReader::~GTPSongReader() = default;

    int GTPSongReader::toNoteValue (int durationCode) noexcept
    {
        return (1 << (juce::jlimit (-2, 4, durationCode) + 4)) / 4;
    }

    std::shared_ptr<Song> GTPSongReader::readSong()
    {
        auto song = factory.createSong();
        lyric = factory.createLyric();

        readInformation (*song);

        if (layout != gp5)
            tripletFeel = in.readByte() != 0 ? MeasureHeader::tripletFeelEighth : MeasureHeader::noTripletFeel;

        if (layout != gp3)
        {
            lyricsTrack = in.readInt();
            readLyrics();
        }

        if (layout == gp5)
            readPageSetup();

        initialTempo = juce::jlimit (lowestTempo, highestTempo, in.readInt());

        if (isV510())
            in.skip (1);

        keySignature = GTPInputStream::toKeySignature (in.readByte());
        in.skip (layout == gp3 ? 3 : 4);

        readChannelTable();

        if (layout == gp5)
            in.skip (42);

        const auto measureCount = (juce::uint32) in.readInt();
        const auto trackCount = (juce::uint32) in.readInt();

        if (measureCount > (juce::uint32) maxMeasures || trackCount > (juce::uint32) maxTracks)
            GTPInputStream::fail();

        readMeasureHeaders (*song, (int) measureCount);
        readTracks (*song, (int) trackCount);

        if (layout == gp5)
            in.skip (versionIndex == 0 ? 2 : 1);

        readMeasures (*song);
        song->clearChannelInfos();
        return song;
    }

    //==============================================================================
    void GTPSongReader::readInformation (Song& song)
    {
        song.setName (in.readSizedString());
        in.readSizedString();                   // subtitle
        song.setArtist (in.readSizedString());
        song.setAlbum (in.readSizedString());
        song.setAuthor (in.readSizedString());

        if (layout == gp5)
            in.readSizedString();               // music

        song.setCopyright (in.readSizedString());
        song.setWriter (in.readSizedString());
        in.readSizedString();                   // instructions

        const auto lines = in.readInt();

        if (lines > 0 && (juce::int64) lines * minSizedStringBytes > in.getBytesLeft())
            GTPInputStream::fail();

        juce::String remarks;

        for (int i = 0; i < lines; ++i)
            remarks += in.readSizedString();

        song.setRemarks (remarks);
    }

    void GTPSongReader::readLyrics()
    {
        for (int line = 0; line < 5; ++line)
        {
            const auto fromBar = in.readInt();
            const auto text = in.readLongString();

            if (line == 0)
            {
                lyric->setFromBar (fromBar);
                lyric->setText (text);
            }
        }
    }

    void GTPSongReader::readPageSetup()
    {
        in.skip (isV510() ? 49 : 30);

        for (int i = 0; i < 11; ++i)
        {
            in.skip (4);
            in.readByteString();
        }
    }

    void GTPSongReader::readChannelTable()
    {
        channelTable.clear();

        for (int i = 0; i < numTableChannels; ++i)
        {
            auto info = factory.createChannelInfo();
            info->program = (juce::int16) juce::jlimit (0, 127, in.readInt());
            info->volume = (juce::int16) GTPInputStream::toChannelLevel (in.readByte());
            info->balance = (juce::int16) GTPInputStream::toChannelLevel (in.readByte());
            info->chorus = (juce::int16) GTPInputStream::toChannelLevel (in.readByte());
            info->reverb = (juce::int16) GTPInputStream::toChannelLevel (in.readByte());
            info->phaser = (juce::int16) GTPInputStream::toChannelLevel (in.readByte());
            info->tremolo = (juce::int16) GTPInputStream::toChannelLevel (in.readByte());
            info->bank = (juce::int16) (i == drumTableEntry ? GMChannelRouterConfigurator::drumBank : 0);
            in.skip (2);
            channelTable.push_back (std::move (info));
        }
    }

    //==============================================================================
    void GTPSongReader::readMeasureHeaders (Song& song, int count)
    {
        auto timeSignature = factory.createTimeSignature (4, 4);
        int usedEndings = 0;
        headerKeys.clear();

        for (int i = 0; i < count; ++i)
        {
            if (layout == gp5 && i > 0)
                in.skip (1);

            const auto flags = in.readUnsignedByte();
            auto header = factory.createMeasureHeader();
            header->setNumber (i + 1);
            header->setStart (0);
            header->getTempo().setValue (Tempo::defaultValue);

            if (layout != gp5)
                header->setTripletFeel (tripletFeel);

            header->setOpenRepeat ((flags & 0x04) != 0);

            if ((flags & 0x01) != 0)
                timeSignature->setNumerator (in.readByte());

            if ((flags & 0x02) != 0)
                timeSignature->getDenominator().setValue (in.readByte());

            // A bar needs a length: numerators and note values outside the model's range are
            // not a time signature.
            if (timeSignature->getNumerator() < 1 || timeSignature->getNumerator() > TimeSignature::maxNumerator
                || ! Duration::isValidNoteValue (timeSignature->getDenominator().getValue()))
                GTPInputStream::fail();

            timeSignature->copyTo (header->getTimeSignature());

            if ((flags & 0x08) != 0)
            {
                const auto repeats = layout == gp5 ? in.readUnsignedByte() - 1 : in.readByte();
                header->setCloseRepeat (juce::jlimit (0, MeasureHeader::maxRepeatCount, repeats));
            }

            auto readMarker = [&]
            {
                auto marker = factory.createMarker();
                marker->setText (in.readSizedString());
                marker->setColour (in.readColour());
                header->setMarker (marker);
            };

            if (layout != gp5)
            {
                if (header->isOpenRepeat())
                    usedEndings = 0;

                if ((flags & 0x10) != 0)
                {
                    const auto ending = in.readUnsignedByte();
                    int endings = 0;

                    for (int k = 0; k < 8; ++k)
                        if (ending > k && (usedEndings & (1 << k)) == 0)
                            endings |= 1 << k;

                    header->setAlternateEndings (endings);
                }

                usedEndings |= header->getAlternateEndings();

                if ((flags & 0x20) != 0)
                    readMarker();
            }
            else
            {
                if ((flags & 0x20) != 0)
                    readMarker();

                if ((flags & 0x10) != 0)
                    header->setAlternateEndings (in.readUnsignedByte());
            }

            if ((flags & 0x40) != 0)
            {
                keySignature = GTPInputStream::toKeySignature (in.readByte());
                in.skip (1);
            }

            if (layout == gp5)
            {
                if ((flags & 0x03) != 0)
                    in.skip (4);

                if ((flags & 0x10) == 0)
                    in.skip (1);

                const auto feel = in.readByte();
                header->setTripletFeel (feel == 1 ? MeasureHeader::tripletFeelEighth
                                                  : feel == 2 ? MeasureHeader::tripletFeelSixteenth
                                                              : MeasureHeader::noTripletFeel);
            }

            headerKeys.push_back (keySignature);
            header->setSong (&song);
            song.appendMeasureHeader (header);
        }
    }

    //==============================================================================
    void GTPSongReader::readTracks (Song& song, int count)
    {
        for (int number = 1; number <= count; ++number)
        {
            auto track = factory.createScoreTrack();

            if (layout != gp3 && number == lyricsTrack)
                lyric->copyTo (track->getLyric());

            in.skip (1);

            if (layout == gp5 && (number == 1 || versionIndex == 0))
                in.skip (1);

            track->setNumber (number);
            track->setName (in.readPaddedString (40));

            const auto stringCount = in.readInt();
            int tunings[maxStrings];

            for (auto& tuning : tunings)
                tuning = in.readInt();

            for (int p = 0; p < maxStrings && p < stringCount; ++p)
            {
                auto string = factory.createInstrString();
                string->setNumber (p + 1);
                string->setTuning (juce::jlimit (0, 127, tunings[p]));
                track->addString (string);
            }

            in.skip (4);                            // port
            const auto channel = in.readInt();
            const auto effectsChannel = in.readInt();
            in.skip (4);                            // fret count
            const auto capo = in.readInt();

            track->setOffset (juce::jlimit (-127, 127, capo));

            const auto colour = in.readColour();

            if (layout == gp5)
            {
                in.skip (isV510() ? 49 : 44);

                if (isV510())
                {
                    in.readSizedString();
                    in.readSizedString();
                }
            }

            song.insertTrack (track, -1);
            track->setColour (colour);
            assignChannel (*track, (juce::int64) channel - 1, effectsChannel);
        }
    }

    void GTPSongReader::assignChannel (ScoreTrack& track, juce::int64 entry, int effectsChannel)
    {
        if (! juce::isPositiveAndBelow (entry, (juce::int64) numTableChannels))
            return;

        const auto k = (int) entry;

        auto info = factory.createChannelInfo();
        auto first = factory.createChannelInfoParam();
        first->setName (GMChannelRouterConfigurator::channel1Parameter);
        first->setValue (juce::String (k));

        auto second = factory.createChannelInfoParam();
        second->setName (GMChannelRouterConfigurator::channel2Parameter);
        second->setValue (juce::String (k == drumTableEntry ? (juce::int64) k : (juce::int64) effectsChannel - 1));

        channelTable[(size_t) k]->copyTo (*info);
        info->channel = 0;

        for (const auto& existing : songChannels)
            if (GMChannelRouterConfigurator::getChannelParameter (*existing, GMChannelRouterConfigurator::channel1Parameter) == k)
                info->channel = existing->channel;

        if (info->channel < 1)
        {
            info->channel = (int) songChannels.size() + 1;
            info->name = "#" + juce::String (info->channel);
            info->parameters.push_back (first);
            info->parameters.push_back (second);
            songChannels.push_back (info);
        }

        track.applyChannelInfo (info.get(), factory);
    }

    //==============================================================================
    void GTPSongReader::readMeasures (Song& song)
    {
        runningTempo = factory.createTempo (initialTempo);
        juce::int64 start = SongManager::firstTick;

        std::vector<TrackState> states (song.getScoreTracks().size());

        for (auto& state : states)
            state.lastFret.fill (-1);

        const auto& headers = song.getMeasureHeaders();

        for (size_t h = 0; h < headers.size(); ++h)
        {
            const auto& header = headers[h];
            header->setStart (start);

            for (size_t t = 0; t < song.getScoreTracks().size(); ++t)
            {
                auto* track = dynamic_cast<ScoreTrack*> (song.getScoreTracks()[t].get());

                if (track == nullptr)
                    continue;

                auto measure = factory.createMeasure (header);
                track->insertMeasure (track->getNumMeasures(), measure);
                measure->setKeySignature (headerKeys[h]);
                readTrackMeasure (*measure, *track, states[t]);

                if (layout == gp5)
                    in.skip (1);
            }

            header->getTempo().setValue (runningTempo->getValue());
            start += header->getTimeSignature().getBarTicks();
        }
    }

    void GTPSongReader::readTrackMeasure (Measure& measure, ScoreTrack& track, TrackState& state)
    {
        auto readCount = [this]
        {
            const auto count = (juce::uint32) in.readInt();

            if (count > (juce::uint32) maxBeatsPerVoice)
                GTPInputStream::fail();

            return (int) count;
        };

        const auto key = measure.getKeySignature();

        if (layout != gp5)
        {
            auto t = measure.getHeader()->getStart();
            const auto count = readCount();

            for (int i = 0; i < count; ++i)
                t += readBeat (measure, track, state, t, nullptr);
        }
        else
        {
            std::vector<std::shared_ptr<Beat>> collected;
            writtenDurations.clear();

            for (int voice = 0; voice < 2; ++voice)
            {
                auto t = measure.getHeader()->getStart();
                const auto count = readCount();

                for (int i = 0; i < count; ++i)
                    t += readBeat (measure, track, state, t, &collected);
            }

            collected.erase (std::remove_if (collected.begin(), collected.end(),
                                             [] (const std::shared_ptr<Beat>& b) { return b->getVoice()->isEmpty(); }),
                             collected.end());

            ioUtils::finishMeasureBeats (manager, measure, collected);

            // A beat whose own duration fills the gap to the next one keeps it: the nearest
            // plain value would turn a 5:4 or a 13:8 beat into a different rhythm.
            const auto& beats = measure.getBeats();
            const auto& header = *measure.getHeader();
            const auto barEnd = header.getStart() + header.getTimeSignature().getBarTicks();

            for (size_t i = 0; i < beats.size(); ++i)
            {
                auto written = std::find_if (writtenDurations.begin(), writtenDurations.end(),
                                             [&] (const auto& entry) { return entry.first == beats[i].get(); });
                const auto gap = (i + 1 < beats.size() ? beats[i + 1]->getStart() : barEnd) - beats[i]->getStart();

                if (written != writtenDurations.end() && tickLength (written->second) == gap)
                    beats[i]->setDuration (written->second);
            }

            writtenDurations.clear();
        }

        if (track.getBank() == GMChannelRouterConfigurator::drumBank)
            measure.setClef (Measure::drumClef);
        else if (std::any_of (track.getStrings().begin(), track.getStrings().end(),
                              [] (const std::shared_ptr<InstrString>& s) { return s->getTuning() < bassTuningBelow; }))
            measure.setClef (Measure::bassClef);
        else
            measure.setClef (Measure::trebleClef);

        measure.setKeySignature (key);

        // What later measures find when they look back for the fret of a tied note.
        for (const auto& beat : measure.getBeats())
        {
            std::array<bool, maxStrings + 1> seen {};

            for (const auto& note : beat->getVoice()->getNotes())
            {
                const auto s = note->getString();

                if (juce::isPositiveAndNotGreaterThan (s, maxStrings) && ! seen[(size_t) s])
                {
                    seen[(size_t) s] = true;
                    state.lastFret[(size_t) s] = note->getFret();
                }
            }
        }
    }

    juce::int64 GTPSongReader::readBeat (Measure& measure, ScoreTrack& track, TrackState& state, juce::int64 start,
                                         std::vector<std::shared_ptr<Beat>>* collected)
    {
        const auto flags = in.readUnsignedByte();
        int status = 0;

        if ((flags & 0x40) != 0)
            status = in.readUnsignedByte();

        std::shared_ptr<Beat> beat;

        if (collected != nullptr)
        {
            beat = ioUtils::findOrAddBeat (manager, *collected, start);

            if ((flags & 0x40) != 0 && (status & 0x02) != 0)
                beat->getVoice()->setEmpty (false);
        }
        else
        {
            beat = factory.createBeat();
        }

        auto* voice = beat->getVoice();

        Duration duration (toNoteValue (in.readByte()), (flags & 0x01) != 0);

        if ((flags & 0x20) != 0)
            duration.setDivisionType (toDivision (in.readInt(), layout == gp5));

        // The effects that the beat gives all its notes; most beats have none.
        std::shared_ptr<NoteEffect> effect;

        if ((flags & 0x02) != 0)
            readChord (*beat, track.getNumStrings());

        if ((flags & 0x04) != 0)
            beat->setText (factory.createScoreText (in.readSizedString()));

        if ((flags & 0x08) != 0)
        {
            effect = factory.createNoteEffect();
            readBeatEffects (*beat, *effect);
        }

        if ((flags & 0x10) != 0)
            readMixTable();

        const auto mask = in.readUnsignedByte();

        for (int p = 0; p < maxStrings; ++p)
        {
            if ((mask & (1 << (6 - p))) == 0)
                continue;

            int velocity = -1;
            auto note = readNote (p + 1, effect.get(), *beat, measure, state, collected, velocity);

            // A note on a string the track lacks has been read to stay in step, and is dropped;
            // its beat keeps its place as a rest.
            if (p >= track.getNumStrings())
            {
                voice->setEmpty (false);
                continue;
            }

            voice->addNote (note);

            if (velocity != -1)
                voice->setVelocity (velocity);
        }

        if (layout != gp5)
        {
            beat->setStart (start);
            voice->setEmpty (false);
            beat->setDuration (duration);
            measure.addBeat (beat);
            return tickLength (duration);
        }

        in.skip (1);

        if ((in.readUnsignedByte() & 0x08) != 0)
            in.skip (1);

        beat->setDuration (duration);

        const bool sounded = (flags & 0x40) != 0 ? (status & 0x02) != 0 : mask != 0;

        if (sounded && ! voice->isEmpty()
            && std::none_of (writtenDurations.begin(), writtenDurations.end(), [&] (const auto& e) { return e.first == beat.get(); }))
            writtenDurations.emplace_back (beat.get(), duration);

        return voice->isEmpty() ? 0 : tickLength (duration);
    }

    void GTPSongReader::readChord (Beat& beat, int numStrings)
    {
        auto chord = factory.createChord (numStrings);
        juce::String name;
        int firstFret = 0;
        std::vector<int> frets;

        auto readFrets = [&] (int count)
        {
            for (int i = 0; i < count; ++i)
                frets.push_back (in.readInt());
        };

        if (layout == gp5)
        {
            in.skip (17);
            name = in.readPaddedString (21);
            in.skip (4);
            firstFret = in.readInt();
            readFrets (7);
            in.skip (32);
        }
        else if ((in.readUnsignedByte() & 0x01) == 0)
        {
            name = in.readSizedString();
            firstFret = in.readInt();

            if (firstFret != 0)
                readFrets (6);
        }
        else if (layout == gp3)
        {
            in.skip (25);
            name = in.readPaddedString (34);
            firstFret = in.readInt();
            readFrets (6);
            in.skip (36);
        }
        else
        {
            in.skip (16);
            name = in.readPaddedString (21);
            in.skip (4);
            firstFret = in.readInt();
            readFrets (7);
            in.skip (32);
        }

        chord->setName (name);
        chord->setFirstFret (firstFret);
        bool anyPlayed = false;

        for (int i = 0; i < (int) frets.size() && i < chord->getNumStrings(); ++i)
        {
            chord->setFret (i, frets[(size_t) i]);
            anyPlayed = anyPlayed || frets[(size_t) i] >= 0;
        }

        if (anyPlayed)
            beat.setChord (chord);
    }

    void GTPSongReader::readStroke (Beat& beat)
    {
        const auto a = in.readByte();
        const auto b = in.readByte();
        const int firstDirection = layout == gp5 ? Stroke::up : Stroke::down;

        if (a > 0)
        {
            beat.getStroke().setDirection (firstDirection);
            beat.getStroke().setValue (GTPInputStream::toStrokeValue (a));
        }
        else if (b > 0)
        {
            beat.getStroke().setDirection (-firstDirection);
            beat.getStroke().setValue (GTPInputStream::toStrokeValue (b));
        }
    }

    void GTPSongReader::readBeatEffects (Beat& beat, NoteEffect& effect)
    {
        if (layout == gp3)
        {
            const auto flags = in.readUnsignedByte();
            effect.setVibrato ((flags & 0x03) != 0);
            effect.setFadeIn ((flags & 0x10) != 0);

            if ((flags & 0x20) != 0)
            {
                const auto type = in.readUnsignedByte();
                const auto value = in.readInt();

                if (type == 0)
                {
                    auto bar = factory.createEffectTremoloBar();
                    bar->setPoint (0, 0);
                    bar->setPoint (6, -(int) std::lround ((double) value / in.getBendValueDivisor()));
                    bar->setPoint (12, 0);
                    effect.setTremoloBar (bar);
                }
                else if (type == 1) effect.setTapping (true);
                else if (type == 2) effect.setSlapping (true);
                else if (type == 3) effect.setPopping (true);
            }

            if ((flags & 0x40) != 0)
                readStroke (beat);

            if ((flags & 0x04) != 0)
            {
                auto harmonic = factory.createEffectHarmonic();
                harmonic->setType (EffectHarmonic::natural);
                effect.setHarmonic (harmonic);
            }

            if ((flags & 0x08) != 0)
            {
                auto harmonic = factory.createEffectHarmonic();
                harmonic->setType (EffectHarmonic::artificial);
                harmonic->setData (0);
                effect.setHarmonic (harmonic);
            }

            return;
        }

        const auto flags1 = in.readUnsignedByte();
        const auto flags2 = in.readUnsignedByte();
        effect.setFadeIn ((flags1 & 0x10) != 0);
        effect.setVibrato ((flags1 & 0x02) != 0);

        if ((flags1 & 0x20) != 0)
        {
            const auto type = in.readUnsignedByte();

            if (type == 1)      effect.setTapping (true);
            else if (type == 2) effect.setSlapping (true);
            else if (type == 3) effect.setPopping (true);
        }

        if ((flags2 & 0x04) != 0)
        {
            auto bar = factory.createEffectTremoloBar();

            if (readCurve (*bar))
                effect.setTremoloBar (bar);
        }

        if ((flags1 & 0x40) != 0)
            readStroke (beat);

        if ((flags2 & 0x02) != 0)
            in.skip (1);
    }

    void GTPSongReader::readMixTable()
    {
        in.skip (1);

        if (layout == gp5)
            in.skip (16);

        int values[6];

        for (auto& v : values)
            v = in.readByte();

        if (layout == gp5)
            in.readSizedString();

        const auto tempo = in.readInt();

        for (auto v : values)
            if (v >= 0)
                in.skip (1);

        if (tempo >= 0)
        {
            in.skip (isV510() ? 2 : 1);
            runningTempo->setValue (juce::jlimit (lowestTempo, highestTempo, tempo));
        }

        if (layout != gp3)
            in.skip (1);

        if (layout == gp5)
            in.skip (1);

        if (isV510())
        {
            in.readSizedString();
            in.readSizedString();
        }
    }

    //==============================================================================
    std::shared_ptr<Note> GTPSongReader::readNote (int stringNumber, const NoteEffect* beatEffect, const Beat& beat,
                                                   Measure& measure, const TrackState& state,
                                                   const std::vector<std::shared_ptr<Beat>>* collected, int& velocity)
    {
        const auto flags = in.readUnsignedByte();
        auto note = factory.createNote();
        note->setString (stringNumber);
        auto& effect = note->getEffect();
        if (beatEffect != nullptr)
            applyBeatEffect (factory, effect, *beatEffect);

        if (layout != gp3)
            effect.setAccentuatedNote ((flags & 0x40) != 0);

        if (layout == gp5)
            effect.setHeavyAccentuatedNote ((flags & 0x02) != 0);

        effect.setGhostNote ((flags & 0x04) != 0);

        if ((flags & 0x20) != 0)
        {
            const auto type = in.readUnsignedByte();
            note->setTied (type == 2);
            effect.setDeadNote (type == 3);
        }

        if (layout != gp5 && (flags & 0x01) != 0)
            in.skip (2);

        if ((flags & 0x10) != 0)
            velocity = toVelocity (in.readByte());

        if ((flags & 0x20) != 0)
        {
            auto fret = in.readByte();

            if (note->isTied())
                fret = findTiedFret (stringNumber, beat, measure, state, collected);

            note->setFret (juce::isPositiveAndNotGreaterThan (fret, maxFret) ? fret : 0);
        }

        if ((flags & 0x80) != 0)
            in.skip (2);

        if (layout == gp5)
        {
            if ((flags & 0x01) != 0)
                in.skip (8);

            in.skip (1);
        }

        if ((flags & 0x08) != 0)
            readNoteEffects (effect);

        return note;
    }

    int GTPSongReader::findTiedFret (int stringNumber, const Beat& beat, const Measure& measure, const TrackState& state,
                                     const std::vector<std::shared_ptr<Beat>>* collected) const
    {
        const auto& beats = collected != nullptr ? *collected : measure.getBeats();

        for (auto it = beats.rbegin(); it != beats.rend(); ++it)
        {
            if (it->get() == &beat)
                continue;

            for (const auto& note : (*it)->getVoice()->getNotes())
                if (note->getString() == stringNumber)
                    return note->getFret();
        }

        return juce::isPositiveAndNotGreaterThan (stringNumber, maxStrings) ? state.lastFret[(size_t) stringNumber] : -1;
    }

    void GTPSongReader::readNoteEffects (NoteEffect& effect)
    {
        if (layout == gp3)
        {
            const auto flags = in.readUnsignedByte();
            effect.setHammer ((flags & 0x02) != 0);
            effect.setSlide ((flags & 0x04) != 0);
            effect.setLetRing ((flags & 0x08) != 0);

            if ((flags & 0x01) != 0)
            {
                auto bend = factory.createEffectBend();

                if (readCurve (*bend))
                    effect.setBend (bend);
            }

            if ((flags & 0x10) != 0)
                readGrace (effect);

            return;
        }

        const auto flags1 = in.readUnsignedByte();
        const auto flags2 = in.readUnsignedByte();

        auto applyFlags = [&]
        {
            effect.setHammer ((flags1 & 0x02) != 0);
            effect.setLetRing ((flags1 & 0x08) != 0);
            effect.setVibrato ((flags2 & 0x40) != 0 || effect.isVibrato());
            effect.setPalmMute ((flags2 & 0x02) != 0);
            effect.setStaccato ((flags2 & 0x01) != 0);
        };

        // Guitar Pro 4 applies the flags before the effects that follow them in the file,
        // Guitar Pro 5 after: a bend with a hammer ends differently in each.
        if (layout == gp4)
            applyFlags();

        if ((flags1 & 0x01) != 0)
        {
            auto bend = factory.createEffectBend();

            if (readCurve (*bend))
                effect.setBend (bend);
        }

        if ((flags1 & 0x10) != 0)
            readGrace (effect);

        if ((flags2 & 0x04) != 0)
            readTremoloPicking (effect);

        if ((flags2 & 0x08) != 0)
        {
            effect.setSlide (true);
            in.skip (1);
        }

        if ((flags2 & 0x10) != 0)
            readHarmonic (effect);

        if ((flags2 & 0x20) != 0)
            readTrill (effect);

        if (layout == gp5)
            applyFlags();
    }

    void GTPSongReader::readGrace (NoteEffect& effect)
    {
        auto grace = factory.createEffectGrace();
        const auto fret = in.readUnsignedByte();
        const auto dynamic = in.readUnsignedByte();
        const auto transition = in.readByte();
        const auto duration = in.readUnsignedByte();

        grace->setDynamic (dynamic * 16 - 1);

        if (transition >= 0 && transition <= 3)
            grace->setTransition (transition);

        grace->setDuration (duration);

        if (layout == gp5)
        {
            const auto flags = in.readUnsignedByte();
            grace->setFret (fret);
            grace->setDead ((flags & 0x01) != 0);
            grace->setOnBeat ((flags & 0x02) != 0);
        }
        else
        {
            const bool dead = fret == 255;
            grace->setDead (dead);
            grace->setFret (dead ? 0 : fret);
            grace->setOnBeat (false);
        }

        effect.setGrace (grace);
    }

    void GTPSongReader::readHarmonic (NoteEffect& effect)
    {
        const auto type = in.readByte();
        auto harmonic = factory.createEffectHarmonic();

        if (layout == gp4)
        {
            switch (type)
            {
                case 1:  harmonic->setType (EffectHarmonic::natural); break;
                case 3:  harmonic->setType (EffectHarmonic::tapped); break;
                case 4:  harmonic->setType (EffectHarmonic::pinch); break;
                case 5:  harmonic->setType (EffectHarmonic::semi); break;
                case 15: harmonic->setType (EffectHarmonic::artificial); harmonic->setData (2); break;
                case 17: harmonic->setType (EffectHarmonic::artificial); harmonic->setData (3); break;
                case 22: harmonic->setType (EffectHarmonic::artificial); harmonic->setData (0); break;
                default: break;
            }

            effect.setHarmonic (harmonic);
            return;
        }

        harmonic->setData (0);

        switch (type)
        {
            case 1: harmonic->setType (EffectHarmonic::natural); break;
            case 2: harmonic->setType (EffectHarmonic::artificial); in.skip (3); break;
            case 3: harmonic->setType (EffectHarmonic::tapped); in.skip (1); break;
            case 4: harmonic->setType (EffectHarmonic::pinch); break;
            case 5: harmonic->setType (EffectHarmonic::semi); break;
            default: return;
        }

        effect.setHarmonic (harmonic);
    }

    void GTPSongReader::readTremoloPicking (NoteEffect& effect)
    {
        const auto code = in.readByte();

        if (code >= 1 && code <= 3)
        {
            auto picking = factory.createEffectTremoloPicking();
            picking->getDuration().setValue (4 << code);
            effect.setTremoloPicking (picking);
        }
    }

    void GTPSongReader::readTrill (NoteEffect& effect)
    {
        const auto fret = in.readByte();
        const auto period = in.readByte();

        if (period >= 1 && period <= 3)
        {
            auto trill = factory.createEffectTrill();
            trill->setFret (fret);
            trill->getDuration().setValue (8 << period);
            effect.setTrill (trill);
        }
    }

    bool GTPSongReader::readCurve (EffectPointsBase& curve)
    {
        in.skip (5);
        const auto count = in.readInt();

        if (layout == gp3 ? (juce::uint32) count > (juce::uint32) maxCurvePoints : count > maxCurvePoints)
            GTPInputStream::fail();

        for (int i = 0; i < count; ++i)
        {
            const auto position = in.readInt();
            const auto value = in.readInt();
            in.skip (1);
            curve.setPoint ((int) std::lround ((double) position * 12.0 / in.getBendPositionDivisor()),
                            (int) std::lround ((double) value / in.getBendValueDivisor()));
        }

        return curve.hasPoints();
    }
}
