#pragma once

#include <juce_core/juce_core.h>

namespace pvl::test
{
    /** Debian's MuseScore 3, run headless to convert a file it imports into its own score format. */
    struct MuseScoreConverter
    {
        static juce::File getProgram()     { return juce::File ("/usr/bin/mscore3"); }

        static bool isInstalled()           { return getProgram().existsAsFile(); }

        /** Converts input into output (the format by output's extension); true when output exists after. */
        static bool convert (const juce::File& input, const juce::File& output)
        {
            juce::ChildProcess process;

            if (! process.start (juce::StringArray { "env", "QT_QPA_PLATFORM=offscreen", getProgram().getFullPathName(),
                                                     "-o", output.getFullPathName(), input.getFullPathName() }))
                return false;

            process.readAllProcessOutput();
            return process.waitForProcessToFinish (60000) && output.existsAsFile();
        }
    };
}
