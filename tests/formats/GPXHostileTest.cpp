#include "GPXTestSupport.h"

namespace pvl::test
{
    namespace
    {
        juce::String minimalWith (const juce::String& lists)
        {
            return "<GPIF><Score/><Tracks><Track id=\"0\"/></Tracks>" + lists + "</GPIF>";
        }

        juce::String repeated (const juce::String& item, int count)
        {
            juce::MemoryOutputStream out;

            for (int i = 0; i < count; ++i)
                out << item;

            return out.toString();
        }
    }

    TEST (GPXHostile, DocumentsBeyondTheLimitsAreRefused)
    {
        const auto deep = repeated ("<a>", 100000) + repeated ("</a>", 100000);
        const auto ids = [] (int count) { juce::String s; for (int i = 0; i < count; ++i) s << "0 "; return s.trimEnd(); };

        const std::vector<std::pair<const char*, juce::String>> cases {
            { "100000 levels", "<GPIF><Score/>" + deep + "</GPIF>" },
            { "master bars", minimalWith ("<MasterBars>" + repeated ("<MasterBar/>", GPXDocumentReader::maxMasterBars + 1) + "</MasterBars>") },
            { "tracks", "<GPIF><Score/><Tracks>" + repeated ("<Track/>", GPXDocumentReader::maxTracks + 1) + "</Tracks></GPIF>" },
            { "beats of a voice", minimalWith ("<Voices><Voice id=\"0\"><Beats>" + ids (GPXDocumentReader::maxBeatsPerVoice + 1) + "</Beats></Voice></Voices>") },
            { "notes of a beat", minimalWith ("<Beats><Beat id=\"0\"><Notes>" + ids (GPXDocumentReader::maxNotesPerBeat + 1) + "</Notes></Beat></Beats>") },
            { "strings of a tuning", "<GPIF><Score/><Tracks><Track><Properties><Property name=\"Tuning\"><Pitches>"
                                     + ids (GPXDocumentParser::maxStrings + 1) + "</Pitches></Property></Properties></Track></Tracks></GPIF>" },
        };

        for (const auto& [what, text] : cases)
        {
            GpFixture fx;
            const auto started = juce::Time::getMillisecondCounterHiRes();
            EXPECT_EQ (gpxFailure (fx, bcfsOf (text)), "Unable to read document") << what;
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1500.0) << what;
        }

        // Right at the limits the song is built.
        GpFixture fx;
        auto song = readGpif (fx, minimalWith ("<MasterBars>" + repeated ("<MasterBar><Bars>0</Bars></MasterBar>", 200) + "</MasterBars>"));
        ASSERT_NE (song, nullptr);
        EXPECT_EQ (song->countMeasureHeaders(), 200);
    }

    TEST (GPXHostile, HugeNumbersGiveABoundedSong)
    {
        GpFixture fx;
        const juce::String big = "99999999999999999999";
        auto song = readGpif (fx, "<GPIF><Score/><MasterTrack><Automations><Automation><Type>Tempo</Type><Bar>-" + big
                                  + "</Bar><Value>" + big + " " + big + "</Value></Automation></Automations></MasterTrack>"
                                  "<Tracks><Track><Color>" + big + " -1 300</Color><Properties><Property name=\"Tuning\"><Pitches>" + big
                                  + " -" + big + "</Pitches></Property></Properties></Track></Tracks>"
                                  "<MasterBars><MasterBar><Time>" + big + "/" + big + "</Time><Key><AccidentalCount>-" + big
                                  + "</AccidentalCount></Key><Repeat end=\"true\" count=\"" + big + "\"/><Bars>0</Bars></MasterBar>"
                                  "<MasterBar><Time>3/4</Time><Bars>0</Bars></MasterBar></MasterBars>"
                                  "<Bars><Bar id=\"0\"><Voices>0</Voices></Bar></Bars><Voices><Voice id=\"0\"><Beats>0 1</Beats></Voice></Voices>"
                                  "<Beats><Beat id=\"0\"><Rhythm ref=\"0\"/><Notes>0 1</Notes><Tremolo>1/" + big + "</Tremolo></Beat>"
                                  "<Beat id=\"1\"><Rhythm ref=\"1\"/></Beat></Beats>"
                                  "<Notes><Note id=\"0\"><Trill>" + big + "</Trill><Properties><Property name=\"Midi\"><Number>" + big
                                  + "</Number></Property><Property name=\"Bended\"><Enable/></Property><Property name=\"BendOriginValue\"><Float>-"
                                  + big + "</Float></Property><Property name=\"BendDestinationValue\"><Float>" + big
                                  + "</Float></Property><Property name=\"BendDestinationOffset\"><Float>-" + big + "</Float></Property></Properties></Note>"
                                  "<Note id=\"1\"><Properties><Property name=\"Tone\"><Step>" + big + "</Step></Property><Property name=\"Octave\"><Number>"
                                  + big + "</Number></Property></Properties></Note></Notes>"
                                  "<Rhythms><Rhythm id=\"0\"><NoteValue>Quarter</NoteValue><PrimaryTuplet num=\"" + big + "\" den=\"" + big
                                  + "\"/></Rhythm><Rhythm id=\"1\"><NoteValue>Half</NoteValue><PrimaryTuplet num=\"0\" den=\"0\"/></Rhythm></Rhythms></GPIF>");

        ASSERT_NE (song, nullptr);
        const auto& headers = song->getMeasureHeaders();
        ASSERT_EQ (headers.size(), 2u);
        EXPECT_EQ (headers[0]->getTempoValue(), 999);
        EXPECT_EQ (headers[0]->getNumerator(), TimeSignature::maxNumerator);
        EXPECT_EQ (headers[0]->getDenominatorValue(), 4);
        EXPECT_LE (headers[0]->getCloseRepeat(), MeasureHeader::maxRepeatCount);
        EXPECT_EQ (headers[1]->getStart(), headers[0]->getStart() + headers[0]->getTimeSignature().getBarTicks());
        EXPECT_EQ (headers[1]->getNumerator(), 3);

        const auto& beats = trackOf (*song, 0).getMeasure (0)->getBeats();
        ASSERT_EQ (beats.size(), 2u);
        EXPECT_EQ (beats[0]->getDuration().getTicks(), 960);
        EXPECT_EQ (beats[1]->getDuration().getTicks(), 1920);
    }

    TEST (GPXHostile, TextWithoutZeroEndsAtItsLastByte)
    {
        GpFixture fx;
        const auto text = "<GPIF><Score><Title>End</Title></Score></GPIF>";
        GPIFInputStream reader;
        SongReadHandle handle;
        handle.songManager = fx.manager;
        juce::MemoryInputStream in (text, std::strlen (text), false);
        reader.attach (handle, "x.gpif", std::make_shared<juce::MemoryInputStream> (text, std::strlen (text), false));
        EXPECT_FALSE (reader.canRead());                  // a memory stream is not a ".gpif" file
        auto song = reader.parseDocument (&in);
        ASSERT_NE (song, nullptr);
        EXPECT_EQ (song->getName(), "End");
        reader.finish();
    }

    TEST (GPXHostile, TextThatJucesParserMisreadsIsRefusedFirst)
    {
        // A character cut short at the end made JUCE's parser read past the text; a processing
        // instruction followed by text inside an element made it loop.
        const std::vector<std::pair<const char*, std::string>> cases {
            { "cut UTF-8 character", std::string ("<8\xfc<", 4) },
            { "invalid UTF-8 in a title", std::string ("<GPIF><Score><Title>\xc3</Title></Score></GPIF>") },
            { "instruction inside an element", std::string ("<GPIF><Score><?x?>a</Score></GPIF>") },
        };

        for (const auto& [what, text] : cases)
        {
            GpFixture fx;
            GPIFInputStream reader;
            juce::MemoryInputStream in (text.data(), text.size(), false);

            try
            {
                reader.parseDocument (&in);
                ADD_FAILURE() << what << ": read";
            }
            catch (const GTPFormatException& e)
            {
                EXPECT_EQ (e.getMessage(), "Unable to read document") << what;
            }
        }
    }
}
