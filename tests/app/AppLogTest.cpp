#include <gtest/gtest.h>

#include "app/AppLog.h"
#include "app/SystemReport.h"
#include "platform/Clock.h"
#include "support/TestHelpers.h"

#include <thread>
#include <zlib.h>

namespace
{
    using cmn::AppLog;

    juce::StringPairArray params (std::initializer_list<std::pair<const char*, juce::String>> pairs)
    {
        juce::StringPairArray result;
        for (auto& [key, value] : pairs)
            result.set (key, value);
        return result;
    }

    class AppLogTest : public ::testing::Test
    {
    protected:
        void TearDown() override    { AppLog::close(); }

        juce::String readLog() const    { return logFile.loadFileAsString(); }

        int countEvents() const    { return readLog().length() == 0 ? 0 : countOccurrences (readLog(), "<ev "); }

        static int countOccurrences (const juce::String& text, const juce::String& what)
        {
            int count = 0;
            for (int i = text.indexOf (what); i >= 0; i = text.indexOf (i + 1, what))
                ++count;
            return count;
        }

        bool waitForEvents (int atLeast) const
        {
            return pvl::test::runMessageLoopUntil ([&] { return countEvents() >= atLeast; });
        }

        // The events of the log as children of one element, in file order.
        std::unique_ptr<juce::XmlElement> parseEvents() const
        {
            const auto body = readLog().fromFirstOccurrenceOf ("Log started: time=", false, false)
                                       .fromFirstOccurrenceOf ("\r\n", false, false);
            return juce::XmlDocument::parse ("<log>" + body + "</log>");
        }

        plat::ManualClock clock;
        plat::ScopedClock scopedClock { clock };
        juce::File logFile = pvl::test::makeTempFolder ("applog").getChildFile ("_app.log");
    };

    TEST_F (AppLogTest, EventsReachTheFileInBatchesOfAtMostTwentyAfterTheSystemReport)
    {
        ASSERT_TRUE (AppLog::open (logFile, "4.8.7"));
        EXPECT_TRUE (AppLog::isOpen());

        for (int i = 1; i <= 25; ++i)
            AppLog::logEvent ("event " + juce::String (i), params ({ { "n", juce::String (i) } }));

        // Nothing is written before one batch period has passed on the log's clock.
        EXPECT_FALSE (logFile.exists());

        clock.advance (AppLog::FileAnalyticsDestination::batchPeriodMs);
        ASSERT_TRUE (waitForEvents (20));
        EXPECT_EQ (countEvents(), 20);

        clock.advance (AppLog::FileAnalyticsDestination::batchPeriodMs);
        ASSERT_TRUE (waitForEvents (25));

        const auto text = readLog();
        EXPECT_EQ (countOccurrences (text, "\n"), countOccurrences (text, "\r\n")) << "every line ends with CR LF";

        juce::StringArray lines;
        lines.addLines (text);
        const juce::StringArray reportKeys { "AppVer: ", "OS: ", "CPU: ", "numCPU: ", "modCPU: ", "Spd: ", "hasMMX: ",
                                             "has3DNow: ", "hasSSE: ", "hasSSE2: ", "hasSSE41: ", "hasSSE42: ",
                                             "hasAVX: ", "hasAVX2: ", "Mem: ", "Loc: " };
        for (int i = 0; i < reportKeys.size(); ++i)
            EXPECT_TRUE (lines[i].startsWith (reportKeys[i])) << "line " << i << ": " << lines[i];

        EXPECT_TRUE (lines[0].startsWith ("AppVer: 4.8.7 " + cmn::SystemReport::getBuildDate()));
        EXPECT_EQ (lines[reportKeys.size()], "");
        EXPECT_TRUE (lines[reportKeys.size() + 1].startsWith ("Log started: time=\""));
        EXPECT_TRUE (lines[reportKeys.size() + 2].startsWith ("<ev time=\""));
        EXPECT_EQ (countOccurrences (text, "AppVer: "), 1) << "the report opens the first batch only";

        auto events = parseEvents();
        ASSERT_NE (events, nullptr);
        ASSERT_EQ (events->getNumChildElements(), 25);

        for (int i = 0; i < 25; ++i)
        {
            auto* ev = events->getChildElement (i);
            EXPECT_TRUE (ev->hasTagName ("ev"));
            EXPECT_EQ (ev->getStringAttribute ("name"), "event " + juce::String (i + 1));
            EXPECT_TRUE (ev->hasAttribute ("time"));
            EXPECT_FALSE (ev->hasAttribute ("type"));
            ASSERT_NE (ev->getChildByName ("params"), nullptr);
            EXPECT_EQ (ev->getChildByName ("params")->getIntAttribute ("n"), i + 1);
        }
    }

    TEST_F (AppLogTest, WritesEachEventAsTheDocumentedElement)
    {
        ASSERT_TRUE (AppLog::open (logFile, "1.0"));

        AppLog::logEvent ("app_start");
        AppLog::logEvent ({}, params ({ { "file", "a.song" } }));
        AppLog::logEvent ("typed", {}, 7);
        AppLog::logEvent ("request state:\nline two", {});
        AppLog::logEvent ("app_err_msg", params ({ { "text", "a <b> & \"c\"" }, { "zeta", "1" }, { "alpha", "2" } }));
        AppLog::logEvent ("odd key", params ({ { "bad key", "v" } }));

        juce::String unused;
        ASSERT_TRUE (AppLog::getLogText (unused));    // writes out everything queued

        const auto text = readLog();
        const auto body = text.fromFirstOccurrenceOf ("Log started: time=", false, false).fromFirstOccurrenceOf ("\r\n", false, false);

        // An event without parameters is one empty element on one line.
        EXPECT_TRUE (body.startsWith ("<ev time=\"")) << body;
        EXPECT_TRUE (body.contains ("name=\"app_start\"/>\r\n\r\n"));
        EXPECT_TRUE (body.contains ("name=\"request state:&#10;line two\"/>"));

        auto events = parseEvents();
        ASSERT_NE (events, nullptr);
        ASSERT_EQ (events->getNumChildElements(), 6);

        auto* start = events->getChildElement (0);
        EXPECT_EQ (start->getStringAttribute ("name"), "app_start");
        EXPECT_EQ (start->getNumChildElements(), 0);

        auto* unnamed = events->getChildElement (1);
        EXPECT_FALSE (unnamed->hasAttribute ("name"));
        EXPECT_EQ (unnamed->getChildByName ("params")->getStringAttribute ("file"), "a.song");

        EXPECT_EQ (events->getChildElement (2)->getIntAttribute ("type"), 7);
        EXPECT_EQ (events->getChildElement (3)->getStringAttribute ("name"), "request state:\nline two");

        auto* message = events->getChildElement (4)->getChildByName ("params");
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (message->getStringAttribute ("text"), "a <b> & \"c\"");
        ASSERT_EQ (message->getNumAttributes(), 3);
        EXPECT_EQ (message->getAttributeName (0), "text");
        EXPECT_EQ (message->getAttributeName (1), "zeta");
        EXPECT_EQ (message->getAttributeName (2), "alpha");

        EXPECT_EQ (events->getChildElement (5)->getChildByName ("params")->getStringAttribute ("bad_key"), "v");
    }

    TEST_F (AppLogTest, LogTextIsTheZlibCompressedFileInHexLines)
    {
        ASSERT_TRUE (AppLog::open (logFile, "1.0"));
        for (int i = 0; i < 40; ++i)
            AppLog::logEvent ("step", params ({ { "i", juce::String (i) } }));

        juce::String text;
        ASSERT_TRUE (AppLog::getLogText (text));

        juce::StringArray lines;
        lines.addTokens (text, "\r\n", {});
        ASSERT_GE (lines.size(), 3);
        EXPECT_TRUE (text.endsWith ("\r\n\r\n"));
        EXPECT_EQ (lines[lines.size() - 1], "");

        juce::MemoryBlock compressed;
        for (int i = 0; i < lines.size() - 1; ++i)
        {
            EXPECT_LE (lines[i].length(), 60);
            EXPECT_TRUE (lines[i].containsOnly ("0123456789abcdef "));
        }
        compressed.loadFromHexString (lines.joinIntoString (""));

        const auto original = logFile.loadFileAsString();
        std::vector<Bytef> inflated ((size_t) original.getNumBytesAsUTF8() + 16);
        uLongf inflatedSize = (uLongf) inflated.size();
        ASSERT_EQ (uncompress (inflated.data(), &inflatedSize, (const Bytef*) compressed.getData(), (uLong) compressed.getSize()), Z_OK);
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) inflated.data(), (int) inflatedSize), original);
        EXPECT_EQ (original.getNumBytesAsUTF8(), (size_t) inflatedSize);
    }

    TEST (AppLogHexLines, OneLineUpToSixtyCharactersOtherwiseLinesAndAClosingEmptyLine)
    {
        juce::MemoryBlock twenty (20, true), twentyOne (21, true);

        const auto short1 = AppLog::toHexLines (twenty);
        EXPECT_EQ (short1.length(), 59);
        EXPECT_FALSE (short1.containsChar ('\n'));

        const auto long1 = AppLog::toHexLines (twentyOne);
        const auto firstLine = long1.upToFirstOccurrenceOf ("\r\n", false, false);
        EXPECT_EQ (firstLine.length(), 60);
        EXPECT_EQ (long1, firstLine + "\r\n00\r\n\r\n");
        EXPECT_TRUE (AppLog::toHexLines ({}).isEmpty());
    }

    TEST_F (AppLogTest, SameFileTwiceChangesNothingAndANewStartEmptiesTheFile)
    {
        ASSERT_TRUE (AppLog::open (logFile, "1.0"));
        AppLog::logEvent ("first run");
        juce::String unused;
        ASSERT_TRUE (AppLog::getLogText (unused));
        const auto written = readLog();

        EXPECT_TRUE (AppLog::open (logFile, "1.0"));
        EXPECT_EQ (readLog(), written);

        AppLog::close();
        EXPECT_FALSE (AppLog::isOpen());

        ASSERT_TRUE (AppLog::open (logFile, "1.0"));
        EXPECT_FALSE (logFile.exists()) << "a new start empties the log";
        AppLog::logEvent ("second run");
        ASSERT_TRUE (AppLog::getLogText (unused));
        EXPECT_FALSE (readLog().contains ("first run"));
        EXPECT_EQ (countOccurrences (readLog(), "AppVer: "), 1);
    }

    TEST_F (AppLogTest, CloseWritesWhatIsQueuedAndDropsLaterEvents)
    {
        ASSERT_TRUE (AppLog::open (logFile, "1.0"));
        AppLog::logEvent ("before close");
        AppLog::close();

        EXPECT_FALSE (AppLog::isOpen());
        EXPECT_TRUE (readLog().contains ("before close"));

        AppLog::logEvent ("after close");
        juce::String unused;
        EXPECT_FALSE (AppLog::getLogText (unused));

        // A log opened on another file later does not bring the closed one back to life.
        const auto other = logFile.getSiblingFile ("_other.log");
        ASSERT_TRUE (AppLog::open (other, "1.0"));
        AppLog::logEvent ("in other");
        ASSERT_TRUE (AppLog::getLogText (unused));
        EXPECT_FALSE (readLog().contains ("after close"));
        EXPECT_FALSE (readLog().contains ("in other"));
        EXPECT_TRUE (other.loadFileAsString().contains ("in other"));
    }

    TEST_F (AppLogTest, EventsFromManyThreadsAreEachWrittenOnce)
    {
        ASSERT_TRUE (AppLog::open (logFile, "1.0"));
        constexpr int numThreads = 4, perThread = 300;

        std::vector<std::thread> threads;
        for (int t = 0; t < numThreads; ++t)
            threads.emplace_back ([t]
            {
                for (int i = 0; i < perThread; ++i)
                    AppLog::logEvent ("t" + juce::String (t), params ({ { "i", juce::String (i) } }));
            });

        // The log thread keeps writing batches while the others log.
        for (int i = 0; i < 5; ++i)
            clock.advance (AppLog::FileAnalyticsDestination::batchPeriodMs);

        for (auto& t : threads)
            t.join();

        juce::String unused;
        ASSERT_TRUE (AppLog::getLogText (unused));

        auto events = parseEvents();
        ASSERT_NE (events, nullptr);
        ASSERT_EQ (events->getNumChildElements(), numThreads * perThread);

        std::vector<int> nextIndex (numThreads, 0);
        for (auto* ev : events->getChildIterator())
        {
            const int t = ev->getStringAttribute ("name").substring (1).getIntValue();
            EXPECT_EQ (ev->getChildByName ("params")->getIntAttribute ("i"), nextIndex[(size_t) t]++) << "order kept per thread";
        }
    }

    TEST_F (AppLogTest, AnUnwritableLogDropsEventsWithoutHarm)
    {
        const auto blocker = logFile.getParentDirectory().getChildFile ("not a folder");
        ASSERT_TRUE (blocker.replaceWithText ("x"));
        const auto unwritable = blocker.getChildFile ("_app.log");

        ASSERT_TRUE (AppLog::open (unwritable, "1.0"));
        AppLog::logEvent ("lost");

        juce::String text;
        EXPECT_FALSE (AppLog::getLogText (text));
        EXPECT_TRUE (text.isEmpty());
    }

    TEST (AppLogClosed, EventsAreDroppedWhileNoLogIsOpen)
    {
        AppLog::close();
        EXPECT_FALSE (AppLog::isOpen());
        AppLog::logEvent ("nobody listens");
        juce::String text;
        EXPECT_FALSE (AppLog::getLogText (text));
    }
}
