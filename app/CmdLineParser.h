#pragma once

#include <juce_core/juce_core.h>
#include <map>

namespace cmn
{
    /** A small command-line parser: options are declared by name with aliases, recognised after
        "-", "--" or "/" whatever their case, and the tokens that are not options are the free
        arguments (the files to open).

        Short options may be grouped ("-rm") and may carry a value after "=" ("-r=x"); long options
        are written "--name" or "/name" and may carry "=value" too. Parsing stops at the first error
        and keeps what it collected until then.
    */
    class CmdLineParser
    {
    public:
        /** Results of parse(). */
        enum Result
        {
            parsedOk              = 0,
            unknownOption         = 1,
            missingValue          = 2,
            optionAfterArgument   = 4,
            longNameWithValue     = 8,   ///< a short option with "=" whose name is longer than one letter
            missingRequiredOption = 22,
            helpRequested         = 50
        };

        /** Flag bits of an option. */
        enum OptionFlags
        {
            takesValue = 1,
            isRequired = 2
        };

        CmdLineParser();

        /** Forgets every declared option and everything parsed. */
        void reset();

        //==============================================================================
        /** Declares an option; false when the name is taken (in any case) or is one digit. */
        bool addOption (const juce::String& name, const juce::String& description);

        /** Gives a declared option a second name; false when that cannot be done. */
        bool addAlias (const juce::String& name, const juce::String& alias);

        /** Declares the option whose presence stops parsing with helpRequested. */
        bool addHelpOption (const juce::String& name, const juce::String& alias, const juce::String& description);

        /** Sets the OptionFlags of a declared option; false when the name is unknown. */
        bool setOptionFlags (const juce::String& name, int flags);

        /** True when the name or alias is declared, ignoring case. */
        bool hasOption (const juce::String& name) const;

        /** The id of a declared name or alias, or -1. */
        int getOptionId (const juce::String& name) const;

        /** Every declared name of the option with this id. */
        juce::StringArray getOptionNames (int optionId) const;

        //==============================================================================
        /** Splits the command line into tokens and reads them; answers a Result. */
        int parse (const juce::String& commandLine);

        /** The result of the last parse. */
        int getLastResult() const noexcept                  { return lastResult; }

        /** The name or token that caused the last error. */
        juce::String getErrorText() const                   { return errorText; }

        /** True when the named option occurred in the last parse. */
        bool isOptionGiven (const juce::String& name) const;

        /** The values given to the named option, one per occurrence (empty texts for none). */
        juce::StringArray getOptionValues (const juce::String& name) const;

        /** True when an option named "r" is declared and occurred. */
        bool isRestartGiven() const;

        /** The free arguments without their double quotes, each once. */
        juce::StringArray getFreeArguments() const;

        /** The free arguments as written, quotes kept: how many, and one (empty outside the range). */
        int getNumFreeArguments() const;
        juce::String getFreeArgument (int index) const;

        /** Whether a token is written as an option (a dash or a slash and a name; an absolute path
            that goes on into a folder is a file). */
        static bool isOptionToken (const juce::String& token);

    private:
        static bool splitAtEquals (const juce::String& text, juce::String& name, juce::String& value);

        int fail (int result, const juce::String& text);
        int readValueFromNextToken (const juce::StringArray& tokens, int& index, const juce::String& name, juce::String& value);

        int nextOptionId = 1;
        std::map<juce::String, int> optionIds;      // upper-cased name -> id
        std::map<juce::String, int> optionNames;    // name as declared -> id
        std::map<int, int> optionFlags;
        std::map<int, juce::String> descriptions;
        std::map<int, juce::StringArray> givenOptions;
        juce::StringArray freeArguments;
        int helpOptionId = 0;
        juce::String errorText;
        int lastResult = parsedOk;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CmdLineParser)
    };
}
