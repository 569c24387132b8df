#include "app/SarnCmdLineParser.h"

namespace pvl
{
    SarnCmdLineParser::SarnCmdLineParser (const juce::String& text)
        : commandLine (text)
    {
        reset();

        addOption ("m", "Allow more than one instance");
        addAlias ("m", "morethanone");
        addOption (getRestartOptionName(), "Try to restore after a crash");
        addAlias (getRestartOptionName(), "restart");

        if (! hasOption ("help") && ! hasOption ("h"))
            addHelpOption ("help", "h", "Get usage help.");

        parseResult = parse (commandLine);

        files = getFreeArguments();
        files.removeEmptyStrings();
        files.removeDuplicates (false);
    }

    bool SarnCmdLineParser::isRestartRequested() const
    {
        return parsed && isOptionGiven (getRestartOptionName());
    }
}
