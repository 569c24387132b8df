#include <gtest/gtest.h>

#include "app/XmlChildValues.h"

#include <limits>

namespace
{
    std::unique_ptr<juce::XmlElement> parse (const char* text)
    {
        return juce::parseXML (juce::String (text));
    }
}

TEST (XmlChildValues, ChildTextIsTrimmedAndTheDefaultOnlyForMissingChildren)
{
    const auto xml = parse ("<song><title> x </title><empty/><nested>1<b>2</b>3</nested><Name>upper</Name>"
                            "<name>lower</name><name>second</name></song>");

    EXPECT_EQ (pvl::getChildText (*xml, "title", "d"), "x");
    EXPECT_EQ (pvl::getChildText (*xml, "empty", "d"), "");
    EXPECT_EQ (pvl::getChildText (*xml, "missing", "d"), "d");
    EXPECT_EQ (pvl::getChildText (*xml, "nested"), "123");
    EXPECT_EQ (pvl::getChildText (*xml, "name"), "lower");   // exact tag name, first of them
    EXPECT_EQ (pvl::getChildText (*xml, "NAME", "d"), "d");
}

TEST (XmlChildValues, IntegersAndNumbers)
{
    const auto xml = parse ("<v><a>42</a><b>  -17abc</b><c>+5</c><d>abc</d><e>99999999999</e>"
                            "<f>-9223372036854775808</f><g>123456789012345678901</g><h>2.5</h><i>-1e3</i></v>");

    struct IntCase { const char* name; int value; juce::int64 value64; };
    for (auto c : { IntCase { "a", 42, 42 }, IntCase { "b", -17, -17 }, IntCase { "c", 5, 5 }, IntCase { "d", 0, 0 },
                    IntCase { "missing", 0, 0 }, IntCase { "e", std::numeric_limits<int>::max(), 99999999999 },
                    IntCase { "f", std::numeric_limits<int>::min(), std::numeric_limits<juce::int64>::min() },
                    IntCase { "g", std::numeric_limits<int>::max(), std::numeric_limits<juce::int64>::max() } })
    {
        EXPECT_EQ (pvl::getChildInt (*xml, c.name), c.value) << c.name;
        EXPECT_EQ (pvl::getChildInt64 (*xml, c.name), c.value64) << c.name;
    }

    EXPECT_EQ (pvl::getChildDouble (*xml, "h", 7.25), 2.5);
    EXPECT_EQ (pvl::getChildDouble (*xml, "i", 7.25), -1000.0);
    EXPECT_EQ (pvl::getChildDouble (*xml, "d", 7.25), 0.0);
    EXPECT_EQ (pvl::getChildDouble (*xml, "missing", 7.25), 7.25);
}

TEST (XmlChildValues, Booleans)
{
    const auto xml = parse ("<v><yes>yes</yes><Yes>Yes</Yes><true>true</true><false>false</false><no>no</no>"
                            "<two>2</two><zero>0</zero><neg> -3 </neg><empty/></v>");

    for (auto [name, value] : { std::pair { "yes", true }, { "Yes", false }, { "true", true }, { "false", false },
                                { "no", false }, { "two", true }, { "zero", false }, { "neg", true },
                                { "empty", false }, { "missing", false } })
        EXPECT_EQ (pvl::getChildBool (*xml, name), value) << name;
}

TEST (XmlChildValues, AddedChildrenAppendAndReadBack)
{
    juce::XmlElement song ("song");
    song.createNewChildElement ("first");

    EXPECT_EQ (pvl::addChildText (song, "title", "Blues in A")->getAllSubText(), "Blues in A");
    EXPECT_EQ (pvl::addChildText (song, "empty", {})->getNumChildElements(), 0);
    pvl::addChildInt (song, "tempo", -120);
    pvl::addChildInt64 (song, "ticks", 12345678901234);
    pvl::addChildDouble (song, "ratio", 0.1);
    pvl::addChildBool (song, "loop", true);
    pvl::addChildBool (song, "mute", false);

    EXPECT_EQ (song.getChildElement (0)->getTagName(), "first");
    EXPECT_EQ (song.getChildElement (1)->getTagName(), "title");
    EXPECT_EQ (song.getChildElement (song.getNumChildElements() - 1)->getTagName(), "mute");

    EXPECT_EQ (pvl::getChildText (song, "tempo"), "-120");
    EXPECT_EQ (pvl::getChildText (song, "ratio"), "0.1");
    EXPECT_EQ (pvl::getChildText (song, "loop"), "yes");
    EXPECT_EQ (pvl::getChildText (song, "mute"), "no");
    EXPECT_EQ (pvl::getChildInt (song, "tempo"), -120);
    EXPECT_EQ (pvl::getChildInt64 (song, "ticks"), 12345678901234);
    EXPECT_EQ (pvl::getChildDouble (song, "ratio", 0.0), 0.1);
    EXPECT_TRUE (pvl::getChildBool (song, "loop"));
    EXPECT_FALSE (pvl::getChildBool (song, "mute"));
}

TEST (XmlChildValues, ColourAttributes)
{
    juce::XmlElement track ("track");

    pvl::setColourAttribute (track, "red", juce::Colour (0xffff0000));
    pvl::setColourAttribute (track, "blue", juce::Colour (0x000000ff));
    pvl::setColourAttribute (track, "none", juce::Colour (0));
    EXPECT_EQ (track.getStringAttribute ("red"), "ffff0000");
    EXPECT_EQ (track.getStringAttribute ("blue"), "ff");
    EXPECT_EQ (track.getStringAttribute ("none"), "0");

    track.setAttribute ("upper", "FF00FF00");
    track.setAttribute ("long", "123456789");
    track.setAttribute ("bad", "zz");

    for (auto [name, argb] : { std::pair { "red", 0xffff0000u }, { "blue", 0xffu }, { "upper", 0xff00ff00u },
                               { "long", 0x12345678u }, { "bad", 0u }, { "missing", 0u } })
        EXPECT_EQ (pvl::getColourAttribute (track, name).getARGB(), argb) << name;
}
