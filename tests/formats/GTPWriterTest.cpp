// The Guitar Pro writers byte by byte, the voice joiner of the Guitar Pro 3 and 4 writers, and
// the refusal of songs that no reader would take back.

#include "GTPSongFixture.h"
#include "GTPTestSupport.h"

#include "formats/guitarpro/GTPVoiceJoiner.h"

namespace pvl::test
{
    namespace
    {
        bool contains (const juce::MemoryBlock& bytes, std::initializer_list<int> sequence)
        {
            std::vector<juce::uint8> wanted;

            for (auto v : sequence)
                wanted.push_back ((juce::uint8) v);

            const auto* data = static_cast<const juce::uint8*> (bytes.getData());
            return std::search (data, data + bytes.getSize(), wanted.begin(), wanted.end()) != data + bytes.getSize();
        }

        int readIntAt (const juce::MemoryBlock& bytes, size_t offset)
        {
            const auto* p = static_cast<const juce::uint8*> (bytes.getData()) + offset;
            return (int) ((juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24));
        }

        /** A song of one track with the given bars, each filled with plain notes. */
        std::shared_ptr<Song> plainSong (GpSongFixture& builder, std::vector<std::pair<int, int>> bars, int tracks = 1)
        {
            builder.song = builder.factory.createSong();

            for (auto [n, d] : bars)
                builder.addHeader (n, d, 120, false, 0, 0, {});

            for (int t = 0; t < tracks; ++t)
            {
                auto& track = builder.addTrack ("T", { 64, 59, 55, 50, 45, 40 }, 0, 25, 127, 63);

                for (int m = 0; m < (int) bars.size(); ++m)
                    builder.fillPlain (track, m, 1);
            }

            return builder.song;
        }
    }

    //==============================================================================
    TEST (GTPWriter, TextsAndHeaderBytes)
    {
        GpFixture fx;
        GpSongFixture builder (*fx.factory);
        auto song = plainSong (builder, { { 4, 4 } });

        // The version header: its length byte, 24 characters, zeros up to 31 bytes.
        auto bytes = fx.write (5, *song);
        EXPECT_EQ ((int) bytes[0], 24);
        EXPECT_EQ (juce::String (static_cast<const char*> (bytes.getData()) + 1, 24), "FICHIER GUITAR PRO v5.00");

        for (int i = 25; i < 31; ++i)
            EXPECT_EQ ((int) bytes[(size_t) i], 0);

        // Remarks of 600 characters: lines of 255, 255 and 90; the nine empty texts before them
        // take five bytes each.
        song->setRemarks (juce::String::repeatedString ("x", 600));
        bytes = fx.write (5, *song);
        const size_t notice = 31 + 9 * 5;
        EXPECT_EQ (readIntAt (bytes, notice), 3);
        EXPECT_EQ (readIntAt (bytes, notice + 4), 256);
        EXPECT_EQ (readIntAt (bytes, notice + 4 + 5 + 255), 256);
        EXPECT_EQ (readIntAt (bytes, notice + 2 * (5 + 255) + 4), 91);
        EXPECT_EQ (fx.read (5, bytes)->getRemarks(), song->getRemarks());

        song->setRemarks ({});
        bytes = fx.write (5, *song);
        EXPECT_EQ (readIntAt (bytes, notice), 1);
        EXPECT_EQ (readIntAt (bytes, notice + 4), 1);

        // A text beyond 255 bytes is cut at a character boundary; a name beyond 40 bytes at 40.
        const auto e = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"));
        song->setName (juce::String::repeatedString (e, 200));
        trackOf (*song, 0).setName (juce::String::repeatedString (e, 30));
        bytes = fx.write (4, *song);
        EXPECT_EQ (readIntAt (bytes, 31), 255);
        EXPECT_EQ ((int) (juce::uint8) bytes[35], 254);
        auto read = fx.read (4, bytes);
        EXPECT_EQ (read->getName(), juce::String::repeatedString (e, 127));
        EXPECT_EQ (trackOf (*read, 0).getName(), juce::String::repeatedString (e, 20));

        // Guitar Pro 3 files carry Latin-1; what Latin-1 lacks becomes "?".
        song->setName (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\x9d\xb1")));
        EXPECT_EQ (fx.read (3, fx.write (3, *song))->getName(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 ?")));
    }

    TEST (GTPWriter, MeasureHeaderBytes)
    {
        GpFixture fx;
        GpSongFixture builder (*fx.factory);

        // Guitar Pro 5 beams, after flags, numerator, denominator and the key bytes.
        struct Beams { int n, d; std::initializer_list<int> beams; };
        const Beams beams[] = { { 4, 4, { 2, 2, 2, 2 } }, { 3, 4, { 3, 1, 1, 1 } }, { 6, 8, { 3, 1, 1, 1 } }, { 7, 16, { 0, 0, 0, 0 } } };

        for (const auto& c : beams)
        {
            auto bytes = fx.write (5, *plainSong (builder, { { c.n, c.d } }));
            auto it = c.beams.begin();
            EXPECT_TRUE (contains (bytes, { 0x43, c.n, c.d, 0, 0, it[0], it[1], it[2], it[3], 0, 0 })) << c.n << "/" << c.d;
        }

        // 4/4 -> 4/8: only the denominator in Guitar Pro 3 and 4, both in Guitar Pro 5.
        auto song = plainSong (builder, { { 4, 4 }, { 4, 8 } });
        EXPECT_TRUE (contains (fx.write (4, *song), { 0x03, 4, 4, 0x02, 8, 0 }));
        EXPECT_TRUE (contains (fx.write (3, *song), { 0x03, 4, 4, 0x02, 8, 0 }));
        EXPECT_TRUE (contains (fx.write (5, *song), { 0x03, 4, 8, 1, 1, 1, 1, 0, 0 }));
    }

    TEST (GTPWriter, TrackAndNoteBytes)
    {
        GpFixture fx;
        GpSongFixture builder (*fx.factory);
        builder.song = fx.factory->createSong();
        builder.addHeader (4, 4, 120, false, 0, 0, {});
        builder.addHeader (4, 4, 120, false, 0, 0, {});
        auto& guitar = builder.addTrack ("Gtr", { 64, 59, 55, 50, 45, 40 }, 0, 25, 127, 63);
        auto& drums = builder.addTrack ("Drums", { 0, 0, 0, 0, 0, 0 }, 128, 0, 127, 63);
        drums.getLyric().setFromBar (5);
        drums.getLyric().setText ("words");
        builder.fillPlain (drums, 0, 36);
        auto& tap = builder.addNote (builder.addBeat (*guitar.getMeasure (0), 960, Duration (1), 79), 1, 3);
        tap.getEffect().setTapping (true);

        auto gp5 = fx.write (5, *builder.song);
        EXPECT_TRUE (contains (gp5, { 1, 9, 5, 'D', 'r', 'u', 'm', 's' })) << "drum track flags";
        EXPECT_TRUE (contains (gp5, { 1, 0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 24, 0, 0, 0 })) << "drum channels";

        // Lyrics: the second track's, then four lines of 1 and an empty text.
        EXPECT_TRUE (contains (gp5, { 2, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 'w', 'o', 'r', 'd', 's',
                                      1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 }));

        // Guitar Pro 4: a note with only tapping has a note-effects block of two zero bytes
        // (dynamic byte 5 for velocity 79).
        EXPECT_TRUE (contains (fx.write (4, *builder.song), { 0x38, 1, 5, 3, 0, 0 }));

        // An empty Guitar Pro 5 measure is two fillers of four empty beats.
        EXPECT_TRUE (contains (gp5, { 4, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0,
                                      4, 0, 0, 0, 0x40, 0, 0, 0, 0, 0 }));

        // Guitar Pro 3 and 4 write an empty measure as a beat count of 0.
        auto song = fx.read (4, fx.write (4, *builder.song));
        EXPECT_EQ (trackOf (*song, 0).getMeasure (1)->getNumBeats(), 0);
    }

    TEST (GTPWriter, RefusesSongsTheReadersWouldRefuse)
    {
        struct Case { const char* name; std::function<void (GpSongFixture&, Song&)> grow; };
        const Case cases[] = {
            { "32 tracks", [] (GpSongFixture& b, Song&) { for (int i = 0; i < 31; ++i) b.addTrack ("T", { 64 }, 0, 1, 127, 63); } },
            { "8192 measures", [] (GpSongFixture& b, Song& s)
              {
                  auto& track = trackOf (s, 0);

                  for (int i = 1; i < 8192; ++i)
                  {
                      b.addHeader (4, 4, 120, false, 0, 0, {});
                      track.insertMeasure (track.getNumMeasures(), b.factory.createMeasure (s.getMeasureHeaders().back()));
                  }
              } },
            { "128 beats in a voice", [] (GpSongFixture& b, Song& s)
              {
                  auto& measure = *trackOf (s, 0).getMeasure (0);

                  for (int i = 0; i < 128; ++i)
                      b.addBeat (measure, 960 + 30 * i, Duration (64));
              } },
            { "32 points in a bend", [] (GpSongFixture& b, Song& s)
              {
                  auto bend = b.factory.createEffectBend();

                  for (int p = 0; p < 32; ++p)
                      bend->setPoint (p, p % 4);

                  b.addNote (b.addBeat (*trackOf (s, 0).getMeasure (0), 960, Duration (1)), 1, 1).getEffect().setBend (bend);
              } },
        };

        for (int version : { 3, 4, 5 })
        {
            for (const auto& c : cases)
            {
                GpFixture fx;
                GpSongFixture builder (*fx.factory);
                builder.song = fx.factory->createSong();
                builder.addHeader (4, 4, 120, false, 0, 0, {});
                builder.addTrack ("T", { 64 }, 0, 1, 127, 63);
                c.grow (builder, *builder.song);

                auto writer = GpFixture::makeWriter (version);
                SongWriterHandle handle;
                handle.songManager = fx.manager;
                auto stream = std::make_shared<juce::MemoryOutputStream>();
                writer->attach (handle, stream);
                juce::String message;

                try
                {
                    writer->write (builder.song);
                }
                catch (const FileFormatException& e)
                {
                    message = e.getMessage();
                }

                writer->finish();
                EXPECT_EQ (message, "Unable to write document") << c.name << " GP" << version;
                EXPECT_EQ (stream->getDataSize(), 0u) << "nothing reaches the stream: " << c.name;
            }
        }
    }

    //==============================================================================
    TEST (GTPVoiceJoiner, JoinsBeatsIntoOnePlainSequence)
    {
        enum Kind { sounding, rest, empty };
        struct In { int offset; int value; Kind kind; };
        struct Case { const char* name; std::vector<In> beats; const char* expected; };

        const Case cases[] = {
            { "already plain", { { 0, 4, sounding }, { 960, 4, rest }, { 1920, 2, sounding } }, "0:4 960:4 1920:2" },
            { "same start: the first becomes a 64th triplet", { { 0, 4, sounding }, { 0, 4, sounding } }, "0:64t 0:4" },
            { "a rest inside the previous beat is dropped", { { 0, 2, sounding }, { 960, 4, rest } }, "0:2" },
            { "an overlapped beat is shortened", { { 0, 4, sounding }, { 480, 4, sounding } }, "0:8 480:4" },
            { "the last beat is cut at the bar end", { { 2880, 2, sounding } }, "2880:4" },
            { "a rest past the bar end is dropped", { { 2880, 2, rest } }, "" },
            { "gaps stay gaps", { { 0, 4, sounding }, { 1920, 4, sounding } }, "0:4 1920:4" },
            { "empty beats are dropped", { { 0, 4, empty }, { 960, 4, empty } }, "" },
            { "unordered beats are ordered first", { { 960, 4, sounding }, { 0, 4, sounding } }, "0:4 960:4" },
        };

        GpFixture fx;
        GpSongFixture builder (*fx.factory);

        for (const auto& c : cases)
        {
            builder.song = fx.factory->createSong();
            builder.addHeader (4, 4, 120, false, 0, 0, {});
            auto& track = builder.addTrack ("T", { 64 }, 0, 1, 127, 63);
            auto& measure = *track.getMeasure (0);

            for (auto& in : c.beats)
            {
                auto& beat = builder.addBeat (measure, 960 + in.offset, Duration (in.value));

                if (in.kind == sounding)
                    builder.addNote (beat, 1, 0);
                else if (in.kind == empty)
                    beat.getVoice()->setEmpty (true);
            }

            GTPVoiceJoiner joiner (fx.manager, measure);
            const auto& copy = joiner.process();
            juce::StringArray got;

            for (auto& beat : copy->getBeats())
                got.add (juce::String (beat->getStart() - 960) + ":" + juce::String (beat->getDuration().getValue())
                         + (beat->getDuration().getDivisionType().isNormal() ? "" : "t"));

            EXPECT_EQ (got.joinIntoString (" "), c.expected) << c.name;
            EXPECT_EQ (measure.getNumBeats(), (int) c.beats.size()) << "the measure itself is unchanged: " << c.name;
            EXPECT_EQ (measure.getBeats().front()->getDuration().getValue(), c.beats.front().value) << c.name;
        }
    }
}
