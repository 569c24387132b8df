#include "engine/bindings/GuiConsoleCommand.h"

#include "engine/core/Log.h"
#include "engine/script/Interpreter.h"

namespace kvn
{
    GuiConsoleCommand::GuiConsoleCommand (const char* f, Interpreter& i)
        : function (f != nullptr ? f : ""), interpreter (i)
    {
    }

    void GuiConsoleCommand::operator() (int argc, const char* const* argv, void*)
    {
        // The function may remove this very command while it runs: nothing of the object is
        // used once the call has started.
        const int n = argc - 1;
        const Str name (function);

        if (n < 0 || n > maxArgs || interpreter.isFunction (name.get(), n) == 0)
        {
            Log::error ("GuiConsoleCommand::operator(): can't run \"%s\" function\n", name.get());
            return;
        }

        static const char* const types[maxArgs + 1] =
        {
            "", "string", "string,string", "string,string,string", "string,string,string,string",
            "string,string,string,string,string", "string,string,string,string,string,string",
        };

        // Every argument slot is passed; the function reads only the first n of them.
        const char* words[maxArgs] {};

        for (int i = 0; i < n; ++i)
            words[i] = argv[i + 1];

        Variable result;
        interpreter.runFunction (result, name.get(), n, types[n], words[0], words[1], words[2], words[3], words[4], words[5]);
    }
}
