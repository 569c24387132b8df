#include "engine/core/PreprocessorRun.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace kvn
{
    PreprocessorRun::PreprocessorRun (Parser& p, const char* fileName)
        : parser (p), name (fileName)
    {
    }

    void PreprocessorRun::process (const char* text)
    {
        if (std::strlen (text) > (std::size_t) Parser::maxTextSize)
            Parser::throwError ("Parser::preprocessor(): \"%s\" text is too large\n", name.get());

        firstPass (text);
        secondPass();
    }

    //==============================================================================
    void PreprocessorRun::firstPass (const char* text)
    {
        const char* s = text;
        inLines.append (0);

        if (s[0] == '#' && s[1] == '!')
            while (*s != 0 && *s != '\n')
                ++s;

        while (*s != 0)
        {
            const char c = *s;

            if (c == '\r')
            {
                ++s;
            }
            else if (c == '/' && s[1] == '/')
            {
                while (*s != 0 && *s != '\n')
                    ++s;
            }
            else if (c == '/' && s[1] == '*')
            {
                // The comment's newlines leave the text but keep their line starts, so the
                // lines after it keep their numbers.
                for (s += 2; *s != 0 && ! (s[0] == '*' && s[1] == '/'); ++s)
                    if (*s == '\n')
                        inLines.append (in.size());

                if (*s != 0)
                    s += 2;
            }
            else if (c == '"')
            {
                in.append (*s++);

                while (*s != 0)
                {
                    if (s[0] == '\\' && (s[1] == '\\' || s[1] == '"'))
                    {
                        in.append (s, 2);
                        s += 2;
                        continue;
                    }

                    if (*s == '\n')
                        inLines.append (in.size());

                    in.append (*s);

                    if (*s++ == '"')
                        break;
                }
            }
            else
            {
                if (c == '\n')
                    inLines.append (in.size());

                in.append (*s++);
            }
        }

        inLines.append (in.size());
    }

    //==============================================================================
    void PreprocessorRun::secondPass()
    {
        const char* text = in.get();
        const int size = in.size();
        lines.resize (inLines.size());

        for (int p = 0; p < size;)
        {
            const char c = text[p];

            if (c == '#' && text[p + 1] == '#')
            {
                dropText (p + 2);

                if (active)
                    out.append ('#');

                p += 2;
                word.setEmpty();
                continue;
            }

            if (c == '#')
            {
                p = handleDirective (p);
                continue;
            }

            if (! active)
            {
                int q = p;

                while (q < size && text[q] != '#')
                {
                    if (text[q] == '"')
                        q += Parser::skipString (text + q);
                    else if (text[q] == '\'')
                        q += Parser::skipCharacter (text + q);
                    else
                        ++q;
                }

                dropText (q);
                p = q;
                continue;
            }

            if (c == '\'')
            {
                if (const int n = Parser::skipCharacter (text + p); n > 1)
                {
                    copyText (p, p + n);
                    p += n;
                    word.setEmpty();
                    continue;
                }
            }

            if (! Parser::isDelimiter (c))
            {
                if (word.isEmpty())
                    wordStart = out.size();

                word.append (c);
                copyText (p, p + 1);
                ++p;
                continue;
            }

            if (! word.isEmpty())
            {
                if (parser.findDefine (word.get()) != nullptr)
                {
                    p = expandWord (p);
                    continue;
                }

                word.setEmpty();
            }

            copyText (p, p + 1);
            ++p;

            if (c == '"')
                p = copyRestOfString (p);
        }

        dropText (size + 1);

        if (! conditions.isEmpty())
            Parser::throwError ("Parser::preprocessor(): depth of stack is not zero\n");

        if (Parser::check_braces (out.get()) == 0)
            Parser::throwError ("Parser::preprocessor(): wrong number of braces\n");
    }

    int PreprocessorRun::copyRestOfString (int position)
    {
        const int n = Parser::skipString (in.get() + position - 1) - 1;
        copyText (position, position + n);
        return position + n;
    }

    //==============================================================================
    int PreprocessorRun::expandWord (int delimiter)
    {
        // __LINE__ is the line of the use, or the next line when a newline ended the name
        // (a newline counts to the line after it).
        parser.setBuiltInDefine ("__LINE__", format ("%d", getSourceLine (delimiter)).get());

        const char* text = in.get();
        const Parser::Define* macro = parser.findDefine (word.get());

        StrStack<256> replacement;
        const int consumed = parser.parse_define (*macro, text + delimiter, replacement);
        checkSize (replacement.size());

        out.remove (wordStart, out.size() - wordStart);
        out.append (replacement);
        word.setEmpty();

        // Line starts that fell inside the name (a block comment joined it) go after the
        // replacement, as do those of the argument list it consumed.
        for (int i = mappedLines - 1; i >= 0 && lines[i] > wordStart; --i)
            lines[i] = out.size();

        int p = delimiter + consumed;
        dropText (p);

        // The character after the use is taken over as it stands, without a second look:
        // the delimiter of a macro without parameters, or what follows the ')'.
        if (p < in.size())
        {
            const char c = text[p];
            copyText (p, p + 1);
            ++p;

            if (consumed == 0 && c == '"')
                p = copyRestOfString (p);
        }

        return p;
    }

    //==============================================================================
    int PreprocessorRun::handleDirective (int position)
    {
        const char* text = in.get();
        const int size = in.size();
        int s = position + 1;

        while (s < size && Parser::isBlank (text[s]))
            ++s;

        const int nameStart = s;

        while (s < size && ! Parser::isBlank (text[s]))
            ++s;

        StrStack<256> directive;
        directive.copy (text + nameStart, s - nameStart);

        while (s < size && (text[s] == ' ' || text[s] == '\t' || text[s] == '\r'))
            ++s;

        StrStack<256> argument;

        while (s < size && text[s] != '\n')
        {
            if (text[s] == '\\' && text[s + 1] == '\n')
            {
                s += 2;
                continue;
            }

            argument.append (text[s++]);
        }

        dropText (s);
        word.setEmpty();

        const int consumed = runDirective (directive, argument);
        const char* rest = argument.get() + consumed;

        if (rest[Parser::skipSpaces (rest)] != 0)
            Log::warning ("Parser::preprocessor(): extra tokens at end of #%s directive\n\"%s\"\n", directive.get(), rest);

        return s;
    }

    int PreprocessorRun::runDirective (const Str& directive, const Str& argument)
    {
        const char* arg = argument.get();
        const char* expression = arg + Parser::skipSpaces (arg);
        StrStack<256> read;

        if (directive == "if")
        {
            if (*expression == 0)
                Parser::throwError ("Parser::preprocessor(): bad #if argument\n");

            pushCondition (active ? (parser.parse_if (expression) != 0 ? 1 : 0) : 0);
            return argument.size();
        }

        if (directive == "ifdef")
        {
            if (*expression == 0)
                Parser::throwError ("Parser::preprocessor(): bad #ifdef argument\n");

            pushCondition (active ? (parser.parse_ifdef (expression) != 0 ? 1 : 0) : 0);
            return argument.size();
        }

        if (directive == "ifndef")
        {
            if (*expression == 0)
                Parser::throwError ("Parser::preprocessor(): bad #ifndef argument\n");

            pushCondition (active ? (parser.parse_ifdef (expression) == 0 ? 1 : 0) : 0);
            return argument.size();
        }

        if (directive == "else")
        {
            if (conditions.isEmpty())
                Parser::throwError ("Parser::preprocessor(): #else is before #if\n");

            conditions.last() = (conditions.last() == 0 && taken.last() == 0) ? 1 : 0;
            recomputeActive();
            taken.last() = (taken.last() != 0 || active) ? 1 : 0;
            return 0;
        }

        if (directive == "elif")
        {
            const int n = Parser::readLine (arg, read);

            if (read.isEmpty())
                Parser::throwError ("Parser::preprocessor(): bad #elif argument\n");

            if (conditions.isEmpty())
                Parser::throwError ("Parser::preprocessor(): #elif is before #if\n");

            const int holds = parser.parse_ifdef (read.get());
            conditions.last() = (holds != 0 && taken.last() == 0) ? 1 : 0;
            recomputeActive();
            taken.last() = (taken.last() != 0 || active) ? 1 : 0;
            return n;
        }

        if (directive == "endif")
        {
            if (conditions.isEmpty())
                Parser::throwError ("Parser::preprocessor(): #endif is before #if\n");

            conditions.remove (conditions.size() - 1);
            taken.remove (taken.size() - 1);
            recomputeActive();
            return 0;
        }

        if (directive == "pragma")
        {
            const int n = Parser::readLine (arg, read);

            if (active)
                parser.addPragma (read.get());

            return n;
        }

        if (directive == "define")
        {
            StrStack<256> params, body;
            int n = Parser::readName (arg, read);

            if (Parser::nextSymbol (arg + n) == '(')
                n += Parser::readBlock (arg + n, params, '(', ')');

            n += Parser::skipSpaces (arg + n);
            n += Parser::readLine (arg + n, body);

            if (active)
                parser.setDefine (read.get(), body.get(), params.get());

            return n;
        }

        if (directive == "undef")
        {
            const int n = Parser::readName (arg, read);

            if (active)
                parser.removeDefine (read.get());

            return n;
        }

        if (directive == "include")
        {
            Parser::expectSymbol (arg, '<');
            const int n = Parser::readBlock (arg, read, '<', '>');

            if (active)
                include (read);

            return n;
        }

        if (directive == "warning")
        {
            const int n = Parser::readLine (arg, read);

            if (active)
                Log::warning ("Parser::preprocessor(): warning: \"%s\"\n", read.get());

            return n;
        }

        if (directive == "error")
        {
            const int n = Parser::readLine (arg, read);

            if (active)
                Parser::throwError ("Parser::preprocessor(): error: \"%s\"\n", read.get());

            return n;
        }

        if (directive == "region" || directive == "endregion")
            return 0;

        Parser::throwError ("Parser::preprocessor(): unknown prepocessor directive #%s\n", directive.get());
    }

    void PreprocessorRun::pushCondition (int condition)
    {
        conditions.append (condition);
        recomputeActive();
        taken.append (active ? 1 : 0);
    }

    void PreprocessorRun::recomputeActive() noexcept
    {
        active = std::all_of (conditions.begin(), conditions.end(), [] (int c) { return c != 0; });
    }

    void PreprocessorRun::include (const Str& path)
    {
        // A file that includes itself without a guard would otherwise recurse until the stack ends.
        if (parser.runDepth >= Parser::maxIncludeDepth)
            Parser::throwError ("Parser::preprocessor(): too deep #include of \"%s\" file\n", path.get());

        const Parser::Define* macro = parser.findDefine (path.get());
        const StrStack<256> fileName (macro != nullptr ? macro->value : path);

        const int firstRecord = parser.files.size();
        const auto included = parser.load (fileName.get());

        if (included == nullptr)
            Parser::throwError ("Parser::preprocessor(): can't include \"%s\" file\n", path.get());

        parser.setBuiltInDefine ("__FILE__", format ("\"%s\"", name.get()).get());

        const int at = out.size();
        const int length = (int) std::strlen (included.get());
        checkSize (length);
        out.append (included.get(), length);

        for (int i = firstRecord; i < parser.files.size(); ++i)
            for (auto& entry : parser.files[i].lines)
                entry += at;
    }

    //==============================================================================
    void PreprocessorRun::copyText (int from, int to)
    {
        const int shift = out.size() - from;

        while (mappedLines < inLines.size() && inLines[mappedLines] < to)
        {
            lines[mappedLines] = inLines[mappedLines] + shift;
            ++mappedLines;
        }

        out.append (in.get() + from, to - from);
    }

    void PreprocessorRun::dropText (int to)
    {
        while (mappedLines < inLines.size() && inLines[mappedLines] < to)
            lines[mappedLines++] = out.size();
    }

    void PreprocessorRun::checkSize (int added) const
    {
        if ((std::int64_t) out.size() + added > Parser::maxTextSize)
            Parser::throwError ("Parser::preprocessor(): preprocessed text of \"%s\" file is too large\n", name.get());
    }

    int PreprocessorRun::getSourceLine (int position) const noexcept
    {
        if (position < 0 || position >= in.size())
            return -1;

        const int* first = inLines.begin() + 1;
        return (int) (std::upper_bound (first, inLines.end(), position) - inLines.begin());
    }
}
