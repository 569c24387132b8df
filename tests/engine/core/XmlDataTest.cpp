#include "engine/core/Xml.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace kvn
{
    TEST (EngineXmlData, BoolsAcceptSixExactTexts)
    {
        const struct { const char* text; int value; bool valid; } cases[] = {
            { "1", 1, true },  { "true", 1, true },  { "TRUE", 1, true },
            { "0", 0, true },  { "false", 0, true }, { "FALSE", 0, true },
            { "True", 0, false }, { "yes", 0, false }, { "", 0, false }, { " 1", 0, false },
        };

        for (const auto& c : cases)
        {
            test::LogCapture log;
            Xml node ("n");
            node.setArg ("b", c.text);
            node.setData (c.text);
            EXPECT_EQ (node.getBoolArg ("b"), c.value) << c.text;
            EXPECT_EQ (node.getBoolData(), c.value) << c.text;

            if (c.valid)
            {
                EXPECT_TRUE (log.errors.empty()) << c.text;
            }
            else
            {
                ASSERT_EQ (log.errors.size(), 2u) << c.text;
                EXPECT_EQ (log.errors[0], std::string ("Xml::getBoolArg(): unknown bool value \"") + c.text + "\" in \"n\" node\n");
                EXPECT_EQ (log.errors[1], std::string ("Xml::getBoolData(): unknown bool value \"") + c.text + "\" in \"n\" node\n");
            }
        }

        Xml node ("n");
        node.setBoolArg ("b", 5);
        EXPECT_STREQ (node.getArg ("b").get(), "1");
    }

    TEST (EngineXmlData, MissingArgumentsLogAndGiveZero)
    {
        test::LogCapture log;
        Xml node ("n");

        EXPECT_TRUE (node.getArg ("a").isEmpty());
        EXPECT_EQ (node.getIntArg ("a"), 0);
        EXPECT_EQ (node.getBoolArg ("a"), 0);

        ASSERT_EQ (log.errors.size(), 4u);
        EXPECT_EQ (log.errors[0], "Xml::getArg(): can't find \"a\" argument in \"n\" node\n");
        EXPECT_EQ (log.errors[1], log.errors[0]);
        EXPECT_EQ (log.errors[2], log.errors[0]);
        EXPECT_EQ (log.errors[3], "Xml::getBoolArg(): unknown bool value \"\" in \"n\" node\n");
        EXPECT_EQ (node.isArg ("a"), 0);
    }

    TEST (EngineXmlData, NumbersUseTheirTextFormsInAnyLocale)
    {
        // A decimal comma locale, where one is installed, must not leak into engine files.
        std::setlocale (LC_NUMERIC, "de_DE.UTF-8");

        Xml node ("n");
        node.setIntArg ("i", -42);
        node.setFloatArg ("f", 1.0f / 3.0f);
        node.setDoubleArg ("d", 0.1);
        node.setDoubleArg ("third", 1.0 / 3.0);
        EXPECT_STREQ (node.getArg ("i").get(), "-42");
        EXPECT_STREQ (node.getArg ("f").get(), "0.333333");
        EXPECT_STREQ (node.getArg ("d").get(), "0.1");
        EXPECT_STREQ (node.getArg ("third").get(), "0.3333333333333333");
        EXPECT_FLOAT_EQ (node.getFloatArg ("f"), 0.333333f);
        EXPECT_DOUBLE_EQ (node.getDoubleArg ("d"), 0.1);

        node.setArg ("hex", "0x1F");
        EXPECT_EQ (node.getIntArg ("hex"), 31);

        Xml data ("n");
        data.setDoubleData (2.5e-300);
        EXPECT_DOUBLE_EQ (data.getDoubleData(), 2.5e-300);
        data.setFloatData (-1.5f);
        EXPECT_STREQ (data.getData().get(), "-1.5");
        EXPECT_FLOAT_EQ (data.getFloatData(), -1.5f);

        std::setlocale (LC_NUMERIC, "C");
    }

    TEST (EngineXmlData, FixedSizeListsCheckTheirCount)
    {
        test::LogCapture log;
        Xml node ("v");
        float values[3] = {};

        node.setData ("1 2 3");
        EXPECT_EQ (node.getFloatArrayData (values, 3), 1);
        EXPECT_FLOAT_EQ (values[2], 3.0f);

        node.setData ("1, 2, 3,");
        EXPECT_EQ (node.getFloatArrayData (values, 3), 1);
        EXPECT_TRUE (log.errors.empty());

        node.setData ("4 5");
        EXPECT_EQ (node.getFloatArrayData (values, 3), 0);
        EXPECT_FLOAT_EQ (values[1], 5.0f);   // what was read before the failure stays

        node.setData ("1 2 3 4");
        EXPECT_EQ (node.getFloatArrayData (values, 3), 0);

        node.setArg ("i", "7");
        int ints[2] = {};
        EXPECT_EQ (node.getIntArrayArg ("i", ints, 2), 0);

        double doubles[1] = {};
        node.setArg ("d", "1 2");
        EXPECT_EQ (node.getDoubleArrayArg ("d", doubles, 1), 0);

        ASSERT_EQ (log.errors.size(), 4u);
        EXPECT_EQ (log.errors[0], "Xml::getFloatArrayData(): can't read 2 array element in \"v\" node\n");
        EXPECT_EQ (log.errors[1], "Xml::getFloatArrayData(): too many array elements in \"v\" node\n");
        EXPECT_EQ (log.errors[2], "Xml::getIntArrayArg(): can't read 1 array element in \"v\" node\n");
        EXPECT_EQ (log.errors[3], "Xml::getDoubleArrayArg(): too many array elements in \"v\" node\n");
    }

    TEST (EngineXmlData, VectorListsReadEveryToken)
    {
        Xml node ("n");
        Vector<int> ints;
        node.setArg ("a", "1,,2");
        EXPECT_EQ (node.getIntArrayArg ("a", ints), 1);
        ASSERT_EQ (ints.size(), 3);
        EXPECT_EQ (ints[0], 1);
        EXPECT_EQ (ints[1], 0);
        EXPECT_EQ (ints[2], 2);

        node.setArg ("blank", "   ");
        EXPECT_EQ (node.getIntArrayArg ("blank", ints), 1);
        EXPECT_EQ (ints.size(), 1);

        node.setArg ("empty", "");
        EXPECT_EQ (node.getIntArrayArg ("empty", ints), 0);
        EXPECT_EQ (ints.size(), 0);

        Vector<Str> words;
        words.append (Str ("a"));
        words.append (Str ("b c"));
        node.setStringArrayArg ("s", words);
        EXPECT_STREQ (node.getArg ("s").get(), "a,b c");
        EXPECT_EQ (node.getStringArrayArg ("s", words), 1);
        ASSERT_EQ (words.size(), 3);
        EXPECT_STREQ (words[2].get(), "c");

        const float floats[] = { 0.5f, 2.0f };
        node.setFloatArrayArg ("f", floats, 2);
        EXPECT_STREQ (node.getArg ("f").get(), "0.5 2");

        Vector<double> doubles;
        doubles.append (0.1);
        doubles.append (-3.0);
        node.setDoubleArrayArg ("d", doubles);
        EXPECT_STREQ (node.getArg ("d").get(), "0.1 -3");
        EXPECT_EQ (node.getDoubleArrayArg ("d", doubles), 1);
        EXPECT_DOUBLE_EQ (doubles[0], 0.1);

        Xml data ("n");
        data.setIntArrayData (Vector<int>());
        EXPECT_STREQ (data.getData().get(), "");
    }

    TEST (EngineXmlData, DataSettersRefuseChildrenAndRawDataRefusesItsEnd)
    {
        test::LogCapture log;
        Xml node ("n");
        node.addChild ("a");
        node.addChild ("b");

        EXPECT_EQ (node.setData ("x"), 0);
        EXPECT_EQ (node.setIntData (1), 0);
        EXPECT_EQ (node.setRawData ("x]]>y"), 0);
        EXPECT_EQ (node.setRawData ("x"), 0);
        EXPECT_TRUE (node.getData().isEmpty());

        ASSERT_EQ (log.errors.size(), 4u);
        EXPECT_EQ (log.errors[0], "Xml::setData(): can't set data to the node with 2 childs\n");
        EXPECT_EQ (log.errors[1], log.errors[0]);
        EXPECT_EQ (log.errors[2], "Xml::setRawData(): raw data can't contain \"]]>\"\n");
        EXPECT_EQ (log.errors[3], "Xml::setRawData(): can't set data to the node with 2 childs\n");

        Xml leaf ("l");
        EXPECT_EQ (leaf.setRawData ("<b>"), 1);
        EXPECT_TRUE (leaf.isRawData());
        EXPECT_EQ (leaf.setData ("<b>"), 1);
        EXPECT_FALSE (leaf.isRawData());
    }

    TEST (EngineXmlData, UnreadArgumentsAndDataAreReported)
    {
        Xml root;
        ASSERT_EQ (root.parse ("<r a=\"1\" b=\"2\" flag>"
                                 "<c>  \n text</c>"
                                 "<d/>"
                                 "<e x=\"1\">read</e>"
                               "</r>"), 1);

        test::LogCapture log;
        root.getIntArg ("a");
        root.getChild (2)->getData();
        root.getChild (2)->setArg ("x", "2");   // a replaced value is unread again
        root.getChild (1)->setData ("   ");
        root.printUnusedData ("w.world");

        ASSERT_EQ (log.others.size(), 5u);
        EXPECT_EQ (log.others[0], "Xml::printUnusedData(): unused argument \"b=2\" in \"r\" node in \"w.world\" file\n");
        EXPECT_EQ (log.others[1], "Xml::printUnusedData(): unused argument \"flag\" in \"r\" node in \"w.world\" file\n");
        EXPECT_EQ (log.others[2], "Xml::printUnusedData(): unused data \"text\" in \"c\" node in \"w.world\" file\n");
        EXPECT_EQ (log.others[3], "Xml::printUnusedData(): unused data \"\" in \"d\" node in \"w.world\" file\n");
        EXPECT_EQ (log.others[4], "Xml::printUnusedData(): unused argument \"x=2\" in \"e\" node in \"w.world\" file\n");
    }
}
