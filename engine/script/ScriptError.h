#pragma once

#include "engine/core/Str.h"

namespace kvn
{
    /** Raises the script-fatal error: the message is formatted with the engine's printf into one
        process-wide string and its text is thrown as a const char*. The interpreter's entry
        points catch it and log it; a second error overwrites the text of the first, so every
        interpreter that can raise errors runs on the engine thread.
    */
    [[noreturn]] void throwScriptError (const char* format, ...) KVN_PRINTF_FORMAT (1, 2);
}
