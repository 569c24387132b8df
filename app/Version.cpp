#include "app/Version.h"
#include "app/AppGlobalHook.h"

#include <limits>

namespace cmn
{
    namespace
    {
        // The value of a token's leading digits, so "7b" counts as 7 and "beta" as 0.
        int leadingNumber (const juce::String& token)
        {
            juce::int64 value = 0;

            for (auto p = token.getCharPointer(); juce::CharacterFunctions::isDigit (*p); ++p)
            {
                value = value * 10 + (*p - '0');

                if (value > std::numeric_limits<int>::max())
                    return std::numeric_limits<int>::max();
            }

            return (int) value;
        }
    }

    Version::Version() : Version (currentVersionText) {}

    Version::Version (const juce::String& text)
        : companyName ("Pelmor"),
          productName ("Quendra Sarn"),
          applicationName ("Quendra Sarn"),
          rightsNotice ("Copyright (C) Pelmor. All rights reserved."),
          folderName ("Quendra Sarn"),
          versionText (text)
    {
        if (auto* app = AppGlobalHook::getInstanceWithoutCreating())
            editionSuffix = app->getEditionSuffix();

        juce::StringArray tokens;
        tokens.addTokens (versionText, ",.", {});
        tokens.trim();
        tokens.removeEmptyStrings();

        if (tokens.size() > 0)  majorNumber = leadingNumber (tokens[0]);
        if (tokens.size() > 1)  minorNumber = leadingNumber (tokens[1]);
        if (tokens.size() > 2)  buildNumber = leadingNumber (tokens[2]);
    }
}
