#include <gtest/gtest.h>

#include "app/SarnCmdLineParser.h"

namespace
{
    using Result = cmn::CmdLineParser::Result;

    juce::StringArray list (const char* barSeparated)
    {
        juce::StringArray items;
        items.addTokens (barSeparated, "|", {});
        items.removeEmptyStrings (false);
        return items;
    }

    struct CommandLineCase
    {
        const char* commandLine;
        int result;
        const char* errorText;
        const char* files;          // separated by "|"
        bool restart;
        bool moreThanOne;
        const char* restartValues;  // the values recorded for "r", separated by "|"
    };
}

TEST (SarnCmdLineParser, ReadsTheCommandLineTable)
{
    const CommandLineCase cases[] = {
        // empty and plain files
        { "",                                   Result::parsedOk, "", "", false, false, "" },
        { "   \t\n ",                           Result::parsedOk, "", "", false, false, "" },
        { "a.gp5 b.gp5",                        Result::parsedOk, "", "a.gp5|b.gp5", false, false, "" },
        { "a.gp5 a.gp5 A.gp5",                  Result::parsedOk, "", "a.gp5|A.gp5", false, false, "" },
        { "\"a b.song\" \"a b.song\"",          Result::parsedOk, "", "a b.song", false, false, "" },
        { "/home/me/Songs/x.gp5",               Result::parsedOk, "", "/home/me/Songs/x.gp5", false, false, "" },
        { "-5 --",                              Result::parsedOk, "", "-5|--", false, false, "" },

        // the restart option in every spelling, with a quoted path holding a blank
        { "-r \"/home/me/My Songs/crash_restore.song\"",
                                                Result::parsedOk, "", "/home/me/My Songs/crash_restore.song", true, false, "" },
        { "-R",                                 Result::parsedOk, "", "", true, false, "" },
        { "--restart",                          Result::parsedOk, "", "", true, false, "" },
        { "--RESTART",                          Result::parsedOk, "", "", true, false, "" },
        { "/restart",                           Result::parsedOk, "", "", true, false, "" },
        { "/r",                                 Result::parsedOk, "", "", true, false, "" },
        { " \t-r\n\"x.gp5\"\r\n",               Result::parsedOk, "", "x.gp5", true, false, "" },
        { "--morethanone /M",                   Result::parsedOk, "", "", false, true, "" },

        // grouped short options and values
        { "-rm",                                Result::parsedOk, "", "", true, true, "" },
        { "-MR a.gp5",                          Result::parsedOk, "", "a.gp5", true, true, "" },
        { "-rm=x",                              Result::longNameWithValue, "rm", "", false, false, "" },
        { "-r=x",                               Result::parsedOk, "", "", true, false, "x" },
        { "--r=a=b",                            Result::parsedOk, "", "", true, false, "ab" },
        { "--restart=\"x=y\"",                  Result::parsedOk, "", "", true, false, "\"x=y\"" },
        { "-r -r=2",                            Result::parsedOk, "", "", true, false, "|2" },
        { "/r=/home/me/x",                      Result::parsedOk, "", "", true, false, "/home/me/x" },

        // errors: what came before stays, what came after is not read
        { "a.gp5 -r",                           Result::optionAfterArgument, "-r", "a.gp5", false, false, "" },
        { "-x a.gp5",                           Result::unknownOption, "x", "", false, false, "" },
        { "-r --bogus a.gp5",                   Result::unknownOption, "bogus", "", true, false, "" },
        { "-rq",                                Result::unknownOption, "q", "", true, false, "" },
        { "--x=1",                              Result::unknownOption, "x", "", false, false, "" },
        { "-help a.gp5",                        Result::helpRequested, "", "", false, false, "" },
        { "--help a.gp5",                       Result::helpRequested, "", "", false, false, "" },
        { "/H a.gp5",                           Result::helpRequested, "", "", false, false, "" },
        { "-r -h a.gp5",                        Result::helpRequested, "", "", true, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.commandLine);
        const pvl::SarnCmdLineParser parser (c.commandLine);

        EXPECT_EQ (parser.getParseResult(), c.result);
        EXPECT_EQ (parser.getLastResult(), c.result);
        EXPECT_EQ (parser.getErrorText(), juce::String (c.errorText));
        EXPECT_EQ (parser.getFiles(), list (c.files));
        EXPECT_EQ (parser.isRestartRequested(), c.restart);
        EXPECT_EQ (parser.isRestartGiven(), c.restart);
        EXPECT_EQ (parser.isOptionGiven ("morethanone"), c.moreThanOne);

        const auto expectedValues = juce::String (c.restartValues);
        const auto values = parser.getOptionValues ("restart");

        if (expectedValues.isEmpty())
            EXPECT_TRUE (values.isEmpty() || values == juce::StringArray (juce::String()));
        else
            EXPECT_EQ (values.joinIntoString ("|"), expectedValues);
    }
}

TEST (CmdLineParser, DeclaresOptionsByNameAndAlias)
{
    cmn::CmdLineParser parser;

    EXPECT_TRUE (parser.addOption ("m", "Allow more than one instance"));
    EXPECT_TRUE (parser.addAlias ("m", "morethanone"));
    EXPECT_TRUE (parser.addOption ("r", {}));
    EXPECT_TRUE (parser.addAlias ("R", "restart"));

    EXPECT_FALSE (parser.addOption ("M", "taken, in another case"));
    EXPECT_FALSE (parser.addOption ("Restart", {}));
    EXPECT_FALSE (parser.addOption ("7", "a digit would read as a negative number"));
    EXPECT_FALSE (parser.addOption ({}, {}));
    EXPECT_FALSE (parser.addAlias ("unknown", "u"));
    EXPECT_FALSE (parser.addAlias ("r", "3"));
    EXPECT_FALSE (parser.addAlias ("r", "MoreThanOne"));
    EXPECT_FALSE (parser.addHelpOption ("m", "?", "taken"));

    EXPECT_TRUE (parser.addHelpOption ("help", "h", "Get usage help."));

    EXPECT_EQ (parser.getOptionId ("m"), 1);
    EXPECT_EQ (parser.getOptionId ("RESTART"), 2);
    EXPECT_EQ (parser.getOptionId ("H"), 3);
    EXPECT_EQ (parser.getOptionId ("x"), -1);
    EXPECT_TRUE (parser.hasOption ("MoreThanOne"));
    EXPECT_EQ (parser.getOptionNames (2), juce::StringArray ("r", "restart"));

    EXPECT_EQ (parser.parse ("-h"), cmn::CmdLineParser::helpRequested);

    parser.reset();
    EXPECT_FALSE (parser.hasOption ("m"));
    EXPECT_EQ (parser.getLastResult(), cmn::CmdLineParser::parsedOk);
    EXPECT_TRUE (parser.addOption ("z", {}));
    EXPECT_EQ (parser.getOptionId ("z"), 1);
    EXPECT_EQ (parser.parse ("-h"), cmn::CmdLineParser::unknownOption);
}

TEST (CmdLineParser, ReadsValuesAndRequiredOptions)
{
    cmn::CmdLineParser parser;
    parser.addOption ("o", "output");
    parser.addAlias ("o", "out");
    parser.setOptionFlags ("o", cmn::CmdLineParser::takesValue);
    parser.addOption ("f", "file");
    parser.addAlias ("f", "file");
    parser.setOptionFlags ("f", cmn::CmdLineParser::isRequired);

    struct Case { const char* commandLine; int result; const char* errorText; const char* values; const char* free; };
    const Case cases[] = {
        { "-f -o v a.gp5",     cmn::CmdLineParser::parsedOk,              "",         "v",   "a.gp5" },
        { "-f --out v",        cmn::CmdLineParser::parsedOk,              "",         "v",   "" },
        { "-f /out=w -o=x",    cmn::CmdLineParser::parsedOk,              "",         "w|x", "" },
        { "-f -o",             cmn::CmdLineParser::missingValue,          "o",        "",    "" },
        { "-f -o -f",          cmn::CmdLineParser::missingValue,          "o",        "",    "" },
        { "-f --out",          cmn::CmdLineParser::missingValue,          "out",      "",    "" },
        { "-o v",              cmn::CmdLineParser::missingRequiredOption, "-f, --file", "v", "" },
        { "-fo v",             cmn::CmdLineParser::parsedOk,              "",         "",    "v" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.commandLine);
        EXPECT_EQ (parser.parse (c.commandLine), c.result);
        EXPECT_EQ (parser.getErrorText(), juce::String (c.errorText));
        EXPECT_EQ (parser.getOptionValues ("out").joinIntoString ("|"), juce::String (c.values));
        EXPECT_EQ (parser.getFreeArguments(), list (c.free));
    }

    EXPECT_FALSE (parser.isRestartGiven());
    EXPECT_EQ (parser.getNumFreeArguments(), 1);
    EXPECT_EQ (parser.getFreeArgument (0), "v");
    EXPECT_EQ (parser.getFreeArgument (1), juce::String());
}
