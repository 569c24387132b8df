// Fuzz target: the compiled-script cache file. The input is a whole cache file (the text length
// and checksum, then the program image), loaded with no script file as the engine does; a
// program that passes the reader's verification runs its top-level code and its functions
// under an instruction budget. Nothing may crash, hang or leak.

#include "engine/script/Interpreter.h"
#include "support/EngineFuzzSupport.h"
#include "support/ScriptImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 20))
        return 0;

    static const std::string path = "engine_script_cache_input." + std::to_string ((long) ::getpid());

    if (std::FILE* f = std::fopen (path.c_str(), "wb"))
    {
        std::fwrite (data, 1, size, f);
        std::fclose (f);
    }

    kvn::Interpreter interpreter;
    kvn::Interpreter::Scope scope (interpreter);
    kvn::fuzz::registerScriptFuzzRegistry (interpreter);

    if (interpreter.load (nullptr, path.c_str()))
        kvn::fuzz::exerciseScriptProgram (interpreter);

    return 0;
}
