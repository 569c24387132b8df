#include "score/model/ModelXml.h"

#include <gtest/gtest.h>
#include <string>

namespace pvl::test
{
    struct DocumentCase
    {
        const char* text;
        bool readable;
    };

    TEST (ModelXmlDocument, OnlyTheGrammarOfSongFilesIsHandedToTheParser)
    {
        const DocumentCase cases[] = {
            { "<a/>", true },
            { "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Score a=\"1\"\r\n       b='x &amp; &#65;&#x42;'>\r\n  <info/>text &lt;\r\n</Score>\r\n", true },
            { "<!DOCTYPE a><!-- before --><a><!-- <b> --><![CDATA[<b><c>]]></a><!-- after --><?pi?>", true },
            { "<a x=\"/>\"><b/></a>", true },                   // "/>" inside a value ends no tag
            { "<a x=\"<\"/>", false },                          // '<' belongs in a reference
            { "<a x=\"&gt;\" y='\"'><b/></a>", true },
            { "", false },
            { "just text", false },
            { "<a>", false },
            { "<a></b>", false },
            { "<a><b></a></b>", false },
            { "<a/><b/>", false },                              // one root only
            { "<a/>trailing", false },
            { "<a x=1/>", false },
            { "<a x=\"1\"y=\"2\"/>", false },
            { "<a x=\"unterminated/>", false },
            { "<a>&unknown;</a>", false },
            { "<a>&#12345678;</a>", false },
            { "<a>& </a>", false },
            { "<a><!-- never closed </a>", false },
            { "<?\?><S><?\?>b</S>", false },                    // JUCE's parser loops forever on these
            { "<n><?\?>a</n>", false },
            { "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false },
            { "<a><!DOCTYPE b></a>", false },
            { "< a/>", false },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ModelXml::isReadableDocument (c.text, std::char_traits<char>::length (c.text), 8), c.readable) << c.text;
    }

    TEST (ModelXmlDocument, DepthCountsOpenElementsUpToTheLimit)
    {
        auto nested = [] (int levels)
        {
            std::string text;

            for (int i = 0; i < levels; ++i)
                text += "<a x=\"1\">";

            text += "<leaf/>";

            for (int i = 0; i < levels; ++i)
                text += "</a>";

            return text;
        };

        EXPECT_TRUE (ModelXml::isReadableDocument (nested (256).data(), nested (256).size(), 256));
        EXPECT_FALSE (ModelXml::isReadableDocument (nested (257).data(), nested (257).size(), 256));

        std::string endless;

        for (int i = 0; i < 1000000; ++i)
            endless += "<a>";

        EXPECT_FALSE (ModelXml::isReadableDocument (endless.data(), endless.size(), 256));
    }

    TEST (ModelXmlDocument, FileBytesParseOnlyWhenValidAndReadable)
    {
        auto parse = [] (const std::string& bytes)
        {
            return ModelXml::parseFromFileBytes (bytes.data(), bytes.size());
        };

        auto root = parse (std::string ("<Score name=\"K\xc3\xa5re\"/>\0trailing junk", 34));
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getStringAttribute ("name"), juce::String (juce::CharPointer_UTF8 ("K\xc3\xa5re")));

        EXPECT_EQ (parse ("<Score name=\"\xc3"), nullptr);              // cut inside a character
        EXPECT_EQ (parse ("<Score name=\"\xff\xfe\"/>"), nullptr);      // no UTF-8 at all
        EXPECT_EQ (parse ("<Score><unclosed></Score>"), nullptr);
        EXPECT_EQ (ModelXml::parseFromFileBytes (nullptr, 0), nullptr);   // an empty entry
    }
}
