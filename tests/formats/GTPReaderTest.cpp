// The Guitar Pro 3-5 readers on files made by a byte builder: layouts, texts, merging of the
// two Guitar Pro 5 voices, conversions of effects, ties, endings, keys and channels.

#include "GTPTestSupport.h"

#include <limits>

namespace pvl::test
{
    namespace
    {
        /** A GP5 beat: flags, [status], duration, mask, note blocks, then the two closing bytes. */
        void gp5Beat (GpBytes& b, int flags, int duration, int mask, const std::function<void (GpBytes&)>& notes = {})
        {
            b.byte (flags);

            if ((flags & 0x40) != 0)
                b.byte (2);

            b.byte (duration);
            b.byte (mask);

            if (notes)
                notes (b);

            b.byte (0).byte (0);
        }

        /** A plain note block with type, dynamic and fret (GP5 adds its padding byte). */
        void plainNote (GpBytes& b, int version, int fret, int type = 1, int dynamic = 6)
        {
            b.byte (0x30).byte (type).byte (dynamic).byte (fret);

            if (version == 5)
                b.byte (0);
        }

        /** A measure of one beat of duration code 0 (a quarter) per entry, notes on the strings. */
        std::function<void (GpBytes&, int, int)> quarters (int version, std::vector<std::pair<int, int>> stringAndFret,
                                                           std::vector<int> types = {})
        {
            return [=] (GpBytes& b, int, int)
            {
                b.int32 ((int) stringAndFret.size());

                for (size_t i = 0; i < stringAndFret.size(); ++i)
                {
                    const auto [string, fret] = stringAndFret[i];
                    const int type = i < types.size() ? types[i] : 1;

                    auto body = [&, string = string, fret = fret] (GpBytes& bytes) { plainNote (bytes, version, fret, type); };

                    if (version == 5)
                        gp5Beat (b, 0, 0, 1 << (7 - string), body);
                    else
                    {
                        b.byte (0).byte (0).byte (1 << (7 - string));
                        body (b);
                    }
                }

                if (version == 5)
                    b.int32 (0);
            };
        }
    }

    //==============================================================================
    TEST (GTPReader, AcceptsExactlyItsVersionStrings)
    {
        struct Case { juce::String header; int reader; bool accepted; int index; };
        const Case cases[] = {
            { "FICHIER GUITAR PRO v3.00", 3, true, 0 },
            { "FICHIER GUITAR PRO v4.00", 4, true, 0 },
            { "FICHIER GUITAR PRO v4.06", 4, true, 1 },
            { "FICHIER GUITAR PRO L4.06", 4, true, 2 },
            { "FICHIER GUITAR PRO v5.00", 5, true, 0 },
            { "FICHIER GUITAR PRO v5.10", 5, true, 1 },
            { "FICHIER GUITAR PRO v5.10", 4, false, 0 },
            { "FICHIER GUITAR PRO v4.07", 4, false, 0 },
            { "fichier guitar pro v4.00", 4, false, 0 },
            { "FICHIER GUITAR PRO v3.00 ", 3, false, 0 },
        };

        for (const auto& c : cases)
        {
            GpBytes b;
            b.padded (c.header, 30);
            auto reader = GpFixture::makeReader (c.reader);
            SongReadHandle handle;
            auto stream = std::make_shared<juce::MemoryInputStream> (b.block(), true);
            reader->attach (handle, {}, stream);

            EXPECT_EQ (reader->canRead(), c.accepted) << c.header;
            EXPECT_EQ (stream->getPosition(), 0) << "the probe leaves the stream in place";

            if (c.accepted)
            {
                EXPECT_EQ (reader->getVersionIndex(), c.index) << c.header;
            }

            reader->finish();
        }

        EXPECT_EQ (GP3InputStream().getCharset(), "ascii");
        EXPECT_EQ (GP4InputStream().getCharset(), "UTF-8");
        EXPECT_EQ (GP5OutputStream().getCharset(), "UTF-8");
        EXPECT_EQ (GP4OutputStream().getFileFormat().getName(), "GuitarPro 4");
        EXPECT_EQ (GP3OutputStream().getFileFormat().getExtension(), "gp3");
        EXPECT_FALSE (GP5OutputStream().getFileFormat().isNative());
    }

    TEST (GTPReader, ReadsEveryLayoutFromItsOwnFile)
    {
        GpFixture fx;

        for (int version : { 3, 4, 5 })
        {
            for (bool v510 : { false, true })
            {
                if (v510 && version != 5)
                    continue;

                GpFileRecipe recipe;
                recipe.version = version;
                recipe.v510 = v510;
                recipe.measures = 2;
                recipe.tracks = 2;
                recipe.notices = { "a", "b", "c" };
                recipe.lyricsTrack = 2;
                recipe.lyricsText = "words";

                auto song = fx.read (version, makeGpFile (recipe));
                SCOPED_TRACE (version);
                EXPECT_EQ (song->getName(), "Song");
                EXPECT_EQ (song->getRemarks(), "abc");
                ASSERT_EQ (song->countMeasureHeaders(), 2);
                ASSERT_EQ (song->countScoreTracks(), 2);
                EXPECT_EQ (song->getMeasureHeader (1)->getStart(), 960 + 3840);
                EXPECT_EQ (trackOf (*song, 1).getName(), "Track 2");
                EXPECT_EQ (trackOf (*song, 1).getNumStrings(), 6);
                EXPECT_EQ (trackOf (*song, 0).getLyric().getText(), "");
                EXPECT_EQ (trackOf (*song, 1).getLyric().getText(), version == 3 ? "" : "words");
                EXPECT_EQ (trackOf (*song, 0).getMeasure (1)->getNumBeats(), 1);
                EXPECT_TRUE (song->getChannelInfos().empty());
            }
        }
    }

    TEST (GTPReader, SizedStringsConsumeTheirStoredSize)
    {
        struct Case { int size; juce::String text; int follow; juce::String expected; };
        const Case cases[] = {
            { 0, "abc", 3, "abc" },         // size below 2: the length byte decides
            { 1, "abc", 3, "abc" },
            { 21, "Hello", 20, "Hello" },   // 20 bytes follow, the first 5 are the text
            { 4, "abcdef", 3, "abc" },      // a length beyond the field keeps what the field has
        };

        GpFixture fx;

        for (const auto& c : cases)
        {
            GpBytes b;
            b.padded ("FICHIER GUITAR PRO v4.00", 30);
            b.int32 (c.size).byte ((int) c.text.length());
            b.raw (c.text.substring (0, juce::jmin (c.follow, c.text.length())));
            b.fill (0, c.follow - juce::jmin (c.follow, c.text.length()));

            // The rest of a minimal file, without its title.
            GpFileRecipe recipe;
            recipe.version = 4;
            const auto tail = makeGpFile (recipe);
            const auto skipTitle = 31 + 4 + 1 + 4;
            b.out.write (static_cast<const char*> (tail.getData()) + skipTitle, tail.getSize() - (size_t) skipTitle);

            auto song = fx.read (4, b.block());
            EXPECT_EQ (song->getName(), c.expected) << c.size;
            EXPECT_EQ (song->countScoreTracks(), 1) << "the rest of the file is read in step";
        }
    }

    TEST (GTPReader, TextEncodingFollowsTheVersion)
    {
        GpFixture fx;

        auto titled = [] (int version, std::initializer_list<int> titleBytes)
        {
            GpFileRecipe recipe;
            recipe.version = version;
            recipe.title = {};
            auto bytes = makeGpFile (recipe);
            GpBytes b;
            b.out.write (bytes.getData(), 31);
            b.int32 ((int) titleBytes.size() + 1).byte ((int) titleBytes.size()).bytes (titleBytes);
            b.out.write (static_cast<const char*> (bytes.getData()) + 36, bytes.getSize() - 36);
            return b.block();
        };

        EXPECT_EQ (fx.read (3, titled (3, { 'C', 'a', 'f', 0xe9 }))->getName(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
        EXPECT_EQ (fx.read (4, titled (4, { 'C', 'a', 'f', 0xc3, 0xa9 }))->getName(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
        EXPECT_NE (fx.read (5, titled (5, { 'C', 'a', 'f', 0xe9 }))->getName(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
        EXPECT_EQ (fx.read (4, titled (4, { 'a', 0, 'b' }))->getName(), "a") << "a text ends at a zero byte";
    }

    //==============================================================================
    TEST (GTPReader, MergesTheTwoGuitarPro5VoicesByStart)
    {
        GpFixture fx;
        GpFileRecipe recipe;
        recipe.measure = [] (GpBytes& b, int, int)
        {
            b.int32 (2);
            gp5Beat (b, 0, -1, 0x40, [] (GpBytes& n) { plainNote (n, 5, 1); });   // half notes on string 1
            gp5Beat (b, 0, -1, 0x40, [] (GpBytes& n) { plainNote (n, 5, 3); });
            b.int32 (4);

            for (int i = 0; i < 4; ++i)
                gp5Beat (b, 0, 0, 0x20, [i] (GpBytes& n) { plainNote (n, 5, 10 + i); });   // quarters on string 2
        };

        auto song = fx.read (5, makeGpFile (recipe));
        auto& measure = *trackOf (*song, 0).getMeasure (0);
        ASSERT_EQ (measure.getNumBeats(), 4);

        for (int i = 0; i < 4; ++i)
        {
            auto& beat = *measure.getBeats()[(size_t) i];
            EXPECT_EQ (beat.getStart(), 960 + 960 * i);
            EXPECT_EQ (beat.getDuration().getValue(), 4);
            const auto& notes = beat.getVoice()->getNotes();
            ASSERT_EQ (notes.size(), i % 2 == 0 ? 2u : 1u);
            EXPECT_EQ (notes.back()->getString(), 2);
            EXPECT_EQ (notes.back()->getFret(), 10 + i);

            if (i % 2 == 0)
            {
                EXPECT_EQ (notes.front()->getString(), 1);
            }
        }
    }

    TEST (GTPReader, EmptyGuitarPro5VoicesLeaveNoBeats)
    {
        GpFixture fx;
        GpFileRecipe recipe;
        recipe.measure = [] (GpBytes& b, int, int)
        {
            b.int32 (1);
            gp5Beat (b, 0x40, -2, 0);               // a whole rest
            b.int32 (1);
            b.byte (0x40).byte (0).byte (-2).byte (0).byte (0).byte (0);   // an empty beat
        };

        auto song = fx.read (5, makeGpFile (recipe));
        auto& measure = *trackOf (*song, 0).getMeasure (0);
        ASSERT_EQ (measure.getNumBeats(), 1);
        EXPECT_FALSE (measure.getBeats()[0]->getVoice()->isEmpty());
        EXPECT_EQ (measure.getBeats()[0]->getVoice()->getNumNotes(), 0);
        EXPECT_EQ (measure.getBeats()[0]->getDuration().getValue(), 1);
    }

    TEST (GTPReader, TiedNotesTakeTheLastFretOnTheirString)
    {
        GpFixture fx;

        for (int version : { 3, 4, 5 })
        {
            GpFileRecipe recipe;
            recipe.version = version;
            recipe.measures = 2;
            recipe.header = [version] (GpBytes& b, int i)
            {
                if (version == 5) i == 0 ? b.bytes ({ 0x03, 2, 4, 1, 0, 0, 0, 0, 0 }) : b.bytes ({ 0, 0, 0 });
                else              i == 0 ? b.bytes ({ 0x03, 2, 4 }) : b.bytes ({ 0 });
            };
            recipe.measure = [version] (GpBytes& b, int m, int t)
            {
                if (m == 0) quarters (version, { { 3, 7 }, { 3, 0 } }, { 1, 2 }) (b, m, t);
                else        quarters (version, { { 3, 0 }, { 2, 0 } }, { 2, 2 }) (b, m, t);
            };

            auto song = fx.read (version, makeGpFile (recipe));
            SCOPED_TRACE (version);
            EXPECT_EQ (beatOf (*song, 0, 0, 1).getVoice()->getNotes()[0]->getFret(), 7) << "tie within the measure";
            EXPECT_TRUE (beatOf (*song, 0, 0, 1).getVoice()->getNotes()[0]->isTied());
            EXPECT_EQ (beatOf (*song, 0, 1, 0).getVoice()->getNotes()[0]->getFret(), 7) << "tie across the bar line";
            EXPECT_EQ (beatOf (*song, 0, 1, 1).getVoice()->getNotes()[0]->getFret(), 0) << "nothing earlier on string 2";
        }
    }

    TEST (GTPReader, ANoteOnAStringTheTrackLacksIsReadAndDropped)
    {
        GpFixture fx;

        for (int version : { 3, 4, 5 })
        {
            GpFileRecipe recipe;
            recipe.version = version;
            recipe.stringCount = 4;
            recipe.header = [version] (GpBytes& b, int)
            {
                version == 5 ? b.bytes ({ 0x03, 2, 4, 1, 0, 0, 0, 0, 0 }) : b.bytes ({ 0x03, 2, 4 });
            };
            recipe.measure = quarters (version, { { 6, 5 }, { 1, 9 } });

            auto song = fx.read (version, makeGpFile (recipe));
            SCOPED_TRACE (version);
            auto& measure = *trackOf (*song, 0).getMeasure (0);
            ASSERT_EQ (measure.getNumBeats(), 2);
            EXPECT_EQ (measure.getBeats()[0]->getVoice()->getNumNotes(), 0);
            ASSERT_EQ (measure.getBeats()[1]->getVoice()->getNumNotes(), 1);
            EXPECT_EQ (measure.getBeats()[1]->getVoice()->getNotes()[0]->getFret(), 9);
        }
    }

    //==============================================================================
    TEST (GTPReader, ConvertsBeatAndNoteEffects)
    {
        GpFixture fx;

        // A bend (0, 0), (30, 100), (60, 100) on a Guitar Pro 4 note with a hammer: the bend
        // comes last in Guitar Pro 4 and survives; in Guitar Pro 5 the hammer drops it.
        auto bendNote = [] (int version)
        {
            return [version] (GpBytes& b, int, int)
            {
                b.int32 (1);
                auto note = [version] (GpBytes& n)
                {
                    n.byte (0x38).byte (1).byte (6).byte (5);

                    if (version == 5)
                        n.byte (0);

                    n.byte (0x03).byte (0x00);                     // bend, hammer
                    n.byte (1).int32 (0).int32 (3);
                    n.int32 (0).int32 (0).byte (0).int32 (30).int32 (100).byte (0).int32 (60).int32 (100).byte (0);
                };

                if (version == 5) { gp5Beat (b, 0, -2, 0x40, note); b.int32 (0); }
                else              { b.byte (0).byte (-2).byte (0x40); note (b); }
            };
        };

        for (int version : { 4, 5 })
        {
            GpFileRecipe recipe;
            recipe.version = version;
            recipe.measure = bendNote (version);
            auto song = fx.read (version, makeGpFile (recipe));
            auto& effect = beatOf (*song, 0, 0, 0).getVoice()->getNotes()[0]->getEffect();

            if (version == 4)
            {
                ASSERT_TRUE (effect.hasBend());
                const auto& points = effect.getBend()->getPoints();
                ASSERT_EQ (points.size(), 3u);
                EXPECT_EQ (points[1].position, 6);
                EXPECT_EQ (points[1].value, 4);
                EXPECT_EQ (points[2].position, 12);
                EXPECT_FALSE (effect.isHammer());
            }
            else
            {
                EXPECT_FALSE (effect.hasBend());
                EXPECT_TRUE (effect.isHammer());
            }

            EXPECT_EQ (beatOf (*song, 0, 0, 0).getVoice()->getVelocity(), 95) << "dynamic 6";
        }

        // A GP3 dip of 50 and a stroke; GP4 and GP5 read the same stroke bytes the other way round.
        struct StrokeCase { int version; int direction; };
        const StrokeCase strokes[] = { { 3, Stroke::up }, { 4, Stroke::up }, { 5, Stroke::down } };

        for (const auto& c : strokes)
        {
            GpFileRecipe recipe;
            recipe.version = c.version;
            recipe.measure = [c] (GpBytes& b, int, int)
            {
                b.int32 (1).byte (0x08).byte (-2);

                if (c.version == 3)
                    b.byte (0x60).byte (0).int32 (50).byte (0).byte (3);   // dip of 50, stroke (0, 3)
                else
                    b.byte (0x40).byte (0).byte (0).byte (3);             // stroke (0, 3)

                b.byte (0x40);
                plainNote (b, c.version, 2);

                if (c.version == 5)
                    b.byte (0).byte (0).int32 (0);
            };

            auto song = fx.read (c.version, makeGpFile (recipe));
            auto& beat = beatOf (*song, 0, 0, 0);
            SCOPED_TRACE (c.version);
            EXPECT_EQ (beat.getStroke().getDirection(), c.direction);
            EXPECT_EQ (beat.getStroke().getValue(), 32);

            if (c.version == 3)
            {
                auto& bar = beat.getVoice()->getNotes()[0]->getEffect().getTremoloBar();
                ASSERT_NE (bar, nullptr);
                ASSERT_EQ (bar->getNumPoints(), 3);
                EXPECT_EQ (bar->getPoints()[1].position, 6);
                EXPECT_EQ (bar->getPoints()[1].value, -2);
                EXPECT_EQ (bar->getPoints()[2].value, 0);
            }
        }
    }
}

namespace pvl::test
{
    TEST (GTPReader, DurationsAndTuplets)
    {
        struct Case { int version; int code; int tuplet; int value; int enters; int times; };
        const Case cases[] = {
            { 5, 4, 13, 64, 13, 8 },
            { 4, 4, 13, 64, 1, 1 },         // 13 is a Guitar Pro 5 tuplet only
            { 4, 1, 3, 8, 3, 2 },
            { 3, 2, 5, 16, 5, 4 },
            { 4, 2, 12, 16, 12, 8 },
            { 4, 9, 0, 64, 1, 1 },          // codes beyond a sixty-fourth are held there
            { 4, -7, 0, 1, 1, 1 },
            { 5, 3, 3, 32, 3, 2 },
        };

        GpFixture fx;

        for (const auto& c : cases)
        {
            GpFileRecipe recipe;
            recipe.version = c.version;
            recipe.measure = [c] (GpBytes& b, int, int)
            {
                // The beat under test, then a whole rest.
                b.int32 (2).byte ((c.tuplet != 0 ? 0x20 : 0) | (c.version == 5 ? 0x40 : 0));

                if (c.version == 5)
                    b.byte (2);

                b.byte (c.code);

                if (c.tuplet != 0)
                    b.int32 (c.tuplet);

                b.byte (0);

                if (c.version == 5)
                    b.byte (0).byte (0);

                b.byte (0x40).byte (2).byte (-2).byte (0);

                if (c.version == 5)
                    b.byte (0).byte (0).int32 (0);
            };

            auto song = fx.read (c.version, makeGpFile (recipe));
            SCOPED_TRACE (juce::String (c.version) + " " + juce::String (c.code) + " " + juce::String (c.tuplet));
            auto& d = beatOf (*song, 0, 0, 0).getDuration();
            EXPECT_EQ (d.getValue(), c.value);
            EXPECT_EQ (d.getDivisionType().getEnters(), c.enters);
            EXPECT_EQ (d.getDivisionType().getTimes(), c.times);
            EXPECT_EQ (beatOf (*song, 0, 0, 1).getStart(), 960 + d.getTicks());
        }
    }

    TEST (GTPReader, HeadersRepeatsEndingsMarkersAndKeys)
    {
        GpFixture fx;

        // Guitar Pro 4: a repeat start with ending 1, then ending byte 2 -> {2}; a later ending
        // byte 2 after a new repeat start -> {1, 2}. Repeat end byte 3 stays 3.
        GpFileRecipe gp4;
        gp4.version = 4;
        gp4.measures = 10;
        gp4.header = [] (GpBytes& b, int i)
        {
            switch (i)
            {
                case 0: b.bytes ({ 0x17, 4, 4, 1 }); break;                          // start, ending 1
                case 1: b.bytes ({ 0x18, 3, 2 }); break;                             // end x3, ending 2
                case 2: b.bytes ({ 0x34, 2 }); b.sized ("Verse").bytes ({ 1, 2, 3, 0 }); break;
                case 4: b.bytes ({ 0x40, -3, 0 }); break;                             // three flats
                default: b.byte (0); break;
            }
        };

        auto song = fx.read (4, makeGpFile (gp4));
        EXPECT_EQ (song->getMeasureHeader (0)->getAlternateEndings(), 1);
        EXPECT_EQ (song->getMeasureHeader (1)->getAlternateEndings(), 2);
        EXPECT_EQ (song->getMeasureHeader (1)->getCloseRepeat(), 3);
        EXPECT_EQ (song->getMeasureHeader (2)->getAlternateEndings(), 3);
        ASSERT_TRUE (song->getMeasureHeader (2)->hasMarker());
        EXPECT_EQ (song->getMeasureHeader (2)->getMarker()->getText(), "Verse");
        EXPECT_EQ (song->getMeasureHeader (2)->getMarker()->getMeasure(), 3);

        for (int m = 0; m < 10; ++m)
            EXPECT_EQ (trackOf (*song, 0).getMeasure (m)->getKeySignature(), m < 4 ? 0 : 10) << "measure " << m + 1;

        // Guitar Pro 5: repeat end byte 3 is 2 repeats; the marker comes before the ending mask.
        GpFileRecipe gp5;
        gp5.measures = 2;
        gp5.header = [] (GpBytes& b, int i)
        {
            if (i == 0)
                b.bytes ({ 0x03, 7, 8, 2, 2, 2, 1, 0, 1 });                          // 7/8, eighth feel
            else
            {
                b.bytes ({ 0x38, 3 });
                b.sized ("Solo").bytes ({ 0, 0, 0, 0 });
                b.bytes ({ 0x06, 2 });                                               // endings 2 and 3
            }
        };

        song = fx.read (5, makeGpFile (gp5));
        auto& h1 = *song->getMeasureHeader (0);
        auto& h2 = *song->getMeasureHeader (1);
        EXPECT_EQ (h1.getNumerator(), 7);
        EXPECT_EQ (h1.getDenominatorValue(), 8);
        EXPECT_EQ (h1.getTripletFeel(), MeasureHeader::tripletFeelEighth);
        EXPECT_EQ (h2.getStart(), 960 + 7 * 480);
        EXPECT_EQ (h2.getCloseRepeat(), 2);
        EXPECT_EQ (h2.getAlternateEndings(), 6);
        EXPECT_EQ (h2.getMarker()->getText(), "Solo");
        EXPECT_EQ (h2.getTripletFeel(), MeasureHeader::tripletFeelSixteenth);
    }

    TEST (GTPReader, ChannelsFromTheTable)
    {
        GpFixture fx;
        GpFileRecipe recipe;
        recipe.version = 4;
        recipe.tracks = 5;
        recipe.channel = [] (int t) { return t == 0 ? 10 : t < 3 ? 3 : t == 3 ? std::numeric_limits<int>::min() : 5; };
        recipe.effectChannel = [] (int t) { return t == 0 ? 11 : t < 3 ? 4 : std::numeric_limits<int>::min(); };

        auto song = fx.read (4, makeGpFile (recipe));
        auto params = [] (const ScoreTrack& t)
        {
            juce::StringArray list;

            for (auto& p : t.getChannelParams())
                list.add (p->getName() + "=" + p->getValue());

            return list.joinIntoString (",");
        };

        EXPECT_EQ (trackOf (*song, 0).getBank(), 128);
        EXPECT_EQ (params (trackOf (*song, 0)), "gm-channel-1=9,gm-channel-2=9");
        EXPECT_EQ (trackOf (*song, 1).getProgram(), 2);
        EXPECT_EQ (params (trackOf (*song, 1)), "gm-channel-1=2,gm-channel-2=3");
        EXPECT_EQ (params (trackOf (*song, 2)), "") << "a second track on one entry shares its channel";
        EXPECT_EQ (trackOf (*song, 2).getProgram(), 2);
        EXPECT_EQ (params (trackOf (*song, 3)), "") << "a channel outside the table assigns nothing";
        EXPECT_EQ (params (trackOf (*song, 4)), "gm-channel-1=4,gm-channel-2=-2147483649");
        EXPECT_EQ (trackOf (*song, 0).getMeasure (0)->getClef(), Measure::drumClef);
    }

    TEST (GTPReader, CountsAndTemposOutsideTheFormat)
    {
        GpFixture fx;

        struct Case { int measures; int tracks; bool readable; };
        const Case cases[] = { { 8192, 1, false }, { 1, 32, false }, { 1, -1, false }, { -1, 1, false }, { 0, 0, true } };

        for (const auto& c : cases)
        {
            GpFileRecipe recipe;
            recipe.measures = c.measures;
            recipe.tracks = c.tracks;
            recipe.header = [] (GpBytes&, int) {};
            recipe.measure = [] (GpBytes&, int, int) {};
            const auto bytes = makeGpFile (recipe);

            EXPECT_EQ (fx.readFailure (5, bytes), c.readable ? "" : "Unable to read document") << c.measures << " " << c.tracks;
        }

        GpFileRecipe slow;
        slow.tempo = 0;
        EXPECT_EQ (fx.read (5, makeGpFile (slow))->getMeasureHeader (0)->getTempoValue(), 1);
        slow.tempo = -40;
        EXPECT_EQ (fx.read (5, makeGpFile (slow))->getMeasureHeader (0)->getTempoValue(), 1);
    }

    TEST (GTPReader, Version510MixTableChangesTheTempo)
    {
        GpFixture fx;
        GpFileRecipe recipe;
        recipe.v510 = true;
        recipe.measures = 2;
        recipe.measure = [] (GpBytes& b, int m, int)
        {
            b.int32 (1).byte (m == 1 ? 0x50 : 0x40).byte (2).byte (-2);

            if (m == 1)
            {
                // Mix table: instrument, 16 bytes, six unchanged levels, tempo name, tempo 90,
                // its duration byte, the v5.10 byte, two bytes, two texts.
                b.byte (0xff).fill (0xff, 16).fill (0xff, 6).sized ({}).int32 (90);
                b.byte (0).byte (0).byte (0).byte (0).sized ({}).sized ({});
            }

            b.byte (0).byte (0).byte (0).int32 (0);
        };

        auto song = fx.read (5, makeGpFile (recipe));
        EXPECT_EQ (song->getMeasureHeader (0)->getTempoValue(), 120);
        EXPECT_EQ (song->getMeasureHeader (1)->getTempoValue(), 90);
    }
}
