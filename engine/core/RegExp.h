#pragma once

#include "engine/core/Str.h"

#include <memory>

namespace kvn
{
    /** A compiled regular expression, as scripts use it: whole-text matches, searches that
        keep the texts of their groups, and replacement of the first group (or the whole match)
        of every match.

        The pattern language: . [ ] [^ ] ^ $ * + ? ( ) | \1 to \9, \w \W \< \> \b \B, and a
        backslash before a backquote or an apostrophe for the start and end of the text.
        Compiling and matching share global tables: one thread at a time.
    */
    class RegExp
    {
    public:
        /** Creates an uncompiled expression. */
        RegExp();

        /** Compiles pattern at once. */
        explicit RegExp (const char* pattern);

        ~RegExp();

        RegExp (const RegExp&) = delete;
        RegExp& operator= (const RegExp&) = delete;

        //==============================================================================
        /** Compiles pattern; logs the reason and gives 0 when it cannot (null gives 0 silently). */
        int compile (const char* pattern);

        /** 1 after a successful compile. */
        int isCompiled() const noexcept;

        /** 1 when the expression matches the whole text. */
        int match (const char* text);

        /** Searches the text; returns the number of groups kept (0 also without a match). */
        int search (const char* text);

        /** Number of groups the last search kept. */
        int getNumGroups() const noexcept;

        /** Text of group index + 1 of the last search; logs an error and gives "" for a bad index. */
        const char* getGroup (int index) const;

        /** text with every match's first group (or, when it took no part, the whole match)
            replaced by replacement; a copy of text when nothing is compiled. */
        Str replace (const char* text, const char* replacement) const;

    private:
        struct Data;
        std::unique_ptr<Data> data;
    };
}
