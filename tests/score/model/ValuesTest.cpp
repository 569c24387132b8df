#include "score/model/Chord.h"
#include "score/model/Lyric.h"
#include "score/model/Marker.h"
#include "score/model/Scale.h"
#include "score/model/ScoreText.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "ModelTestUtils.h"

using namespace pvl;

TEST (Chord, ReadingTreatsMissingStringsAsOpen)
{
    Chord chord (0);
    chord.readXml (*test::parseXml (R"(<Chord name="G" num_strings="6" str1="3"/>)"));
    EXPECT_EQ (chord.getNumStrings(), 6);
    EXPECT_EQ (chord.getTonic(), -1);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (chord.getFret (i), i == 0 ? 3 : 0);

    juce::XmlElement written ("Chord");
    chord.writeXml (written);
    EXPECT_FALSE (written.hasAttribute ("tonic"));
    EXPECT_EQ (test::toText (written).trim(),
               R"(<Chord name="G" num_strings="6" first_fret="0" str1="3" str2="0" str3="0" str4="0" str5="0" str6="0"/>)");

    chord.setFret (6, 9);
    chord.setFret (-1, 9);
    EXPECT_EQ (chord.getFret (5), 0);

    Chord huge (0);
    huge.readXml (*test::parseXml (R"(<Chord num_strings="2000000000" str1="1"/>)"));
    EXPECT_EQ (huge.getNumStrings(), Chord::maxStrings);

    SongFactory factory;
    auto narrow = factory.createChord (4);
    chord.copyTo (*narrow);
    EXPECT_EQ (narrow->getNumStrings(), 4);
    EXPECT_EQ (narrow->getFret (0), 3);

    auto copy = chord.clone (factory);
    EXPECT_EQ (copy->getNumStrings(), 6);
    EXPECT_EQ (copy->getName(), "G");
}

TEST (Lyric, WordsFollowTheSeparators)
{
    struct Case { const char* text; juce::StringArray words; };

    const Case cases[] =
    {
        { "syl-la ble",         { "syl", "la", "ble" } },
        { "a  b",               { "a", "", "b" } },
        { "a,\nb",              { "a", "", "b" } },
        { "a\n\n\n\n\nb",       { "a", "b" } },
        { "a\n\n\nb",           { "a", "b" } },
        { "x=y\tz",             { "x", "y", "z" } },
        { "end ",               { "end", "" } },
        { "",                   {} },
    };

    for (auto& c : cases)
    {
        Lyric lyric;
        lyric.setText (c.text);
        EXPECT_EQ (lyric.getWords(), c.words) << juce::String (c.text).replace ("\n", "\\n");
        EXPECT_EQ (lyric.getText(), c.text);
    }

    Lyric source;
    source.setFromBar (3);
    source.setText ("one two");
    Lyric target;
    source.copyTo (target);
    EXPECT_EQ (target.getFromBar(), 3);
    EXPECT_EQ (target.getWords().size(), 2);

    Lyric read;
    read.readXml (*test::parseXml (R"(<Lyrics text="x y"/>)"));
    EXPECT_EQ (read.getFromBar(), 1);
    EXPECT_EQ (read.getWords().size(), 2);
}

TEST (Marker, CopyCloneAndXml)
{
    SongFactory factory;
    Marker marker;
    EXPECT_EQ (marker.getColour(), Marker::defaultColour);

    marker.setMeasure (4);
    marker.setLetter ("V");
    marker.setText ("Verse");
    marker.setColour (0xff0000ff);

    Marker target;
    marker.copyTo (target);
    EXPECT_EQ (target.getColour(), 0xff0000ffu);
    EXPECT_EQ (target.getMeasure(), 4);

    auto clone = marker.clone (factory);
    EXPECT_EQ (clone->getText(), "Verse");
    EXPECT_EQ (clone->getColour(), 0xff0000ffu);

    juce::XmlElement label ("label");
    marker.writeXml (label);
    Marker back;
    back.readXml (label);
    EXPECT_EQ (back.getColour(), 0xff0000ffu);
    EXPECT_EQ (back.getLetter(), "V");

    Marker empty;
    empty.readXml (juce::XmlElement ("label"));
    EXPECT_EQ (empty.getLetter(), "");
    EXPECT_EQ (empty.getText(), "");
    EXPECT_EQ (empty.getColour(), Marker::defaultColour);
}

TEST (TimeSignature, ReadingAndEquality)
{
    struct Case { const char* xml; int numerator; int denominator; };

    const Case cases[] =
    {
        { R"(<time_sign numerator="6"/>)",                 6, 4 },
        { R"(<time_sign numerator="6" duration="8"/>)",    6, 8 },
        { R"(<time_sign/>)",                               4, 4 },
        { R"(<time_sign numerator="-3" duration="7"/>)",   1, 4 },
    };

    for (auto& c : cases)
    {
        TimeSignature ts;
        ts.readXml (*test::parseXml (c.xml));
        EXPECT_EQ (ts.getNumerator(), c.numerator) << c.xml;
        EXPECT_EQ (ts.getDenominator().getValue(), c.denominator) << c.xml;
    }

    TimeSignature plain, dotted;
    plain.setNumerator (3);
    dotted.setNumerator (3);
    dotted.getDenominator().setDotted (true);
    EXPECT_FALSE (plain.equals (dotted));

    SongFactory factory;
    auto copy = dotted.clone (factory);
    EXPECT_TRUE (copy->equals (dotted));

    EXPECT_EQ (factory.createTimeSignature (0, 8)->getBarTicks(), 4 * 480);
    EXPECT_EQ (factory.createTimeSignature (3, 0)->getBarTicks(), 3 * 960);
}

TEST (SmallValues, TempoTextAndScale)
{
    SongFactory factory;
    EXPECT_EQ (factory.createTempo()->getValue(), 120);
    EXPECT_EQ (factory.createTempo (90)->clone (factory)->getValue(), 90);

    auto text = factory.createScoreText ("fill");
    EXPECT_EQ (text->clone (factory)->getText(), "fill");

    Scale scale;
    EXPECT_EQ (scale.getValue (0), -1);
    EXPECT_EQ (scale.getValue (3), 0);
    scale.setValue (4, 9);
    EXPECT_EQ (scale.getValue (4), 0);
}
