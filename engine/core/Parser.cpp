#include "engine/core/Parser.h"

#include "engine/core/FileStdio.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/PreprocessorRun.h"
#include "engine/core/StrStack.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kvn
{
    namespace
    {
        // Characters that end a word of source text, the blanks included.
        struct DelimiterTable
        {
            bool table[256] = {};

            DelimiterTable() noexcept
            {
                for (const char* s = " \t\n\r,.=:;()[]{}<>+-*/%!&|^\"'#"; *s != 0; ++s)
                    table[(unsigned char) *s] = true;
            }
        };

        const DelimiterTable delimiters;

        bool isConstantCharacter (char c) noexcept
        {
            return (c >= '0' && c <= '9') || (c != 0 && std::strchr (".xXabcdeflABCDEFL", c) != nullptr);
        }
    }

    bool Parser::isDelimiter (char c) noexcept
    {
        return delimiters.table[(unsigned char) c];
    }

    //==============================================================================
    void Parser::throwError (const char* format, ...)
    {
        // One text per thread: a message must outlive the stack it was thrown from, and the
        // catcher only reads it before the next error.
        static thread_local StrStack<256> errorText;

        va_list args;
        va_start (args, format);
        errorText.vprintf (format, args);
        va_end (args);

        throw static_cast<const char*> (errorText.get());
    }

    int Parser::readToken (const char* text, Str& out)
    {
        out.setEmpty();
        const char* s = text + skipSpaces (text);
        const char* start = s;

        while (*s != 0 && ! isBlank (*s))
            ++s;

        out.append (start, (int) (s - start));
        return (int) (s - text);
    }

    int Parser::readLine (const char* text, Str& out)
    {
        out.setEmpty();
        const char* s = text + skipSpaces (text);

        while (*s != 0 && *s != '\n')
        {
            if (s[0] == '\\' && s[1] == '\n')
            {
                s += 2;
                continue;
            }

            out.append (*s++);
        }

        return (int) (s - text);
    }

    int Parser::readName (const char* text, Str& out)
    {
        out.setEmpty();
        const char* s = text + skipSpaces (text);

        if (*s == 0)
            throwError ("Parser::readName(): bad name\n");

        if (! isNameStart (*s))
            throwError ("Parser::readName(): bad name '%c'\n", *s);

        const char* start = s;

        while (isNameCharacter (*s))
            ++s;

        out.append (start, (int) (s - start));
        return (int) (s - text);
    }

    int Parser::expectName (const char* text, const char* name)
    {
        StrStack<256> read;
        const int n = readName (text, read);

        if (read != name)
            throwError ("Parser::expectName(): expecting \"%s\" but have \"%s\" name\n", name, read.get());

        return n;
    }

    int Parser::expectSymbol (const char* text, char c)
    {
        const int n = skipSpaces (text);
        const char found = text[n];

        if (c == 0)
        {
            if (found != 0)
                throwError ("Parser::expectSymbol(): bad '%c' symbol expecting end of string\n", found);

            return n;
        }

        if (found == 0)
            throwError ("Parser::expectSymbol(): end of string expecting '%c'\n", c);

        if (found != c)
            throwError ("Parser::expectSymbol(): bad '%c' symbol expecting '%c'\n", found, c);

        return n + 1;
    }

    int Parser::readConstant (const char* text, Str& out)
    {
        out.setEmpty();
        const char* s = text + skipSpaces (text);

        if (*s == '\'')
        {
            out.append (*s++);

            if (*s == '\\')
                out.append (*s++);

            if (*s != 0)
                out.append (*s++);

            if (*s != '\'')
                throwError ("Parser::readConstant(): bad character constant\n");

            out.append (*s++);
            return (int) (s - text);
        }

        const char* start = s;

        for (;; ++s)
        {
            if (isConstantCharacter (*s))
                continue;

            // A sign belongs to the constant only as the sign of its exponent.
            if ((*s == '+' || *s == '-') && s > start && (s[-1] == 'e' || s[-1] == 'E'))
                continue;

            break;
        }

        out.append (start, (int) (s - start));
        return (int) (s - text);
    }

    int Parser::readBlock (const char* text, Str& out, char open, char close)
    {
        out.setEmpty();
        int begin = 0, end = 0;
        const int n = scanBlock (text, open, close, begin, end);
        out.append (text + begin, end - begin);
        return n;
    }

    template <bool marking>
    int Parser::scanBlockIn (const char* text, char open, char close, int& blockBegin, int& blockEnd, std::uint32_t* marks, std::uint32_t tag)
    {
        const char* s = text + skipSpaces (text);

        int depth = 0, parens = 0, braces = 0;
        char literal = 0;

        // When marking: the open brackets met inside the block, innermost last. A bracket that
        // closes the wrong kind ends the marking, as a block scanned on its own could differ.
        const char* opens[64];
        int openCount = 0;
        bool wellNested = marking;

        if (*s == open)
        {
            if (open == 0)
            {
                blockBegin = blockEnd = (int) (s - text);
                return (int) (s - text);
            }

            ++s;
            depth = 1;
            parens = open == '(' ? 1 : 0;
            braces = open == '{' ? 1 : 0;
            literal = (open == '"' || open == '\'') ? open : 0;
        }

        // The block is one run of the text, given where the scan ends.
        const char* const begin = s;
        auto take = [&] (const char* end) { blockBegin = (int) (begin - text); blockEnd = (int) (end - text); };

        // Characters that can change the scan's state (kind 1), and by kind the other ends a
        // block is read to: a scan skips runs of the rest at once, stopping at the kinds of its
        // own ends and kind 1 (a character of a shared kind that is neither end only costs a
        // pass of the loop that changes nothing).
        static const auto stops = []
        {
            std::array<std::uint8_t, 256> t {};

            for (const unsigned char c : { '\0', '"', '\'', '(', ')', '{', '}' })
                t[c] = 1;

            t[(unsigned char) ';'] = 2;
            t[(unsigned char) ','] = 4;
            t[(unsigned char) '['] = 8;
            t[(unsigned char) ']'] = 8;
            return t;
        }();

        // When the block's own ends are among those characters, the table alone finds them.
        const bool bracketsOnly = stops[(unsigned char) open] != 0 && stops[(unsigned char) close] != 0;
        const std::uint8_t stopMask = (std::uint8_t) (1 | stops[(unsigned char) open] | stops[(unsigned char) close]);

        for (; *s != 0; ++s)
        {
            if (literal != 0)
            {
                while (*s != 0 && *s != '\\' && *s != literal)
                    ++s;
            }
            else if (bracketsOnly && stopMask == 1)
            {
                while ((stops[(unsigned char) *s] & 1) == 0)
                    ++s;
            }
            else if (bracketsOnly)
            {
                while ((stops[(unsigned char) *s] & stopMask) == 0)
                    ++s;
            }
            else
            {
                while ((stops[(unsigned char) *s] & 1) == 0 && *s != open && *s != close)
                    ++s;
            }

            if (*s == 0)
                break;

            const char c = *s;

            if (literal != 0)
            {
                if (c == '\\' && (s[1] == '\\' || s[1] == literal))
                {
                    ++s;
                    continue;
                }

                if (c == literal)
                {
                    literal = 0;

                    if (c == close)
                    {
                        take (s);
                        return (int) (s + 1 - text);
                    }
                }

                continue;
            }

            if (c == '"' || c == '\'')
            {
                literal = c;
                continue;
            }

            if (c == '(')
            {
                ++parens;
            }
            else if (c == ')')
            {
                if (--parens < 0)
                    throwError ("Parser::readBlock(): some errors with count of '(' and ')' symbols\n");
            }
            else if (c == '{')
            {
                ++braces;
            }
            else if (c == '}')
            {
                if (parens > 0)
                    throwError ("Parser::readBlock(): some errors with count of '(' and ')' symbols\n");

                if (--braces < 0)
                    throwError ("Parser::readBlock(): some errors with count of '{' and '}' symbols\n");
            }

            if constexpr (marking)
            {
                if (wellNested)
                {
                    if (c == '(' || c == '{')
                    {
                        if (openCount < (int) std::size (opens))
                            opens[openCount++] = s;
                        else
                            wellNested = false;
                    }
                    else if (c == ')' || c == '}')
                    {
                        if (openCount > 0 && *opens[openCount - 1] == (c == ')' ? '(' : '{'))
                        {
                            const char* const at = opens[--openCount];
                            const auto length = (std::uint32_t) (s + 1 - at);

                            if (length < markLengthLimit)
                                marks[at - text] = tag | length;
                        }
                        else
                        {
                            wellNested = false;
                        }
                    }
                }
            }

            if (open != 0 && close != 0)
            {
                if (c == open)
                    ++depth;
                else if (c == close && --depth < 0)
                    throwError ("Parser::readBlock(): some errors with count of '%c' and '%c' symbols\n", open, close);
            }

            if (depth == 0 && parens == 0 && braces == 0 && c == close)
            {
                take (s);
                return (int) (s + 1 - text);
            }
        }

        take (s);
        return (int) (s - text);
    }

    int Parser::scanBlock (const char* text, char open, char close, int& begin, int& end)
    {
        return scanBlockIn<false> (text, open, close, begin, end, nullptr, 0);
    }

    int Parser::scanBlockMarking (const char* text, char open, char close, int& begin, int& end, std::uint32_t* marks, std::uint32_t tag)
    {
        return scanBlockIn<true> (text, open, close, begin, end, marks, tag);
    }

    int Parser::readArea (const char* text, Str& out)
    {
        out.setEmpty();
        int begin = 0;
        const int n = scanArea (text, begin);

        // Every character read belongs to the area: it is copied once, where the scan ends.
        out.append (text + begin, n - begin);
        return n;
    }

    int Parser::scanArea (const char* text, int& begin)
    {
        const char* s = text + skipSpaces (text);
        begin = (int) (s - text);
        auto area = [&] { return (int) (s - text); };

        int parens = 0, braces = 0;
        bool braceBlockBegan = false;
        char literal = 0;

        while (*s != 0)
        {
            const char c = *s++;

            if (literal != 0)
            {
                if (c == '\\' && (*s == '\\' || *s == literal))
                    ++s;
                else if (c == literal)
                    literal = 0;

                continue;
            }

            switch (c)
            {
                case '"':
                case '\'':
                    literal = c;
                    break;

                case '(':
                    ++parens;
                    break;

                case ')':
                    if (--parens < 0)
                        throwError ("Parser::readArea(): some errors with count of '(' and ')' symbols\n");
                    break;

                case '{':
                    braceBlockBegan = true;
                    ++braces;
                    break;

                case '}':
                    if (parens > 0)
                        throwError ("Parser::readArea(): some errors with count of '(' and ')' symbols\n");

                    if (--braces < 0)
                        throwError ("Parser::readArea(): some errors with count of '{' and '}' symbols\n");

                    if (braces == 0 && braceBlockBegan)
                        return area();
                    break;

                case ';':
                    if (parens == 0 && braces == 0)
                        return area();
                    break;

                default:
                    break;
            }
        }

        return area();
    }

    int Parser::skipString (const char* text) noexcept
    {
        if (*text != '"')
            return 0;

        const char* s = text + 1;

        while (*s != 0)
        {
            if (s[0] == '\\' && (s[1] == '\\' || s[1] == '"'))
                s += 2;
            else if (*s++ == '"')
                break;
        }

        return (int) (s - text);
    }

    int Parser::skipCharacter (const char* text) noexcept
    {
        if (*text != '\'')
            return 0;

        if (text[1] == '\\' && text[2] != 0 && text[3] == '\'')
            return 4;

        if (text[1] != 0 && text[2] == '\'')
            return 3;

        return 1;
    }

    int Parser::copyLiteral (const char* text, Str& out)
    {
        int n = 0;

        if (*text == '"')
            n = skipString (text);
        else if (*text == '\'')
            n = skipCharacter (text);

        if (n <= 1)
            return 0;

        out.append (text, n);
        return n;
    }

    int Parser::check_braces (const char* text)
    {
        static const char* const parensText = "Parser::check_braces(): some errors with count of '(' and ')' symbols\n";
        static const char* const bracesText = "Parser::check_braces(): some errors with count of '{' and '}' symbols\n";

        int parens = 0, braces = 0;

        for (const char* s = text; *s != 0;)
        {
            if (const int n = *s == '"' ? skipString (s) : skipCharacter (s); n > 0)
            {
                s += n;
                continue;
            }

            const char c = *s++;

            if (c == '(')
            {
                ++parens;
            }
            else if (c == '{')
            {
                ++braces;
            }
            else if (c == ')' && --parens < 0)
            {
                Log::error ("%s", parensText);
                return 0;
            }
            else if (c == '}' && --braces < 0)
            {
                Log::error ("%s", bracesText);
                return 0;
            }
        }

        if (parens == 0 && braces == 0)
            return 1;

        Log::error ("%s", parens != 0 ? parensText : bracesText);
        return 0;
    }

    //==============================================================================
    namespace
    {
        // The states of the expression evaluators: what the walk waits for next.
        enum ExpressionState
        {
            noOperand = 0,
            haveOperand,
            afterAnd,
            afterOr,
            afterEqual,
            afterNotEqual,
            afterLessEqual,
            afterGreaterEqual,
            afterLess,
            afterGreater
        };

        // Finds the ')' that closes the '(' at text; null when the text ends first.
        const char* findGroupEnd (const char* text) noexcept
        {
            int depth = 0;

            for (const char* s = text; *s != 0; ++s)
            {
                if (*s == '(')
                    ++depth;
                else if (*s == ')' && --depth == 0)
                    return s;
            }

            return nullptr;
        }

        // Evaluates the parenthesised group at s with evaluate (its text, depth + 1) and moves s
        // past its ')'; caller names the evaluator in the errors.
        template <typename Evaluate>
        int evaluateGroup (const char*& s, const char* expression, const char* caller, int depth, Evaluate&& evaluate)
        {
            const char* end = findGroupEnd (s);

            if (end == nullptr)
                Parser::throwError ("Parser::%s(): some errors with count of '(' and ')' symbols in \"%s\" expression\n", caller, expression);

            if (depth >= Parser::maxExpressionDepth)
                Parser::throwError ("Parser::%s(): too many nested groups in \"%s\" expression\n", caller, expression);

            StrStack<256> group;
            group.append (s + 1, (int) (end - s - 1));
            s = end + 1;
            return evaluate (group.get(), depth + 1);
        }

        // Combines an operand with the result so far; false when an operand follows an operand.
        bool combineOperand (int& result, int& state, int value) noexcept
        {
            switch (state)
            {
                case noOperand:         result = value; break;
                case haveOperand:       return false;
                case afterAnd:          result = (result != 0 && value != 0) ? 1 : 0; break;
                case afterOr:           result = (result != 0 || value != 0) ? 1 : 0; break;
                case afterEqual:        result = result == value ? 1 : 0; break;
                case afterNotEqual:     result = result != value ? 1 : 0; break;
                case afterLessEqual:    result = result <= value ? 1 : 0; break;
                case afterGreaterEqual: result = result >= value ? 1 : 0; break;
                case afterLess:         result = result < value ? 1 : 0; break;
                case afterGreater:      result = result > value ? 1 : 0; break;
                default:                return false;
            }

            state = haveOperand;
            return true;
        }
    }

    int Parser::parse_if (const char* expression) const
    {
        return evaluateIf (expression != nullptr ? expression : "", 0);
    }

    int Parser::evaluateIf (const char* expression, int depth) const
    {
        static const struct { const char* text; int state; } operators[] =
        {
            { "&&", afterAnd }, { "||", afterOr }, { "==", afterEqual }, { "!=", afterNotEqual },
            { "<=", afterLessEqual }, { ">=", afterGreaterEqual }, { "<", afterLess }, { ">", afterGreater }
        };

        const auto cantParse = [expression]
        {
            throwError ("Parser::parse_if(): can't parse \"%s\" expression\n", expression);
        };

        int result = 0, state = noOperand;
        const char* s = expression;

        for (;;)
        {
            s += skipSpaces (s);

            if (*s == 0)
                break;

            bool isOperator = false;

            for (const auto& op : operators)
            {
                const auto length = std::strlen (op.text);

                if (std::strncmp (s, op.text, length) == 0)
                {
                    if (state != haveOperand)
                        cantParse();

                    state = op.state;
                    s += length;
                    isOperator = true;
                    break;
                }
            }

            if (isOperator)
                continue;

            int value = 0;

            if (*s == '(')
            {
                value = evaluateGroup (s, expression, "parse_if", depth,
                                       [this] (const char* group, int groupDepth) { return evaluateIf (group, groupDepth); });
            }
            else if (isDigit (*s))
            {
                StrStack<256> constant;
                s += readConstant (s, constant);
                value = atoi (constant.get());
            }
            else
            {
                StrStack<256> name;
                s += readName (s, name);

                if (name == "defined")
                {
                    s += skipSpaces (s);
                    expectSymbol (s, '(');

                    StrStack<256> inside;
                    s += readBlock (s, inside, '(', ')');
                    value = isDefine (inside.get());
                }
                else
                {
                    const Define* macro = findDefine (name.get());

                    if (macro == nullptr)
                        throwError ("Parser::parse_if(): unknown token \"%s\" in \"%s\" expression\n", name.get(), expression);

                    value = atoi (macro->value.get());
                }
            }

            if (! combineOperand (result, state, value))
                cantParse();
        }

        if (state != haveOperand)
            cantParse();

        return result;
    }

    int Parser::parse_ifdef (const char* expression) const
    {
        return evaluateIfdef (expression != nullptr ? expression : "", 0);
    }

    int Parser::evaluateIfdef (const char* expression, int depth) const
    {
        const auto cantParse = [expression]
        {
            throwError ("Parser::parse_ifdef(): can't parse \"%s\" expression\n", expression);
        };

        const auto readWord = [] (const char*& s, Str& word)
        {
            const char* start = s;

            while (*s != 0 && ! isBlank (*s))
                ++s;

            word.copy (start, (int) (s - start));
        };

        int result = 0, state = noOperand;
        const char* s = expression;
        StrStack<256> name;

        for (;;)
        {
            s += skipSpaces (s);

            if (*s == 0)
                break;

            if ((s[0] == '&' && s[1] == '&') || (s[0] == '|' && s[1] == '|'))
            {
                if (state != haveOperand)
                    cantParse();

                state = s[0] == '&' ? afterAnd : afterOr;
                s += 2;
                continue;
            }

            int value = 0;

            if (*s == '(')
            {
                value = evaluateGroup (s, expression, "parse_ifdef", depth,
                                       [this] (const char* group, int groupDepth) { return evaluateIfdef (group, groupDepth); });
            }
            else if (*s == '!')
            {
                ++s;
                s += skipSpaces (s);
                readWord (s, name);
                value = isDefine (name.get()) ? 0 : 1;
            }
            else
            {
                readWord (s, name);
                value = isDefine (name.get());
            }

            if (! combineOperand (result, state, value))
                cantParse();
        }

        if (state != haveOperand)
            cantParse();

        return result;
    }

    //==============================================================================
    namespace
    {
        // Walks a text the way macro expansion reads it: a name is recognised only at the
        // start, right after a delimiter or right after a literal. Literals are copied whole.
        // atBoundary (position) may move on from a boundary (the paste check of a body);
        // onName (position) handles a name and returns where to go on, or the same position
        // to leave the name to be copied character by character.
        template <typename AtBoundary, typename OnName>
        void scanForNames (const char* text, Str& out, AtBoundary&& atBoundary, OnName&& onName)
        {
            const char* s = text;
            bool atStart = true;

            while (*s != 0)
            {
                if (! atStart && ! Parser::isDelimiter (*s))
                {
                    out.append (*s++);
                    continue;
                }

                if (const int n = Parser::copyLiteral (s, out); n > 0)
                    s += n;
                else if (atStart)
                    atStart = false;
                else
                    out.append (*s++);

                s = atBoundary (s);

                if (Parser::isNameStart (*s))
                    s = onName (s);
            }
        }

        const char* noPasteCheck (const char* s) noexcept    { return s; }
    }

    const Parser::Define* Parser::findDefine (const char* name) const
    {
        const auto* node = defines.find (name);
        return node != nullptr ? &node->value : nullptr;
    }

    void Parser::countExpansionWork (const Define& macro, std::int64_t characters)
    {
        expansionWork += characters + 1;

        if (expansionWork > maxExpansionWork)
            throwError ("Parser::parse_define(): too long expansion of \"%s\" macro\n",
                        (expandedUse != nullptr ? expandedUse : &macro)->name.get());
    }

    int Parser::parse_define (const Define& macro, const char* text, Str& out)
    {
        // Only the macro being expanded is kept out of its own expansion, so macros that name
        // each other in a cycle would recurse for ever, and a chain of macros that each use the
        // next twice grows exponentially: depth and total work are bounded.
        struct DepthGuard
        {
            DepthGuard (Parser& p, const Define& macro) : parser (p)
            {
                if (parser.expansionDepth++ == 0)
                {
                    parser.expansionWork = 0;
                    parser.expandedUse = &macro;
                }
            }

            ~DepthGuard()   { --parser.expansionDepth; }

            Parser& parser;
        };

        const DepthGuard guard (*this, macro);

        if (expansionDepth > maxExpansionDepth)
            throwError ("Parser::parse_define(): too deep expansion of \"%s\" macro\n", macro.name.get());

        if (macro.params.isEmpty())
        {
            expandMacros (macro, macro.value.get(), out);
            return 0;
        }

        expectSymbol (text, '(');

        StrStack<256> list;
        const int consumed = readBlock (text, list, '(', ')');

        VectorStack<StrStack<256>, 32> args;
        {
            StrStack<256> item;

            for (const char* s = list.get(); *s != 0;)
            {
                s += readBlock (s, item, 0, ',');

                if (item.isEmpty())
                    break;

                args.append (item);
            }
        }

        if (args.size() != macro.params.size())
            throwError ("Parser::parse_define(): macro \"%s\" requires %d arguments\n", macro.name.get(), macro.params.size());

        StrStack<256> name;

        for (auto& arg : args)
        {
            StrStack<256> expanded;

            scanForNames (arg.get(), expanded, noPasteCheck, [&] (const char* s)
            {
                const int length = readName (s, name);
                const Define* inner = findDefine (name.get());

                if (inner == nullptr)
                    return s;

                return s + length + parse_define (*inner, s + length, expanded);
            });

            countExpansionWork (macro, expanded.size());
            arg = std::move (expanded);
        }

        const char* body = macro.value.get();
        StrStack<256> substituted;

        const auto pasteCheck = [&substituted] (const char* s)
        {
            if (s[0] != '#' || s[1] != '#')
                return s;

            while (! substituted.isEmpty() && (substituted[substituted.size() - 1] == ' ' || substituted[substituted.size() - 1] == '\t'))
                substituted.removeLast();

            s += 2;

            while (*s == ' ' || *s == '\t')
                ++s;

            return s;
        };

        scanForNames (body, substituted, pasteCheck, [&] (const char* s)
        {
            const int length = readName (s, name);
            int index = 0;

            while (index < macro.params.size() && macro.params[index] != name)
                ++index;

            if (index == macro.params.size())
                return s;

            const Str& arg = args[index];
            const bool stringize = s > body && s[-1] == '#' && ! (s - 1 > body && s[-2] == '#');

            if (stringize && ! substituted.isEmpty() && substituted[substituted.size() - 1] == '#')
            {
                substituted.removeLast();
                substituted.append ('"');

                for (const char* a = arg.get(); *a != 0; ++a)
                {
                    if (*a == '"')
                        substituted.append ('\\');

                    substituted.append (*a);
                }

                substituted.append ('"');
            }
            else
            {
                substituted.append (arg);
            }

            return s + length;
        });

        countExpansionWork (macro, substituted.size());
        expandMacros (macro, substituted.get(), out);
        return consumed;
    }

    void Parser::expandMacros (const Define& macro, const char* text, Str& out)
    {
        if (expansionDepth == 0)
        {
            expansionWork = 0;
            expandedUse = &macro;
        }

        const int before = out.size();
        StrStack<256> name;

        scanForNames (text, out, noPasteCheck, [&] (const char* s)
        {
            const int length = readName (s, name);

            if (name == macro.name)
                return s;

            const Define* inner = findDefine (name.get());

            if (inner == nullptr)
                return s;

            return s + length + parse_define (*inner, s + length, out);
        });

        countExpansionWork (macro, out.size() - before);
    }

    //==============================================================================
    std::unique_ptr<char[]> Parser::load (const char* path)
    {
        if (path == nullptr)
            path = "";

        FileSystem* fileSystem = FileSystem::getCurrent();
        std::unique_ptr<FileInterface> file (fileSystem != nullptr ? fileSystem->getFile (path, "rb")
                                                                  : FileStdio::open (path, "rb"));

        if (file == nullptr)
        {
            Log::error ("Parser::load(): can't open \"%s\" file\n", path);
            return nullptr;
        }

        const std::int64_t size = file->getSize();

        if (size < 0 || size > maxTextSize)
        {
            Log::error ("Parser::load(): bad size of \"%s\" file\n", path);
            return nullptr;
        }

        // A short read would otherwise compile the part that arrived as if it were the file.
        std::unique_ptr<char[]> text (new char[(std::size_t) size + 1]());
        const std::size_t got = file->read (text.get(), 1, (std::size_t) size);
        file.reset();

        if (got != (std::size_t) size)
        {
            Log::error ("Parser::load(): can't read \"%s\" file\n", path);
            return nullptr;
        }

        if (! isDefine ("NDEBUG"))
            setDefine ("NDEBUG");

        if (! isDefine ("_WIN32"))
            setDefine ("_WIN32");

        return preprocessor (text.get(), path);
    }

    std::unique_ptr<char[]> Parser::preprocessor (const char* text, const char* fileName)
    {
        // The name may point into this parser's own records, which the run appends to.
        const StrStack<256> name (fileName);

        setBuiltInDefine ("__FILE__", format ("\"%s\"", name.get()).get());

        const int record = files.size();
        {
            File file;
            file.name = name;
            file.lines.append (0);
            files.append (std::move (file));
        }

        struct RunDepthGuard
        {
            explicit RunDepthGuard (int& d) : depth (d)   { ++depth; }
            ~RunDepthGuard()                              { --depth; }
            int& depth;
        };

        const RunDepthGuard guard (runDepth);

        try
        {
            PreprocessorRun run (*this, name.get());
            run.process (text != nullptr ? text : "");
            files[record].lines = std::move (run.getLines());

            const Str& result = run.getText();
            std::unique_ptr<char[]> copy (new char[(std::size_t) result.size() + 1]);
            std::memcpy (copy.get(), result.get(), (std::size_t) result.size() + 1);
            return copy;
        }
        catch (const char* message)
        {
            // The records of a failed run (and of the files it included) describe a text that
            // is gone: they keep their names but hold no offsets any more.
            for (int i = record; i < files.size(); ++i)
                files[i].lines.resize (1);

            Log::error ("%sParser::preprocessor(): can't load \"%s\" file\n", message, name.get());
            return nullptr;
        }
    }

    //==============================================================================
    void Parser::setDefine (const char* name, const char* value, const char* params)
    {
        Define macro;
        macro.name = name;
        macro.value = value;

        if (params != nullptr)
        {
            try
            {
                StrStack<256> param;

                for (const char* s = params; s[skipSpaces (s)] != 0;)
                {
                    s += readName (s, param);
                    s += skipSpaces (s);

                    if (*s != 0)
                        s += expectSymbol (s, ',');

                    macro.params.append (param);
                }
            }
            catch (const char* message)
            {
                Log::error ("%s", message);
                return;
            }
        }

        if (defines.contains (macro.name))
            Log::warning ("Parser::setDefine(): \"%s\" is already defined\n", macro.name.get());

        defines[macro.name] = std::move (macro);
    }

    void Parser::setBuiltInDefine (const char* name, const char* value)
    {
        Define& macro = defines[Str (name)];
        macro.name = name;
        macro.value = value;
        macro.params.clear();
    }

    void Parser::setDefines (const char* list)
    {
        if (list == nullptr)
            return;

        try
        {
            StrStack<256> name, value;

            for (const char* s = list; *s != 0;)
            {
                while (*s == ',')
                    ++s;

                if (*s == 0)
                    break;

                s += readName (s, name);
                s += skipSpaces (s);

                if (*s == '=')
                {
                    const char* start = ++s;

                    while (*s != 0 && *s != ',')
                        ++s;

                    value.copy (start, (int) (s - start));
                    setDefine (name.get(), value.get());
                }
                else
                {
                    setDefine (name.get());
                }

                s += skipSpaces (s);

                if (*s == 0)
                    break;

                s += expectSymbol (s, ',');
            }
        }
        catch (const char* message)
        {
            Log::error ("%s", message);
        }
    }

    void Parser::removeDefine (const char* name)
    {
        if (name != nullptr)
            defines.remove (Str (name));
    }

    int Parser::isDefine (const char* name) const
    {
        return name != nullptr && defines.contains (name) ? 1 : 0;
    }

    const char* Parser::getDefine (const char* name) const
    {
        const Define* macro = name != nullptr ? findDefine (name) : nullptr;
        return macro != nullptr ? macro->value.get() : "";
    }

    //==============================================================================
    namespace
    {
        // The line of offset in a record that holds it (entry 0 <= offset < last entry), else 0.
        int lineInRecord (const Vector<int>& lines, int offset) noexcept
        {
            const int n = lines.size();

            if (n < 2 || offset < lines[0] || offset >= lines[n - 1])
                return 0;

            return (int) (std::upper_bound (lines.begin() + 1, lines.end(), offset) - lines.begin());
        }
    }

    int Parser::findRecord (int offset, int& line) const noexcept
    {
        // An included file's record comes after its includer's, whose span holds it: the last
        // record that holds the offset is the innermost.
        for (int i = files.size() - 1; i >= 0; --i)
            if ((line = lineInRecord (files[i].lines, offset)) > 0)
                return i;

        return -1;
    }

    int Parser::getLine (int offset) const
    {
        int line = 0;
        return findRecord (offset, line) >= 0 ? line : -1;
    }

    const char* Parser::getFileName (int offset) const
    {
        int line = 0;
        const int record = findRecord (offset, line);
        return record >= 0 ? files[record].name.get() : nullptr;
    }

    Str& Parser::getLineText (Str& out, const char* text, int offset) const
    {
        out.setEmpty();

        int line = 0;
        const int record = text != nullptr ? findRecord (offset, line) : -1;

        if (record >= 0)
        {
            const int start = files[record].lines[line - 1];

            // The caller might hand in a text other than the one the records describe.
            if (start >= 0 && (std::size_t) start <= std::strlen (text))
                readLine (text + start, out);
        }

        return out;
    }
}
