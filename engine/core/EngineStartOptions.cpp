#include "engine/core/EngineStartOptions.h"
#include "engine/core/ConsoleVariables.h"

#include <cstring>
#include <string>
#include <vector>

namespace kvn
{
    namespace
    {
        bool isOptionSeparator (char c) noexcept    { return c == ' ' || c == '\t' || c == '-' || c == '='; }
        bool isBlank (char c) noexcept              { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

        /** A token without its quotes, trimmed of white space. */
        std::string optionText (const std::string& token)
        {
            std::string text;

            for (char c : token)
                if (c != '"')
                    text += c;

            const std::size_t first = text.find_first_not_of (" \t\r\n");

            if (first == std::string::npos)
                return {};

            return text.substr (first, text.find_last_not_of (" \t\r\n") - first + 1);
        }
    }

    EngineStartOptions::EngineStartOptions (const char* text, int samples, float scale)
        : commandLine (text != nullptr ? text : ""), multisample (samples), displayScale (scale)
    {
        std::vector<std::string> tokens;
        std::string token;
        bool quoted = false;

        auto endToken = [&]
        {
            bool onlyBlanks = true;

            for (char c : token)
                onlyBlanks = onlyBlanks && isBlank (c);

            if (! onlyBlanks)
                tokens.push_back (token);

            token.clear();
        };

        for (const char* c = commandLine.get(); *c != 0; ++c)
        {
            if (*c == '"')
                quoted = ! quoted;

            if (! quoted && isOptionSeparator (*c))
                endToken();
            else
                token += *c;
        }

        endToken();

        struct Field { const char* name; Str* option; ConsoleVariableString* variable; };
        const Field fields[] =
        {
            { "data_path", &dataPath, nullptr },
            { "sound_app", nullptr, &sound_app },
            { "extern_define", nullptr, &extern_define },
            { "extern_plugin", nullptr, &extern_plugin },
            { "extern_package", nullptr, &extern_package },
            { "system_script", nullptr, &system_script },
            { "console_command", nullptr, &console_command },
            { "gui_path", nullptr, &gui_path },
            { "engine_log", &logFile, nullptr },
            { "engine_config", &configFile, nullptr },
            { "project_name", &projectName, nullptr },
        };

        for (std::size_t i = 0; i < tokens.size();)
        {
            const std::string key = optionText (tokens[i]);
            const std::string value = i + 1 < tokens.size() ? optionText (tokens[i + 1]) : std::string();

            if (value.empty())
                break;

            bool matched = false;

            for (const Field& f : fields)
            {
                if (key != f.name)
                    continue;

                if (f.option != nullptr)
                    *f.option = value.c_str();
                else
                    f.variable->set (Str (value.c_str()));

                matched = true;
                break;
            }

            i += matched ? 2 : 1;
        }
    }
}
