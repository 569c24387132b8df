#pragma once

#include "engine/core/StrStack.h"

namespace kvn
{
    /** Formats a printf-style text with the values that follow the format in the script call
        being run, and gives the text.

        The values are not passed in: each conversion other than "%%" pops one value from the
        current interpreter's value stack. The callee has already popped its own arguments, the
        format among them, so the top of the stack is the first value after the format.

        - "cdiouxX" convert the value to an integer (a 64-bit one when the conversion holds "l"
          or "L", else 32 bits), "fgGeE" to a double, with the value conversions' rules and
          errors; the piece is the engine's printf of the conversion as written.
        - "s" appends a string's text, or nothing for the int 0; flags, width and precision
          are ignored.
        - "%%" (with or without flags between the signs) appends "%" and pops nothing.
        - A format ending inside a conversion, any other conversion letter, and a conversion
          that finds the stack empty end the script with a script error; values popped before
          that stay popped.

        A null format gives the empty text and pops nothing.
    */
    StrStack<256> InterpreterFormatFunction (const char* format);
}
