#pragma once

#include "engine/core/Parser.h"
#include "engine/core/StrStack.h"

namespace kvn
{
    /** One run of the preprocessor over one text, for Parser::preprocessor.

        The first pass drops comments and carriage returns and records where every source line
        starts. The second pass resolves directives, conditional regions and macros into the
        produced text, and carries each line start over to its offset there: a start inside
        text that was removed or replaced lands at the place of that text, so every offset of
        the result still maps to its source line.

        Errors are thrown as const char* (Parser::throwError); the parser catches them.
    */
    class PreprocessorRun
    {
    public:
        /** Prepares a run of parser over the file called name. */
        PreprocessorRun (Parser& parser, const char* name);

        /** Preprocesses text; throws the error text on failure. */
        void process (const char* text);

        /** The produced text. */
        const Str& getText() const noexcept         { return out; }

        /** The file's line table as offsets in the produced text. */
        Vector<int>& getLines() noexcept            { return lines; }

    private:
        void firstPass (const char* text);
        void secondPass();

        int handleDirective (int position);
        int runDirective (const Str& name, const Str& argument);
        void pushCondition (int condition);
        void recomputeActive() noexcept;
        void include (const Str& path);
        int expandWord (int delimiter);
        int copyRestOfString (int position);

        void copyText (int from, int to);
        void dropText (int to);
        void checkSize (int added) const;
        int getSourceLine (int position) const noexcept;

        Parser& parser;
        StrStack<256> name;

        Str in;                     // the text after the first pass
        Vector<int> inLines;        // line starts as offsets in it

        Str out;                    // the produced text
        Vector<int> lines;          // the same line starts as offsets in out
        int mappedLines = 0;        // how many of them have been placed

        VectorStack<int, 128> conditions, taken;
        bool active = true;

        StrStack<256> word;         // the name being read, already copied to out
        int wordStart = 0;          // where it starts in out
    };
}
