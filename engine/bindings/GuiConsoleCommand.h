#pragma once

#include "engine/core/ConsoleCommand.h"
#include "engine/core/Str.h"

namespace kvn
{
    class Interpreter;

    /** A console command added by a script: calls the script function of its name in the
        interpreter that added it, with the words after the command name as texts. The number
        of words (0 to 6) picks the function by its argument count; the result is dropped.
    */
    class GuiConsoleCommand : public ConsoleCommandBase
    {
    public:
        GuiConsoleCommand (const char* function, Interpreter& interpreter);

        void operator() (int argc, const char* const* argv, void* data) override;

        const char* getFunction() const noexcept        { return function.get(); }

        /** Most words after the command name that reach the function. */
        static constexpr int maxArgs = 6;

    private:
        Str function;
        Interpreter& interpreter;
    };
}
