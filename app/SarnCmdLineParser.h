#pragma once

#include "app/CmdLineParser.h"

namespace pvl
{
    /** The application's own command line: the files to open and its three options, "m" (allow
        more than one instance), "r" (restart after a crash) and the help option.

        Parsed once, on construction; the files are used whatever the parse result was.
    */
    class SarnCmdLineParser : public cmn::CmdLineParser
    {
    public:
        /** Declares the options and parses the given command line (without the program path). */
        explicit SarnCmdLineParser (const juce::String& commandLine);

        virtual ~SarnCmdLineParser() = default;

        /** True when the restart option was given. */
        bool isRestartRequested() const;

        /** The files named on the command line, unquoted, each once. */
        const juce::StringArray& getFiles() const noexcept      { return files; }

        /** The command line as given. */
        const juce::String& getCommandLine() const noexcept     { return commandLine; }

        /** The result of parsing it (a cmn::CmdLineParser::Result). */
        int getParseResult() const noexcept                     { return parseResult; }

        /** The name of the restart option. */
        static juce::String getRestartOptionName()              { return "r"; }

    private:
        juce::String commandLine;
        juce::StringArray files;
        int parseResult = parsedOk;
        bool parsed = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnCmdLineParser)
    };
}
