#include "formats/guitarpro/GTPOutputStream.h"

#include "formats/guitarpro/GTPSongReader.h"
#include "formats/guitarpro/GTPVoiceJoiner.h"
#include "playback/midi/GMChannelRouter.h"
#include "playback/midi/GMChannelRouterConfigurator.h"
#include "score/doc/GTPFormatException.h"
#include "score/doc/SongWriterHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/ChannelInfo.h"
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
#include "score/model/Voice.h"

namespace pvl
{
    namespace
    {
        constexpr int writtenStrings = GTPSongReader::maxStrings;

        /** What an unset entry of the channel table holds. */
        constexpr int defaultTableProgram = 24;
        constexpr int defaultTableVolume = 13 * 8 - 1;
        constexpr int defaultTableBalance = 8 * 8 - 1;

        /** The sixteen-step level of a MIDI value 0..127. */
        int toLevel (int value) noexcept                { return (juce::jlimit (0, 127, value) + 1) / 8; }

        int toDurationByte (int value) noexcept
        {
            switch (value)
            {
                case 1:  return -2;
                case 2:  return -1;
                case 8:  return 1;
                case 16: return 2;
                case 32: return 3;
                case 64: return 4;
                default: return 0;
            }
        }

        int toDynamicByte (int velocity) noexcept       { return (velocity - 15) / 16 + 1; }

        int toStrokeByte (int value) noexcept
        {
            switch (value)
            {
                case 32: return 3;
                case 16: return 4;
                case 8:  return 5;
                case 4:  return 6;
                default: return 2;
            }
        }

        /** 1, 2, 3 for the note values 8, 16, 32 (tremolo picking) or 16, 32, 64 (trill); 0 otherwise. */
        int toSpeedByte (int value, int first) noexcept
        {
            for (int code = 1; code <= 3; ++code)
                if (value == (first << (code - 1)))
                    return code;

            return 0;
        }

        int toHarmonicByte (int type) noexcept
        {
            switch (type)
            {
                case EffectHarmonic::natural:    return 1;
                case EffectHarmonic::artificial: return 15;
                case EffectHarmonic::tapped:     return 3;
                case EffectHarmonic::pinch:      return 4;
                case EffectHarmonic::semi:       return 5;
                default:                         return 0;
            }
        }

        bool isSilentVoice (const Voice& voice)              { return voice.isEmpty() || voice.getNumNotes() == 0; }

        /** The stored key byte of a model key code (the minor mark is not stored). */
        int toKeyByte (int code) noexcept
        {
            code &= ~Measure::minorKeyFlag;

            if (code >= 1 && code <= 7)
                return code;

            if (code >= 8 && code <= 14)
                return 7 - code;

            return 0;
        }

        int countWrittenBeats (const Measure& measure)
        {
            int count = 0;

            for (const auto& beat : measure.getBeats())
                if (! beat->getVoice()->isEmpty())
                    ++count;

            return count;
        }

        [[noreturn]] void failWrite()
        {
            throw GTPFormatException (GTPOutputStream::writeFailedText);
        }
    }

    //==============================================================================
    GTPOutputStream::GTPOutputStream()
        : GTPFileFormat (GTPSettings (GTPSettings::utf8Charset))
    {
    }

    GTPOutputStream::~GTPOutputStream() = default;

    void GTPOutputStream::attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> stream)
    {
        OutputStreamBase::attach (handle, stream);
        output = std::move (stream);
    }

    void GTPOutputStream::write (const std::shared_ptr<Song>&)
    {
    }

    void GTPOutputStream::finish()
    {
        output.reset();
        file.reset();
    }

    FileFormat GTPOutputStream::getFileFormat() const
    {
        return getFormat();
    }

    bool GTPOutputStream::isEnabled() const
    {
        return true;
    }

    //==============================================================================
    void GTPOutputStream::createChannelRouter (Song& song)
    {
        // The channel table spans four ports: tracks beyond the first port's channels get
        // channels of the further ports instead of none.
        router = std::make_shared<GMChannelRouter> (GMChannelRouter::maxPorts);

        if (songManager == nullptr)
            failWrite();

        const auto& infos = song.buildChannelInfos (*songManager->getFactory());
        GMChannelRouterConfigurator (*router).configure (infos);
    }

    GMChannelRoute GTPOutputStream::getChannelRoute (const ScoreTrack& track) const
    {
        if (router != nullptr && songManager != nullptr)
        {
            const auto info = track.createChannelInfo (*songManager->getFactory());

            if (const auto* route = router->findRoute (info->channel); route != nullptr && route->channelId != -1)
                return *route;
        }

        return { -1, 15, 15 };
    }

    //==============================================================================
    void GTPOutputStream::writeSong (Song& song, Layout newLayout)
    {
        layout = newLayout;
        createChannelRouter (song);

        try
        {
            checkLimits (song);
            file = std::make_unique<juce::MemoryOutputStream>();

            writePaddedString (getVersionString (0), 30);
            writeInformation (song);

            const auto first = song.getFirstMeasureHeader();

            if (layout != gp5)
                writeByte (first != nullptr && first->getTripletFeel() == MeasureHeader::tripletFeelEighth ? 1 : 0);

            if (layout != gp3)
                writeLyrics (song);

            if (layout == gp5)
                writePageSetup();

            writeInt (first != nullptr ? first->getTempoValue() : Tempo::defaultValue);
            writeInt (toKeyByte (getKeyAt (song, 0)));

            if (layout != gp3)
                writeByte (0);

            writeChannelTable (song);

            if (layout == gp5)
                writeFill (0xff, 42);

            writeInt (song.countMeasureHeaders());
            writeInt (song.countScoreTracks());
            writeMeasureHeaders (song);
            writeTracks (song);

            if (layout == gp5)
                writeFill (0, 2);

            writeMeasures (song);

            // The file reaches the stream only once it is whole.
            if (output == nullptr || ! output->write (file->getData(), file->getDataSize()))
                failWrite();

            output->flush();
            file.reset();
            song.clearChannelInfos();
        }
        catch (...)
        {
            file.reset();
            failWrite();
        }
    }

    void GTPOutputStream::checkLimits (const Song& song)
    {
        if (song.countScoreTracks() > GTPSongReader::maxTracks || song.countMeasureHeaders() > GTPSongReader::maxMeasures)
            failWrite();

        auto curveFits = [] (const EffectPointsBase* curve)
        {
            return curve == nullptr || curve->getNumPoints() <= GTPSongReader::maxCurvePoints;
        };

        for (const auto& t : song.getScoreTracks())
        {
            auto* track = dynamic_cast<const ScoreTrack*> (t.get());

            if (track == nullptr)
                continue;

            for (const auto& measure : track->getMeasures())
            {
                if (countWrittenBeats (*measure) > GTPSongReader::maxBeatsPerVoice)
                    failWrite();

                for (const auto& beat : measure->getBeats())
                    for (const auto& note : beat->getVoice()->getNotes())
                        if (! curveFits (note->getEffect().getBend().get()) || ! curveFits (note->getEffect().getTremoloBar().get()))
                            failWrite();
            }
        }
    }

    int GTPOutputStream::getKeyAt (const Song& song, size_t headerIndex) const
    {
        if (song.getScoreTracks().empty())
            return 0;

        auto* track = dynamic_cast<const ScoreTrack*> (song.getScoreTracks().front().get());

        if (track == nullptr || (int) headerIndex >= track->getNumMeasures())
            return 0;

        return track->getMeasure ((int) headerIndex)->getKeySignature();
    }

    //==============================================================================
    void GTPOutputStream::writeByte (int value)
    {
        file->writeByte ((char) (juce::uint8) value);
    }

    void GTPOutputStream::writeInt (int value)
    {
        file->writeInt (value);
    }

    void GTPOutputStream::writeBytes (const void* data, size_t numBytes)
    {
        if (numBytes > 0)
            file->write (data, numBytes);
    }

    void GTPOutputStream::writeFill (int byteValue, int count)
    {
        file->writeRepeatedByte ((juce::uint8) byteValue, (size_t) juce::jmax (0, count));
    }

    void GTPOutputStream::writeColour (juce::uint32 argb)
    {
        writeByte ((int) ((argb >> 16) & 0xff));
        writeByte ((int) ((argb >> 8) & 0xff));
        writeByte ((int) (argb & 0xff));
        writeByte ((int) ((argb >> 24) & 0xff));
    }

    juce::MemoryBlock GTPOutputStream::encodeText (const juce::String& text, int maxBytes) const
    {
        juce::MemoryBlock bytes;

        if (layout == gp3)
        {
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                const auto b = (juce::uint8) (c <= 0xff ? c : '?');
                bytes.append (&b, 1);
            }
        }
        else
        {
            const auto utf8 = text.toUTF8();
            bytes.append (utf8.getAddress(), utf8.sizeInBytes() - 1);
        }

        if (maxBytes >= 0 && (int) bytes.getSize() > maxBytes)
        {
            auto cut = (size_t) maxBytes;
            const auto* data = static_cast<const juce::uint8*> (bytes.getData());

            // Never split a UTF-8 sequence: step back to the start of the character at the cut.
            if (layout != gp3)
                while (cut > 0 && (data[cut] & 0xc0) == 0x80)
                    --cut;

            bytes.setSize (cut);
        }

        return bytes;
    }

    void GTPOutputStream::writePaddedString (const juce::String& text, int fieldSize)
    {
        const auto bytes = encodeText (text, fieldSize > 0 ? fieldSize : maxSizedStringBytes);
        writeByte ((int) bytes.getSize());
        writeBytes (bytes.getData(), bytes.getSize());

        if (fieldSize > 0)
            writeFill (0, fieldSize - (int) bytes.getSize());
    }

    void GTPOutputStream::writeSizedString (const juce::String& text)
    {
        const auto bytes = encodeText (text, maxSizedStringBytes);
        writeInt ((int) bytes.getSize() + 1);
        writeByte ((int) bytes.getSize());
        writeBytes (bytes.getData(), bytes.getSize());
    }

    void GTPOutputStream::writeLongString (const juce::String& text)
    {
        const auto bytes = encodeText (text, -1);
        writeInt ((int) bytes.getSize());
        writeBytes (bytes.getData(), bytes.getSize());
    }

    //==============================================================================
    void GTPOutputStream::writeInformation (const Song& song)
    {
        writeSizedString (song.getName());
        writeSizedString ({});
        writeSizedString (song.getArtist());
        writeSizedString (song.getAlbum());
        writeSizedString (song.getAuthor());

        if (layout == gp5)
            writeSizedString ({});

        writeSizedString (song.getCopyright());
        writeSizedString (song.getWriter());
        writeSizedString ({});

        // The notice is cut into lines of at most 255 bytes, never inside a character; the
        // reader joins them again without separators.
        const auto all = encodeText (song.getRemarks(), -1);
        const auto* data = static_cast<const juce::uint8*> (all.getData());
        std::vector<juce::MemoryBlock> lines;
        size_t begin = 0;

        while (all.getSize() - begin > (size_t) maxSizedStringBytes)
        {
            auto end = begin + (size_t) maxSizedStringBytes;

            if (layout != gp3)
                while (end > begin && (data[end] & 0xc0) == 0x80)
                    --end;

            lines.emplace_back (data + begin, end - begin);
            begin = end;
        }

        lines.emplace_back (data != nullptr ? data + begin : nullptr, all.getSize() - begin);
        writeInt ((int) lines.size());

        for (const auto& line : lines)
        {
            writeInt ((int) line.getSize() + 1);
            writeByte ((int) line.getSize());
            writeBytes (line.getData(), line.getSize());
        }
    }

    void GTPOutputStream::writeLyrics (const Song& song)
    {
        const ScoreTrack* lyricsTrack = nullptr;

        for (const auto& t : song.getScoreTracks())
        {
            auto* track = dynamic_cast<const ScoreTrack*> (t.get());

            if (track != nullptr && track->getLyric().getText().isNotEmpty())
            {
                lyricsTrack = track;
                break;
            }
        }

        writeInt (lyricsTrack != nullptr ? lyricsTrack->getNumber() : 0);
        writeInt (lyricsTrack != nullptr ? lyricsTrack->getLyric().getFromBar() : 0);
        writeLongString (lyricsTrack != nullptr ? lyricsTrack->getLyric().getText() : juce::String());

        for (int i = 0; i < 4; ++i)
        {
            writeInt (lyricsTrack != nullptr ? 1 : 0);
            writeLongString ({});
        }
    }

    void GTPOutputStream::writePageSetup()
    {
        for (auto value : { 210, 297, 10, 10, 15, 10, 100 })
            writeInt (value);

        writeByte (0xff);
        writeByte (0x01);

        for (auto text : { "%TITLE%", "%SUBTITLE%", "%ARTIST%", "%ALBUM%", "Words by %WORDS%", "Music by %MUSIC%",
                           "Words & Music by %WORDSMUSIC%", "Copyright %COPYRIGHT%",
                           "All Rights Reserved - International Copyright Secured", "Page %N%/%P%", "Moderate" })
        {
            writeInt (juce::String (text).length() + 1);
            writePaddedString (text, 0);
        }
    }

    void GTPOutputStream::writeChannelTable (const Song& song)
    {
        struct Entry
        {
            int program = defaultTableProgram, volume = defaultTableVolume, balance = defaultTableBalance;
        };

        std::array<Entry, GTPSongReader::numTableChannels> table {};
        auto& factory = *songManager->getFactory();

        for (const auto& t : song.getScoreTracks())
        {
            auto* track = dynamic_cast<const ScoreTrack*> (t.get());

            if (track == nullptr)
                continue;

            const auto route = getChannelRoute (*track);
            const auto info = track->createChannelInfo (factory);

            for (auto channel : { route.channel1, route.channel2 })
                if (juce::isPositiveAndBelow (channel, GTPSongReader::numTableChannels))
                    table[(size_t) channel] = { info->program, info->volume, info->balance };
        }

        for (const auto& entry : table)
        {
            writeInt (entry.program);
            writeByte (toLevel (entry.volume));
            writeByte (toLevel (entry.balance));
            writeFill (0, 4);
            writeFill (0, 2);
        }
    }

    //==============================================================================
    void GTPOutputStream::writeMeasureHeaders (const Song& song)
    {
        auto inEffect = songManager->getFactory()->createTimeSignature();
        const auto& headers = song.getMeasureHeaders();
        int key = getKeyAt (song, 0);

        for (size_t i = 0; i < headers.size(); ++i)
        {
            const auto& header = *headers[i];
            const auto& ts = header.getTimeSignature();
            const auto& den = ts.getDenominator();
            const bool firstHeader = i == 0;
            const auto headerKey = getKeyAt (song, i);
            const bool keyChange = toKeyByte (headerKey) != toKeyByte (key);
            key = headerKey;

            int flags = 0;

            if (layout == gp5)
            {
                const auto& was = inEffect->getDenominator();

                if (firstHeader || ts.getNumerator() != inEffect->getNumerator() || den.getValue() != was.getValue()
                    || den.isDotted() != was.isDotted() || den.isDoubleDotted() != was.isDoubleDotted()
                    || ! den.getDivisionType().equals (was.getDivisionType()))
                    flags |= 0x03;

                if (header.getAlternateEndings() > 0)
                    flags |= 0x10;

                if (firstHeader || keyChange)
                    flags |= 0x40;

                // Every header but the first follows a padding byte.
                if (! firstHeader)
                    writeByte (0);
            }
            else
            {
                if (firstHeader || ts.getNumerator() != inEffect->getNumerator())
                    flags |= 0x01;

                if (firstHeader || den.getValue() != inEffect->getDenominator().getValue())
                    flags |= 0x02;

                if (keyChange)
                    flags |= 0x40;
            }

            if (header.isOpenRepeat())          flags |= 0x04;
            if (header.getCloseRepeat() > 0)    flags |= 0x08;
            if (header.hasMarker())             flags |= 0x20;

            writeByte (flags);

            if ((flags & 0x01) != 0)
                writeByte (ts.getNumerator());

            if ((flags & 0x02) != 0)
                writeByte (den.getValue());

            if ((flags & 0x08) != 0)
                writeByte (layout == gp5 ? header.getCloseRepeat() + 1 : header.getCloseRepeat());

            auto writeMarker = [&]
            {
                writeSizedString (header.getMarker()->getText());
                writeColour (header.getMarker()->getColour());
            };

            if ((flags & 0x20) != 0)
                writeMarker();

            if (layout == gp5)
            {
                if ((flags & 0x10) != 0)
                    writeByte (header.getAlternateEndings() & 0xff);

                if ((flags & 0x40) != 0)
                {
                    writeByte (toKeyByte (key));
                    writeByte (0);
                }

                if ((flags & 0x01) != 0)
                {
                    const auto d = den.getValue();
                    const auto n = ts.getNumerator();
                    int beams[4] = {};

                    if (d > 0 && d <= 8)
                    {
                        const auto eighths = (8 / d) * n;

                        for (auto& b : beams)
                            b = eighths / 4;

                        beams[0] += eighths % 4;
                    }

                    for (auto b : beams)
                        writeByte (b);
                }

                if ((flags & 0x10) == 0)
                    writeByte (0);

                const auto feel = header.getTripletFeel();
                writeByte (feel >= 1 && feel <= 3 ? feel - 1 : 0);
            }
            else if ((flags & 0x40) != 0)
            {
                writeByte (toKeyByte (key));
                writeByte (0);
            }

            inEffect->setNumerator (ts.getNumerator());
            inEffect->getDenominator().setValue (den.getValue());
        }
    }

    //==============================================================================
    void GTPOutputStream::writeTracks (const Song& song)
    {
        for (const auto& t : song.getScoreTracks())
        {
            auto* track = dynamic_cast<const ScoreTrack*> (t.get());

            if (track == nullptr)
                failWrite();

            const int flags = track->getBank() == GMChannelRouterConfigurator::drumBank ? 1 : 0;
            writeByte (flags);

            if (layout == gp5)
                writeByte (flags | 0x08);

            writePaddedString (track->getName(), 40);

            const auto numStrings = juce::jmin (writtenStrings, track->getNumStrings());
            writeInt (numStrings);

            for (int s = 0; s < writtenStrings; ++s)
                writeInt (s < numStrings ? track->getStrings()[(size_t) s]->getTuning() : 0);

            const auto route = getChannelRoute (*track);
            writeInt (1);
            writeInt (route.channel1 + 1);
            writeInt (route.channel2 + 1);
            writeInt (24);
            writeInt (layout == gp5 ? track->getOffset() : juce::jlimit (0, 12, track->getOffset()));
            writeColour (track->getColour());

            if (layout == gp5)
            {
                static const juce::uint8 trailer[44] = {
                    0x43, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x64, 0, 0,
                    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0xff, 0x03, 0xff, 0xff, 0xff,
                    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff
                };
                writeBytes (trailer, sizeof (trailer));
            }
        }
    }

    //==============================================================================
    void GTPOutputStream::writeMeasures (const Song& song)
    {
        const auto& headers = song.getMeasureHeaders();
        auto tempo = songManager->getFactory()->createTempo();

        if (! headers.empty())
            tempo->setValue (headers.front()->getTempoValue());

        for (size_t h = 0; h < headers.size(); ++h)
        {
            const auto& header = *headers[h];
            const bool tempoChange = header.getTempoValue() != tempo->getValue();

            for (const auto& t : song.getScoreTracks())
            {
                auto* track = dynamic_cast<const ScoreTrack*> (t.get());

                if (track == nullptr)
                    failWrite();

                auto measure = track->getMeasure ((int) h);

                if (layout == gp5)
                {
                    std::vector<Beat*> beats;

                    if (measure != nullptr)
                        for (const auto& beat : measure->getBeats())
                            if (! beat->getVoice()->isEmpty())
                                beats.push_back (beat.get());

                    if (beats.empty())
                    {
                        writeFiller (header, tempoChange);
                    }
                    else
                    {
                        writeInt ((int) beats.size());

                        for (size_t i = 0; i < beats.size(); ++i)
                            writeBeat (*beats[i], *beats[i]->getVoice(), header, tempoChange && i == 0);
                    }

                    writeFiller (header, tempoChange);
                    writeByte (0);
                }
                else
                {
                    if (measure == nullptr)
                    {
                        writeInt (0);
                        continue;
                    }

                    GTPVoiceJoiner joiner (songManager, *measure);
                    joiner.orderBeats();
                    joiner.joinBeats();

                    const auto& beats = joiner.getMeasure()->getBeats();

                    if ((int) beats.size() > GTPSongReader::maxBeatsPerVoice)
                        failWrite();

                    writeInt ((int) beats.size());

                    for (size_t i = 0; i < beats.size(); ++i)
                        writeBeat (*beats[i], *beats[i]->getVoice(), header, tempoChange && i == 0);
                }
            }

            tempo->setValue (header.getTempoValue());
        }
    }

    void GTPOutputStream::writeFiller (const MeasureHeader& header, bool tempoChange)
    {
        auto filler = songManager->getFactory()->createBeat();
        filler->getDuration().setValue (header.getDenominatorValue());
        filler->getVoice()->setEmpty (true);

        const auto count = juce::jmax (0, header.getNumerator());
        writeInt (count);

        for (int i = 0; i < count; ++i)
            writeBeat (*filler, *filler->getVoice(), header, tempoChange && i == 0);
    }

    void GTPOutputStream::writeBeat (const Beat& beat, const Voice& voice, const MeasureHeader& header, bool tempoChange)
    {
        auto& factory = *songManager->getFactory();
        const bool silent = isSilentVoice (voice);
        const auto& duration = beat.getDuration();

        // What the beat's effects block says for all its notes.
        auto summary = factory.createNoteEffect();

        if (layout == gp3)
        {
            if (voice.getNumNotes() > 0)
                summary = voice.getNotes().front()->getEffect().clone (factory);
        }
        else
        {
            for (const auto& note : voice.getNotes())
            {
                const auto& effect = note->getEffect();

                if (effect.isFadeIn())
                    summary->setFadeIn (true);

                if (auto& bar = effect.getTremoloBar())
                    summary->setTremoloBar (std::dynamic_pointer_cast<EffectTremoloBar> (bar->clone (factory)));

                if (effect.isTapping())  summary->setTapping (true);
                if (effect.isSlapping()) summary->setSlapping (true);
                if (effect.isPopping())  summary->setPopping (true);
            }
        }

        const bool firstVoice = voice.getIndex() == 0;
        const bool strokes = beat.getStroke().getDirection() != Stroke::none;

        int flags = 0;

        if (duration.isDotted() || duration.isDoubleDotted())
            flags |= 0x01;

        if (layout != gp3 && beat.getChord() != nullptr && (layout == gp4 || firstVoice))
            flags |= 0x02;

        if (beat.getText() != nullptr && (layout != gp5 || firstVoice))
            flags |= 0x04;

        if (layout == gp3)
        {
            if (strokes || (! silent && (summary->isVibrato() || summary->getTremoloBar() != nullptr || summary->isTapping()
                                         || summary->isSlapping() || summary->isPopping() || summary->getHarmonic() != nullptr
                                         || summary->isFadeIn())))
                flags |= 0x08;
        }
        else if (strokes || summary->getTremoloBar() != nullptr || summary->isTapping() || summary->isSlapping()
                 || summary->isPopping() || summary->isFadeIn())
        {
            flags |= 0x08;
        }

        if (tempoChange)
            flags |= 0x10;

        if (! duration.getDivisionType().isNormal())
            flags |= 0x20;

        if (silent)
            flags |= 0x40;

        writeByte (flags);

        if ((flags & 0x40) != 0)
            writeByte (layout == gp5 && voice.isEmpty() ? 0 : 2);

        writeByte (toDurationByte (duration.getValue()));

        if ((flags & 0x20) != 0)
            writeInt (duration.getDivisionType().getEnters());

        if ((flags & 0x02) != 0)
            writeChord (*beat.getChord());

        if ((flags & 0x04) != 0)
            writeSizedString (beat.getText()->getText());

        if ((flags & 0x08) != 0)
            writeBeatEffects (beat, *summary, silent);

        if ((flags & 0x10) != 0)
            writeMixTable (header.getTempoValue());

        int mask = 0;

        if (! silent)
            for (const auto& note : voice.getNotes())
                if (note->getString() >= 1 && note->getString() <= writtenStrings)
                    mask |= 1 << (7 - note->getString());

        writeByte (mask);

        for (int s = 1; s <= writtenStrings; ++s)
        {
            if ((mask & (1 << (7 - s))) == 0)
                continue;

            for (const auto& note : voice.getNotes())
            {
                if (note->getString() == s)
                {
                    writeNote (*note, voice);
                    break;
                }
            }
        }

        if (layout == gp5)
            writeFill (0, 2);
    }

    void GTPOutputStream::writeStroke (const Beat& beat)
    {
        const auto& stroke = beat.getStroke();
        const auto value = toStrokeByte (stroke.getValue());
        const auto up = stroke.getDirection() == Stroke::up ? value : 0;
        const auto down = stroke.getDirection() == Stroke::down ? value : 0;

        writeByte (layout == gp5 ? up : down);
        writeByte (layout == gp5 ? down : up);
    }

    void GTPOutputStream::writeBeatEffects (const Beat& beat, const NoteEffect& summary, bool silent)
    {
        const bool strokes = beat.getStroke().getDirection() != Stroke::none;
        const bool struck = summary.isTapping() || summary.isSlapping() || summary.isPopping();

        if (layout == gp3)
        {
            int flags = 0;

            if (! silent)
            {
                if (summary.isVibrato())        flags |= 0x01;

                if (auto& harmonic = summary.getHarmonic())
                    flags |= harmonic->getType() == EffectHarmonic::natural ? 0x04 : 0x08;

                if (summary.isFadeIn())         flags |= 0x10;

                if (summary.getTremoloBar() != nullptr || struck)
                    flags |= 0x20;
            }

            if (strokes)
                flags |= 0x40;

            writeByte (flags);

            if ((flags & 0x20) != 0)
            {
                if (summary.getTremoloBar() != nullptr)   { writeByte (0); writeInt (100); }
                else if (summary.isTapping())             { writeByte (1); writeInt (0); }
                else if (summary.isSlapping())            { writeByte (2); writeInt (0); }
                else                                      { writeByte (3); writeInt (0); }
            }

            if (strokes)
                writeStroke (beat);

            return;
        }

        int flags1 = 0;

        if (summary.isFadeIn())     flags1 |= 0x10;
        if (struck)                 flags1 |= 0x20;
        if (strokes)                flags1 |= 0x40;

        writeByte (flags1);
        writeByte (summary.getTremoloBar() != nullptr ? 0x04 : 0);

        if (struck)
            writeByte (summary.isTapping() ? 1 : summary.isSlapping() ? 2 : 3);

        if (auto& bar = summary.getTremoloBar())
            writeCurve (*bar, layout == gp5 ? 1 : 6);

        if (strokes)
            writeStroke (beat);
    }

    void GTPOutputStream::writeMixTable (int tempo)
    {
        if (layout == gp5)
        {
            writeFill (0xff, 23);
            writeSizedString ({});
            writeInt (tempo);
            writeByte (0);
            writeByte (1);
            writeByte (0xff);
            return;
        }

        writeFill (0xff, 7);
        writeInt (tempo);
        writeByte (0);

        if (layout == gp4)
            writeByte (1);
    }

    void GTPOutputStream::writeChord (const Chord& chord)
    {
        if (layout == gp5)
        {
            static const juce::uint8 head[17] = { 1, 1, 0, 0, 0, 0x0c, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0 };
            writeBytes (head, sizeof (head));
        }
        else
        {
            writeByte (1);
            writeFill (0, 16);
        }

        writePaddedString (chord.getName(), 21);
        writeFill (0, 4);
        writeInt (chord.getFirstFret());

        for (int s = 0; s < writtenStrings; ++s)
            writeInt (s < chord.getNumStrings() ? chord.getFret (s) : -1);

        writeFill (0, 32);
    }

    //==============================================================================
    bool GTPOutputStream::hasNoteEffects (const NoteEffect& effect) const
    {
        if (layout == gp3)
            return effect.hasBend() || effect.getGrace() != nullptr || effect.isSlide() || effect.isHammer() || effect.isLetRing();

        const bool any = effect.isVibrato() || effect.hasBend() || effect.isSlide() || effect.isHammer() || effect.isLetRing()
                      || effect.isPalmMute() || effect.isStaccato() || effect.getTrill() != nullptr
                      || effect.getGrace() != nullptr || effect.getHarmonic() != nullptr || effect.getTremoloPicking() != nullptr;

        return any || (layout == gp4 && (effect.isTapping() || effect.isSlapping() || effect.isPopping()));
    }

    void GTPOutputStream::writeNote (const Note& note, const Voice& voice)
    {
        const auto& effect = note.getEffect();
        int flags = 0x20 | 0x10;

        if (effect.isGhostNote())                                   flags |= 0x04;
        if (layout != gp3 && effect.isAccentuatedNote())            flags |= 0x40;
        if (layout == gp5 && effect.isHeavyAccentuatedNote())       flags |= 0x02;
        if (hasNoteEffects (effect))                                flags |= 0x08;

        writeByte (flags);
        writeByte (note.isTied() ? 2 : effect.isDeadNote() ? 3 : 1);
        writeByte (toDynamicByte (voice.getVelocity()));
        writeByte (note.getFret());

        if (layout == gp5)
            writeByte (0);

        if ((flags & 0x08) != 0)
            writeNoteEffects (effect);
    }

    void GTPOutputStream::writeNoteEffects (const NoteEffect& effect)
    {
        if (layout == gp3)
        {
            int flags = 0;

            if (effect.hasBend())               flags |= 0x01;
            if (effect.isHammer())              flags |= 0x02;
            if (effect.isSlide())               flags |= 0x04;
            if (effect.isLetRing())             flags |= 0x08;
            if (effect.getGrace() != nullptr)   flags |= 0x10;

            writeByte (flags);

            if (effect.hasBend())
                writeCurve (*effect.getBend(), 1);

            if (auto& grace = effect.getGrace())
                writeGrace (*grace);

            return;
        }

        const auto pickingByte = effect.getTremoloPicking() != nullptr
                                     ? toSpeedByte (effect.getTremoloPicking()->getDuration().getValue(), 8) : 0;
        const auto trillByte = effect.getTrill() != nullptr ? toSpeedByte (effect.getTrill()->getDuration().getValue(), 16) : 0;
        const auto harmonicByte = effect.getHarmonic() != nullptr
                                      ? (layout == gp5 ? 1 : toHarmonicByte (effect.getHarmonic()->getType())) : 0;

        int flags1 = 0, flags2 = 0;

        if (effect.hasBend())               flags1 |= 0x01;
        if (effect.isHammer())              flags1 |= 0x02;
        if (effect.isLetRing())             flags1 |= 0x08;
        if (effect.getGrace() != nullptr)   flags1 |= 0x10;

        if (effect.isStaccato())            flags2 |= 0x01;
        if (effect.isPalmMute())            flags2 |= 0x02;
        if (pickingByte != 0)               flags2 |= 0x04;
        if (effect.isSlide())               flags2 |= 0x08;
        if (harmonicByte != 0)              flags2 |= 0x10;
        if (trillByte != 0)                 flags2 |= 0x20;
        if (effect.isVibrato())             flags2 |= 0x40;

        writeByte (flags1);
        writeByte (flags2);

        if (effect.hasBend())
            writeCurve (*effect.getBend(), 1);

        if (auto& grace = effect.getGrace())
            writeGrace (*grace);

        if (pickingByte != 0)
            writeByte (pickingByte);

        if (effect.isSlide())
            writeByte (1);

        if (harmonicByte != 0)
            writeByte (harmonicByte);

        if (trillByte != 0)
        {
            writeByte (effect.getTrill()->getFret());
            writeByte (trillByte);
        }
    }

    void GTPOutputStream::writeGrace (const EffectGrace& grace)
    {
        const auto transition = grace.getTransition() >= 0 && grace.getTransition() <= 3 ? grace.getTransition() : 0;

        if (layout == gp5)
        {
            writeByte (grace.getFret());
            writeByte (toDynamicByte (grace.getDynamic()));
            writeByte (transition);
            writeByte (grace.getDuration());
            writeByte ((grace.isOnBeat() ? 0x02 : 0) | (grace.isDead() ? 0x01 : 0));
            return;
        }

        writeByte (grace.isDead() ? 255 : grace.getFret());
        writeByte (toDynamicByte (grace.getDynamic()));
        writeByte (transition);
        writeByte (grace.getDuration());
    }

    void GTPOutputStream::writeCurve (const EffectPointsBase& curve, int type)
    {
        if (curve.getNumPoints() > GTPSongReader::maxCurvePoints)
            failWrite();

        writeByte (type);
        writeInt (0);
        writeInt (curve.getNumPoints());

        for (const auto& point : curve.getPoints())
        {
            writeInt (point.position * 5);
            writeInt (point.value * 25);
            writeByte (0);
        }
    }
}
