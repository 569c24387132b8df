#pragma once

#include "engine/bindings/EngineInterpreterBase.h"

namespace kvn
{
    /** The GUI's binding set. For now it registers the console's script functions
        ("engine.console.*"), which act on the engine's console and do nothing (or give 0 and
        empty texts) while there is none.
    */
    class GuiInterpreter : public EngineInterpreterBase
    {
    public:
        explicit GuiInterpreter (EngineInterpreter* owner);
    };
}
