#include "engine/core/Xml.h"
#include "engine/core/XmlAllocator.h"

#include "LogCapture.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kvn
{
    namespace
    {
        std::vector<unsigned char> readBytes (const std::string& path)
        {
            std::ifstream in (path, std::ios::binary);
            return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
        }

        void writeBytes (const std::string& path, const std::vector<unsigned char>& bytes)
        {
            std::ofstream out (path, std::ios::binary);
            out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
        }

        /** Loads bytes as a file; gives "" on success, else the one error line. */
        std::string loadError (const std::vector<unsigned char>& bytes, Xml& node)
        {
            const std::string path = test::makeTempPath ("packed.xml");
            writeBytes (path, bytes);
            test::LogCapture log;

            if (node.load (path.c_str()) != 0)
                return log.errors.empty() ? "" : "logged: " + log.errors[0];

            if (log.errors.size() != 1)
                return "errors: " + std::to_string (log.errors.size());

            // Every failure ends with the loader's own line for the file.
            const std::string suffix = "Xml::load(): can't load \"" + path + "\" file\n";
            const std::string& line = log.errors[0];

            if (line.size() < suffix.size() || line.compare (line.size() - suffix.size(), suffix.size(), suffix) != 0)
                return "no load line: " + line;

            return line.substr (0, line.size() - suffix.size());
        }

        std::string loadError (const std::vector<unsigned char>& bytes)
        {
            Xml node;
            return loadError (bytes, node);
        }
    }

    TEST (EngineXmlPacked, ManyValuesTakeTwoByteIndexes)
    {
        Xml root ("r");

        for (int i = 0; i < 256; ++i)
            root.addChild ("v")->setArg ("k", ("value" + std::to_string (i)).c_str());

        const std::string path = test::makeTempPath ("values.xml");
        ASSERT_EQ (root.save (path.c_str(), 1), 1);

        test::Bytes expected;
        expected.raw ("xml0").table ({ "r", "v" }).table ({ "k" });
        expected.u32 (256);

        for (int i = 0; i < 256; ++i)
            expected.str ("value" + std::to_string (i));

        // Names index with one byte, values with two.
        expected.u8 (0).u16 (0).u8 (0).u16 (256);

        for (unsigned i = 0; i < 256; ++i)
            expected.u8 (1).u16 (1).u8 (0).u16 (i).u8 (0).u16 (0);

        EXPECT_EQ (readBytes (path), expected.data);

        Xml loaded;
        ASSERT_EQ (loaded.load (path.c_str()), 1);
        test::expectSameTree (root, loaded);
    }

    TEST (EngineXmlPacked, TreeComesBackWithEverythingUnread)
    {
        Xml root;
        ASSERT_EQ (root.parse ("<r a=\"1\" a=\"2\" name=\"x\">"
                                 "<item name=\"x\" other=\"\">text &amp; more</item>"
                                 "<raw><![CDATA[<b>]]></raw>"
                                 "<both><child/>tail</both>"
                                 "<same/><same/><same/>"
                               "</r>"), 1);
        root.addChild ("emptyRaw")->setRawData ("");

        test::LogCapture log;
        const std::string path = test::makeTempPath ("tree.xml");
        ASSERT_EQ (root.save (path.c_str(), 1), 1);

        // The packed writer sets no read marks.
        root.printUnusedData ("tree.xml");
        const auto unusedBefore = log.others.size();
        EXPECT_GT (unusedBefore, 0u);

        Xml loaded;
        ASSERT_EQ (loaded.load (path.c_str()), 1);

        // A node with both children and data keeps both; raw data keeps its bit unless empty.
        ASSERT_EQ (loaded.getNumChilds(), 7);
        EXPECT_EQ (loaded.getChild (2)->getNumChilds(), 1);
        EXPECT_TRUE (loaded.getChild (6)->getData().isEmpty());
        EXPECT_FALSE (loaded.getChild (6)->isRawData());
        root.getChild (6)->setData ("");

        log.others.clear();
        loaded.printUnusedData ("tree.xml");
        EXPECT_EQ (log.others.size(), unusedBefore);
        test::expectSameTree (root, loaded);

        // Raw data comes back as CDATA in the text form.
        EXPECT_STREQ (loaded.getChild (1)->getSubTree().get(), "<raw><![CDATA[<b>]]></raw>");

        // A tree with one element name stores it once.
        Xml same ("s");
        same.addChild ("s")->addChild ("s");
        ASSERT_EQ (same.save (path.c_str(), 1), 1);
        test::Bytes expected;
        expected.raw ("xml0").table ({ "s" }).table ({}).table ({});
        expected.u8 (0).u16 (0).u8 (0).u16 (1);
        expected.u8 (0).u16 (0).u8 (0).u16 (1);
        expected.u8 (0).u16 (0).u8 (0).u16 (0);
        EXPECT_EQ (readBytes (path), expected.data);
    }

    TEST (EngineXmlPacked, EveryTruncationFailsCleanly)
    {
        const std::string path = test::makeTempPath ("whole.xml");

        {
            Xml root;
            ASSERT_EQ (root.parse ("<r a=\"1\"><b c=\"2\">data</b><d><![CDATA[raw]]></d><e/></r>"), 1);
            ASSERT_EQ (root.save (path.c_str(), 1), 1);
        }

        const auto whole = readBytes (path);

        for (std::size_t n = 4; n < whole.size(); ++n)
        {
            const std::vector<unsigned char> prefix (whole.begin(), whole.begin() + (long) n);
            EXPECT_NE (loadError (prefix), "") << n << " bytes";
        }

        EXPECT_EQ (loadError (whole), "");

        // A file of fewer than four bytes is text.
        EXPECT_EQ (loadError ({ 'x', 'm', 'l' }), "Xml::do_parse(): unknown xml token 'x'\n");
        EXPECT_EQ (XmlAllocator::getNumLive(), 0);
    }

    TEST (EngineXmlPacked, CorruptFilesFailWithTheirReason)
    {
        using test::Bytes;
        const auto header = [] (std::vector<std::string> names, std::vector<std::string> argNames, std::vector<std::string> values) {
            Bytes b;
            b.raw ("xml0").table (names).table (argNames).table (values);
            return b;
        };

        const std::string stringError = "Stream::readString(): can't read string\n";

        EXPECT_EQ (loadError (Bytes().raw ("xml0").u32 (0xFFFFFFFFu).data),
                   "Xml::load_dictionary(): bad count of strings 4294967295\n");
        EXPECT_EQ (loadError (Bytes().raw ("xml0").u32 (1).u32 (1000).raw ("short").data), stringError);
        EXPECT_EQ (loadError (Bytes().raw ("xml0").u32 (1).u32 (2).raw ("ab").u32 (0).u32 (0).data), stringError);
        EXPECT_EQ (loadError (Bytes().raw ("xml0").u32 (1).u32 (0).raw ("abcdefgh").data), stringError);

        EXPECT_EQ (loadError (header ({ "r" }, {}, {}).u8 (1).u16 (0).u8 (0).u16 (0).data),
                   "Xml::load_node(): bad string index 1\n");
        EXPECT_EQ (loadError (header ({}, {}, {}).u8 (0).u16 (0).u8 (0).u16 (0).data),
                   "Xml::load_node(): bad string index 0\n");
        EXPECT_EQ (loadError (header ({ "r" }, { "k" }, { "v" }).u8 (0).u16 (1).u8 (0).u8 (3).u8 (0).u16 (0).data),
                   "Xml::load_node(): bad string index 3\n");

        Bytes manyArgs = header ({ "r" }, { "k" }, { "v" });
        manyArgs.u8 (0).u16 (40000);
        for (int i = 0; i < 40000; ++i)
            manyArgs.u8 (0).u8 (0);
        EXPECT_EQ (loadError (manyArgs.u8 (0).u16 (0).data), "Xml::load_node(): bad count of arguments 40000 in \"r\" node\n");

        EXPECT_EQ (loadError (header ({ "r" }, { "k" }, { "v" }).u8 (0).u16 (100).u8 (0).u8 (0).data),
                   "Xml::load_node(): bad count of arguments 100 in \"r\" node\n");
        EXPECT_EQ (loadError (header ({ "r" }, {}, {}).u8 (0).u16 (0).u8 (0).u16 (65535).u8 (0).u16 (0).u8 (0).u16 (0).data),
                   "Xml::load_node(): bad count of childs 65535 in \"r\" node\n");
        EXPECT_EQ (loadError (header ({ "r" }, {}, {}).u8 (0).u16 (0).u8 (1).u32 (50).raw ("x").data), stringError);

        // Nesting deeper than the text reader accepts.
        Bytes deep = header ({ "r" }, {}, {});
        for (int i = 0; i < Xml::maxDepth; ++i)
            deep.u8 (0).u16 (0).u8 (0).u16 (1);
        deep.u8 (0).u16 (0).u8 (0).u16 (0);
        EXPECT_EQ (loadError (deep.data), "Xml::load_node(): too deep nesting\n");

        // A long value repeated by many arguments may not blow the file up without limit.
        Bytes repeated = header ({ "r" }, { "k" }, { std::string (65536, 'v') });
        repeated.u8 (0).u16 (400);
        for (int i = 0; i < 400; ++i)
            repeated.u8 (0).u8 (0);
        EXPECT_EQ (loadError (repeated.u8 (0).u16 (0).data), "Xml::load_node(): too much data in the file\n");

        // A data kind the writer never uses reads as text; trailing bytes are ignored.
        Xml node;
        EXPECT_EQ (loadError (header ({ "r" }, {}, {}).u8 (0).u16 (0).u8 (7).str ("d").u16 (0).raw ("tail").data, node), "");
        EXPECT_STREQ (node.getData().get(), "d");
        EXPECT_FALSE (node.isRawData());

        EXPECT_EQ (XmlAllocator::getNumLive(), 0);
    }

    TEST (EngineXmlPacked, NodesWithTooManyChildsAreNotSaved)
    {
        test::LogCapture log;
        Xml root ("r");

        for (int i = 0; i <= Xml::maxPackedChilds; ++i)
            root.addChild ("c");

        const std::string path = test::makeTempPath ("big.xml");
        EXPECT_EQ (root.save (path.c_str(), 1), 0);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[0], "Xml::save(): too many childs in \"r\" node\n");
        EXPECT_EQ (log.errors[1], "Xml::save(): can't create \"" + path + "\" file\n");

        // The text form has no such limit.
        EXPECT_EQ (root.save (path.c_str()), 1);
    }
}
