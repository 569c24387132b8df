// Fuzz target: a saved interpreter state (the program image followed by what the script's save
// hooks wrote), restored into a fresh interpreter with the registry it was saved with; what
// passes runs its waits and functions under an instruction budget. Nothing may crash, hang
// or leak.

#include "engine/core/Buffer.h"
#include "engine/script/Interpreter.h"
#include "support/EngineFuzzSupport.h"
#include "support/ScriptImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 20))
        return 0;

    kvn::Buffer in;
    in.write (data, 1, size);
    in.seekSet (0);

    kvn::Interpreter interpreter;
    kvn::Interpreter::Scope scope (interpreter);
    kvn::fuzz::registerScriptFuzzRegistry (interpreter);

    if (interpreter.restoreState (in))
    {
        kvn::fuzz::exerciseScriptProgram (interpreter);

        // What was restored must save again.
        kvn::Buffer out;
        interpreter.saveState (out);
    }

    return 0;
}
