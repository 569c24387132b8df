#pragma once

#include "engine/core/Map.h"
#include "engine/core/Set.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kvn
{
    /** Reads the engine's script and shader sources.

        Two layers live here. The reading primitives (skipSpaces, readName, readBlock, ...) look
        at a zero-terminated text from a given position, skip leading blanks, copy one token into
        a string and return how many characters they consumed; they keep no state, and the
        script compiler uses them on preprocessed text too. On top of them the preprocessor
        removes comments, splices #include files, resolves conditional regions and expands
        macros, and keeps for every file it read a table of line offsets into the text it
        produced, so that an offset of the result maps back to a file, a line and its text.

        Errors of the primitives, the expression evaluators and macro expansion are thrown as
        a const char* (see throwError) and caught by whoever started the job; the preprocessor
        catches them itself, logs them and returns null.

        One parser serves a whole compilation: macros, pragmas and file records persist from
        one run to the next. A parser belongs to one thread at a time.
    */
    class Parser
    {
        // Character classes of the readers: a table lookup each, since every scan asks them.
        static constexpr unsigned char blankClass = 1, nameStartClass = 2, nameClass = 4;

        static constexpr std::array<unsigned char, 256> characterClasses = []
        {
            std::array<unsigned char, 256> t {};

            for (const unsigned char c : { ' ', '\t', '\n', '\r' })
                t[c] = blankClass;

            for (int c = 0; c < 256; ++c)
            {
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c == '~')
                    t[(size_t) c] = nameStartClass | nameClass;
                else if (c >= '0' && c <= '9')
                    t[(size_t) c] = nameClass;
            }

            return t;
        }();

    public:
        /** A macro: its body (or the value given to setDefine) and its parameter names. */
        struct Define
        {
            Str name;
            Str value;
            Vector<Str> params;
        };

        /** One preprocessed text: entry 0 is the offset of its first character in the produced
            text, entry i the offset of its i-th newline, the last entry the offset of its end. */
        struct File
        {
            Str name;
            Vector<int> lines;
        };

        Parser() = default;
        Parser (const Parser&) = default;
        Parser& operator= (const Parser&) = default;
        ~Parser() = default;

        //==============================================================================
        // Reading primitives. Each returns the number of characters consumed from text,
        // leading blanks included; those that fill out empty it first.

        /** Formats the message into the thread's error text and throws its pointer (const char*);
            the text stays valid until the next error is thrown on the same thread. */
        [[noreturn]] static void throwError (const char* format, ...) KVN_PRINTF_FORMAT (1, 2);

        /** Number of leading blanks (space, tab, newline, carriage return). */
        static int skipSpaces (const char* text) noexcept
        {
            const char* s = text;

            while (isBlank (*s))
                ++s;

            return (int) (s - text);
        }

        /** The first character after the leading blanks (0 at the end of the text). */
        static char nextSymbol (const char* text) noexcept     { return text[skipSpaces (text)]; }

        /** Copies the characters up to the next blank. */
        static int readToken (const char* text, Str& out);

        /** Copies up to the next newline (not consumed); a backslash-newline pair is dropped. */
        static int readLine (const char* text, Str& out);

        /** Reads a name: a letter, '_', ':' or '~', then those and digits. */
        static int readName (const char* text, Str& out);

        /** Reads a name that must equal name. */
        static int expectName (const char* text, const char* name);

        /** Consumes the character c (0: the end of the text) after the blanks, or throws. */
        static int expectSymbol (const char* text, char c);

        /** Reads a character constant or a run of number characters, unvalidated. */
        static int readConstant (const char* text, Str& out);

        /** Reads a bracketed block without its brackets, or with open 0 one item of a list
            ending at close; parentheses, braces and literals nest. */
        static int readBlock (const char* text, Str& out, char open, char close);

        /** The scan of readBlock without the copy: the characters it consumes, and where the
            block's text begins and ends in text (begin inclusive, end exclusive). */
        static int scanBlock (const char* text, char open, char close, int& begin, int& end);

        /** scanBlock, which also marks every parenthesis or brace block opening at text[i]
            inside the scanned block that closes, well nested, before the scan ends: marks[i]
            becomes tag | its length (the value scanBlock gives when started at that bracket),
            for lengths below markLengthLimit. */
        static int scanBlockMarking (const char* text, char open, char close, int& begin, int& end, std::uint32_t* marks, std::uint32_t tag);

        /** Block lengths a mark of scanBlockMarking holds; the bits above are the tag's. */
        static constexpr std::uint32_t markLengthLimit = 1u << 24;

        /** Reads one statement: up to a top-level ';' or the end of the first top-level brace block. */
        static int readArea (const char* text, Str& out);

        /** The scan of readArea without the copy: the characters it consumes, and where the
            statement begins in text (it ends where the scan ends). */
        static int scanArea (const char* text, int& begin);

        /** Length of the string literal at text (to the end when unclosed), or 0. */
        static int skipString (const char* text) noexcept;

        /** At a single quote: 3 for 'x', 4 for '\x', otherwise 1; elsewhere 0. */
        static int skipCharacter (const char* text) noexcept;

        /** Appends the string or character literal at text to out; returns its length, or 0. */
        static int copyLiteral (const char* text, Str& out);

        /** 1 when ( ) and { } balance outside literals; otherwise logs the error and gives 0. */
        static int check_braces (const char* text);

        /** True for space, tab, newline and carriage return. */
        static bool isBlank (char c) noexcept           { return (characterClasses[(unsigned char) c] & blankClass) != 0; }

        /** True for a blank and the characters that end a word: ,.=:;()[]{}<>+-*'/%!&|^"# */
        static bool isDelimiter (char c) noexcept;

        /** True for the characters a name may start with. */
        static bool isNameStart (char c) noexcept       { return (characterClasses[(unsigned char) c] & nameStartClass) != 0; }

        /** True for the characters a name may continue with. */
        static bool isNameCharacter (char c) noexcept   { return (characterClasses[(unsigned char) c] & nameClass) != 0; }

        //==============================================================================
        // Conditional expressions, evaluated strictly left to right without precedence.

        /** The value of an #if expression: numbers, macro values, defined(NAME), comparisons, && and ||. */
        int parse_if (const char* expression) const;

        /** 1 or 0 for an #ifdef, #ifndef or #elif expression: names, !NAME, groups, && and ||. */
        int parse_ifdef (const char* expression) const;

        //==============================================================================
        // Macro expansion.

        /** Appends the replacement of one use of macro to out; text is the source right after
            the macro's name. Returns the characters of text the use consumed (its argument
            list up to the closing ')', or 0 for a macro without parameters). */
        int parse_define (const Define& macro, const char* text, Str& out);

        /** Appends text to out with every macro name in it expanded, except macro's own. */
        void expandMacros (const Define& macro, const char* text, Str& out);

        //==============================================================================
        // The preprocessor.

        /** Reads the file (engine file system, else the disk) and preprocesses it; null after
            logging the reason. */
        std::unique_ptr<char[]> load (const char* path);

        /** Preprocesses a zero-terminated text under the file name name; null after logging. */
        std::unique_ptr<char[]> preprocessor (const char* text, const char* name);

        /** Defines or redefines a macro; params is a comma-separated list of parameter names. */
        void setDefine (const char* name, const char* value = nullptr, const char* params = nullptr);

        /** Defines every item of a list such as "A,B=2, C = x"; null does nothing. */
        void setDefines (const char* list);

        /** Removes the macro if there is one. */
        void removeDefine (const char* name);

        /** 1 when a macro of that name exists. */
        int isDefine (const char* name) const;

        /** The macro's value, or an empty text when there is none. */
        const char* getDefine (const char* name) const;

        /** Removes every macro. */
        void clearDefines()                             { defines.clear(); }

        /** Adds a pragma text (kept once). */
        void addPragma (const char* text)               { pragmas.insert (Str (text)); }

        /** 1 when the pragma text was met. */
        int isPragma (const char* text) const           { return pragmas.contains (text != nullptr ? text : "") ? 1 : 0; }

        /** Forgets the file records. */
        void clearFiles()                               { files.destroy(); }

        //==============================================================================
        // Line queries on offsets of produced text.

        /** Line number of an offset, from the last file record that holds it; -1 when none does. */
        int getLine (int offset) const;

        /** Name of the file an offset comes from, or null. */
        const char* getFileName (int offset) const;

        /** The line of the produced text that holds offset, without leading blanks; left empty
            when no record holds the offset. */
        Str& getLineText (Str& out, const char* text, int offset) const;

        //==============================================================================
        /** The pragma texts met. */
        const Set<Str>& getPragmas() const noexcept                 { return pragmas; }

        /** The macros by name. */
        const Map<Str, Define>& getDefines() const noexcept         { return defines; }

        /** One record per preprocessed text, in the order the runs started. */
        const Vector<File>& getFiles() const noexcept               { return files; }

        //==============================================================================
        /** How deeply #include may nest before the run fails (guards self-including files). */
        static constexpr int maxIncludeDepth = 64;

        /** How deeply macro expansions may nest (guards macros that name each other in a cycle). */
        static constexpr int maxExpansionDepth = 32;

        /** Characters that one macro use may produce, nested expansions counted, before it fails. */
        static constexpr std::int64_t maxExpansionWork = 32 << 20;

        /** How deeply parenthesised groups may nest in a conditional expression. */
        static constexpr int maxExpressionDepth = 64;

        /** Largest source file and largest produced text, in bytes. */
        static constexpr int maxTextSize = 256 << 20;

    private:
        friend class PreprocessorRun;

        template <bool marking>
        static int scanBlockIn (const char* text, char open, char close, int& begin, int& end, std::uint32_t* marks, std::uint32_t tag);

        int evaluateIf (const char* expression, int depth) const;
        int evaluateIfdef (const char* expression, int depth) const;
        void setBuiltInDefine (const char* name, const char* value);
        const Define* findDefine (const char* name) const;
        int findRecord (int offset, int& line) const noexcept;
        void countExpansionWork (const Define& macro, std::int64_t characters);

        Set<Str> pragmas;
        Map<Str, Define> defines;
        Vector<File> files;

        // Working state of the calls in progress; zero between calls.
        int runDepth = 0;
        int expansionDepth = 0;
        std::int64_t expansionWork = 0;
        const Define* expandedUse = nullptr;     // the outermost macro being expanded
    };
}
