#pragma once

#include "engine/core/StrStack.h"

#include <cstdint>

namespace kvn
{
    /*  UTF-8 decoding and encoding shared by the GUI, the file system and the script strings.
        The lead byte alone decides a sequence's length (0xC0-0xDF: 2, 0xE0-0xEF: 3, 0xF0-0xFF:
        4, anything else 1); continuation bytes are not checked. A zero byte inside a sequence
        ends it early: the bits gathered so far keep their full-sequence position and only the
        bytes before the zero are consumed.
    */

    /** Decodes the sequence at src into code; returns the bytes consumed (1 to 4). */
    int utf8ToUnicode (const char* src, unsigned int* code) noexcept;

    /** Decodes up to size - 1 code points and a terminating 0 (size >= 1); returns the count. */
    int utf8ToUnicode (const char* src, unsigned int* dest, int size) noexcept;

    /** The same into 16-bit units; code points above 0xFFFF become U+25A1 (white square). */
    int utf8ToUtf16 (const char* src, std::uint16_t* dest, int size) noexcept;

    /** Encodes a zero-terminated code point array; values above 0x1FFFFF are skipped. */
    StrStack<256> unicodeToUtf8 (const unsigned int* src);

    /** Encodes each 16-bit unit on its own (surrogate pairs are not combined). */
    StrStack<256> utf16ToUtf8 (const std::uint16_t* src);

    /** Number of characters of a UTF-8 text. */
    int utf8strlen (const char* s) noexcept;

    /** count characters from character pos (count -1: to the end); positions outside the text give blanks. */
    StrStack<256> utf8substr (const char* s, int pos, int count = -1);

    /** Appends the UTF-8 encoding of one code point (nothing above 0x1FFFFF). */
    void appendUtf8 (Str& dest, unsigned int code);
}
