#include "score/model/ModelXml.h"

#include <gtest/gtest.h>
#include <string>

namespace pvl::test
{
    struct DepthCase
    {
        const char* text;
        int depth;
    };

    TEST (ModelXmlDepth, CountsElementsOnlyAndIgnoresMarkupInsideQuotesAndComments)
    {
        const DepthCase cases[] = {
            { "", 0 },
            { "<a/>", 0 },
            { "<a></a>", 1 },
            { "<a><b><c/></b><b></b></a>", 2 },
            { "<?xml version=\"1.0\"?><!DOCTYPE a><a><!-- <b><c> --><![CDATA[<b><c>]]></a>", 1 },
            { "<a x=\"/>\" y='>'><b/></a>", 1 },             // '>' and "/>" inside values end no tag
            { "<a x=\"unterminated><b><c><d>", 0 },          // a tag that never ends counts nothing
            { "<a><b><c", 2 },
        };

        EXPECT_EQ (ModelXml::measureDepth (nullptr, 0, 10), 0);

        for (const auto& c : cases)
            EXPECT_EQ (ModelXml::measureDepth (c.text, std::char_traits<char>::length (c.text), 10), c.depth) << c.text;

        // Counting stops one past the limit however deep the text goes.
        std::string deep;

        for (int i = 0; i < 100000; ++i)
            deep += "<a>";

        EXPECT_EQ (ModelXml::measureDepth (deep.data(), deep.size(), 256), 257);
    }

    TEST (ModelXmlDepth, FileBytesParseOnlyWhenValidShallowAndWellFormed)
    {
        auto parse = [] (const std::string& bytes, int maxDepth = ModelXml::maxDocumentDepth)
        {
            return ModelXml::parseFromFileBytes (bytes.data(), bytes.size(), maxDepth);
        };

        auto root = parse (std::string ("<Score name=\"K\xc3\xa5re\"/>\0trailing junk", 34));
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getStringAttribute ("name"), juce::String (juce::CharPointer_UTF8 ("K\xc3\xa5re")));

        EXPECT_EQ (parse ("<Score name=\"\xc3"), nullptr);              // cut inside a character
        EXPECT_EQ (parse ("<Score name=\"\xff\xfe\"/>"), nullptr);      // no UTF-8 at all
        EXPECT_EQ (parse ("<Score><unclosed></Score>"), nullptr);
        EXPECT_EQ (ModelXml::parseFromFileBytes (nullptr, 0), nullptr);   // an empty entry

        // JUCE's parser loops forever on a processing instruction followed by text in an
        // element; such documents are refused, while one before the root is fine.
        EXPECT_EQ (parse ("<?a?><S><?b?>text</S>"), nullptr);
        EXPECT_NE (parse ("<?xml version=\"1.0\"?><S>text</S>"), nullptr);
        EXPECT_NE (parse ("<a><b><c/></b></a>", 2), nullptr);
        EXPECT_EQ (parse ("<a><b><c></c></b></a>", 2), nullptr);
    }
}
