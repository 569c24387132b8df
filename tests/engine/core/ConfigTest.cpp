#include "engine/core/Config.h"

#include "LogCapture.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>

namespace kvn
{
    namespace
    {
        std::string readFile (const std::string& path)
        {
            std::ifstream in (path, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }

        void writeFile (const std::string& path, const std::string& text)
        {
            std::ofstream out (path, std::ios::binary);
            out << text;
        }
    }

    TEST (EngineConfig, SavesTypedItemsInNameOrder)
    {
        // A decimal comma locale must not reach the file.
        std::setlocale (LC_NUMERIC, "de_DE.UTF-8");
        const std::string path = test::makeTempPath ("kvn.cfg");

        {
            Config config (path.c_str(), false);
            config.setInt ("B", 5);
            config.setBool ("a", 5);
            config.setFloat ("f", 1.0f / 3.0f);
            config.setFloat ("big", 1.5e7f);
            config.setString ("s", "x & <y> \"z\"");
            config.setString ("empty", "");
            ASSERT_EQ (config.save (path.c_str()), 1);
        }

        std::setlocale (LC_NUMERIC, "C");

        EXPECT_EQ (readFile (path),
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<config version=\"1.00\">\n"
                   "\t<item name=\"B\" type=\"int\">5</item>\n"
                   "\t<item name=\"a\" type=\"bool\">1</item>\n"
                   "\t<item name=\"big\" type=\"float\">1.5e+07</item>\n"
                   "\t<item name=\"empty\" type=\"string\"/>\n"
                   "\t<item name=\"f\" type=\"float\">0.333333</item>\n"
                   "\t<item name=\"s\" type=\"string\">x &amp; &lt;y&gt; &quot;z&quot;</item>\n"
                   "</config>\n");

        test::LogCapture log;
        const std::string copy = test::makeTempPath ("copy.cfg");

        {
            Config loaded (path.c_str());
            EXPECT_TRUE (loaded.isLoaded());
            EXPECT_EQ (loaded.getInt ("B"), 5);
            EXPECT_EQ (loaded.getBool ("a"), 1);
            EXPECT_EQ (loaded.getFloat ("f"), 0.333333f);
            EXPECT_EQ (loaded.getFloat ("big"), 1.5e7f);
            EXPECT_STREQ (loaded.getString ("s"), "x & <y> \"z\"");
            EXPECT_STREQ (loaded.getString ("empty"), "");
            EXPECT_TRUE (log.errors.empty());
            ASSERT_EQ (log.others.size(), 1u);
            EXPECT_EQ (log.others[0], "Loading \"" + path + "\"...\n");

            // The destructor writes to the path the configuration has by then.
            loaded.setPath (copy.c_str());
        }

        EXPECT_EQ (readFile (copy), readFile (path));
    }

    TEST (EngineConfig, ItemsKeepOneTypeAtATime)
    {
        test::LogCapture log;
        Config config (nullptr, false);
        config.setString ("n", "text");

        EXPECT_EQ (config.isExist ("n"), 1);
        EXPECT_EQ (config.getInt ("n"), 0);
        EXPECT_EQ (config.getBool ("n"), 0);
        EXPECT_EQ (config.getFloat ("missing"), 0.0f);
        EXPECT_STREQ (config.getString (nullptr), "");

        config.setInt ("n", 7);
        EXPECT_EQ (config.getInt ("n"), 7);
        EXPECT_STREQ (config.getString ("n"), "");

        config.remove ("n");
        config.remove ("n");
        EXPECT_EQ (config.isExist ("n"), 0);

        ASSERT_EQ (log.errors.size(), 6u);
        EXPECT_EQ (log.errors[0], "Config::getInt(): can't find \"n\" int item in config\n");
        EXPECT_EQ (log.errors[1], "Config::getBool(): can't find \"n\" bool item in config\n");
        EXPECT_EQ (log.errors[2], "Config::getFloat(): can't find \"missing\" float item in config\n");
        EXPECT_EQ (log.errors[3], "Config::getString(): can't find \"\" string item in config\n");
        EXPECT_EQ (log.errors[4], "Config::getString(): can't find \"n\" string item in config\n");
        EXPECT_EQ (log.errors[5], "Config::remove(): can't find \"n\" item in config\n");

        // An empty configuration is one empty root element.
        const std::string path = test::makeTempPath ("empty.cfg");
        ASSERT_EQ (config.save (path.c_str()), 1);
        EXPECT_EQ (readFile (path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config version=\"1.00\"/>\n");
    }

    TEST (EngineConfig, LoadingMergesGoodItemsAndReportsTheRest)
    {
        const std::string path = test::makeTempPath ("hand.cfg");
        writeFile (path,
                   "<config version=\"2.00\">\n"
                   "\t<item name=\"t1\" type=\"bool\">true</item>\n"
                   "\t<item name=\"t2\" type=\"bool\">TRUE</item>\n"
                   "\t<item name=\"t3\" type=\"bool\">True</item>\n"
                   "\t<item name=\"hex\" type=\"int\">0x10</item>\n"
                   "\t<other name=\"o\"/>\n"
                   "\t<item type=\"int\">1</item>\n"
                   "\t<item name=\"nt\">1</item>\n"
                   "\t<item name=\"d\" type=\"double\">2.5</item>\n"
                   "\t<item name=\"extra\" type=\"int\" note=\"x\">3</item>\n"
                   "\t<item name=\"dup\" type=\"int\">1</item>\n"
                   "\t<item name=\"dup\" type=\"string\">later</item>\n"
                   "</config>\n");

        test::LogCapture log;
        Config config (nullptr, false);
        config.setInt ("kept", 9);
        ASSERT_EQ (config.load (path.c_str()), 1);

        EXPECT_EQ (config.getBool ("t1"), 1);
        EXPECT_EQ (config.getBool ("t2"), 1);
        EXPECT_EQ (config.getBool ("t3"), 0);
        EXPECT_EQ (config.getInt ("hex"), 16);
        EXPECT_EQ (config.getInt ("extra"), 3);
        EXPECT_STREQ (config.getString ("dup"), "later");
        EXPECT_EQ (config.getInt ("kept"), 9);
        EXPECT_EQ (config.isExist ("d"), 0);
        EXPECT_EQ (config.isExist ("nt"), 0);

        const std::vector<std::string> errors = {
            "Xml::getBoolData(): unknown bool value \"True\" in \"item\" node\n",
            "Config::load(): unknown node \"other\"\n",
            "Config::load(): unknown item name\n",
            "Config::load(): unknown item type\n",
            "Config::load(): unknown item type \"double\"\n",
        };
        EXPECT_EQ (log.errors, errors);

        const std::string file = "\" file\n";
        const std::vector<std::string> others = {
            "Loading \"" + path + "\"...\n",
            "Xml::printUnusedData(): unused argument \"name=o\" in \"other\" node in \"" + path + file,
            "Xml::printUnusedData(): unused argument \"type=int\" in \"item\" node in \"" + path + file,
            "Xml::printUnusedData(): unused data \"1\" in \"item\" node in \"" + path + file,
            "Xml::printUnusedData(): unused argument \"name=nt\" in \"item\" node in \"" + path + file,
            "Xml::printUnusedData(): unused data \"1\" in \"item\" node in \"" + path + file,
            "Xml::printUnusedData(): unused argument \"name=d\" in \"item\" node in \"" + path + file,
            "Xml::printUnusedData(): unused data \"2.5\" in \"item\" node in \"" + path + file,
            "Xml::printUnusedData(): unused argument \"note=x\" in \"item\" node in \"" + path + file,
        };
        EXPECT_EQ (log.others, others);
    }

    TEST (EngineConfig, BadFilesChangeNothing)
    {
        const std::string missing = test::makeTempPath ("missing.cfg");
        const std::string wrongRoot = test::makeTempPath ("root.cfg");
        const std::string noVersion = test::makeTempPath ("noversion.cfg");
        const std::string emptyVersion = test::makeTempPath ("emptyversion.cfg");
        const std::string broken = test::makeTempPath ("broken.cfg");
        writeFile (wrongRoot, "<settings version=\"1.00\"><item name=\"a\" type=\"int\">1</item></settings>");
        writeFile (noVersion, "<config><item name=\"a\" type=\"int\">1</item></config>");
        writeFile (emptyVersion, "<config version=\"\"><item name=\"a\" type=\"int\">1</item></config>");
        writeFile (broken, "<config version=\"1.00\"><item name=\"a\" type=\"int\">1</item>");

        test::LogCapture log;
        Config config (missing.c_str());
        EXPECT_FALSE (config.isLoaded());
        config.setSaveOnExit (false);
        config.setInt ("a", 5);

        for (const std::string& path : { wrongRoot, noVersion, emptyVersion })
        {
            log.errors.clear();
            EXPECT_EQ (config.load (path.c_str()), 0);
            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], "Config::load(): bad config file \"" + path + "\"\n");
        }

        log.errors.clear();
        EXPECT_EQ (config.load (broken.c_str()), 0);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[1], "Config::load(): can't open \"" + broken + "\" file\n");
        EXPECT_EQ (config.getInt ("a"), 5);
    }

    TEST (EngineConfig, DestructorWritesOnlyPersistentConfigurationsThatAreToBeSaved)
    {
        test::LogCapture log;
        const std::string saved = test::makeTempPath ("saved.cfg");
        const std::string notSaved = test::makeTempPath ("notsaved.cfg");
        const std::string transient = test::makeTempPath ("transient.cfg");

        {
            Config a (saved.c_str());
            a.setInt ("x", 1);
            Config b (notSaved.c_str());
            b.setSaveOnExit (false);
            b.setInt ("x", 1);
            Config c (transient.c_str(), false);
            c.setInt ("x", 1);
        }

        EXPECT_FALSE (readFile (saved).empty());
        EXPECT_TRUE (readFile (notSaved).empty());
        EXPECT_TRUE (readFile (transient).empty());

        Config again (saved.c_str());
        EXPECT_TRUE (again.isLoaded());
        EXPECT_EQ (again.getInt ("x"), 1);
    }
}
