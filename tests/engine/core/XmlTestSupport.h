#pragma once

#include "engine/core/Xml.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvn::test
{
    /** Adds a failure for every difference in names, arguments (order and duplicates), data,
        the raw bit and children between two trees. */
    inline void expectSameTree (const Xml& a, const Xml& b, const std::string& where = "/")
    {
        const std::string here = where + a.getName().get();
        EXPECT_STREQ (a.getName().get(), b.getName().get()) << here;
        ASSERT_EQ (a.getNumArgs(), b.getNumArgs()) << here;

        for (int i = 0; i < a.getNumArgs(); ++i)
        {
            EXPECT_STREQ (a.getArgName (i).get(), b.getArgName (i).get()) << here << " arg " << i;
            EXPECT_STREQ (a.getArgValue (i).get(), b.getArgValue (i).get()) << here << " arg " << i;
        }

        EXPECT_STREQ (a.getData().get(), b.getData().get()) << here;
        EXPECT_EQ (a.isRawData(), b.isRawData()) << here;
        ASSERT_EQ (a.getNumChilds(), b.getNumChilds()) << here;

        for (int i = 0; i < a.getNumChilds(); ++i)
            expectSameTree (*a.getChild (i), *b.getChild (i), here + "/");
    }

    /** A path for a new file in a fresh private folder. */
    inline std::string makeTempPath (const char* fileName)
    {
        return pvl::test::makeTempFolder ("xml").getChildFile (fileName).getFullPathName().toStdString();
    }

    /** Little-endian byte builder for hand-made packed files. */
    struct Bytes
    {
        std::vector<unsigned char> data;

        Bytes& raw (const char* text)       { while (*text != 0) data.push_back ((unsigned char) *text++); return *this; }
        Bytes& u8 (unsigned v)              { data.push_back ((unsigned char) v); return *this; }
        Bytes& u16 (unsigned v)             { return u8 (v & 0xff).u8 ((v >> 8) & 0xff); }
        Bytes& u32 (std::uint32_t v)        { return u16 (v & 0xffff).u16 (v >> 16); }

        /** A string record: length with the zero byte, the text, the zero byte. */
        Bytes& str (const std::string& text)
        {
            u32 ((std::uint32_t) text.size() + 1);
            data.insert (data.end(), text.begin(), text.end());
            return u8 (0);
        }

        /** A table: count, then the strings. */
        Bytes& table (const std::vector<std::string>& texts)
        {
            u32 ((std::uint32_t) texts.size());

            for (const auto& t : texts)
                str (t);

            return *this;
        }
    };
}
