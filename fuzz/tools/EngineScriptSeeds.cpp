// Writes the seeds of the script cache and saved-state fuzz targets from our own programs:
//   engine_script_seeds <cache seed folder> <state seed folder>

#include "engine/core/Buffer.h"
#include "engine/script/Interpreter.h"
#include "support/EngineFuzzSupport.h"
#include "support/ScriptImageFuzzSupport.h"

#include <cstdio>
#include <fstream>
#include <string>

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;

    kvn::fuzz::silenceEngineLog();
    int index = 0;

    for (const char* program : kvn::fuzz::scriptSeedPrograms)
    {
        const std::string script = std::string (argv[1]) + "/program" + std::to_string (index) + ".sc";
        const std::string cache = std::string (argv[1]) + "/program" + std::to_string (index) + ".cache";
        std::ofstream (script, std::ios::binary) << program;

        kvn::Interpreter interpreter;
        kvn::Interpreter::Scope scope (interpreter);
        kvn::fuzz::registerScriptFuzzRegistry (interpreter);

        if (interpreter.load (script.c_str(), cache.c_str()))
        {
            kvn::fuzz::exerciseScriptProgram (interpreter);
            kvn::Buffer state;
            interpreter.saveState (state);
            const std::string path = std::string (argv[2]) + "/state" + std::to_string (index);
            std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (state.getData()), state.getSize());
        }

        std::remove (script.c_str());
        ++index;
    }

    return 0;
}
