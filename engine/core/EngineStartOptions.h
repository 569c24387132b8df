#pragma once

#include "engine/core/Str.h"

namespace kvn
{
    /** The engine's start options, parsed from a command line of key and value pairs
        ("-data_path res -engine_log x.html", "data_path=res"). Blanks, tabs, minus signs and
        equals signs outside double quotes separate tokens; a known key takes the next token as
        its value; an unknown key is skipped; a key without a value ends the parsing.
        Some keys set start-up console variables at once (sound_app, extern_define,
        extern_plugin, extern_package, system_script, console_command, gui_path).
    */
    class EngineStartOptions
    {
    public:
        EngineStartOptions (const char* commandLine, int multisample, float displayScale);

        Str commandLine;
        Str dataPath;
        Str logFile { "kvn_log.html" };
        Str configFile { "kvn.cfg" };
        Str projectName;
        Str packageKey;
        int multisample = 0;
        float displayScale = 1.0f;
        bool hostShowsDialogs = true;
        bool loadConfig = true;
        bool writeLog = true;
        bool consoleEnabled = true;
        Str backgroundImage;
    };
}
