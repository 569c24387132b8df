#include "engine/core/Exception.h"
#include "engine/core/Log.h"

#include "LogCapture.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cctype>
#include <thread>

namespace kvn
{
    namespace
    {
        bool isStamp (const std::string& text, std::size_t at)
        {
            const char* pattern = "dd:dd:dd ";

            for (std::size_t i = 0; i < 9; ++i)
                if (at + i >= text.size() || (pattern[i] == 'd' ? ! std::isdigit ((unsigned char) text[at + i]) : text[at + i] != pattern[i]))
                    return false;

            return true;
        }

        /** The text with every "hh:mm:ss " stamp written as "T ". */
        std::string withoutStamps (const std::string& text)
        {
            std::string result;

            for (std::size_t i = 0; i < text.size();)
            {
                if (isStamp (text, i))
                {
                    result += "T ";
                    i += 9;
                }
                else
                {
                    result += text[i++];
                }
            }

            return result;
        }
    }

    TEST (EngineLogFile, EntryBodiesAreEscapedAndStampedPerLine)
    {
        struct Case { const char* text; const char* body; };
        const Case cases[] =
        {
            { "first\nsecond\n", "T first<br/>T second" },
            { "\n", "T " },
            { "a<b\t>c", "T a&lt;b&#160; &#160; &gt;c" },
            { "fish & \"chips\"", "T fish &amp; \"chips\"" },
            { "\xc3\xa9t\xc3\xa9", "T \xc3\xa9t\xc3\xa9" },
        };

        for (const Case& c : cases)
            EXPECT_EQ (withoutStamps (Log::formatLine (c.text).get()), c.body) << c.text;

        EXPECT_EQ (withoutStamps (Log::timeStamp().get()), "T ");
    }

    TEST (EngineLogFile, FourThreadsAndAFatalMakeAWellFormedPage)
    {
        const test::LogCapture capture;
        const juce::File folder = pvl::test::makeTempFolder ("log");
        const juce::File logFile = folder.getChildFile ("kvn_log.html");

        Log::message ("before the file\n");
        ASSERT_EQ (Log::init (logFile.getFullPathName().toRawUTF8()), 1);
        EXPECT_TRUE (Log::isOpened());

        std::vector<std::thread> threads;

        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back ([t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    switch (i % 3)
                    {
                        case 0:  Log::message ("thread %d entry %d: fish & chips <b>\n", t, i); break;
                        case 1:  Log::warning ("Thing::act(): thread %d\tentry %d\nsecond line\n", t, i); break;
                        default: Log::error ("Thing::act(): thread %d entry %d > 0 && ok\n", t, i); break;
                    }
                }
            });
        }

        for (std::thread& t : threads)
            t.join();

        std::string thrown;

        try
        {
            Log::fatal ("Engine::init(): can't go on <%s> & stop\n", "here");
        }
        catch (const Exception& e)
        {
            thrown = e.what();
        }

        EXPECT_EQ (thrown, "Engine::init(): can't go on <here> & stop\n");
        EXPECT_EQ (Log::shutdown(), 1);
        EXPECT_EQ (Log::shutdown(), 1);
        EXPECT_FALSE (Log::isOpened());
        Log::message ("after the file\n");

        const juce::String page = logFile.loadFileAsString();
        juce::StringArray lines;
        lines.addLines (page);

        // Every entry is one whole line of its own kind, never mixed with another.
        int entries = 0;

        for (const juce::String& line : lines)
        {
            if (! line.startsWith ("<div class="))
                continue;

            ++entries;
            EXPECT_TRUE (line.endsWith ("</div>")) << line;
            EXPECT_EQ (line.indexOf (1, "<div"), -1) << line;
        }

        EXPECT_EQ (entries, 4 * 200 + 2);
        EXPECT_FALSE (page.contains ("before the file"));
        EXPECT_FALSE (page.contains ("after the file"));
        EXPECT_TRUE (page.contains ("<div class=\"f\">"));
        EXPECT_TRUE (page.contains ("can't go on &lt;here&gt; &amp; stop</div>"));
        EXPECT_TRUE (page.endsWith ("</div>\n</body></html>\n"));
        EXPECT_EQ (capture.errors.size(), 4u * 66);

        juce::ChildProcess xmllint;
        ASSERT_TRUE (xmllint.start (juce::StringArray { "xmllint", "--noout", "--nonet", logFile.getFullPathName() }));
        const juce::String output = xmllint.readAllProcessOutput();
        EXPECT_EQ (xmllint.getExitCode(), 0u) << output;
    }

    TEST (EngineLogFile, AnUncreatableFileIsRefused)
    {
        EXPECT_EQ (Log::init ("/nonexistent-folder/deeper/kvn_log.html"), 0);
        EXPECT_FALSE (Log::isOpened());
        EXPECT_EQ (Log::shutdown(), 1);
    }
}
