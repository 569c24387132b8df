#include <gtest/gtest.h>

#include "app/OutsideText.h"

namespace
{
    TEST (OutsideText, ValidUtf8StaysAndAnythingElseIsReadAsLatin1)
    {
        struct Case { std::vector<unsigned char> bytes; juce::String expected; };
        const Case cases[] = {
            { { 'G', 'u', 'i', 't', 'a', 'r' },     "Guitar" },
            { { 0xc3, 0xa9, 't', 0xc3, 0xa9 },      juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")) },
            { { 'G', 'u', 0xf0 },                   juce::String ("Gu") + juce::String::charToString (0xf0) },  // a cut sequence
            { { 0xe9, 't', 0xe9 },                  juce::String::charToString (0xe9) + "t" + juce::String::charToString (0xe9) },
            { {},                                   {} },
        };

        for (const auto& c : cases)
        {
            const auto text = cmn::OutsideText::fromBytes (c.bytes.data(), (int) c.bytes.size());
            EXPECT_EQ (text, c.expected);
            EXPECT_EQ (text.toLowerCase().length(), c.expected.length()) << "the text is safe to walk";
        }
    }
}
