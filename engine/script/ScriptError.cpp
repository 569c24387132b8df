#include "engine/script/ScriptError.h"

#include <cstdarg>

namespace kvn
{
    void throwScriptError (const char* format, ...)
    {
        // Created on first use and never destroyed, so a message thrown during shutdown stays valid.
        static Str* message = new Str();

        va_list args;
        va_start (args, format);
        message->vprintf (format, args);
        va_end (args);

        throw (const char*) message->get();
    }
}
