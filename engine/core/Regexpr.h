#pragma once

#include <cstdint>

namespace kvn
{
    /*  The engine's regular-expression module: free functions over plain records.

        A pattern compiles into a byte program (see RegexprOpcode) that a backtracking matcher
        runs. A first-character map lets a search skip start positions that cannot begin a
        match, and the matcher rewrites a simple loop the first time it runs it so that the loop
        no longer stacks a backtracking point per iteration. The backtracking stack is bounded:
        a match that would need more reports -2 instead of growing without limit.

        The syntax value and the tables built from it are global, and matching rewrites the
        compiled program: compile and match on one thread at a time.
    */

    /** Instructions of a compiled program: one opcode byte, then its operands. Jump offsets are
        16-bit signed little-endian values counted from the next instruction. */
    enum class RegexprOpcode : std::uint8_t
    {
        end = 0,                // success
        line_start,             // at the start of the text or after a newline
        line_end,               // at the end of the text or before a newline
        char_set,               // 32-byte bitmap: the next byte is in the set
        exact_char,             // byte: the next byte equals it
        any_char,               // the next byte is not a newline
        group_start,            // register: record the group's start
        group_end,              // register: record the group's end
        back_reference,         // register: the text of that group again
        jump,                   // offset
        star_jump,              // offset: back to the loop's push_failure; rewritten on first use
        push_failure,           // offset: push a backtracking point at the target, go on
        update_failure,         // offset: move the newest point to the current text position, jump
        push_dummy_failure,     // offset: push an empty point (the next push_failure's target), jump
        text_start,             // at the start of the text
        text_end,               // at the end of the text
        word_start,             // a word character follows and none precedes
        word_end,               // a word character precedes and none follows
        word_boundary,          // at either end, or between a word and a non-word character
        not_word_boundary,      // inside the text, between two of a kind
        class_char,             // class: the next byte's word-table value equals it
        not_class_char          // class: the next byte's word-table value differs from it
    };

    /** Syntax bits. */
    enum RegexprSyntax : int
    {
        regexprNoBackslashParens    = 1,    // ( ) group instead of \( \)
        regexprNoBackslashBar       = 2,    // | alternates instead of \|
        regexprBackslashPlusQuery   = 4,    // \+ and \? are the operators
        regexprTightBar             = 8,    // | binds tighter than ^ and $
        regexprNewlineAlternates    = 16,   // a newline in the pattern alternates
        regexprStrictOperators      = 32,   // a misplaced ^ $ * + ? is an error
        regexprAnsiEscapes          = 64,   // \a \b \f \n \r \t \v \xHH; \v followed by two digits
        regexprNoGnuOperators       = 128   // no \w \W \< \> \b \B \` \'
    };

    /** The syntax the engine's RegExp uses: groups with ( ), alternation with |, strict operators. */
    constexpr int regexprEngineSyntax = regexprNoBackslashParens | regexprNoBackslashBar | regexprStrictOperators;

    /** Number of match registers: 0 is the whole match, 1 to 63 the groups. */
    constexpr int regexprNumRegisters = 64;

    /** A compiled pattern. */
    struct regexpr_pattern
    {
        unsigned char* buffer = nullptr;            // the program (malloc'd; regexpr_free releases it)
        int allocated = 0;                          // bytes of buffer
        int used = 0;                               // bytes of program, the final end included
        unsigned char* fastmap = nullptr;           // 256 entries, 1 where a match can begin, or null
        const unsigned char* translate = nullptr;   // applied to pattern and text bytes, or null
        unsigned char fastmap_accurate = 0;
        unsigned char can_be_null = 0;              // 0 no, 1 anywhere, 2 before a newline or at the end
        unsigned char uses_registers = 0;
        unsigned char anchor = 0;                   // 0 none, 1 line_start first, 2 text_start first
    };

    /** Offsets of the whole match and the groups into the text; -1 for a group that took no part. */
    struct regexpr_registers
    {
        int start[regexprNumRegisters];
        int end[regexprNumRegisters];
    };

    /** Sets the syntax value (used by the next regexpr_build_tables); returns the previous one. */
    int regexpr_set_syntax (int syntax) noexcept;

    /** Builds the tables from the current syntax value. */
    void regexpr_build_tables() noexcept;

    /** Compiles size bytes of pattern; null on success, otherwise the error text. */
    const char* regexpr_compile (const char* pattern, int size, regexpr_pattern* compiled);

    /** Fills the first-character map (when there is one), can_be_null and anchor. */
    void regexpr_compile_fastmap (regexpr_pattern* compiled);

    /** Matches exactly at position of text1 followed by text2, reading nothing at or beyond
        stop; the match length, -1 for no match, -2 when the backtracking stack ran out. */
    int regexpr_match_2 (regexpr_pattern* compiled, const char* text1, int size1, const char* text2, int size2,
                         int position, regexpr_registers* registers, int stop);

    /** Tries position, position + 1, ... position + range (downwards for a negative range);
        the first position that matches, -1, or -2. */
    int regexpr_search_2 (regexpr_pattern* compiled, const char* text1, int size1, const char* text2, int size2,
                          int position, int range, regexpr_registers* registers, int stop);

    /** regexpr_match_2 on one text. */
    int regexpr_match (regexpr_pattern* compiled, const char* text, int size, int position, regexpr_registers* registers);

    /** regexpr_search_2 on one text. */
    int regexpr_search (regexpr_pattern* compiled, const char* text, int size, int position, int range,
                        regexpr_registers* registers);

    /** Frees the program buffer. */
    void regexpr_free (regexpr_pattern* compiled) noexcept;
}
