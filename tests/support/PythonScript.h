#pragma once

// Outside references computed by python3 (numpy, scipy, mido): a test hands a small script its
// cases and reads back what the script prints.

#include <juce_core/juce_core.h>

namespace pvl::test
{
    inline const char* pythonPath()     { return "/usr/bin/python3"; }

    /** True when python3 can import the module. */
    inline bool havePythonModule (const juce::String& module)
    {
        juce::ChildProcess p;
        return juce::File (pythonPath()).existsAsFile()
                && p.start (juce::StringArray { pythonPath(), "-c", "import " + module })
                && p.waitForProcessToFinish (60000) && p.getExitCode() == 0;
    }

    /** Runs the script with the arguments; gives its standard output (empty on failure). */
    inline juce::String runPython (const juce::String& script, const juce::StringArray& args)
    {
        const juce::TemporaryFile scriptFile (".py");
        scriptFile.getFile().replaceWithText (script);
        juce::StringArray command { pythonPath(), scriptFile.getFile().getFullPathName() };
        command.addArray (args);
        juce::ChildProcess p;
        juce::String out;

        if (p.start (command))
        {
            out = p.readAllProcessOutput();
            p.waitForProcessToFinish (60000);

            if (p.getExitCode() != 0)
                out = {};
        }

        return out;
    }
}
