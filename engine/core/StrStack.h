#pragma once

#include "engine/core/Str.h"

#include <cstring>

namespace kvn
{
    /** A Str with an N-byte buffer of its own, so texts of up to N-1 bytes never allocate.

        The string functions of the engine return their results as StrStack<256>; script
        values keep their text in StrStack<32>. Longer texts move to a heap block as in Str.
    */
    template <int N>
    class StrStack : public Str
    {
    public:
        static_assert (N > Str::inlineSize, "a StrStack buffer must be larger than the inline storage");

        /** Creates an empty string on the buffer. */
        StrStack() noexcept : Str (buffer, N) {}

        /** Copies a zero-terminated text; null gives the empty string. */
        StrStack (const char* s) : Str (buffer, N)
        {
            if (s != nullptr)
                copy (s, (int) std::strlen (s));
        }

        /** Copies a string. */
        StrStack (const Str& s) : Str (buffer, N)         { copy (s); }
        StrStack (const StrStack& s) : Str (buffer, N)    { copy (s); }

        /** Takes over the heap block of another string, or copies its text into the buffer. */
        StrStack (Str&& s) noexcept : Str (buffer, N)      { takeFrom (s); }
        StrStack (StrStack&& s) noexcept : Str (buffer, N) { takeFrom (s); }

        /** Formats a text (the engine's printf rules, see Format.h). */
        StrStack (const char* format, va_list args) : Str (buffer, N)   { vprintf (format, args); }

        using Str::operator=;
        StrStack& operator= (const StrStack& s)        { Str::operator= (s); return *this; }
        StrStack& operator= (StrStack&& s) noexcept    { Str::operator= (static_cast<Str&&> (s)); return *this; }

    private:
        char buffer[N];
    };
}
