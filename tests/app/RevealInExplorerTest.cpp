#include <gtest/gtest.h>

#include "app/RevealInExplorer.h"
#include "support/TestHelpers.h"

#include <cstdlib>

namespace
{
    /** Puts fake "dbus-send" and "xdg-open" first on PATH; each writes its arguments to a file. */
    class FakeDesktop
    {
    public:
        explicit FakeDesktop (bool fileManagerAnswers)
            : folder (pvl::test::makeTempFolder ("desktop")), previousPath (std::getenv ("PATH"))
        {
            writeFake ("dbus-send", fileManagerAnswers ? 0 : 1);
            writeFake ("xdg-open", 0);
            setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
        }

        ~FakeDesktop()  { setenv ("PATH", previousPath.toRawUTF8(), 1); }

        juce::StringArray getArguments (const char* program) const
        {
            juce::StringArray lines;
            lines.addLines (folder.getChildFile (juce::String (program) + ".args").loadFileAsString());
            lines.removeEmptyStrings();
            return lines;
        }

        bool wasRun (const char* program) const
        {
            return folder.getChildFile (juce::String (program) + ".args").existsAsFile();
        }

    private:
        void writeFake (const char* program, int exitCode)
        {
            const auto script = folder.getChildFile (program);
            const auto output = folder.getChildFile (juce::String (program) + ".args");
            script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + output.getFullPathName() + ".tmp\"\n"
                                    "mv \"" + output.getFullPathName() + ".tmp\" \"" + output.getFullPathName() + "\"\n"
                                    "exit " + juce::String (exitCode) + "\n",
                                    false, false, "\n");
            script.setExecutePermission (true);
        }

        juce::File folder;
        juce::String previousPath;
    };
}

TEST (RevealInExplorer, AsksTheFileManagerWithAnEncodedUri)
{
    const auto file = pvl::test::makeTempFolder ("rec").getChildFile ("take 1, \xc3\xa9.wav");
    ASSERT_TRUE (file.replaceWithText ("x"));

    FakeDesktop desktop (true);
    EXPECT_TRUE (pvl::revealInExplorer (file.getFullPathName()));

    const auto args = desktop.getArguments ("dbus-send");
    ASSERT_GE (args.size(), 2);
    EXPECT_TRUE (args.contains ("--session"));
    EXPECT_TRUE (args.contains ("org.freedesktop.FileManager1.ShowItems"));
    EXPECT_EQ (args[args.size() - 2], "array:string:" + pvl::makeFileUri (file.getFullPathName()));
    EXPECT_TRUE (args[args.size() - 2].endsWith ("/take%201%2C%20%C3%A9.wav"));
    EXPECT_FALSE (desktop.wasRun ("xdg-open"));
}

TEST (RevealInExplorer, FallsBackToOpeningTheFolder)
{
    const auto folder = pvl::test::makeTempFolder ("rec");
    const auto file = folder.getChildFile ("take.wav");
    ASSERT_TRUE (file.replaceWithText ("x"));

    FakeDesktop desktop (false);
    EXPECT_TRUE (pvl::revealInExplorer (file.getFullPathName()));

    // xdg-open is not waited for; its fake writes its arguments and ends at once.
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return desktop.wasRun ("xdg-open"); }));
    EXPECT_EQ (desktop.getArguments ("xdg-open"), juce::StringArray (folder.getFullPathName()));
}

TEST (RevealInExplorer, RefusesPathsThatNameNothing)
{
    FakeDesktop desktop (true);
    EXPECT_FALSE (pvl::revealInExplorer (pvl::test::getTestHome().getChildFile ("no such file").getFullPathName()));
    EXPECT_FALSE (pvl::revealInExplorer ("relative/path.wav"));
    EXPECT_FALSE (pvl::revealInExplorer ({}));
    EXPECT_FALSE (desktop.wasRun ("dbus-send"));
}
