#include "app/CmdLineParser.h"

namespace cmn
{
    namespace
    {
        bool isSingleDigit (const juce::String& name)
        {
            return name.length() == 1 && juce::CharacterFunctions::isDigit (name[0]);
        }
    }

    CmdLineParser::CmdLineParser() = default;

    void CmdLineParser::reset()
    {
        nextOptionId = 1;
        optionIds.clear();
        optionNames.clear();
        optionFlags.clear();
        descriptions.clear();
        givenOptions.clear();
        freeArguments.clear();
        helpOptionId = 0;
        errorText.clear();
        lastResult = parsedOk;
    }

    //==============================================================================
    bool CmdLineParser::addOption (const juce::String& name, const juce::String& description)
    {
        if (name.isEmpty() || hasOption (name) || isSingleDigit (name))
            return false;

        const auto id = nextOptionId++;
        optionIds[name.toUpperCase()] = id;
        optionNames[name] = id;
        optionFlags[id] = 0;

        if (description.isNotEmpty())
            descriptions[id] = description;

        return true;
    }

    bool CmdLineParser::addAlias (const juce::String& name, const juce::String& alias)
    {
        const auto id = getOptionId (name);

        if (id < 0 || alias.isEmpty() || isSingleDigit (alias) || hasOption (alias))
            return false;

        optionIds[alias.toUpperCase()] = id;
        optionNames[alias] = id;
        return true;
    }

    bool CmdLineParser::addHelpOption (const juce::String& name, const juce::String& alias, const juce::String& description)
    {
        if (hasOption (name) || hasOption (alias) || ! addOption (name, description))
            return false;

        addAlias (name, alias);
        helpOptionId = getOptionId (name);
        return true;
    }

    bool CmdLineParser::setOptionFlags (const juce::String& name, int flags)
    {
        const auto id = getOptionId (name);

        if (id < 0)
            return false;

        optionFlags[id] = flags;
        return true;
    }

    bool CmdLineParser::hasOption (const juce::String& name) const
    {
        return getOptionId (name) >= 0;
    }

    int CmdLineParser::getOptionId (const juce::String& name) const
    {
        const auto it = optionIds.find (name.toUpperCase());
        return it != optionIds.end() ? it->second : -1;
    }

    juce::StringArray CmdLineParser::getOptionNames (int optionId) const
    {
        juce::StringArray names;

        for (const auto& [name, id] : optionNames)
            if (id == optionId)
                names.add (name);

        return names;
    }

    //==============================================================================
    bool CmdLineParser::isOptionToken (const juce::String& token)
    {
        if (token.length() < 2 || token == "--")
            return false;

        const auto first = token[0];

        if ((first != '-' && first != '/') || juce::CharacterFunctions::isDigit (token[1]))
            return false;

        // Here an absolute path also starts with a slash: one that goes on into a folder names a
        // file, not an option.
        if (first == '/' && token.substring (1).upToFirstOccurrenceOf ("=", false, false).containsChar ('/'))
            return false;

        return true;
    }

    bool CmdLineParser::splitAtEquals (const juce::String& text, juce::String& name, juce::String& value)
    {
        juce::StringArray parts;
        parts.addTokens (text, "=", "\"'");
        parts.removeEmptyStrings (false);

        if (parts.size() < 2)
        {
            name = text;
            value.clear();
            return false;
        }

        name = parts[0];
        parts.remove (0);
        value = parts.joinIntoString ({});
        return true;
    }

    int CmdLineParser::fail (int result, const juce::String& text)
    {
        errorText = text;
        lastResult = result;
        return result;
    }

    int CmdLineParser::readValueFromNextToken (const juce::StringArray& tokens, int& index,
                                               const juce::String& name, juce::String& value)
    {
        if (index + 1 >= tokens.size() || isOptionToken (tokens[index + 1]))
            return fail (missingValue, name);

        value = tokens[++index];
        return parsedOk;
    }

    int CmdLineParser::parse (const juce::String& commandLine)
    {
        givenOptions.clear();
        freeArguments.clear();

        juce::StringArray tokens;
        tokens.addTokens (commandLine.trim(), " \n\r\t", "\"");
        tokens.trim();
        tokens.removeEmptyStrings();

        bool afterFreeArgument = false;

        for (int i = 0; i < tokens.size(); ++i)
        {
            const auto token = tokens[i];

            if (! isOptionToken (token))
            {
                afterFreeArgument = true;
                freeArguments.addIfNotAlreadyThere (token);
                continue;
            }

            if (afterFreeArgument)
                return fail (optionAfterArgument, token);

            const bool isLong = token.length() >= 4 && (token.startsWith ("--") || token.startsWithChar ('/'));
            const auto text = token.substring (isLong && token.startsWith ("--") ? 2 : 1);
            const bool withEquals = text.containsChar ('=');

            juce::String name, value;
            const bool hasValue = splitAtEquals (text, name, value);

            if (! isLong && withEquals && name.length() > 1)
                return fail (longNameWithValue, name);

            if (isLong || withEquals || name.length() == 1)
            {
                const auto id = getOptionId (name);

                if (id < 0)
                    return fail (unknownOption, name);

                if (id == helpOptionId)
                    return lastResult = helpRequested;

                if ((optionFlags[id] & takesValue) != 0 && ! hasValue)
                {
                    if (! isLong && withEquals)
                        return fail (missingValue, name);

                    if (readValueFromNextToken (tokens, i, name, value) != parsedOk)
                        return lastResult;
                }

                givenOptions[id].add (value);
                continue;
            }

            // Several letters after one dash: each is a short option of its own.
            for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            {
                const auto letter = juce::String::charToString (*p);
                const auto id = getOptionId (letter);

                if (id < 0)
                    return fail (unknownOption, letter);

                if (id == helpOptionId)
                    return lastResult = helpRequested;

                givenOptions[id].add ({});
            }
        }

        for (const auto& [id, flags] : optionFlags)
        {
            if ((flags & isRequired) != 0 && givenOptions.find (id) == givenOptions.end())
            {
                juce::StringArray spelled;

                for (const auto& n : getOptionNames (id))
                    spelled.add ((n.length() > 1 ? "--" : "-") + n);

                return fail (missingRequiredOption, spelled.joinIntoString (", "));
            }
        }

        errorText.clear();
        return lastResult = parsedOk;
    }

    //==============================================================================
    bool CmdLineParser::isOptionGiven (const juce::String& name) const
    {
        return givenOptions.find (getOptionId (name)) != givenOptions.end();
    }

    juce::StringArray CmdLineParser::getOptionValues (const juce::String& name) const
    {
        const auto it = givenOptions.find (getOptionId (name));
        return it != givenOptions.end() ? it->second : juce::StringArray();
    }

    bool CmdLineParser::isRestartGiven() const
    {
        return hasOption ("r") && isOptionGiven ("r");
    }

    juce::StringArray CmdLineParser::getFreeArguments() const
    {
        juce::StringArray cleaned;

        for (const auto& argument : freeArguments)
            cleaned.addIfNotAlreadyThere (argument.replaceCharacter ('"', ' ').trim());

        return cleaned;
    }

    int CmdLineParser::getNumFreeArguments() const
    {
        return freeArguments.size();
    }

    juce::String CmdLineParser::getFreeArgument (int index) const
    {
        return freeArguments[index];
    }
}
