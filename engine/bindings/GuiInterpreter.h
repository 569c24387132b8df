#pragma once

#include "engine/bindings/EngineInterpreterBase.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"

namespace kvn
{
    /** The GUI's binding set. For now it registers the console's script functions
        ("engine.console.*"), which act on the engine's console and do nothing (or give 0 and
        empty texts) while there is none.

        Console commands a script adds call back into this set's interpreter; the script can
        remove only the ones it added, and clear removes those left.
    */
    class GuiInterpreter : public EngineInterpreterBase
    {
    public:
        explicit GuiInterpreter (EngineInterpreter* owner);
        ~GuiInterpreter() override;

        void clear() override;

        /** Adds a console command that runs the script function of that name; 1 when the
            console took it. */
        int addCommand (const char* name, const char* help, const char* function);

        /** Removes a command this set added; 1 when it was one. */
        int removeCommand (const char* name);

        int getNumCommands() const noexcept             { return consoleCommands.size(); }

    private:
        Vector<Str> consoleCommands;
    };
}
