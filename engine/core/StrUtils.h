#pragma once

#include "engine/core/StrStack.h"

#include <cstdint>

namespace kvn
{
    /*  Free functions on texts: substrings, replacement, trimming, escaping, case, path pieces,
        wildcard matching and memory sizes. Each returns a new StrStack<256>; none keeps state.
    */

    /** count bytes from pos (count -1: to the end); positions outside the text give blanks. */
    StrStack<256> substr (const char* s, int pos, int count = -1);

    /** s with every non-overlapping occurrence of from (left to right) replaced by to;
        an empty from leaves s unchanged, a null to deletes the occurrences. */
    StrStack<256> replace (const char* s, const char* from, const char* to);

    /** s without leading and trailing characters found in chars. */
    StrStack<256> trim (const char* s, const char* chars = " ");

    /** Tab, newline, carriage return, double quote and backslash as two-character escapes. */
    StrStack<256> addslashes (const char* s);

    /** Undoes addslashes; also reads \0 followed by two octal digits as one byte. */
    StrStack<256> stripslashes (const char* s);

    /** Copy with 'A'-'Z' lowered. */
    StrStack<256> lower (const char* s);

    /** Copy with 'a'-'z' raised. */
    StrStack<256> upper (const char* s);

    /** path up to and including its last '/' (else its last backslash), or empty. */
    StrStack<256> dirname (const char* path);

    /** path after its last '/' (else its last backslash), or the whole path. */
    StrStack<256> basename (const char* path);

    /** The directory part of path with "./", "../" and double slashes resolved, ending in '/'. */
    StrStack<256> pathname (const char* path);

    /** name alone when it has a drive letter, else base followed by name. */
    StrStack<256> absname (const char* base, const char* name);

    /** path relative to the folder of base ("../" for every folder of base left). */
    StrStack<256> relname (const char* base, const char* path);

    /** path with its extension replaced by ext (compared case-blind; ext includes the dot). */
    StrStack<256> extension (const char* path, const char* ext);

    /** 1 when name matches the wildcard pattern ('*', '?', alternatives split by '|'), else 0. */
    int match (const char* pattern, const char* name);

    /** A byte count in words: "512B", "1.5KB", "3.0MB", "2.0GB". */
    StrStack<256> formatMemory (std::uint64_t bytes);

    StrStack<256> operator+ (const Str& a, const Str& b);
    StrStack<256> operator+ (const Str& a, const char* b);
    StrStack<256> operator+ (const char* a, const Str& b);
}
