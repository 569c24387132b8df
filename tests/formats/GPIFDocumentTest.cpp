#include "GPXTestSupport.h"

namespace pvl::test
{
    namespace
    {
        std::unique_ptr<juce::XmlElement> parseGpif (const juce::String& text)
        {
            auto root = juce::parseXML (text);
            EXPECT_NE (root, nullptr);
            return root;
        }
    }

    TEST (GPXDocumentReader, ValueConversions)
    {
        const std::vector<std::pair<juce::String, int>> ints {
            { "50.5", 50 }, { "100.000000", 100 }, { "-50.5", -50 }, { "  7x", 7 }, { "abc", 0 }, { "", 0 },
            { "99999999999999999999", std::numeric_limits<int>::max() }, { "-99999999999999999999", std::numeric_limits<int>::min() }
        };

        for (const auto& [text, value] : ints)
            EXPECT_EQ (GPXDocumentReader::intValue (text), value) << text;

        EXPECT_EQ (GPXDocumentReader::intList ("12 13 14", ' '), (std::vector<int> { 12, 13, 14 }));
        EXPECT_EQ (GPXDocumentReader::intList ("12  13", ' '), (std::vector<int> { 12, 0, 13 }));
        EXPECT_EQ (GPXDocumentReader::intList ("3/4", '/'), (std::vector<int> { 3, 4 }));
        EXPECT_TRUE (GPXDocumentReader::intList ("", ' ').empty());

        for (const auto& [text, value] : std::vector<std::pair<juce::String, bool>> {
                 { "", false }, { "TRUE", true }, { "yes", true }, { "0", false }, { "2", true }, { "false", false } })
            EXPECT_EQ (GPXDocumentReader::boolValue (text), value) << text;
    }

    TEST (GPXDocumentReader, RecordsFromTheElements)
    {
        auto root = parseGpif (R"(<anyRoot>
            <score><title>Song</title><WordsAndMusic> Both </WordsAndMusic></score>
            <Tracks><Track id="3"><Name>First</Name><Color>1 2 3</Color></Track></Tracks>
            <Tracks><Track id="4"/></Tracks>
            <MasterBars>
              <MasterBar><Time>3/4</Time><Repeat start="true" end="true"/><Key><AccidentalCount>-2</AccidentalCount></Key></MasterBar>
              <MasterBar><Repeat start="false" end="false" count="5"/></MasterBar>
              <MasterBar><Repeat end="yes" count="3"/></MasterBar>
            </MasterBars>
            <Bars><Bar ID="5"><Voices>0 -1 -1 -1</Voices></Bar></Bars>
            <Beats><Beat id="1"><Rhythm ref="7"/><Notes>12  13</Notes><Tremolo>1/8</Tremolo></Beat></Beats>
            <Notes><Note id="1"><Tie origin="true"/><Properties><Property name="BendDestinationValue"><Float>50.5</Float></Property>
                                                       <Property name="fret"><Fret>7</Fret></Property></Properties></Note></Notes>
            <Notes><Note id="2"><Tie destination="TRUE"/><AntiAccent>normal</AntiAccent></Note></Notes>
            <Rhythms><Rhythm id="1"><PrimaryTuplet/></Rhythm><Rhythm id="2"><AugmentationDot count="2"/></Rhythm></Rhythms>
          </anyRoot>)");

        GPXDocument doc;
        GPXDocumentReader reader (doc, *root);
        ASSERT_TRUE (reader.readAll());

        EXPECT_EQ (doc.title, "Song");
        EXPECT_EQ (doc.wordsAndMusic, "Both");

        ASSERT_EQ (doc.tracks.size(), 1u);              // only the first "Tracks"
        EXPECT_EQ (doc.tracks[0]->id, 3);
        EXPECT_EQ (doc.tracks[0]->colour, (std::vector<int> { 1, 2, 3 }));

        ASSERT_EQ (doc.masterBars.size(), 3u);
        EXPECT_EQ (doc.masterBars[0]->time, (std::vector<int> { 3, 4 }));
        EXPECT_TRUE (doc.masterBars[0]->repeatStart);
        EXPECT_EQ (doc.masterBars[0]->repeatCount, 0);
        EXPECT_EQ (doc.masterBars[0]->keyAccidentalCount, -2);
        EXPECT_EQ (doc.masterBars[1]->repeatCount, 0);  // count read only at a repeat end
        EXPECT_EQ (doc.masterBars[2]->repeatCount, 3);

        EXPECT_EQ (doc.bars[0]->id, 0);                 // attribute names match exactly
        EXPECT_EQ (doc.bars[0]->voiceIds, (std::vector<int> { 0, -1, -1, -1 }));

        EXPECT_EQ (doc.beats[0]->rhythmRef, 7);
        EXPECT_EQ (doc.beats[0]->noteIds, (std::vector<int> { 12, 0, 13 }));
        EXPECT_EQ (doc.beats[0]->tremolo, (std::vector<int> { 1, 8 }));

        ASSERT_EQ (doc.notes.size(), 2u);               // both "Notes" lists
        EXPECT_EQ (doc.notes[0]->bendDestinationValue, 50);
        EXPECT_EQ (doc.notes[0]->fret, 7);              // property names match with case ignored
        EXPECT_FALSE (doc.notes[0]->tieDestination);
        EXPECT_TRUE (doc.notes[1]->tieDestination);
        EXPECT_TRUE (doc.notes[1]->ghost);
        EXPECT_EQ (doc.notes[1]->fret, -1);

        EXPECT_EQ (doc.rhythms[0]->tupletNum, 0);
        EXPECT_EQ (doc.rhythms[0]->tupletDen, 0);
        EXPECT_EQ (doc.rhythms[1]->tupletNum, 1);
        EXPECT_EQ (doc.rhythms[1]->augmentationDots, 2);
    }

    TEST (GPXDocumentReader, WithoutScoreTheReadFails)
    {
        auto root = parseGpif ("<GPIF><Tracks/></GPIF>");
        GPXDocument doc;
        EXPECT_FALSE (GPXDocumentReader (doc, *root).readAll());

        GpFixture fx;
        EXPECT_EQ (gpxFailure (fx, bcfsOf ("<GPIF><Tracks/></GPIF>")), "Unable to read document");
        EXPECT_NE (gpxFailure (fx, bcfsOf ("<GPIF><Score></GPIF>")), "");
        EXPECT_EQ (gpxFailure (fx, buildBcfs ({ { "other.xml", textBlock ("<GPIF><Score/></GPIF>") } })), "Unable to read document");
    }
}
