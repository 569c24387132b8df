// Fuzz target: the script compiler. The input is a script file, loaded through the preprocessor
// and compiled against a registry with libraries, extern functions with default arguments and
// an extern class. Bad scripts must end in a logged compile error, never a crash, hang or leak.

#include "engine/bindings/ExternClass.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/script/Interpreter.h"
#include "support/EngineFuzzSupport.h"
#include "tests/engine/script/ExternNodeFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
    int getState (int k)                { return k; }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (kvn::fuzz::silenceEngineLog(), true);
    (void) quiet;

    // The memory file system does not take empty files.
    if (size == 0 || size > (1 << 16))
        return 0;

    kvn::fuzz::MemoryFileSystem files;
    files.files["fuzz.sc"].assign (data, data + size);

    kvn::Interpreter interpreter;
    kvn::Interpreter::Scope scope (interpreter);
    interpreter.addExternLibrary ("engine");
    interpreter.addExternLibrary ("engine.controls");
    interpreter.addExternFunction ("engine.controls.getState", kvn::makeExternFunction (&getState));
    kvn::test::addNodeAndMix (interpreter);

    interpreter.load ("fuzz.sc");
    return 0;
}
