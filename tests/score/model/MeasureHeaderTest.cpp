#include "score/model/Marker.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "ModelTestUtils.h"

using namespace pvl;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace measure_header_test
{
    struct HeaderFixture : public ::testing::Test
    {
        /** Reads consecutive "Bar" elements as a song reader does. */
        std::vector<std::shared_ptr<MeasureHeader>> readBars (const juce::String& bars)
        {
            auto index = test::parseXml ("<BarIndex>" + bars + "</BarIndex>");
            std::vector<std::shared_ptr<MeasureHeader>> headers;
            juce::int64 start = 960;

            for (auto* bar : index->getChildWithTagNameIterator ("Bar"))
            {
                auto header = factory.createMeasureHeader();
                header->readXml (factory, *bar, (int) headers.size() + 1, start,
                                 headers.empty() ? nullptr : headers.back().get());
                start += header->getLength();
                headers.push_back (header);
            }

            return headers;
        }

        static juce::String writeBars (const std::vector<std::shared_ptr<MeasureHeader>>& headers)
        {
            juce::String text;
            const MeasureHeader* previous = nullptr;

            for (auto& header : headers)
            {
                juce::XmlElement bar ("Bar");
                header->writeXml (bar, previous);
                text << test::toText (bar).trim();
                previous = header.get();
            }

            return text;
        }

        SongFactory factory;
    };
}
using namespace measure_header_test;

TEST_F (HeaderFixture, TempoAndTimeSignatureAreWrittenWhereTheyChange)
{
    struct Case { const char* label; const char* bars; const char* rewritten; std::vector<int> tempos; std::vector<int> numerators; };

    const Case cases[] =
    {
        { "first bar always carries tempo and time signature",
          R"(<Bar/>)",
          R"(<Bar id="1" tempo="120" sarn_set="0"><time_sign numerator="4" duration="4"/></Bar>)",
          { 120 }, { 4 } },
        { "an unchanged tempo is inherited",
          R"(<Bar tempo="100"/><Bar/><Bar tempo="0"/><Bar tempo="-5"/>)",
          R"(<Bar id="1" tempo="100" sarn_set="0"><time_sign numerator="4" duration="4"/></Bar><Bar id="2" sarn_set="0"/><Bar id="3" sarn_set="0"/><Bar id="4" sarn_set="0"/>)",
          { 100, 100, 100, 100 }, { 4, 4, 4, 4 } },
        { "3/4 then 3/8",
          R"(<Bar><time_sign numerator="3"/></Bar><Bar/><Bar><time_sign numerator="3" duration="8"/></Bar>)",
          R"(<Bar id="1" tempo="120" sarn_set="0"><time_sign numerator="3" duration="4"/></Bar><Bar id="2" sarn_set="0"/><Bar id="3" sarn_set="0"><time_sign numerator="3" duration="8"/></Bar>)",
          { 120, 120, 120 }, { 3, 3, 3 } },
        { "hostile counts are limited",
          R"(<Bar close_repeat="2000000000" alt_repeat="0"><time_sign numerator="0"/></Bar><Bar close_repeat="-1"><time_sign numerator="65"/></Bar>)",
          R"(<Bar id="1" tempo="120" close_repeat="99" sarn_set="0"><time_sign numerator="1" duration="4"/></Bar><Bar id="2" sarn_set="0"><time_sign numerator="64" duration="4"/></Bar>)",
          { 120, 120 }, { 1, 64 } },
    };

    for (auto& c : cases)
    {
        auto headers = readBars (c.bars);
        EXPECT_EQ (writeBars (headers), c.rewritten) << c.label;

        for (size_t i = 0; i < headers.size(); ++i)
        {
            EXPECT_EQ (headers[i]->getTempoValue(), c.tempos[i]) << c.label << " bar " << i + 1;
            EXPECT_EQ (headers[i]->getNumerator(), c.numerators[i]) << c.label << " bar " << i + 1;
            EXPECT_EQ (headers[i]->getNumber(), (int) i + 1);
        }
    }
}

TEST_F (HeaderFixture, DenominatorDetailsAloneWriteNoTimeSignature)
{
    auto first = factory.createMeasureHeader();
    first->setNumber (1);
    first->getTimeSignature().setNumerator (3);
    auto second = factory.createMeasureHeader();
    second->setNumber (2);
    second->getTimeSignature().setNumerator (3);
    second->getTimeSignature().getDenominator().setDotted (true);

    const auto text = writeBars ({ first, second });
    EXPECT_FALSE (text.fromFirstOccurrenceOf ("<Bar id=\"2\"", false, false).contains ("time_sign"));

    auto back = readBars (text);
    EXPECT_TRUE (back[1]->getTimeSignature().equals (first->getTimeSignature()));
}

TEST_F (HeaderFixture, RepeatsMarkerSetAndTripletFeel)
{
    auto headers = readBars (R"(<Bar open_repeat="true" sarn_set="-3" triplet_feel="3"><label/></Bar><Bar alt_repeat="5" close_repeat="2" sarn_set="2"><label letter="B" text="Verse" color="ffff0000"/><label text="ignored"/></Bar><Bar/>)");

    EXPECT_TRUE (headers[0]->isOpenRepeat());
    EXPECT_EQ (headers[0]->getSarnSet(), 0);
    EXPECT_EQ (headers[0]->getTripletFeel(), MeasureHeader::tripletFeelSixteenth);
    ASSERT_TRUE (headers[0]->hasMarker());
    EXPECT_EQ (headers[0]->getMarker()->getText(), "");
    EXPECT_EQ (headers[0]->getMarker()->getMeasure(), 1);

    EXPECT_EQ (headers[1]->getAlternateEndings(), 5);
    EXPECT_EQ (headers[1]->getCloseRepeat(), 2);
    EXPECT_EQ (headers[1]->getMarker()->getText(), "Verse");
    EXPECT_EQ (headers[1]->getMarker()->getColour(), 0xffff0000u);
    EXPECT_EQ (headers[1]->getTripletFeel(), MeasureHeader::noTripletFeel);

    EXPECT_FALSE (headers[2]->hasMarker());
    EXPECT_EQ (headers[2]->getCloseRepeat(), 0);
    EXPECT_EQ (headers[2]->getStart(), 960 + 2 * 3840);
    EXPECT_DOUBLE_EQ (headers[2]->getLengthInSeconds(), 2.0);

    EXPECT_EQ (MeasureHeader::getTripletFeelName (1), "No triplet feel");
    EXPECT_EQ (MeasureHeader::getTripletFeelName (2), "Triplet feel 8th");
    EXPECT_EQ (MeasureHeader::getTripletFeelName (3), "Triplet feel 16th");
    EXPECT_EQ (MeasureHeader::getTripletFeelName (0), "");
}

TEST_F (HeaderFixture, CopyToClonesTheMarkerAndKeepsObjects)
{
    auto source = readBars (R"(<Bar tempo="90" close_repeat="3" triplet_feel="2"><time_sign numerator="7" duration="8"/><label letter="C" text="Chorus"/></Bar>)")[0];
    source->setNumber (5);
    source->setRealValue (2.5);

    auto target = factory.createMeasureHeader();
    target->setNumber (11);
    auto* targetTempo = &target->getTempo();
    source->copyTo (factory, *target, false);

    EXPECT_EQ (target->getNumber(), 11);
    EXPECT_EQ (&target->getTempo(), targetTempo);
    EXPECT_EQ (target->getTempoValue(), 90);
    EXPECT_EQ (target->getNumerator(), 7);
    EXPECT_EQ (target->getDenominatorValue(), 8);
    EXPECT_EQ (target->getTripletFeel(), 2);
    EXPECT_EQ (target->getCloseRepeat(), 3);
    EXPECT_EQ (target->getRealValue(), 2.5);
    ASSERT_TRUE (target->hasMarker());
    EXPECT_NE (target->getMarker(), source->getMarker());
    EXPECT_EQ (target->getMarker()->getMeasure(), 11);
    EXPECT_EQ (target->getMarker()->getText(), "Chorus");

    auto clone = source->clone (factory);
    EXPECT_EQ (clone->getNumber(), 5);
    EXPECT_EQ (clone->getMarker()->getMeasure(), 5);
}
