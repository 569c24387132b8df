#pragma once

#include "engine/core/StrStack.h"

#include <cstdint>

namespace kvn
{
    /*  The engine's printf and scanf.

        Formatting (Str::vprintf, Str::printf, format, StrStack (format, args)):
        - '%' followed by any of "0123456789.-+#lL " and a conversion character;
          an 'l' or 'L' anywhere makes the conversion 64 bits wide ("long").
        - c d i o u x X take an int (a 64-bit integer when long), f g G e E a double, p a pointer;
          they are formatted as the C library's snprintf does with the same flags, width and
          precision, always in the "C" locale, and each yields at most 1023 characters.
        - s appends the text unchanged (flags, width and precision are ignored; null appends
          nothing); %% appends one percent sign.
        - Any other conversion character ('*', 'h', 'F', 'a', 'n', ...) ends the output there.

        Scanning (sscanf): whitespace is " \t\n\r" and is skipped before every conversion.
        - %d %i read a decimal or 0x-hexadecimal integer into an int (int64_t* when long),
          %x a hexadecimal one, %f %g %e a float (double* when long), %c one character.
        - %Ns reads a word of at most N characters into a char array of N + 1 bytes. A %s
          without a width is refused: the scan stops there, so no word can overrun its array.
        - A word ends at whitespace, at the format character that follows the conversion, or
          after the width. The result is the number of destinations written.

        Number parsers: atoi and atol read an optional sign and decimal digits or 0x and hex
        digits (overflow wraps); atof reads decimal text with an optional exponent. None of them
        depends on the process locale.
    */

    /** Formats a text into a new StrStack<256>. */
    StrStack<256> format (const char* fmt, ...) KVN_PRINTF_FORMAT (1, 2);

    /** Scans input by format; returns the number of destinations written. */
    int sscanf (const char* input, const char* format, ...);

    /** 32-bit integer of a decimal or 0x-hexadecimal text (0 without digits). */
    int atoi (const char* s) noexcept;

    /** 64-bit integer of a decimal or 0x-hexadecimal text (0 without digits). */
    std::int64_t atol (const char* s) noexcept;

    /** Double of a decimal text with an optional fraction and exponent (0 without digits). */
    double atof (const char* s) noexcept;

    /** atof as a float. */
    float atofFloat (const char* s) noexcept;

    /** True for '0' to '9'. */
    inline bool isDigit (int c) noexcept   { return c >= '0' && c <= '9'; }

    /** True for 'a' to 'z' and 'A' to 'Z'. */
    inline bool isAlpha (int c) noexcept   { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}
