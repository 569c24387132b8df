// Damaged and hostile Guitar Pro files: truncations, counts and lengths beyond the format, and
// ties that would make a backward search quadratic. Each fails cleanly or reads in linear time.

#include "GTPSongFixture.h"
#include "GTPTestSupport.h"

#include "formats/guitarpro/GuitarProFormats.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/SongDoc.h"
#include "support/TestHelpers.h"

namespace pvl::test
{
    TEST (GTPHostile, EveryTruncationFailsWithTheReadError)
    {
        GpFixture fx;
        GpSongFixture builder (*fx.factory);
        auto song = builder.build();

        // Two measures keep the number of prefixes small.
        for (auto& t : song->getScoreTracks())
        {
            auto& track = dynamic_cast<ScoreTrack&> (*t);

            while (track.getNumMeasures() > 2)
                track.removeMeasure (track.getNumMeasures() - 1);
        }

        while (song->countMeasureHeaders() > 2)
            song->removeMeasureHeader (song->countMeasureHeaders() - 1);

        for (int version : { 3, 4, 5 })
        {
            const auto bytes = fx.write (version, *song);
            ASSERT_NE (fx.read (version, bytes), nullptr);
            int wrong = 0;
            const auto started = juce::Time::getMillisecondCounterHiRes();

            for (size_t size = 31; size < bytes.getSize(); ++size)
            {
                const juce::MemoryBlock prefix (bytes.getData(), size);

                if (fx.readFailure (version, prefix) != "Unable to read document" && ++wrong < 5)
                    ADD_FAILURE() << "GP" << version << " prefix of " << size << " bytes";
            }

            EXPECT_EQ (wrong, 0);
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 10000.0) << "GP" << version;
        }
    }

    TEST (GTPHostile, CountsAndLengthsBeyondTheFormatFail)
    {
        GpFixture fx;

        struct Case { const char* name; int version; std::function<void (GpFileRecipe&)> edit; };
        const Case cases[] = {
            { "notice lines", 5, [] (GpFileRecipe& s) { s.notices.clear(); s.title = {}; } },
            { "a beat count of 128", 4, [] (GpFileRecipe& s) { s.measure = [] (GpBytes& b, int, int) { b.int32 (128); }; } },
            { "a negative beat count", 5, [] (GpFileRecipe& s) { s.measure = [] (GpBytes& b, int, int) { b.int32 (-1); }; } },
            { "32 bend points", 4, [] (GpFileRecipe& s)
              {
                  s.measure = [] (GpBytes& b, int, int)
                  {
                      b.int32 (1).bytes ({ 0, 0, 0x40, 0x38, 1, 5, 3, 0x01, 0, 1 }).int32 (0).int32 (32);
                  };
              } },
            { "a negative GP3 point count", 3, [] (GpFileRecipe& s)
              {
                  s.measure = [] (GpBytes& b, int, int)
                  {
                      b.int32 (1).bytes ({ 0, 0, 0x40, 0x38, 1, 5, 3, 0x01, 1 }).int32 (0).int32 (-1);
                  };
              } },
        };

        for (const auto& c : cases)
        {
            GpFileRecipe recipe;
            recipe.version = c.version;
            c.edit (recipe);
            auto bytes = makeGpFile (recipe);

            if (juce::String (c.name) == "notice lines")
            {
                // Patch the notice count (after the header and nine empty texts) to the largest int.
                auto* p = static_cast<juce::uint8*> (bytes.getData()) + 31 + 9 * 5;
                p[0] = 0xff; p[1] = 0xff; p[2] = 0xff; p[3] = 0x7f;
            }

            const auto started = juce::Time::getMillisecondCounterHiRes();
            EXPECT_EQ (fx.readFailure (c.version, bytes), "Unable to read document") << c.name;
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0) << c.name;
        }

        // Stored sizes and lengths beyond the file.
        for (int size : { 0x7fffffff, 100000 })
        {
            GpBytes b;
            b.padded ("FICHIER GUITAR PRO v4.00", 30).int32 (size).byte (3).raw ("abc");
            EXPECT_EQ (fx.readFailure (4, b.block()), "Unable to read document") << size;
        }

        GpFileRecipe lyrics;
        lyrics.version = 4;
        lyrics.title = {};
        auto bytes = makeGpFile (lyrics);
        const size_t lengthAt = 31 + 8 * 5 + 4 + 5 + 1 + 4 + 4;
        auto* p = static_cast<juce::uint8*> (bytes.getData()) + lengthAt;
        p[0] = 0xff; p[1] = 0xff; p[2] = 0xff; p[3] = 0x7f;
        EXPECT_EQ (fx.readFailure (4, bytes), "Unable to read document") << "a lyrics length beyond the file";

        // A text longer than a field keeps: 8191 bytes are kept, the rest is skipped, and the
        // file reads on in step.
        GpBytes longTitle;
        longTitle.padded ("FICHIER GUITAR PRO v4.00", 30).int32 (10001).byte (255).fill ('a', 10000);
        GpFileRecipe rest;
        rest.version = 4;
        const auto tail = makeGpFile (rest);
        longTitle.out.write (static_cast<const char*> (tail.getData()) + 31 + 4 + 1 + 4, tail.getSize() - 40);
        auto song = fx.read (4, longTitle.block());
        EXPECT_EQ (song->getName(), juce::String::repeatedString ("a", 255));
        EXPECT_EQ (song->countScoreTracks(), 1);
    }

    TEST (GTPHostile, TiesOnAnUnplayedStringReadInLinearTime)
    {
        GpFixture fx;

        auto tiedFile = [] (int measures)
        {
            GpFileRecipe recipe;
            recipe.version = 4;
            recipe.measures = measures;
            recipe.measure = [] (GpBytes& b, int, int)
            {
                // One whole beat with a tied note on string 6, which no note ever plays.
                b.int32 (1).bytes ({ 0, -2, 0x02, 0x20, 2, 0 });
            };
            return makeGpFile (recipe);
        };

        auto cpuTimeOf = [&] (int measures)
        {
            const auto bytes = tiedFile (measures);
            const auto started = getThreadCpuMilliseconds();
            auto song = fx.read (4, bytes);
            EXPECT_EQ (beatOf (*song, 0, measures - 1, 0).getVoice()->getNotes()[0]->getFret(), 0);
            return getThreadCpuMilliseconds() - started;
        };

        const auto small = cpuTimeOf (2048);
        const auto large = cpuTimeOf (8191);
        EXPECT_LT (large, 8.0 * small + 50.0) << "2048 measures: " << small << " ms, 8191: " << large << " ms";
        EXPECT_LT (large, 1000.0);
    }

    //==============================================================================
    TEST (GTPRegistry, ReadersAndWritersComeAfterTheNativeFormat)
    {
        GpFixture fx;
        FileFormatManager registry;
        GuitarProFormats::registerFormats (registry);

        juce::StringArray readers, writers;

        for (auto& r : registry.getReaders())
            readers.add (r->getFileFormat().getName());

        for (auto& w : registry.getWriters())
            writers.add (w->getFileFormat().getName());

        EXPECT_EQ (readers.joinIntoString (","), "doc template,Quendra Sarn song,GuitarPro 6,GuitarPro 5,GuitarPro 4,GuitarPro 3");
        EXPECT_EQ (writers.joinIntoString (","), "Quendra Sarn song,GuitarPro 5,GuitarPro 4,GuitarPro 3");

        GpSongFixture builder (*fx.factory);
        auto song = builder.build();

        for (const auto* name : { "guitarpro 3", "GuitarPro 4", "GuitarPro 5" })
        {
            SongWriterHandle out;
            out.songManager = fx.manager;
            out.song = song;
            out.format = FileFormat (name, {}, false);
            auto stream = std::make_shared<juce::MemoryOutputStream>();
            out.stream = stream;
            registry.write (out);

            SongReadHandle in;
            in.songManager = fx.manager;
            in.stream = std::make_shared<juce::MemoryInputStream> (stream->getMemoryBlock(), true);
            registry.read (in);
            ASSERT_NE (in.song, nullptr);
            EXPECT_TRUE (in.format.getName().equalsIgnoreCase (name));
            EXPECT_EQ (in.song->countScoreTracks(), 4);
        }
    }

    TEST (GTPRegistry, ARefusedExportLeavesThePreviousFile)
    {
        GpFixture fx;
        auto registry = std::make_shared<FileFormatManager>();
        GuitarProFormats::registerFormats (*registry);

        GpSongFixture builder (*fx.factory);
        auto song = builder.build();
        auto doc = std::make_shared<SongDoc> (registry, fx.factory, fx.manager, song);
        const auto file = makeTempFolder ("export").getChildFile ("song.gp5");

        ASSERT_EQ (doc->saveToFile (file.getFullPathName()), "");
        juce::MemoryBlock before;
        ASSERT_TRUE (file.loadFileAsData (before));

        for (int i = 0; i < 28; ++i)
            builder.addTrack ("More", { 64 }, 0, 1, 127, 63);

        EXPECT_NE (doc->saveToFile (file.getFullPathName()), "");
        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        EXPECT_TRUE (before == after);
    }
}
