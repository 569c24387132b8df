#include "score/model/Beat.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/InstrumentDisplayNames.h"
#include "score/model/LayoutStyles.h"
#include "score/model/Lyric.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreConstants.h"
#include "score/model/ScoreText.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"
#include "ModelTestUtils.h"
#include "RichSongBuilder.h"

using namespace pvl;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace score_track_test
{
    struct ScoreTrackFixture : public ::testing::Test
    {
        SongFactory factory;
    };
}
using namespace score_track_test;

TEST_F (ScoreTrackFixture, RoundTripKeepsEverything)
{
    auto song = test::RichSongBuilder (factory).build();
    const auto first = test::toText (*test::writeScore (*song));

    const char* const mustBeWritten[] =
    {
        "vibrato=", "dead=", "slide=", "hammer=", "ghost=", "accent=", "heavy_accent=", "palm_mute=",
        "staccato=", "tapping=", "slapping=", "popping=", "fade_in=", "let_ring=", "legato=", "fade_out=",
        "<Bend", "<Grace", "<Harmonic", "<TremoloBar", "<TremoloPicking", "<Trill", "<Chord", "<Text",
        "<Stroke", "pick=", "n=\"3\"", "n=\"5\"", "ddotted=", "dotted=", "<Lyrics", "<Strings", "<Param",
        "<label", "triplet_feel=", "close_repeat=", "alt_repeat=", "open_repeat=", "tied=", "dir="
    };

    for (auto* fragment : mustBeWritten)
        EXPECT_TRUE (first.contains (fragment)) << fragment;

    auto readBack = test::readScore (factory, *test::parseXml (first));
    const auto second = test::toText (*test::writeScore (*readBack));
    EXPECT_EQ (first, second);

    // What a plain save used to lose.
    auto& track = static_cast<ScoreTrack&> (*readBack->getScoreTracks()[0]);
    EXPECT_EQ (track.getChannelParams().size(), 2u);
    EXPECT_EQ (track.getChannelParams()[0]->getName(), "gp.channel");
    EXPECT_EQ (readBack->getMeasureHeader (0)->getTripletFeel(), MeasureHeader::tripletFeelEighth);
    EXPECT_EQ (readBack->getMeasureHeader (1)->getTripletFeel(), MeasureHeader::noTripletFeel);
    EXPECT_EQ (readBack->getMeasureHeader (0)->getMarker()->getColour(), 0xff20c040u);
    EXPECT_EQ (readBack->getMeasureHeader (2)->getMarker()->getColour(), Marker::defaultColour);

    auto& effectsBeat = *track.getMeasure (1)->getBeats()[0];
    EXPECT_TRUE (effectsBeat.getVoice()->getNotes()[1]->getEffect().isLegato());
    EXPECT_TRUE (effectsBeat.getVoice()->getNotes()[1]->getEffect().isFadeOut());

    // Values that the file does not store but derives.
    EXPECT_EQ (readBack->getMeasureHeader (1)->getStart(), 960 + 3840);
    EXPECT_EQ (readBack->getMeasureHeader (2)->getStart(), 960 + 3840 + 2880);
    EXPECT_EQ (readBack->getMeasureHeader (1)->getTempoValue(), 100);
    EXPECT_EQ (effectsBeat.getStart(), 4800);
    EXPECT_EQ (track.getMeasure (0)->getBeats()[4]->getStart(), 960 + 3 * 320 + 1440);
    EXPECT_EQ (track.getOffset(), 2);
    EXPECT_EQ (track.getLyric().getWords().size(), 4);
}

TEST_F (ScoreTrackFixture, HostileElementsReadAsMendedValues)
{
    const char* const document = R"(
        <Score>
          <BarIndex>
            <Bar close_repeat="2000000000" tempo="-7"><time_sign numerator="0" duration="4"/></Bar>
            <Bar close_repeat="-3" triplet_feel="9"><time_sign numerator="1000" duration="8" n="0" t="-5"/></Bar>
          </BarIndex>
          <Tracks>
            <Track offset="-2147483648">
              <Bars>
                <Bar><Beat duration="8" n="0" t="-5"><Note fret="2147483647" string="1"/></Beat><Beat/><Beats/></Bar>
                <Bar><Beat/><Beats/></Bar>
                <Bar><Beat/><Beats/></Bar>
                <Bar><Beat/><Beats/></Bar>
              </Bars>
              <Strings><String tuning="64"/></Strings>
            </Track>
          </Tracks>
        </Score>)";

    auto song = test::readScore (factory, *test::parseXml (document));
    auto& h1 = *song->getMeasureHeader (0);
    auto& h2 = *song->getMeasureHeader (1);

    EXPECT_EQ (h1.getCloseRepeat(), MeasureHeader::maxRepeatCount);
    EXPECT_EQ (h1.getNumerator(), 1);
    EXPECT_EQ (h1.getTempoValue(), 120);
    EXPECT_EQ (h2.getCloseRepeat(), 0);
    EXPECT_EQ (h2.getNumerator(), 64);
    EXPECT_EQ (h2.getTripletFeel(), 1);
    EXPECT_TRUE (h2.getTimeSignature().getDenominator().getDivisionType().isNormal());
    EXPECT_EQ (h2.getLength(), 64 * 480);
    EXPECT_EQ (h2.getStart(), 960 + 960);

    auto& track = static_cast<ScoreTrack&> (*song->getScoreTracks()[0]);
    ASSERT_EQ (track.getNumMeasures(), 2) << "bars without a measure header are left out";
    EXPECT_EQ (track.getMeasure (1)->getHeader(), song->getMeasureHeader (1));

    auto& beats = track.getMeasure (0)->getBeats();
    EXPECT_EQ (beats[0]->getDuration().getTicks(), 480);
    EXPECT_EQ (beats[1]->getStart(), 960 + 480);
    EXPECT_EQ (beats[0]->getVoice()->getNotes()[0]->getValue(), std::numeric_limits<int>::max());
    EXPECT_EQ (track.getOffset(), std::numeric_limits<int>::min());

    juce::XmlElement written ("Track");
    track.writeXml (nullptr, written);
    EXPECT_EQ (written.getStringAttribute ("offset"), juce::String (std::numeric_limits<int>::min() + 24));
}

TEST_F (ScoreTrackFixture, ElementEdgeCases)
{
    auto song = test::makeSong (factory, 1);
    auto track = factory.createScoreTrack();
    track->readXml (song.get(), factory, nullptr,
                    *test::parseXml (R"(<Track id="9"><Strings><String id="5" tuning="62"/><String id="2" tuning="57"/></Strings><Param name="a" value="b"/><Lyrics/></Track>)"), 3);

    EXPECT_EQ (track->getNumber(), 3) << "the position counts, not the id";
    EXPECT_EQ (track->getOffset(), -24);
    ASSERT_EQ (track->getNumStrings(), 2);
    EXPECT_EQ (track->getStrings()[0]->getNumber(), 1);
    EXPECT_EQ (track->getStrings()[1]->getNumber(), 2);
    EXPECT_EQ (track->getStrings()[1]->getTuning(), 57);

    std::vector<int> tuning;
    track->getTuning (tuning);
    EXPECT_EQ (tuning, (std::vector<int> { 57, 62 }));

    juce::StringArray names;
    track->getStringNames (names, true);
    EXPECT_EQ (names.joinIntoString (" "), "D4 A3");

    juce::XmlElement written ("Track");
    track->writeXml (nullptr, written);
    EXPECT_EQ (written.getIntAttribute ("offset"), 0);
    EXPECT_EQ (written.getChildByName ("Lyrics"), nullptr);
    EXPECT_EQ (written.getChildByName ("Bars"), nullptr);
    EXPECT_NE (written.getChildByName ("Param"), nullptr);

    auto empty = factory.createScoreTrack();
    juce::XmlElement emptyElement ("Track");
    empty->writeXml (nullptr, emptyElement);
    EXPECT_EQ (emptyElement.getNumChildElements(), 0);
}

TEST_F (ScoreTrackFixture, NumbersAndRemoval)
{
    auto song = test::makeSong (factory, 2);
    auto first = factory.createScoreTrack();
    EXPECT_FALSE (first->isRemovable());

    song->setNextTrackNumber (3);
    first->setSong (song.get());
    first->setNumber (7);
    EXPECT_EQ (song->getNextTrackNumber(), 8);
    first->setNumber (2);
    EXPECT_EQ (song->getNextTrackNumber(), 8);

    song->insertTrack (first, -1);
    EXPECT_FALSE (first->isRemovable());

    auto second = factory.createScoreTrack();
    second->setNumber (9);
    song->insertTrack (second, 0);
    EXPECT_EQ (song->getNextTrackNumber(), 10);
    EXPECT_EQ (song->getScoreTracks()[0], second);
    EXPECT_TRUE (first->isRemovable());

    for (int i = 0; i < 2; ++i)
        first->insertMeasure (-1, factory.createMeasure (song->getMeasureHeader (i)));

    first->removeMeasure (-1);
    first->removeMeasure (2);
    EXPECT_EQ (first->getNumMeasures(), 2);
    first->removeMeasure (0);
    ASSERT_EQ (first->getNumMeasures(), 1);
    EXPECT_EQ (first->getMeasure (0)->getHeader(), song->getMeasureHeader (1));
}

TEST_F (ScoreTrackFixture, CopyFillsAClonedTrack)
{
    auto song = test::RichSongBuilder (factory).build();
    auto& source = static_cast<ScoreTrack&> (*song->getScoreTracks()[0]);

    auto target = std::static_pointer_cast<ScoreTrack> (source.clone (factory));
    target->setSong (song.get());
    source.copyTo (factory, *target, false);

    EXPECT_EQ (target->getNumMeasures(), source.getNumMeasures());
    EXPECT_EQ (target->getMeasure (1)->getTrack(), target.get());
    EXPECT_NE (target->getMeasure (1)->getBeats()[0], source.getMeasure (1)->getBeats()[0]);
    EXPECT_EQ (target->getNumStrings(), 6);
    EXPECT_NE (target->getStrings()[0], source.getStrings()[0]);
    EXPECT_EQ (target->getChannelParams()[0], source.getChannelParams()[0]) << "parameters are shared";
    EXPECT_EQ (target->getLyric().getText(), source.getLyric().getText());
    EXPECT_EQ (target->getOffset(), 2);

    // A target song with fewer headers gets only the bars it has room for.
    auto small = test::makeSong (factory, 1);
    auto cramped = std::static_pointer_cast<ScoreTrack> (source.clone (factory));
    cramped->setSong (small.get());
    source.copyTo (factory, *cramped, false);
    EXPECT_EQ (cramped->getNumMeasures(), 1);
}

TEST_F (ScoreTrackFixture, StringColours)
{
    auto song = test::makeSong (factory, 1);

    auto makeTrack = [this] (int instrument, int strings)
    {
        auto track = factory.createScoreTrack();
        track->setInstrument (instrument);

        for (int i = 1; i <= strings; ++i)
        {
            auto s = factory.createInstrString();
            s->setNumber (i);
            track->addString (s);
        }

        return track;
    };

    struct Case { const char* label; int instrument; int strings; int stringIndex; int entry; };

    const Case cases[] =
    {
        { "guitar string 1",        26, 6, 1, 1 },
        { "guitar string 9",        26, 6, 9, 0 },
        { "four-string bass G",     34, 4, 1, 3 },
        { "four-string bass E",     34, 4, 4, 6 },
        { "five-string bass B",     34, 5, 5, 7 },
        { "six-string bass C",      34, 6, 1, 2 },
        { "seven-string bass low",  34, 7, 7, 8 },
        { "eight-string bass",      34, 8, 1, 1 },
        { "synth bass code 40",     40, 4, 1, 3 },
        { "code 41 is no bass",     41, 4, 1, 1 },
        { "drum kit",               0,  6, 1, 0 },
        { "string 0",               26, 6, 0, 0 },
    };

    for (auto& c : cases)
    {
        auto track = makeTrack (c.instrument, c.strings);
        EXPECT_EQ (getStringColour (track.get(), c.stringIndex, stringFillColours), stringFillColours[(size_t) c.entry]) << c.label;
        EXPECT_EQ (getStringColour (track.get(), c.stringIndex, stringSolidColours), stringSolidColours[(size_t) c.entry]) << c.label;
    }

    EXPECT_EQ (getStringColour (nullptr, 1, stringOutlineColours), stringOutlineColours[0]);
    EXPECT_EQ (getColourStringIndex (nullptr, 3), 0);
}

TEST_F (ScoreTrackFixture, OptionTextAndLayoutHeights)
{
    auto track = factory.createScoreTrack();
    track->setInstrument (30);
    EXPECT_EQ (track->getOptionText (5), "Overdriven Electric Guitar");
    track->setInstrument (0);
    EXPECT_EQ (track->getOptionText (99), "Drum Kit");
    EXPECT_EQ (track->getOptionTitle(), "Score track options");

    struct MappedNames : public InstrumentDisplayNames
    {
        juce::String getSynthesizerName (int code) const override { return code == 0 ? "Studio Kit" : ""; }
    } mapped;

    InstrumentDisplayNames::setCurrent (&mapped);
    EXPECT_EQ (track->getOptionText (0), "Drum Kit [ Studio Kit ]");
    InstrumentDisplayNames::setCurrent (nullptr);

    for (int i = 1; i <= 6; ++i)
        track->addString (factory.createInstrString());

    LayoutStyles styles;
    EXPECT_EQ (styles.fonts.size(), 12u);
    for (auto& font : styles.fonts)
        EXPECT_EQ (font, juce::Font());
    EXPECT_EQ (styles.scale, 0.0f);

    styles.showTablature = true;
    styles.scale = 1.5f;
    styles.values[LayoutStyles::tabLineSpacingIndex] = 12;
    styles.values[LayoutStyles::staffLineSpacingIndex] = 8;
    track->updateLayoutHeights (styles);
    EXPECT_EQ (track->getTablatureHeight(), 5 * 18);
    EXPECT_EQ (track->getNotationHeight(), 0);
    EXPECT_EQ (track->getLaneHeight(), 0);

    styles.showNotation = true;
    track->updateLayoutHeights (styles);
    EXPECT_EQ (track->getNotationHeight(), 4 * 12);
}
