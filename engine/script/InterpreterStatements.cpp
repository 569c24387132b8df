// The statement side of the interpreter's compiler: statements, declarations, control flow,
// functions and calls. Each statement is compiled into the code vector the moment it is read.

#include "engine/script/Interpreter.h"

#include "engine/core/Log.h"
#include "engine/core/Parser.h"
#include "engine/core/StrStack.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/ExternFunctionBase.h"
#include "engine/script/ExternVariableBase.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/Optimizer.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserClass.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace kvn
{
    namespace
    {
        Str textPart (const char* s, int n)
        {
            Str r;
            r.append (s, n);
            return r;
        }

        bool isStatementBlank (char c) noexcept    { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

        bool isBlankStr (const char* s) noexcept
        {
            while (isStatementBlank (*s))
                ++s;

            return *s == 0;
        }

        /** True when text begins with the word w standing alone (not a prefix of a longer name). */
        bool beginsWithWord (const char* text, const char* w) noexcept
        {
            const size_t n = std::strlen (w);
            return std::strncmp (text, w, n) == 0 && ! Parser::isNameCharacter (text[n]);
        }

        bool isLabelName (const Str& name) noexcept
        {
            const char* s = name.get();
            const int n = name.size();

            if (n < 2 || s[n - 1] != ':' || s[n - 2] == ':')
                return false;

            if (! ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z') || s[0] == '_'))
                return false;

            for (int i = 0; i < n - 1; ++i)
                if (! Parser::isNameCharacter (s[i]))
                    return false;

            return std::strcmp (s, "public:") != 0 && std::strcmp (s, "private:") != 0 && std::strcmp (s, "default:") != 0;
        }

        /** Characters that can change a top-level split's state besides its separator. */
        const auto topLevelSpecial = []
        {
            std::array<bool, 256> t {};

            for (const unsigned char c : { '\0', '"', '\'', '(', ')', '[', ']', '{', '}' })
                t[c] = true;

            return t;
        }();

        /** Calls piece (begin, end) for each run of text between top-level separators (outside
            brackets and literals), the last run included. */
        template <typename Piece>
        void forEachTopLevel (const char* text, char separator, Piece&& piece)
        {
            int depth = 0;
            char literal = 0;
            const char* start = text;
            const char* s = text;

            for (; *s != 0; ++s)
            {
                if (literal == 0)
                {
                    while (! topLevelSpecial[(unsigned char) *s] && *s != separator)
                        ++s;

                    if (*s == 0)
                        break;
                }

                const char c = *s;

                if (literal != 0)
                {
                    if (c == '\\' && s[1] != 0)
                        ++s;
                    else if (c == literal)
                        literal = 0;

                    continue;
                }

                if (c == '"' || c == '\'')          literal = c;
                else if (c == '(' || c == '[' || c == '{')  ++depth;
                else if (c == ')' || c == ']' || c == '}')  --depth;
                else if (c == separator && depth == 0)
                {
                    piece (start, s);
                    start = s + 1;
                }
            }

            piece (start, s);
        }

        /** The runs of a text between its top-level separators (outside brackets and literals),
            the last run included: each a zero-terminated text in one copy of the text. */
        class TopLevelPieces
        {
        public:
            /** One run: its text and length. */
            struct Piece
            {
                const char* text;
                int length;

                const char* get() const noexcept        { return text; }
                int size() const noexcept               { return length; }
                bool isEmpty() const noexcept           { return length == 0; }
                operator const char*() const noexcept   { return text; }
            };

            TopLevelPieces() = default;

            TopLevelPieces (const char* text, char separator)
            {
                const int n = (int) std::strlen (text);
                copy.append (text, n);
                char* const pieces = copy.getData();

                forEachTopLevel (text, separator, [&] (const char* begin, const char* end)
                {
                    add ((int) (begin - text), (int) (end - begin));
                    pieces[end - text] = 0;
                });
            }

            TopLevelPieces (TopLevelPieces&&) = default;
            TopLevelPieces& operator= (TopLevelPieces&&) = default;

            int size() const noexcept                   { return count; }

            Piece operator[] (int i) const noexcept
            {
                const Run r = i < inlineRuns ? firstRuns[i] : moreRuns[(size_t) (i - inlineRuns)];
                return { copy.get() + r.at, r.length };
            }

            struct Iterator
            {
                const TopLevelPieces* pieces;
                int index;

                Piece operator*() const noexcept        { return (*pieces)[index]; }
                Iterator& operator++() noexcept         { ++index; return *this; }
                bool operator!= (const Iterator& other) const noexcept { return index != other.index; }
            };

            Iterator begin() const noexcept             { return { this, 0 }; }
            Iterator end() const noexcept               { return { this, count }; }

        private:
            struct Run
            {
                int at, length;
            };

            static constexpr int inlineRuns = 16;

            void add (int at, int length)
            {
                if (count < inlineRuns)
                    firstRuns[count] = { at, length };
                else
                    moreRuns.push_back ({ at, length });

                ++count;
            }

            StrStack<256> copy;
            Run firstRuns[inlineRuns] {};
            std::vector<Run> moreRuns;
            int count = 0;
        };

        /** Splits text at the top-level separators (outside brackets and literals). */
        TopLevelPieces splitTopLevel (const char* text, char separator)
        {
            return TopLevelPieces (text, separator);
        }

        /** Number of arguments of an argument text: 0 when blank. */
        int countArguments (const char* text)
        {
            if (isBlankStr (text))
                return 0;

            int count = 0;
            forEachTopLevel (text, ',', [&count] (const char*, const char*) { ++count; });
            return count;
        }

        int compoundOpcode (const char* rest, int& length) noexcept
        {
            static const struct { const char* text; int opcode; } ops[] =
            {
                { "*=", op::MUL }, { "/=", op::DIV }, { "%=", op::MOD }, { "+=", op::ADD }, { "-=", op::SUB },
                { "<<=", op::SHL }, { ">>=", op::SHR }, { "&=", op::AND }, { "^=", op::XOR }, { "|=", op::OR }
            };

            for (auto& o : ops)
            {
                const int n = (int) std::strlen (o.text);

                if (std::strncmp (rest, o.text, (size_t) n) == 0)
                {
                    length = n;
                    return o.opcode;
                }
            }

            return -1;
        }

        void incrementValue (Variable& v)
        {
            switch (v.getType())
            {
                case Variable::INT:     v.setInt ((int) ((unsigned) v.getInt() + 1u)); break;
                case Variable::LONG:    v.setLong ((long long) ((unsigned long long) v.getLong() + 1ull)); break;
                case Variable::FLOAT:   v.setFloat (v.getFloat() + 1.0f); break;
                case Variable::DOUBLE:  v.setDouble (v.getDouble() + 1.0); break;
                default:                throwScriptError ("Variable::inc(): bad operand\n");
            }
        }

        int intConstant (NameSpace* ns, int value)
        {
            Variable v;
            v.setInt (value);
            return ns->addConstant (v);
        }

        Str trimmedText (const char* t)
        {
            const int b = Parser::skipSpaces (t);
            int e = (int) std::strlen (t);

            while (e > b && isStatementBlank (t[e - 1]))
                --e;

            return textPart (t + b, e - b);
        }

        /** The conversions of a format argument that is a string literal alone (adjacent quoted
            pieces joined): each '%' not followed by another '%' and not the last character; a
            "%%" pair counts nothing. -1 for any other argument. */
        int countFormatConversions (const char* t)
        {
            int p = Parser::skipSpaces (t);

            if (t[p] != '"')
                return -1;

            std::string joined;

            while (t[p] == '"')
            {
                const int n = Parser::skipString (t + p);

                if (n < 2 || t[p + n - 1] != '"')
                    return -1;

                joined.append (t + p + 1, (size_t) (n - 2));
                p += n;
                p += Parser::skipSpaces (t + p);
            }

            if (t[p] != 0)
                return -1;

            int count = 0;

            for (size_t i = 0; i < joined.size(); ++i)
            {
                if (joined[i] != '%')
                    continue;

                if (i + 1 < joined.size() && joined[i + 1] == '%')
                    ++i;
                else if (i + 1 < joined.size())
                    ++count;
            }

            return count;
        }
    }

    //==============================================================================
    int Interpreter::load (const char* path, const char* cachePath)
    {
        const Parser saved = parser;
        Scope scope (*this);
        std::unique_ptr<char[]> text;
        int status = 0;

        try
        {
            clear();
            resetCompilerState();
            parser.setDefine ("__VERSION__", "\"1.00\"");

            // A script file that exists is compiled unless a cache made from the same text
            // passes; a cache alone runs only when there is no script file.
            if (path == nullptr || ! scriptFileExists (path))
            {
                if (cachePath == nullptr)
                {
                    if (path == nullptr)
                        throwScriptError ("Interpreter::load(): bad arguments\n");

                    throwScriptError ("Interpreter::load(): can't open \"%s\" file\n", path);
                }

                if (! scriptFileExists (cachePath))
                    throwScriptError ("Interpreter::load(): can't open \"%s\" file\n", cachePath);

                if (! readCache (cachePath, nullptr))
                    throwScriptError ("Interpreter::load(): can't restore interpreter from \"%s\" file\n", cachePath);
            }
            else
            {
                text = parser.load (path);

                if (text == nullptr)
                    throwScriptError ("Interpreter::load(): can't open \"%s\" file\n", path);

                if (cachePath != nullptr)
                    readCache (cachePath, text.get());
            }

            if (root == nullptr)
            {
                root = new NameSpace (nullptr, nullptr);
                Variable empty;
                empty.setString ("");
                root->addConstant ("__FUNC__", empty);

                parse (text.get(), root);
                parsePosition = -1;

                code.append (op::PUSH_CONST);
                code.append (intConstant (root, 0));
                code.append (op::RETURN);

                resolveLabels();

                for (auto* ns : nameSpaces)
                    if (ns != nullptr)
                        ns->check();

                if (! parser.isDefine ("no_optimize"))
                    optimizer->optimize (0);

                ++compileCount;
                completeClasses();

                if (cachePath != nullptr)
                    writeCache (cachePath, text.get());
            }

            runTopLevel();
            status = 1;
        }
        catch (const char* error)
        {
            const Str message (error != nullptr ? error : "");
            const char* file = text != nullptr && parsePosition >= 0 ? parser.getFileName (parsePosition) : nullptr;

            if (file != nullptr)
            {
                const Str fileName (file);
                StrStack<256> line;
                parser.getLineText (line, text.get(), parsePosition);
                Log::warning ("%s\n", line.get());
                Log::error ("%s:%d: %s", fileName.get(), parser.getLine (parsePosition), message.get());
            }
            else
            {
                Log::error ("%s", message.get());
            }

            clear();
        }

        resetCompilerState();
        parser = saved;
        return status;
    }

    NameSpace::FunctionEntry& Interpreter::getFunctionEntry (int function)
    {
        const int index = function & 0xffff;
        const int slot = (function >> 16) & 0xffff;

        if (index >= nameSpaces.size() || nameSpaces[index] == nullptr || slot >= nameSpaces[index]->getFunctions().size())
            throwScriptError ("Interpreter::getFunctionEntry(): bad function id %d\n", function);

        return nameSpaces[index]->getFunctions()[slot];
    }

    int Interpreter::markedLength (const char* at) const noexcept
    {
        const auto offset = (std::size_t) (at - compileText.data());
        const std::uint32_t mark = bracketMarks[offset];
        const auto length = (std::size_t) (mark & (Parser::markLengthLimit - 1));

        // A mark holds while no block being compiled in place ends inside it.
        if ((mark & ~(Parser::markLengthLimit - 1)) == bracketTag && offset + length <= compileLimit)
            return (int) length;

        return 0;
    }

    int Interpreter::scanBlock (const char* text, char open, char close, int& begin, int& end) const
    {
        // A parenthesis or brace block of the text being compiled is scanned once: the scan
        // marks the blocks inside it too, and a later scan of any of them reads the mark.
        if (((open == '(' && close == ')') || (open == '{' && close == '}')) && isCompileText (text, 0))
        {
            const int blanks = Parser::skipSpaces (text);

            if (text[blanks] == open)
            {
                const auto at = (std::size_t) (text + blanks - compileText.data());

                if (const int length = markedLength (text + blanks); length > 0)
                {
                    begin = blanks + 1;
                    end = blanks + length - 1;
                    return blanks + length;
                }

                const int n = Parser::scanBlockMarking (text + blanks, open, close, begin, end, bracketMarks.data() + at, bracketTag);

                if (end == n - 1 && (std::uint32_t) n < Parser::markLengthLimit)
                    bracketMarks[at] = bracketTag | (std::uint32_t) n;

                begin += blanks;
                end += blanks;
                return blanks + n;
            }
        }

        return Parser::scanBlock (text, open, close, begin, end);
    }

    int Interpreter::scanArea (const char* text, int& begin) const
    {
        // A statement that is a brace block a scan has marked ends where the block does.
        if (isCompileText (text, 0))
        {
            const int blanks = Parser::skipSpaces (text);

            if (text[blanks] == '{')
            {
                if (const int length = markedLength (text + blanks); length > 0)
                {
                    begin = blanks;
                    return blanks + length;
                }
            }
        }

        return Parser::scanArea (text, begin);
    }

    int Interpreter::readBlock (const char* text, Str& out, char open, char close) const
    {
        out.setEmpty();
        int begin = 0, end = 0;
        const int n = scanBlock (text, open, close, begin, end);
        out.append (text + begin, end - begin);
        return n;
    }

    int Interpreter::parseAt (const char* text, int offset, NameSpace* ns)
    {
        return atTextBase (offset, [&] { return parse (text, ns); });
    }

    int Interpreter::parse (const char* text, NameSpace* ns)
    {
        // The outermost parse reads its own copy of the text; the blocks in it are compiled
        // where they stand.
        if (! compileTextActive)
        {
            compileText.assign (text, text + std::strlen (text) + 1);
            // Each compile marks with a tag of its own; marks of the compiles before it are
            // cleared once the 255 tags have all been used.
            bracketTag = (bracketTag + Parser::markLengthLimit) & ~(Parser::markLengthLimit - 1);

            if (bracketTag == 0 || bracketMarks.size() < compileText.size())
            {
                bracketMarks.assign (std::max (bracketMarks.size(), compileText.size()), 0);
                bracketTag = Parser::markLengthLimit;
            }

            compileLimit = compileText.size() - 1;
            compileTextActive = true;

            struct Release
            {
                bool& active;
                ~Release()                                  { active = false; }
            } release { compileTextActive };

            return parse (compileText.data(), ns);
        }

        NestingGuard guard (*this);
        const int base = textBase;
        const int entryDepth = parseDepth;

        // The pre-pass's first pass records the words its second pass acts on in this text. A
        // nested parse has its own text and record.
        struct Spans
        {
            Interpreter& owner;
            PrePassWords* const saved;
            std::unique_ptr<PrePassWords> own;

            ~Spans()
            {
                owner.prePassWords = saved;

                if (owner.sparePrePassWords.size() < owner.sparePrePassWords.capacity())
                    owner.sparePrePassWords.push_back (std::move (own));
            }
        } spans { *this, prePassWords, nullptr };

        // Records of finished parses are kept with their storage for the next ones.
        if (sparePrePassWords.empty())
        {
            sparePrePassWords.reserve (maxNestingDepth + 1);
            spans.own = std::make_unique<PrePassWords>();
        }
        else
        {
            spans.own = std::move (sparePrePassWords.back());
            sparePrePassWords.pop_back();
        }

        spans.own->text = text;
        spans.own->words.clear();
        spans.own->wordsRecorded = false;
        prePassWords = spans.own.get();

        parse_prototype (0, text, ns);

        // The second pass acts only at the words the first one recorded.
        if (! prePassWords->words.empty())
            parse_prototype (1, text, ns);
        int pos = 0;
        auto& code = this->code;

        auto emit = [&code] (int w) { code.append (w); };
        auto setPosition = [&] (int at) { parsePosition = base + at; };

        // Reads the rest of a statement up to ';'; the ';' is consumed.
        auto readStatement = [&] (Str& out) { pos += readBlock (text + pos, out, 0, ';'); };

        while (text[pos] != 0)
        {
            while (isStatementBlank (text[pos]))
                ++pos;

            if (text[pos] == 0)
                break;

            setPosition (pos);
            const char first = text[pos];

            if (first == ';')
            {
                ++pos;
                continue;
            }

            if (first == '{')
            {
                const int bodyStart = pos + 1;
                int begin = 0, end = 0;
                const int length = scanBlock (text + pos, '{', '}', begin, end);
                ++parseDepth;
                withRun (text + pos + begin, end - begin, [&] (const char* body)
                {
                    parseAt (body, base + bodyStart, new NameSpace (ns, nullptr));
                });
                --parseDepth;
                pos += length;
                continue;
            }

            if (first == '}')
                throwScriptError ("Interpreter::parse(): some errors with count of '{' and '}' symbols\n");

            StrStack<64> name;
            pos += Parser::readName (text + pos, name);

            while (isExternLibrary (name.get()) && text[pos] == '.')
            {
                StrStack<64> part;
                pos += 1 + Parser::readName (text + pos + 1, part);
                name.append ('.');
                name.append (part);
            }

            pos += Parser::skipSpaces (text + pos);
            const char c = text[pos];
            const char* n = name.get();

            // No variable, array or function takes a reserved word's name (declarations refuse
            // them), so a statement keyword skips those lookups.
            const bool reserved = isReservedWord (n, (size_t) name.size()) != 0;

            // Labels.
            if (isLabelName (name))
            {
                Str label = textPart (name.get(), name.size() - 1);

                if (labels.contains (label))
                    throwScriptError ("Interpreter::parse(): label \"%s\" is already defined\n", label.get());

                labels[label] = code.size();
                continue;
            }

            // Constructors and destructors directly in a class body.
            if (c == '(' && ns->getOwningClass() != -1)
            {
                const Str className (getClassEntry (ns->getOwningClass()).name);
                const bool destructor = n[0] == '~' && std::strcmp (n + 1, className.get()) == 0;

                if (destructor || std::strcmp (n, className.get()) == 0)
                {
                    Str fname (destructor ? "__~" : "__");
                    fname.append (className);
                    fname.append ("__");
                    StrStack<256> args;
                    pos += readBlock (text + pos, args, '(', ')');
                    pos += Parser::skipSpaces (text + pos);
                    StrStack<256> prefix;

                    if (! destructor && text[pos] == ':')
                    {
                        StrStack<64> baseName, baseArgs;
                        ++pos;
                        pos += Parser::readName (text + pos, baseName);
                        pos += readBlock (text + pos, baseArgs, '(', ')');
                        pos += Parser::skipSpaces (text + pos);
                        prefix.append ("__");
                        prefix.append (baseName);
                        prefix.append ("__(");
                        prefix.append (baseArgs);
                        prefix.append ("); ");
                    }

                    if (text[pos] == '{')
                    {
                        const int bodyStart = pos + 1;
                        int begin = 0, end = 0;
                        const int length = scanBlock (text + pos, '{', '}', begin, end);
                        auto compile = [&] (const char* body)
                        {
                            atTextBase (base + bodyStart - prefix.size(), [&]
                            {
                                parse_function_prototype (fname.get(), args.get(), body, ns);
                            });
                        };

                        if (prefix.isEmpty())
                        {
                            withRun (text + pos + begin, end - begin, compile);
                        }
                        else
                        {
                            Str full (prefix);
                            full.append (text + pos + begin, end - begin);
                            compile (full.get());
                        }

                        pos += length;
                    }
                    else
                    {
                        pos += Parser::expectSymbol (text + pos, ';');
                        parse_function_prototype (fname.get(), args.get(), nullptr, ns);
                    }

                    continue;
                }
            }

            // Statement keywords are compared with the name's known length; all but the access
            // and default labels are reserved words, so other names skip the comparisons.
            auto is = [&name, reserved] <size_t size> (const char (&word)[size])
            {
                return (reserved || word[size - 2] == ':') && name.size() == (int) size - 1
                    && std::memcmp (name.get(), word, size - 1) == 0;
            };

            if (is ("class"))
            {
                StrStack<64> className, baseName;
                pos += Parser::readName (text + pos, className);
                pos += Parser::skipSpaces (text + pos);

                if (text[pos] == ':')
                {
                    ++pos;
                    pos += Parser::readName (text + pos, baseName);
                    pos += Parser::skipSpaces (text + pos);
                }

                const char* baseText = baseName.isEmpty() ? nullptr : baseName.get();

                if (text[pos] == '{')
                {
                    const int bodyStart = pos + 1;
                    int begin = 0, end = 0;
                    const int length = scanBlock (text + pos, '{', '}', begin, end);
                    const int bodyAt = pos + begin;
                    pos += length;
                    pos += Parser::expectSymbol (text + pos, ';');
                    withRun (text + bodyAt, end - begin, [&] (const char* body)
                    {
                        atTextBase (base + bodyStart, [&]
                        {
                            parse_user_class_prototype (className.get(), baseText, body, ns);
                        });
                    });
                }
                else
                {
                    pos += Parser::expectSymbol (text + pos, ';');
                    parse_user_class_prototype (className.get(), baseText, nullptr, ns);
                }

                continue;
            }

            if (is ("this"))
            {
                const int classId = ns->getScopeClassID();

                if (classId == -1)
                    throwScriptError ("Interpreter::parse(): can't apply \"this\" statement\n");

                pos += Parser::expectSymbol (text + pos, '.');
                StrStack<256> m, rest;
                pos += Parser::readName (text + pos, m);
                NameSpace* cns = getClassEntry (classId).nameSpace;
                readStatement (rest);

                if (cns->isVariable (m.get()))
                {
                    parse_variable (cns->getVariableID (m.get()), rest.get(), ns);
                }
                else if (cns->isArray (m.get()))
                {
                    const int at = Parser::expectSymbol (rest.get(), '=');
                    parse_expression_array (rest.get() + at, ns);
                    emit (op::POP_ARRAY_ID);
                    emit (cns->getArrayID (m.get()));
                }
                else
                {
                    throwScriptError ("Interpreter::parse(): unknown \"%s\" class member \"%s\"\n", getClassEntry (classId).name.get(), m.get());
                }

                continue;
            }

            // Declarations refuse reserved words as class names.
            const bool typeName = isBuiltinType (n) || (! reserved && ns->isClass (n)) || isExternClass (n);

            // The cast form T(expr).member; treats the value as an object of class T.
            if (typeName && c == '(')
            {
                StrStack<256> inner, member;
                pos += readBlock (text + pos, inner, '(', ')');
                pos += Parser::expectSymbol (text + pos, '.');
                pos += Parser::skipSpaces (text + pos);
                readStatement (member);
                parse_cast_statement (n, inner.get(), member.get(), ns);
                continue;
            }

            if (typeName && c != '(' && ! Parser::isNameStart (c))
            {
                StrStack<256> list;
                readStatement (list);
                parse_variable_constructor (n, list.get(), ns);
                continue;
            }

            if (typeName && c != '(')
            {
                StrStack<64> second;
                const int after = Parser::readName (text + pos, second);
                const int behind = pos + after + Parser::skipSpaces (text + pos + after);

                if (std::strcmp (second.get(), "operator") == 0)
                {
                    static const char* const operators[] = { "*", "/", "%", "+", "-", "==", "!=", "<=", ">=", "<", ">" };
                    const char* o = nullptr;

                    for (auto* k : operators)
                        if (std::strncmp (text + behind, k, std::strlen (k)) == 0 && (o == nullptr || std::strlen (k) > std::strlen (o)))
                            o = k;

                    if (o == nullptr || (text[behind] == '=' && text[behind + 1] != '='))
                        throwScriptError ("Interpreter::parse(): unknown token '%c'\n", text[behind]);

                    pos = behind + (int) std::strlen (o);
                    Str fname ("__operator");
                    fname.append (o);
                    fname.append ("__");
                    second = fname;
                }
                else if (text[behind] == '(')
                {
                    pos = behind;
                }
                else
                {
                    StrStack<256> list;
                    readStatement (list);
                    parse_variable_constructor (n, list.get(), ns);
                    continue;
                }

                // A function: T name(args); or T name(args) { body }
                StrStack<256> args;
                pos += readBlock (text + pos, args, '(', ')');
                pos += Parser::skipSpaces (text + pos);

                if (text[pos] == '{')
                {
                    const int bodyStart = pos + 1;
                    int begin = 0, end = 0;
                    const int length = scanBlock (text + pos, '{', '}', begin, end);
                    withRun (text + pos + begin, end - begin, [&] (const char* body)
                    {
                        atTextBase (base + bodyStart, [&]
                        {
                            parse_function_prototype (second.get(), args.get(), body, ns);
                        });
                    });
                    pos += length;
                }
                else
                {
                    pos += Parser::expectSymbol (text + pos, ';');
                    parse_function_prototype (second.get(), args.get(), nullptr, ns);
                }

                continue;
            }

            if (const int variable = reserved ? -1 : ns->findVariable (n); variable != -1)
            {
                StrStack<256> rest;
                readStatement (rest);
                parse_variable (variable, rest.get(), ns);
                continue;
            }

            if (isExternVariable (n))
                throwScriptError ("Interpreter::parse(): extern variables is readonly\n");

            if (const int a = reserved ? -1 : ns->findArray (n); a != -1)
            {
                if (c == '[')
                {
                    StrStack<256> index, rest;
                    pos += readBlock (text + pos, index, '[', ']');
                    readStatement (rest);
                    parse_user_array_variable (a, index.get(), rest.get(), ns);
                }
                else if (c == '.')
                {
                    StrStack<256> method, args;
                    pos += 1 + Parser::readName (text + pos + 1, method);
                    pos += readBlock (text + pos, args, '(', ')');
                    pos += Parser::expectSymbol (text + pos, ';');
                    parse_user_array_function (a, method.get(), args.get(), ns);
                    emit (op::POP);
                }
                else if (c == '=')
                {
                    ++pos;
                    StrStack<256> value;
                    readStatement (value);
                    parse_expression_array (value.get(), ns);
                    emit (op::POP_ARRAY_ID);
                    emit (a);
                }
                else
                {
                    throwScriptError ("Interpreter::parse(): unknown operation '%c'\n", c);
                }

                continue;
            }

            if (c == '(' && ! reserved && ns->isFunction (n))
            {
                StrStack<256> args;
                pos += readBlock (text + pos, args, '(', ')');
                pos += Parser::expectSymbol (text + pos, ';');
                parse_function (n, op::CALL_EXTERN, args.get(), ns);
                emit (op::POP);
                continue;
            }

            if (c == '(' && isExternFunction (n))
            {
                StrStack<256> args;
                pos += readBlock (text + pos, args, '(', ')');
                pos += Parser::expectSymbol (text + pos, ';');
                parse_function (n, op::CALL_EXTERN_DROP, args.get(), ns);
                continue;
            }

            if (is ("public:") || is ("private:"))
            {
                if (ns->getScopeClassID() == -1)
                    throwScriptError ("Interpreter::parse(): can't apply \"%s\" statement\n", n);

                ns->setAccess (is ("private:") ? 1 : 0);
                continue;
            }

            if (is ("namespace"))
            {
                Str path;
                pos += Parser::readName (text + pos, path);
                const int bodyStart = pos + Parser::skipSpaces (text + pos) + 1;
                int begin = 0, end = 0;
                const int length = scanBlock (text + pos, '{', '}', begin, end);
                const int bodyAt = pos + begin;
                pos += length;
                NameSpace* target = ns->findNameSpace (path.get());

                if (target == nullptr)
                    throwScriptError ("Interpreter::parse(): can't get \"%s\" namespace\n", path.get());

                withRun (text + bodyAt, end - begin, [&] (const char* body) { parseAt (body, base + bodyStart, target); });
                continue;
            }

            if (is ("using"))
            {
                Str skipped;
                pos += Parser::readName (text + pos, skipped);
                continue;
            }

            if (is ("enum"))
            {
                StrStack<256> list;
                pos += Parser::expectSymbol (text + pos, '{') - 1;
                pos += readBlock (text + pos, list, '{', '}');
                pos += Parser::expectSymbol (text + pos, ';');
                parse_enum (list.get(), ns);
                continue;
            }

            if (is ("new"))
            {
                StrStack<256> rest;
                readStatement (rest);
                Str expression ("new ");
                expression.append (rest);
                parse_expression (expression.get(), ns);
                emit (op::POP);
                continue;
            }

            if (is ("delete"))
            {
                StrStack<256> rest;
                readStatement (rest);
                parse_expression (rest.get(), ns);
                emit (op::DELETE_OBJECT);
                continue;
            }

            if (is ("goto"))
            {
                StrStack<256> rest;
                readStatement (rest);
                parse_goto (rest.get(), ns);
                continue;
            }

            if (is ("call") || is ("thread"))
            {
                StrStack<256> args;
                pos += readBlock (text + pos, args, '(', ')');
                pos += Parser::expectSymbol (text + pos, ';');
                parse_function_dynamic (is ("call") ? op::CALL_DYNAMIC : op::CALL_THREAD, args.get(), ns);
                emit (op::POP);
                continue;
            }

            if (is ("yield"))
            {
                StrStack<256> rest;
                readStatement (rest);
                parse_function_yield (rest.get(), ns);
                continue;
            }

            if (is ("wait") || is ("return"))
            {
                StrStack<256> rest;
                readStatement (rest);

                if (isBlankStr (rest.get()))
                {
                    emit (op::PUSH_CONST);
                    emit (intConstant (ns, 0));
                }
                else
                {
                    parse_expression (rest.get(), ns);
                }

                emit (is ("wait") ? op::WAIT : op::RETURN);
                continue;
            }

            struct Structured { const char* word; int (Interpreter::*compile) (const char*, NameSpace*); };

            static const Structured structured[] =
            {
                { "if", &Interpreter::parse_if }, { "for", &Interpreter::parse_for },
                { "forloop", &Interpreter::parse_forloop }, { "while", &Interpreter::parse_while },
                { "do", &Interpreter::parse_do }, { "switch", &Interpreter::parse_switch }
            };

            bool done = false;

            for (auto& k : structured)
            {
                if (reserved && n[0] == k.word[0] && std::strcmp (n, k.word) == 0)
                {
                    atTextBase (base + pos, [&]
                    {
                        pos += (this->*k.compile) (text + pos, new NameSpace (ns, nullptr));
                    });
                    done = true;
                    break;
                }
            }

            if (done)
                continue;

            if (is ("foreach") || is ("foreachkey"))
            {
                atTextBase (base + pos, [&]
                {
                    pos += parse_for_each (text + pos, new NameSpace (ns, nullptr), is ("foreachkey") ? 1 : 0);
                });
                continue;
            }

            if (is ("break") || is ("continue"))
            {
                NameSpace* target = ns->getLoop();

                if (is ("break"))
                {
                    NameSpace* loop = target;
                    NameSpace* sw = ns->getSwitch();
                    target = nullptr;

                    for (NameSpace* s = ns; s != nullptr && target == nullptr; s = s->getParent())
                        if (s == loop || s == sw)
                            target = s;
                }

                if (target == nullptr)
                {
                    if (is ("break"))
                        throwScriptError ("Interpreter::parse(): break statement not within loop or switch\n");

                    throwScriptError ("Interpreter::parse(): continue statement not within loop\n");
                }

                emit (op::JUMP);
                (is ("break") ? target->getBreaks() : target->getContinues()).append (code.size());
                emit (code.size() + 1);
                continue;
            }

            if (is ("case"))
            {
                pos += parse_case (text + pos, ns);
                continue;
            }

            if (is ("default:"))
            {
                NameSpace* target = ns->getSwitch();

                if (target == nullptr)
                    throwScriptError ("Interpreter::parse(): default statement not within switch\n");

                target->setDefaultAddress (code.size());
                continue;
            }

            if (is ("breakpoint"))
            {
                pos += Parser::expectSymbol (text + pos, ';');
                emit (op::BREAKPOINT);
                emit (ns->getIndex());
                continue;
            }

            throwScriptError ("Interpreter::parse(): unknown token \"%s\"\n", n);
        }

        if (parseDepth != entryDepth)
            throwScriptError ("Interpreter::parse(): some errors with count of '{' and '}' symbols\n");

        return pos;
    }

    //==============================================================================
    // Declarations and assignments.

    void Interpreter::parse_cast_statement (const char* typeName, const char* valueText, const char* member, NameSpace* ns)
    {
        const bool userClass = ! isBuiltinType (typeName) && ns->isClass (typeName);

        if (! userClass && (isBuiltinType (typeName) || ! isExternClass (typeName)))
            throwScriptError ("Interpreter::parse(): unknown token '%s'\n", typeName);

        const int classId = userClass ? ns->getClassID (typeName) : get_extern_class (typeName);

        // A plain variable name is pushed as it is; any other value is compiled first.
        StrStack<64> valueName;
        const int start = Parser::skipSpaces (valueText);
        int variable = -1;

        if (Parser::isNameStart (valueText[start]))
        {
            const int length = Parser::readName (valueText + start, valueName);

            if (valueText[start + length + Parser::skipSpaces (valueText + start + length)] == 0 && ns->isVariable (valueName.get()))
                variable = ns->getVariableID (valueName.get());
        }

        if (userClass)
        {
            if (variable != -1)
            {
                code.append (op::PUSH_VAR);
                code.append (variable);
            }
            else
            {
                parse_expression (valueText, ns);
            }

            parse_user_class (classId, op::CLASS_LEAVE_DROP, member, ns);
            return;
        }

        if (variable == -1)
        {
            parse_expression (valueText, ns);
            variable = ns->addVariable (Variable::INT, -1, nullptr);
            code.append (op::POP_VAR);
            code.append (variable);
        }

        parse_extern_class_begin (classId, member, ns);
        code.append (op::PUSH_VAR);
        code.append (variable);
        parse_extern_class_end (classId, op::EXTERN_CALL_DROP, member, ns);
    }

    void Interpreter::parse_variable (int v, const char* rest, NameSpace* ns)
    {
        auto emit = [this] (int w) { code.append (w); };
        int pos = Parser::skipSpaces (rest);
        StrStack<256> index;
        int swizzle = -1;

        if (const int userClass = getVariableUserClass (v); userClass != -1 && rest[pos] == '.')
        {
            emit (op::PUSH_VAR); emit (v);
            parse_user_class (userClass, op::CLASS_LEAVE_DROP, rest + pos + 1 + Parser::skipSpaces (rest + pos + 1), ns);
            return;
        }

        if (const int externClass = getVariableExternClass (v); externClass != -1 && rest[pos] == '.')
        {
            const char* member = rest + pos + 1 + Parser::skipSpaces (rest + pos + 1);
            parse_extern_class_begin (externClass, member, ns);
            emit (op::PUSH_VAR); emit (v);
            parse_extern_class_end (externClass, op::EXTERN_CALL_DROP, member, ns);
            return;
        }

        if (rest[pos] == '[')
        {
            pos += readBlock (rest + pos, index, '[', ']');
            pos += Parser::skipSpaces (rest + pos);
        }
        else if (rest[pos] == '.')
        {
            StrStack<64> selection;
            ++pos;
            pos += Parser::skipSpaces (rest + pos);

            while (Parser::isNameCharacter (rest[pos]) || rest[pos] == ':' || rest[pos] == '~')
                selection.append (rest[pos++]);

            if (std::strcmp (selection.get(), "call") == 0)
            {
                StrStack<256> args;
                pos += readBlock (rest + pos, args, '(', ')');
                Parser::expectSymbol (rest + pos, 0);
                parse_class_function_dynamic_begin (args.get(), ns);
                emit (op::PUSH_VAR); emit (v);
                parse_class_function_dynamic_end (args.get(), ns);
                emit (op::POP);
                return;
            }

            swizzle = get_swizzle (selection.get());
            pos += Parser::skipSpaces (rest + pos);
        }

        const bool element = ! index.isEmpty();
        const char* o = rest + pos;
        int length = 0;
        int opcode = -1;

        if (o[0] == '=' && o[1] != '=')
        {
            parse_expression (o + 1, ns);

            if (element)
            {
                parse_expression (index.get(), ns);
                emit (op::POP_VAR_ELEMENT); emit (v);
            }
            else if (swizzle >= 0)
            {
                emit (op::POP_VAR_SWIZZLE); emit (v); emit (swizzle);
            }
            else
            {
                emit (op::POP_VAR); emit (v);
            }

            return;
        }

        if ((opcode = compoundOpcode (o, length)) >= 0)
        {
            const char* rhs = o + length;

            if (element)
            {
                parse_expression (index.get(), ns);
                parse_expression (rhs, ns);
                emit (op::POP_T1); emit (op::POP_T0); emit (op::PUSH_T0); emit (op::PUSH_VAR_ELEMENT); emit (v);
                emit (op::PUSH_T1); emit (opcode); emit (op::PUSH_T0); emit (op::POP_VAR_ELEMENT); emit (v);
            }
            else if (swizzle >= 0)
            {
                emit (op::PUSH_VAR_SWIZZLE); emit (v); emit (swizzle);
                parse_expression (rhs, ns);
                emit (opcode); emit (op::POP_VAR_SWIZZLE); emit (v); emit (swizzle);
            }
            else
            {
                emit (op::PUSH_VAR); emit (v);
                parse_expression (rhs, ns);
                emit (opcode); emit (op::POP_VAR); emit (v);
            }

            return;
        }

        if ((o[0] == '+' && o[1] == '+') || (o[0] == '-' && o[1] == '-'))
        {
            const bool up = o[0] == '+';
            Parser::expectSymbol (o + 2, 0);

            if (element)
            {
                parse_expression (index.get(), ns);
                emit (op::POP_T0); emit (op::PUSH_T0); emit (op::PUSH_VAR_ELEMENT); emit (v);
                emit (up ? op::INC : op::DEC); emit (op::PUSH_T0); emit (op::POP_VAR_ELEMENT); emit (v);
            }
            else if (swizzle >= 0)
            {
                emit (op::PUSH_VAR_SWIZZLE); emit (v); emit (swizzle);
                emit (up ? op::INC : op::DEC); emit (op::POP_VAR_SWIZZLE); emit (v); emit (swizzle);
            }
            else
            {
                emit (up ? op::INC_VAR : op::DEC_VAR); emit (v);
            }

            return;
        }

        throwScriptError ("Interpreter::parse_variable(): unknown operation \"%s\" for variable\n", rest);
    }

    void Interpreter::parse_variable_constructor (const char* type, const char* list, NameSpace* ns)
    {
        if (isBlankStr (list))
            throwScriptError ("Interpreter::parse_variable_constructor(): empty string\n");

        int tag = 0;
        int classWord = -1;

        if (isBuiltinType (type))
            tag = get_builtin_type (type);
        else if (ns->isClass (type))
            { tag = Variable::USER_CLASS; classWord = ns->getClassID (type); }
        else if (isExternClass (type))
            { tag = Variable::EXTERN_CLASS; classWord = get_extern_class (type); }
        else
            throwScriptError ("Interpreter::parse_variable_constructor(): unknown type \"%s\"\n", type);

        int pos = 0;

        while (list[pos] != 0)
        {
            StrStack<64> name;
            pos += Parser::readName (list + pos, name);
            pos += Parser::skipSpaces (list + pos);

            if (list[pos] == '[')
            {
                StrStack<256> size;
                pos += readBlock (list + pos, size, '[', ']');
                pos += Parser::skipSpaces (list + pos);
                const int a = ns->addArray (tag, classWord, name.get());

                if (list[pos] == '=')
                {
                    StrStack<256> value;
                    pos += 1 + readBlock (list + pos + 1, value, 0, ',');
                    parse_expression_array (value.get(), ns);
                    code.append (op::POP_ARRAY_ID);
                    code.append (a);
                    continue;
                }

                if (isBlankStr (size.get()))
                {
                    code.append (op::PUSH_CONST);
                    code.append (intConstant (ns, -1));
                }
                else
                {
                    parse_expression (size.get(), ns);
                }

                code.append (op::ARRAY_CONSTRUCT);
                code.append (a);
            }
            else if (list[pos] == '=')
            {
                StrStack<256> value;
                pos += 1 + readBlock (list + pos + 1, value, 0, ',');
                parse_expression (value.get(), ns);
                const int v = ns->addVariable (tag, classWord, name.get());
                code.append (op::POP_VAR);
                code.append (v);
                continue;
            }
            else
            {
                ns->addVariable (tag, classWord, name.get());
            }

            pos += Parser::skipSpaces (list + pos);

            if (list[pos] == ',')
                ++pos;
            else if (list[pos] != 0)
                throwScriptError ("Interpreter::parse_variable_constructor(): unknown token '%c' after \"%s\"\n", list[pos], name.get());
        }
    }

    void Interpreter::parse_enum (const char* list, NameSpace* ns)
    {
        Variable value;
        value.setInt (0);
        int pos = 0;

        while (! isBlankStr (list + pos))
        {
            StrStack<64> name;
            pos += Parser::readName (list + pos, name);
            pos += Parser::skipSpaces (list + pos);

            if (list[pos] == '=')
            {
                Str text;
                pos += 1 + readBlock (list + pos + 1, text, 0, ',');
                StrStack<256> trimmed;
                const char* t = text.get();
                int e = text.size();

                while (e > 0 && isStatementBlank (t[e - 1]))
                    --e;

                trimmed.append (t, e);
                parse_expression_constant (value, trimmed.get());
                ns->addConstant (name.get(), value);
                incrementValue (value);
                continue;
            }

            ns->addConstant (name.get(), value);
            incrementValue (value);

            if (list[pos] == ',')
                ++pos;
            else if (list[pos] != 0)
                throwScriptError ("Interpreter::parse_enum(): unknown token '%c' in \"%s\" expression\n", list[pos], list);
        }
    }

    void Interpreter::parse_goto (const char* text, NameSpace* ns)
    {
        const int start = Parser::skipSpaces (text);
        const char c = text[start];
        bool computed = ! ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_');
        StrStack<64> name;

        if (! computed)
        {
            const int n = Parser::readName (text, name);
            computed = ! isBlankStr (text + n) || ns->isVariable (name.get());
        }

        if (computed)
        {
            parse_expression (text, ns);
            code.append (op::GOTO_DYNAMIC);
            return;
        }

        code.append (op::JUMP);
        unresolvedLabels[code.size()] = name;
        code.append (0);
    }

    void Interpreter::resolveLabels()
    {
        Vector<int> positions;
        Vector<Str> names;

        for (auto& n : unresolvedLabels)
        {
            positions.append (n.key);
            names.append (n.value);
        }

        unresolvedLabels.clear();

        for (int i = 0; i < positions.size(); ++i)
        {
            auto* label = labels.find (names[i]);

            if (label == nullptr)
                throwScriptError ("Interpreter::load(): can't find \"%s\" label\n", names[i].get());

            code[positions[i]] = label->value;
        }
    }

    //==============================================================================
    // Array statements.

    void Interpreter::parse_user_array_variable (int a, const char* index, const char* rest, NameSpace* ns)
    {
        auto emit = [this] (int w) { code.append (w); };
        int pos = Parser::skipSpaces (rest);
        StrStack<64> second;
        int swizzle = -1;

        // Elements that are class objects: the member statement runs on the element.
        if (rest[pos] == '.')
        {
            const UserArray* array = getDeclaredArray (a);
            const int type = array != nullptr ? array->getElementType() : -1;
            const char* member = rest + pos + 1 + Parser::skipSpaces (rest + pos + 1);

            if (type == Variable::USER_CLASS)
            {
                parse_expression (index, ns);
                emit (op::PUSH_ARRAY); emit (a);
                parse_user_class (array->getElementClass(), op::CLASS_LEAVE_DROP, member, ns);
                return;
            }

            if (type == Variable::EXTERN_CLASS)
            {
                parse_extern_class_begin (array->getElementClass(), member, ns);
                parse_expression (index, ns);
                emit (op::PUSH_ARRAY); emit (a);
                parse_extern_class_end (array->getElementClass(), op::EXTERN_CALL_DROP, member, ns);
                return;
            }
        }

        if (rest[pos] == '[')
        {
            pos += readBlock (rest + pos, second, '[', ']');
            pos += Parser::skipSpaces (rest + pos);
        }
        else if (rest[pos] == '.')
        {
            StrStack<64> selection;
            ++pos;
            pos += Parser::skipSpaces (rest + pos);

            while (Parser::isNameCharacter (rest[pos]) || rest[pos] == ':' || rest[pos] == '~')
                selection.append (rest[pos++]);

            if (std::strcmp (selection.get(), "call") == 0)
            {
                // a[i].call(name, args...): a dynamic method call on the element.
                StrStack<256> args;
                pos += Parser::expectSymbol (rest + pos, '(') - 1;
                pos += readBlock (rest + pos, args, '(', ')');
                Parser::expectSymbol (rest + pos, 0);
                parse_class_function_dynamic_begin (args.get(), ns);
                parse_expression (index, ns);
                emit (op::PUSH_ARRAY); emit (a);
                parse_class_function_dynamic_end (args.get(), ns);
                emit (op::POP);
                return;
            }

            swizzle = get_swizzle (selection.get());
            pos += Parser::skipSpaces (rest + pos);
        }

        const char* o = rest + pos;
        int length = 0;
        int opcode = -1;
        bool assign = false;
        const char* rhs = nullptr;

        if (o[0] == '=' && o[1] != '=')
        {
            assign = true;
            rhs = o + 1;
            parse_expression (rhs, ns);
        }
        else if ((opcode = compoundOpcode (o, length)) >= 0)
        {
            rhs = o + length;
        }
        else if ((o[0] == '+' && o[1] == '+') || (o[0] == '-' && o[1] == '-'))
        {
            opcode = o[0] == '+' ? op::INC : op::DEC;
            Parser::expectSymbol (o + 2, 0);
        }
        else
        {
            throwScriptError ("Interpreter::parse_user_array_variable(): unknown operation \"%s\" for array variable\n", rest);
        }

        parse_expression (index, ns);

        if (! second.isEmpty())
        {
            parse_expression (second.get(), ns);

            if (! assign)
            {
                if (rhs != nullptr)
                {
                    parse_expression (rhs, ns);
                    emit (op::POP_T2);
                }

                emit (op::POP_T1); emit (op::POP_T0); emit (op::PUSH_T0); emit (op::PUSH_T1);
                emit (op::PUSH_ARRAY_ELEMENT); emit (a);

                if (rhs != nullptr)
                    emit (op::PUSH_T2);

                emit (opcode); emit (op::PUSH_T0); emit (op::PUSH_T1);
            }

            emit (op::POP_ARRAY_ELEMENT); emit (a);
            return;
        }

        auto load = [&] { if (swizzle >= 0) { emit (op::PUSH_ARRAY_SWIZZLE); emit (a); emit (swizzle); } else { emit (op::PUSH_ARRAY); emit (a); } };
        auto store = [&] { if (swizzle >= 0) { emit (op::POP_ARRAY_SWIZZLE); emit (a); emit (swizzle); } else { emit (op::POP_ARRAY); emit (a); } };

        if (! assign)
        {
            if (rhs != nullptr)
            {
                parse_expression (rhs, ns);
                emit (op::POP_T1);
            }

            emit (op::POP_T0); emit (op::PUSH_T0);
            load();

            if (rhs != nullptr)
                emit (op::PUSH_T1);

            emit (opcode); emit (op::PUSH_T0);
        }

        store();
    }

    void Interpreter::parse_user_array_function (int a, const char* name, const char* args, NameSpace* ns)
    {
        const int count = countArguments (args);
        const int k = UserArray::getFunction (name, count);
        parse_args (count, args, UserArray::getFunctionArgs (k), ns);
        code.append (op::ARRAY_FUNCTION);
        code.append (a);
        code.append (k);
    }

    //==============================================================================
    // Control flow.

    namespace
    {
        /** Patches the break list of a loop or switch body with the current address and its
            continue list with the continue target, and empties both. */
        void closeLoop (Vector<int>& code, NameSpace* body, int continueTarget)
        {
            for (auto at : body->getBreaks())
                code[at] = code.size();

            if (continueTarget >= 0)
                for (auto at : body->getContinues())
                    code[at] = continueTarget;

            body->getBreaks().clear();

            if (continueTarget >= 0)
                body->getContinues().clear();
        }
    }

    int Interpreter::parse_if (const char* text, NameSpace* ns)
    {
        StrStack<256> condition;
        int pos = Parser::expectSymbol (text, '(') - 1;
        pos += readBlock (text + pos, condition, '(', ')');
        parse_expression (condition.get(), ns);
        code.append (op::JUMP_ZERO);
        const int toElse = code.size();
        code.append (toElse + 1);

        int areaBegin = 0;
        const int areaLength = scanArea (text + pos, areaBegin);
        const int areaStart = pos + areaBegin;
        pos += areaLength;
        withRun (text + areaStart, pos - areaStart, [&] (const char* area)
        {
            parseAt (area, textBase + areaStart, new NameSpace (ns, nullptr));
        });

        pos += Parser::skipSpaces (text + pos);

        // "else" must stand as a word of its own: "elsewhere = 1;" is the next statement.
        if (! beginsWithWord (text + pos, "else"))
        {
            code[toElse] = code.size();
            return pos;
        }

        code.append (op::JUMP);
        const int toEnd = code.size();
        code.append (toEnd + 1);
        code[toElse] = code.size();

        pos += 4;
        int elseBegin = 0;
        const int elseLength = scanArea (text + pos, elseBegin);
        const int elseStart = pos + elseBegin;
        pos += elseLength;
        const int elseEnd = pos;

        // Later "else" parts are joined to the first one's text.
        StrStack<256> joined;

        for (;;)
        {
            const int next = pos + Parser::skipSpaces (text + pos);

            if (! beginsWithWord (text + next, "else"))
                break;

            if (joined.isEmpty())
                joined.append (text + elseStart, elseEnd - elseStart);

            StrStack<256> more;
            pos = next + 4;
            pos += Parser::readArea (text + pos, more);
            joined.append (" else ");
            joined.append (more);
        }

        auto compileElse = [&] (const char* e)
        {
            if (beginsWithWord (e, "if"))
            {
                atTextBase (textBase + elseStart + 2, [&]
                {
                    NestingGuard guard (*this);
                    parse_if (e + 2, new NameSpace (ns, nullptr));
                });
            }
            else
            {
                parseAt (e, textBase + elseStart, new NameSpace (ns, nullptr));
            }
        };

        if (joined.isEmpty())
            withRun (text + elseStart, elseEnd - elseStart, compileElse);
        else
            compileElse (joined.get());

        code[toEnd] = code.size();
        return pos;
    }

    int Interpreter::parse_while (const char* text, NameSpace* ns)
    {
        StrStack<256> condition;
        int pos = Parser::expectSymbol (text, '(') - 1;
        pos += readBlock (text + pos, condition, '(', ')');
        const int top = code.size();
        parse_expression (condition.get(), ns);
        code.append (op::JUMP_ZERO);
        const int toEnd = code.size();
        code.append (toEnd + 1);

        int areaBegin = 0;
        const int areaLength = scanArea (text + pos, areaBegin);
        const int areaStart = pos + areaBegin;
        pos += areaLength;
        auto* body = new NameSpace (ns, nullptr);
        body->setLoop (1);
        withRun (text + areaStart, pos - areaStart, [&] (const char* area) { parseAt (area, textBase + areaStart, body); });
        body->setLoop (0);

        code.append (op::JUMP);
        code.append (top);
        code[toEnd] = code.size();
        closeLoop (code, body, top);
        return pos;
    }

    int Interpreter::parse_do (const char* text, NameSpace* ns)
    {
        StrStack<256> condition;
        const int top = code.size();
        int areaStart = 0;
        int pos = scanArea (text, areaStart);
        auto* body = new NameSpace (ns, nullptr);
        body->setLoop (1);
        withRun (text + areaStart, pos - areaStart, [&] (const char* area) { parseAt (area, textBase + areaStart, body); });
        body->setLoop (0);

        pos += expectWhile (text + pos);
        pos += Parser::expectSymbol (text + pos, '(') - 1;
        pos += readBlock (text + pos, condition, '(', ')');
        pos += Parser::expectSymbol (text + pos, ';');
        const int continueAt = code.size();
        parse_expression (condition.get(), ns);
        code.append (op::JUMP_NOT_ZERO);
        code.append (top);
        closeLoop (code, body, continueAt);
        return pos;
    }

    int Interpreter::parse_for (const char* text, NameSpace* ns)
    {
        StrStack<256> header;
        int pos = Parser::expectSymbol (text, '(') - 1;
        pos += readBlock (text + pos, header, '(', ')');
        auto parts = splitTopLevel (header.get(), ';');

        if (parts.size() < 3)
            throwScriptError ("Interpreter::parse_for(): can't parse \"%s\" header\n", header.get());

        parse (parts[0].get(), ns);
        const int top = code.size();

        if (isBlankStr (parts[1].get()))
        {
            code.append (op::PUSH_CONST);
            code.append (intConstant (ns, 1));
        }
        else
        {
            parse_expression (parts[1].get(), ns);
        }

        code.append (op::JUMP_ZERO);
        const int toEnd = code.size();
        code.append (toEnd + 1);

        int areaBegin = 0;
        const int areaLength = scanArea (text + pos, areaBegin);
        const int areaStart = pos + areaBegin;
        pos += areaLength;
        auto* body = new NameSpace (ns, nullptr);
        body->setLoop (1);
        withRun (text + areaStart, pos - areaStart, [&] (const char* area) { parseAt (area, textBase + areaStart, body); });
        body->setLoop (0);

        const int continueAt = code.size();
        StrStack<256> step;

        for (int i = 2; i < parts.size(); ++i)
        {
            if (i > 2) step.append (';');
            step.append (parts[i]);
        }

        for (auto piece : splitTopLevel (step.get(), ','))
            if (! isBlankStr (piece.get()))
                parse (piece.get(), ns);

        code.append (op::JUMP);
        code.append (top);
        code[toEnd] = code.size();
        closeLoop (code, body, continueAt);
        return pos;
    }

    int Interpreter::parse_forloop (const char* text, NameSpace* ns)
    {
        StrStack<256> header;
        int pos = Parser::expectSymbol (text, '(') - 1;
        pos += readBlock (text + pos, header, '(', ')');
        auto parts = splitTopLevel (header.get(), ';');

        if (parts.size() < 2)
            throwScriptError ("Interpreter::parse_forloop(): can't parse \"%s\" header\n", header.get());

        parse (parts[0].get(), ns);

        // The counter is the first name of the init text that is a variable.
        int counter = -1;
        {
            const char* init = parts[0].get();
            int p = 0;

            while (init[p] != 0)
            {
                StrStack<64> word;
                const int n = Parser::readName (init + p, word);

                if (ns->isVariable (word.get()))
                {
                    counter = ns->getVariableID (word.get());
                    break;
                }

                p += n;
            }

            if (counter == -1)
                counter = ns->getVariableID ("");
        }

        const int limitStart = code.size();
        parse_expression (parts[1].get(), ns);
        bool constantLimit = false;
        int limit = -1;

        if (code.size() - limitStart == 2 && code[limitStart] == op::PUSH_CONST
                && constants[code[limitStart + 1]].getType() == Variable::INT)
        {
            limit = code[limitStart + 1];
            code[limitStart] = op::NOP;
            code[limitStart + 1] = op::NOP;
            constantLimit = true;
        }
        else
        {
            limit = ns->addVariable (Variable::INT, -1, nullptr);
            code.append (op::POP_VAR);
            code.append (limit);
        }

        int step = -1;

        if (parts.size() > 2 && ! isBlankStr (parts[2].get()))
        {
            parse_expression (parts[2].get(), ns);
            step = ns->addVariable (Variable::INT, -1, nullptr);
            code.append (op::POP_VAR);
            code.append (step);
        }

        code.append (constantLimit ? op::JUMP_EQ_VAR_CONST + 3 : op::JUMP_EQ_VAR_VAR + 3);
        code.append (counter);
        code.append (limit);
        const int toEnd = code.size();
        code.append (toEnd + 1);
        const int bodyAddress = code.size();

        int areaBegin = 0;
        const int areaLength = scanArea (text + pos, areaBegin);
        const int areaStart = pos + areaBegin;
        pos += areaLength;
        auto* body = new NameSpace (ns, nullptr);
        body->setLoop (1);
        withRun (text + areaStart, pos - areaStart, [&] (const char* area) { parseAt (area, textBase + areaStart, body); });
        body->setLoop (0);

        const int continueAt = code.size();
        code.append (constantLimit ? op::LOOP_CONST : op::LOOP_VAR);
        code.append (counter);
        code.append (limit);
        code.append (step);
        code.append (bodyAddress);
        code[toEnd] = code.size();
        closeLoop (code, body, continueAt);
        return pos;
    }

    int Interpreter::parse_for_each (const char* text, NameSpace* ns, int keys)
    {
        StrStack<256> header;
        int pos = Parser::expectSymbol (text, '(') - 1;
        pos += readBlock (text + pos, header, '(', ')');

        StrStack<256> first;
        const int cut = readBlock (header.get(), first, 0, ';');
        const char* rest = header.get() + cut;

        // The loop variable.
        int v = -1;
        {
            StrStack<64> word;
            int p = Parser::readName (first.get(), word);

            if (ns->isVariable (word.get()))
            {
                Parser::expectSymbol (first.get() + p, 0);
                v = ns->getVariableID (word.get());
            }
            else
            {
                parse (first.get(), ns);
                p = 0;

                while (first.get()[p] != 0 && v == -1)
                {
                    p += Parser::readName (first.get() + p, word);

                    if (ns->isVariable (word.get()))
                        v = ns->getVariableID (word.get());
                }

                if (v == -1)
                    v = ns->getVariableID (word.get());
            }
        }

        // The array.
        StrStack<256> arrayText;
        const int arrayLength = readBlock (rest, arrayText, 0, ';');
        const char* step = rest + arrayLength;
        int a = -1;
        {
            const int p = Parser::skipSpaces (arrayText.get());
            const char* t = arrayText.get() + p;
            StrStack<64> word;

            if (*t == '(')
            {
                parse_expression_array (t, ns);
            }
            else
            {
                const int n = Parser::readName (t, word);

                if (ns->isVariable (word.get()))
                {
                    parse_expression_array (t, ns);
                }
                else if (ns->isArray (word.get()))
                {
                    if (Parser::nextSymbol (t + n) != '[')
                        a = ns->getArrayID (word.get());
                    else
                        parse_expression_array (t, ns);
                }
                else
                {
                    throwScriptError ("Interpreter::parse_for_each(): \"%s\" is not a user array\n", word.get());
                }
            }

            if (a == -1)
            {
                a = ns->addArray (Variable::INT, -1, nullptr);
                code.append (op::POP_ARRAY_ID);
                code.append (a);
            }
        }

        code.append (keys ? op::FOREACH_KEY_INIT : op::FOREACH_INIT);
        code.append (a);
        code.append (v);
        const int toEnd = code.size();
        code.append (toEnd + 1);
        const int bodyAddress = code.size();

        int areaBegin = 0;
        const int areaLength = scanArea (text + pos, areaBegin);
        const int areaStart = pos + areaBegin;
        pos += areaLength;
        auto* body = new NameSpace (ns, nullptr);
        body->setLoop (1);
        withRun (text + areaStart, pos - areaStart, [&] (const char* area) { parseAt (area, textBase + areaStart, body); });
        body->setLoop (0);

        const int continueAt = code.size();

        for (auto piece : splitTopLevel (step, ','))
            if (! isBlankStr (piece.get()))
                parse (piece.get(), ns);

        code.append (keys ? op::FOREACH_KEY_STEP : op::FOREACH_STEP);
        code.append (a);
        code.append (v);
        code.append (bodyAddress);
        code[toEnd] = code.size();
        closeLoop (code, body, continueAt);
        return pos;
    }

    int Interpreter::parse_switch (const char* text, NameSpace* ns)
    {
        StrStack<256> value;
        int pos = Parser::expectSymbol (text, '(') - 1;
        pos += readBlock (text + pos, value, '(', ')');
        parse_expression (value.get(), ns);
        const int t = ns->addVariable (Variable::INT, -1, nullptr);
        code.append (op::POP_VAR);
        code.append (t);

        auto* body = new NameSpace (ns, nullptr);
        code.append (op::SWITCH);
        code.append (body->getIndex());
        code.append (t);
        const int toDefault = code.size();
        code.append (toDefault + 1);

        pos += Parser::expectSymbol (text + pos, '{') - 1;
        const int blockStart = pos + Parser::skipSpaces (text + pos) + 1;
        int begin = 0, end = 0;
        const int length = scanBlock (text + pos, '{', '}', begin, end);
        const int blockAt = pos + begin;
        pos += length;
        body->setSwitchMark (1);
        withRun (text + blockAt, end - begin, [&] (const char* block) { parseAt (block, textBase + blockStart, body); });
        body->setSwitchMark (0);

        code[toDefault] = body->getDefaultAddress() != 0 ? body->getDefaultAddress() : code.size();
        closeLoop (code, body, -1);
        return pos;
    }

    int Interpreter::parse_case (const char* text, NameSpace* ns)
    {
        NameSpace* target = ns->getSwitch();

        if (target == nullptr)
            throwScriptError ("Interpreter::parse_case(): case statement not within switch\n");

        int pos = Parser::skipSpaces (text);
        StrStack<256> valueText;

        while (text[pos] != 0 && ! isStatementBlank (text[pos]))
        {
            if (text[pos] == ':')
            {
                if (text[pos + 1] != ':')
                    break;

                valueText.append ("::");
                pos += 2;
                continue;
            }

            valueText.append (text[pos++]);
        }

        pos += Parser::expectSymbol (text + pos, ':');

        Variable value;

        if (const int constant = ns->findConstant (valueText.get()); constant != -1)
            value = constants[constant];
        else
            parse_expression_constant (value, valueText.get());

        target->getCases()[value.getIntSafe()] = code.size();
        return pos;
    }

    //==============================================================================
    // Functions and calls.

    int Interpreter::parse_function_prototype (const char* name, const char* args, const char* body, NameSpace* ns)
    {
        auto pieces = splitTopLevel (args, ',');
        const int count = isBlankStr (args) ? 0 : pieces.size();

        if (count > NameSpace::maxArguments)
            throwScriptError ("Interpreter::parse_function_prototype(): too many arguments in \"%s\" function\n", name);

        // Only this namespace's own functions count as the same function.
        const int ownSlot = ns->findOwnFunctionSlot (name, count);
        int id = ownSlot >= 0 ? ownSlot * 65536 + ns->getIndex() : -1;

        const bool isNew = id == -1;

        if (isNew)
        {
            id = ns->addFunction (name, count);
            auto* fns = new NameSpace (ns, nullptr);
            fns->setOwningFunction (id);
            getFunctionEntry (id).body = fns;

            // The qualified name of the function for __FUNC__.
            StrStack<64> qualified;

            for (NameSpace* s = ns; s != nullptr; s = s->getParent())
            {
                if (s->getName() != nullptr && s->getName()[0] != 0)
                {
                    Str prefix (s->getName());
                    prefix.append ("::");
                    prefix.append (qualified);
                    qualified = prefix;
                }
            }

            qualified.append (name);
            qualified.append ("()");
            Variable funcName;
            funcName.setString (qualified.get());
            fns->addConstant ("__FUNC__", funcName);
        }
        else if (body != nullptr && getFunctionEntry (id).start != -1)
        {
            throwScriptError ("Interpreter::parse_function_prototype(): function \"%s\" is already defined\n", name);
        }

        NameSpace* fns = getFunctionEntry (id).body;
        int jump = -1;

        if (body != nullptr)
        {
            code.append (op::JUMP);
            jump = code.size();
            code.append (0);
            getFunctionEntry (id).start = code.size();
            ns->getFunctionAddresses()[(id >> 16) & 0xffff] = code.size();
            ns->updateTables();
        }

        for (int i = 0; i < count; ++i)
        {
            const char* piece = pieces[i].get();
            StrStack<64> type, argName, defaultText;
            int p = Parser::readName (piece, type);

            if (type.isEmpty())
                throwScriptError ("Interpreter::parse_function_prototype(): can't read argument type in \"%s\" function\n", name);

            p += Parser::skipSpaces (piece + p);
            bool reference = false, array = false;

            if (piece[p] == '&')
            {
                reference = true;
                ++p;
            }

            p += Parser::readName (piece + p, argName);

            if (argName.isEmpty())
                throwScriptError ("Interpreter::parse_function_prototype(): can't read argument name in \"%s\" function\n", name);

            p += Parser::skipSpaces (piece + p);

            if (piece[p] == '[')
            {
                ++p;
                p += Parser::expectSymbol (piece + p, ']');
                p += Parser::skipSpaces (piece + p);
                array = true;
            }

            if (piece[p] == '=')
            {
                Str d (piece + p + 1);
                const char* t = d.get();
                int b = Parser::skipSpaces (t);
                int e = d.size();

                while (e > b && isStatementBlank (t[e - 1]))
                    --e;

                defaultText = textPart (t + b, e - b);
                p = (int) std::strlen (piece);
            }

            Parser::expectSymbol (piece + p, 0);

            int tag = 0, classWord = -1;

            if (isBuiltinType (type.get()))
                tag = get_builtin_type (type.get());
            else if (ns->isClass (type.get()))
                { tag = Variable::USER_CLASS; classWord = ns->getClassID (type.get()); }
            else if (isExternClass (type.get()))
                { tag = Variable::EXTERN_CLASS; classWord = get_extern_class (type.get()); }
            else
                throwScriptError ("Interpreter::parse_function_prototype(): unknown type of argument \"%s\" in \"%s\" function\n", type.get(), name);

            if (array && reference)
                throwScriptError ("Interpreter::parse_function_prototype(): can't reference array\n");

            auto& f = getFunctionEntry (id);

            if (! isNew)
            {
                auto& a = f.arguments[i];

                if (! (a.type == type) || ! (a.defaultText == defaultText) || a.reference != (reference ? 1 : 0) || a.array != (array ? 1 : 0))
                    throwScriptError ("Interpreter::parse_function_prototype(): different argument prototype \"%s\" in \"%s\" function\n", a.name.get(), name);

                if (! (a.name == argName))
                {
                    if (fns->checkName (argName.get()))
                        throwScriptError ("Interpreter::parse_function_prototype(): bad argument name \"%s\" in \"%s\" function\n", argName.get(), name);

                    if (array)
                        fns->renameArray (a.name.get(), argName.get());
                    else
                        fns->renameVariable (a.name.get(), argName.get());

                    a.name = argName;
                }

                continue;
            }

            NameSpace::Argument a;
            a.name = argName;
            a.type = type;
            a.defaultText = defaultText;
            a.reference = reference ? 1 : 0;
            a.array = array ? 1 : 0;

            if (array)
            {
                a.binding = fns->addArray (tag, classWord, argName.get());
                fns->getArrays().last().used = 1;
            }
            else
            {
                a.binding = fns->addVariable (tag, classWord, argName.get());
                fns->getVariables().last().used = 1;
            }

            getFunctionEntry (id).arguments.append (a);
        }

        if (body != nullptr)
        {
            for (int i = 0; i < count; ++i)
            {
                auto& a = getFunctionEntry (id).arguments[i];
                code.append (a.array ? op::POP_ARRAY_ID : op::POP_VAR);
                code.append (a.binding);
            }

            parseAt (body, textBase, fns);
            code.append (op::PUSH_CONST);
            code.append (intConstant (ns, 0));
            code.append (op::RETURN);
            getFunctionEntry (id).end = code.size();
            code[jump] = code.size();
        }

        return id;
    }

    void Interpreter::parse_function (const char* name, int opcode, const char* args, NameSpace* ns)
    {
        if (ns->isFunction (name))
        {
            const int f = ns->getFunctionID (name, countArguments (args));
            parse_function_begin (f, args, ns);
            const int classId = ns->getScopeClassID();

            if (std::strstr (name, "::") != nullptr || classId == -1)
            {
                code.append (op::CALL_FUNCTION);
                code.append (f);
            }
            else
            {
                code.append (op::CLASS_CALL_THIS_VIRTUAL);
                code.append (classId);
                code.append (f);
            }

            parse_function_end (f, args, ns);
            return;
        }

        if (! isExternFunction (name))
            throwScriptError ("Interpreter::parse_function(): unknown function \"%s\"\n", name);

        const int count = countArguments (args);
        const int e = get_extern_function (name, count, 1);
        auto* function = externFunctions[e].function;
        parse_args (function->getNumArgs(), args, function->getDefaultArgs().isEmpty() ? nullptr : function->getDefaultArgs().get(), ns);
        code.append (opcode);
        code.append (e);
    }

    namespace
    {
        /** The argument texts of a call for a function of n arguments, defaults filled in: the
            written ones read in place in one split copy of the call's text, the defaults copied.
            Built where it is used, never moved: the texts point into it. */
        class CallArguments
        {
        public:
            CallArguments (NameSpace::FunctionEntry& f, const char* args, const char* who)
                : pieces (isBlankStr (args) ? TopLevelPieces() : splitTopLevel (args, ',')), count (f.arguments.size())
            {
                for (int i = count; i < pieces.size(); ++i)
                    if (! isBlankStr (pieces[i].get()))
                        throwScriptError ("Interpreter::%s(): too many arguments\n", who);

                if (count > inlineTexts)
                    moreTexts.resize ((size_t) (count - inlineTexts));

                for (int i = 0; i < count; ++i)
                {
                    const char* text = nullptr;

                    if (i < pieces.size() && ! isBlankStr (pieces[i].get()))
                    {
                        text = pieces[i].get();
                    }
                    else if (! f.arguments[i].defaultText.isEmpty())
                    {
                        // Room for every default at once keeps the texts where they are.
                        if (defaults.empty())
                            defaults.reserve ((size_t) count);

                        defaults.push_back (f.arguments[i].defaultText);
                        text = defaults.back().get();
                    }
                    else
                    {
                        throwScriptError ("Interpreter::%s(): too few arguments\n", who);
                    }

                    (i < inlineTexts ? firstTexts[i] : moreTexts[(size_t) (i - inlineTexts)]) = text;
                }
            }

            CallArguments (const CallArguments&) = delete;
            CallArguments& operator= (const CallArguments&) = delete;

            int size() const noexcept                       { return count; }

            const char* operator[] (int i) const noexcept
            {
                return i < inlineTexts ? firstTexts[i] : moreTexts[(size_t) (i - inlineTexts)];
            }

        private:
            static constexpr int inlineTexts = 8;

            TopLevelPieces pieces;
            std::vector<Str> defaults;
            const char* firstTexts[inlineTexts] {};
            std::vector<const char*> moreTexts;
            int count;
        };
    }

    void Interpreter::parse_function_begin (int function, const char* args, NameSpace* ns)
    {
        auto& f = getFunctionEntry (function);
        const CallArguments pieces (f, args, "parse_function_begin");

        for (int i = 0; i < pieces.size(); ++i)
        {
            if (! f.arguments[i].reference)
                continue;

            const char* piece = pieces[i];
            const ReferenceTarget target = getReferenceTarget (piece, ns);

            if (target.variable != -1 && ! target.valid)
                throwScriptError ("Interpreter::parse_function_begin(): bad reference \"%s\"\n", piece);
        }

        for (int i = pieces.size() - 1; i >= 0; --i)
        {
            if (getFunctionEntry (function).arguments[i].array)
                parse_expression_array (pieces[i], ns);
            else
                parse_expression (pieces[i], ns);
        }
    }

    void Interpreter::parse_function_end (int function, const char* args, NameSpace* ns)
    {
        auto& f = getFunctionEntry (function);

        // Only reference arguments write back; the arguments were checked when the call began.
        bool writesBack = false;

        for (const auto& a : f.arguments)
            writesBack = writesBack || a.reference;

        if (! writesBack)
            return;

        const CallArguments pieces (f, args, "parse_function_end");

        for (int i = 0; i < pieces.size(); ++i)
        {
            auto& a = getFunctionEntry (function).arguments[i];

            if (! a.reference)
                continue;

            const ReferenceTarget target = getReferenceTarget (pieces[i], ns);

            if (target.variable == -1 || ! target.valid)
                continue;

            if (target.member == -1)
            {
                code.append (op::PUSH_VAR);
                code.append (a.binding);
                code.append (op::POP_VAR);
                code.append (target.variable);
                continue;
            }

            // The member of the object in v receives the argument's final value.
            code.append (op::PUSH_VAR);
            code.append (target.variable);
            code.append (op::CLASS_ENTER);
            code.append (target.classId);
            code.append (op::PUSH_VAR);
            code.append (a.binding);
            code.append (op::POP_VAR);
            code.append (target.member);
            code.append (op::CLASS_LEAVE);
            code.append (target.classId);
        }
    }

    Interpreter::ReferenceTarget Interpreter::getReferenceTarget (const char* piece, NameSpace* ns)
    {
        ReferenceTarget target;
        StrStack<64> name;
        int n = Parser::readName (piece, name);

        if (! ns->isVariable (name.get()))
            return target;

        target.variable = ns->getVariableID (name.get());
        n += Parser::skipSpaces (piece + n);

        if (piece[n] != '.')
        {
            target.valid = isBlankStr (piece + n);
            return target;
        }

        const int classId = getVariableUserClass (target.variable);

        if (classId == -1)
            return target;

        StrStack<64> member;
        const int start = n + 1 + Parser::skipSpaces (piece + n + 1);

        if (! Parser::isNameStart (piece[start]))
            return target;

        n = start + Parser::readName (piece + start, member);
        NameSpace* cns = getClassEntry (classId).nameSpace;

        if (! isBlankStr (piece + n) || cns == nullptr || ! cns->isVariable (member.get()))
            return target;

        target.classId = classId;
        target.member = cns->getVariableID (member.get());
        target.valid = true;
        return target;
    }

    void Interpreter::parse_function_dynamic (int opcode, const char* args, NameSpace* ns)
    {
        const int n = countArguments (args);

        if (n < 1)
            throwScriptError ("Interpreter::parse_function_dynamic(): too few arguments for function\n");

        if (n == 2)
        {
            auto pieces = splitTopLevel (args, ',');
            StrStack<64> second;
            const bool named = Parser::isNameStart (Parser::nextSymbol (pieces[1].get()));

            if (named)
                Parser::readName (pieces[1].get(), second);

            const bool array = named && ns->isArray (second.get()) && isBlankStr (pieces[1].get() + Parser::skipSpaces (pieces[1].get()) + second.size());

            if (array)
                parse_expression_array (pieces[1].get(), ns);
            else
                parse_expression (pieces[1].get(), ns);

            parse_expression (pieces[0].get(), ns);
            code.append (opcode);
            code.append (ns->getIndex());
            code.append (array ? -1 : 1);
            return;
        }

        parse_args (n, args, nullptr, ns);
        code.append (opcode);
        code.append (ns->getIndex());
        code.append (n - 1);
    }

    void Interpreter::parse_function_yield (const char* text, NameSpace* ns)
    {
        const int f = ns->getScopeFunctionID();

        if (f == -1 || ns->getParent() == nullptr)
            throwScriptError ("Interpreter::parse_function_yield(): can't yield from this statement\n");

        if (isBlankStr (text))
        {
            code.append (op::PUSH_CONST);
            code.append (intConstant (ns, 0));
        }
        else
        {
            parse_expression (text, ns);
        }

        code.append (op::YIELD);
        code.append (f);

        for (int i = 0; i < getFunctionEntry (f).arguments.size(); ++i)
            code.append (op::POP);
    }

    const UserArray* Interpreter::getDeclaredArray (int arrayId) const
    {
        const int index = arrayId & 0xffff, slot = (arrayId >> 16) & 0xffff;

        if (arrayId < 0 || index >= nameSpaces.size() || nameSpaces[index] == nullptr || slot >= nameSpaces[index]->getArrayHandles().size())
            return nullptr;

        return getArray (nameSpaces[index]->getArrayHandles()[slot]);
    }

    void Interpreter::parse_args (int count, const char* args, const char* argText, NameSpace* ns)
    {
        Vector<Str> pieces;

        for (auto piece : (isBlankStr (args) ? TopLevelPieces() : splitTopLevel (args, ',')))
        {
            if (isBlankStr (piece.get()))
                break;

            pieces.append (textPart (piece.get(), piece.size()));
        }

        auto entries = argText != nullptr ? splitTopLevel (argText, ',') : TopLevelPieces();
        auto entryText = [&entries] (int i) -> Str
        {
            if (i >= entries.size())
                return Str();

            const char* t = entries[i].get();
            const int b = Parser::skipSpaces (t);
            int e = entries[i].size();

            while (e > b && isStatementBlank (t[e - 1]))
                --e;

            return textPart (t + b, e - b);
        };

        // A last "..." entry makes that and every later argument a variable-length tail; the
        // argument before the tail is the format.
        int tailFrom = -1;

        for (int i = 0; i < entries.size(); ++i)
            if (entryText (i) == Str ("..."))
                tailFrom = i;

        int formatAt = -1;

        if (tailFrom >= 0 && pieces.size() >= tailFrom)
        {
            if (tailFrom == 0 || pieces.isEmpty())
                throwScriptError ("Interpreter::parse_args(): bad variable-length argument\n");

            formatAt = tailFrom - 1;
        }

        if (formatAt >= 0 && formatAt < pieces.size())
        {
            const int conversions = countFormatConversions (pieces[formatAt].get());
            const int given = pieces.size() - formatAt;
            const Str shown = trimmedText (pieces[formatAt].get());

            if (conversions >= 0 && given > conversions + 1)
                throwScriptError ("Interpreter::parse_args(): too many arguments for format %s\n", shown.get());

            if (conversions >= 0 && given < conversions + 1)
                throwScriptError ("Interpreter::parse_args(): too few arguments for format %s\n", shown.get());
        }

        Vector<bool> isArray;

        for (int i = 0; i < pieces.size(); ++i)
        {
            const int e = tailFrom >= 0 && i >= tailFrom ? tailFrom - 1 : i;
            isArray.append (e >= 0 && entryText (e) == Str ("[]"));
        }

        if (pieces.size() > count && tailFrom < 0)
            throwScriptError ("Interpreter::parse_args(): too many arguments for function with %d arguments\n", count);

        if (pieces.size() < count)
        {
            if (argText == nullptr)
                throwScriptError ("Interpreter::parse_args(): too few arguments\n");

            for (int i = pieces.size(); i < count; ++i)
            {
                const Str d = entryText (i);

                if (d.isEmpty())
                    throwScriptError ("Interpreter::parse_args(): can't read %d default argument\n", i);

                if (d == Str ("[]"))
                    throwScriptError ("Interpreter::parse_args(): too few arguments\n");

                pieces.append (d);
                isArray.append (false);
            }

            // The rest of the specification past the parameters must be empty or the tail.
            for (int i = count; i < entries.size(); ++i)
            {
                const Str rest = entryText (i);

                if (! rest.isEmpty() && ! (rest == Str ("...") && i == entries.size() - 1))
                    throwScriptError ("Interpreter::parse_args(): too many default arguments\n");
            }
        }

        for (int i = pieces.size() - 1; i >= 0; --i)
        {
            if (isArray[i])
                parse_expression_array (pieces[i].get(), ns);
            else
                parse_expression (pieces[i].get(), ns);
        }
    }

    void Interpreter::parse_expression_array (const char* text, NameSpace* ns)
    {
        NestingGuard guard (*this);
        const int start = Parser::skipSpaces (text);
        const char* t = text + start;

        if (Parser::isNameStart (*t))
        {
            StrStack<64> name;
            const int n = Parser::readName (t, name);

            // An array member of an object: [class object] [21 c] [15 m] [41 c].
            auto memberArray = [&] (int classId, int at)
            {
                at += Parser::expectSymbol (t + at, '.');
                StrStack<64> member;
                at += Parser::readName (t + at, member);
                Parser::expectSymbol (t + at, 0);
                NameSpace* cns = getClassEntry (classId).nameSpace;

                if (cns == nullptr || ! cns->isArray (member.get()))
                    throwScriptError ("Interpreter::parse_expression_array(): \"%s.%s\" is not a user array\n", name.get(), member.get());

                code.append (op::CLASS_ENTER);
                code.append (classId);
                code.append (op::PUSH_ARRAY_ID);
                code.append (cns->getArrayID (member.get()));
                code.append (op::CLASS_LEAVE_VALUE);
                code.append (classId);
            };

            if (ns->isVariable (name.get()))
            {
                const int v = ns->getVariableID (name.get());
                const int classId = getVariableUserClass (v);

                if (classId == -1)
                    throwScriptError ("Interpreter::parse_expression_array(): \"%s\" is not a user array\n", name.get());

                code.append (op::PUSH_VAR);
                code.append (v);
                memberArray (classId, n);
                return;
            }

            if (ns->isArray (name.get()))
            {
                const int a = ns->getArrayID (name.get());

                if (Parser::nextSymbol (t + n) == '[')
                {
                    const UserArray* array = getDeclaredArray (a);

                    if (array == nullptr || array->getElementType() != Variable::USER_CLASS)
                        throwScriptError ("Interpreter::parse_expression_array(): \"%s\" is not a user array\n", name.get());

                    StrStack<256> index;
                    const int at = n + readBlock (t + n, index, '[', ']');
                    parse_expression (index.get(), ns);
                    code.append (op::PUSH_ARRAY);
                    code.append (a);
                    memberArray (array->getElementClass(), at);
                    return;
                }

                Parser::expectSymbol (t + n, 0);
                code.append (op::PUSH_ARRAY_ID);
                code.append (a);
                return;
            }

            throwScriptError ("Interpreter::parse_expression_array(): \"%s\" is not a user array\n", name.get());
        }

        StrStack<256> inside;
        const int n = readBlock (t, inside, '(', ')');
        Parser::expectSymbol (t + n, 0);

        // A map literal has a top-level ':' (not "::") before its first top-level ','.
        bool map = false;
        {
            int depth = 0;
            const char* s = inside.get();

            for (int i = 0; s[i] != 0; ++i)
            {
                const char c = s[i];

                if (c == '"' || c == '\'')
                {
                    const int skip = c == '"' ? Parser::skipString (s + i) : Parser::skipCharacter (s + i);
                    i += (skip > 0 ? skip : 1) - 1;
                    continue;
                }

                if (c == '(' || c == '[' || c == '{') ++depth;
                else if (c == ')' || c == ']' || c == '}') --depth;
                else if (depth == 0 && c == ',') break;
                else if (depth == 0 && c == ':')
                {
                    if (s[i + 1] == ':') { ++i; continue; }
                    map = true;
                    break;
                }
            }
        }

        const int a = ns->addArray (Variable::INT, -1, nullptr);
        Vector<Str> items;

        for (auto piece : splitTopLevel (inside.get(), ','))
        {
            if (isBlankStr (piece.get()))
                break;

            items.append (textPart (piece.get(), piece.size()));
        }

        code.append (op::PUSH_CONST);
        code.append (intConstant (ns, map ? -1 : items.size()));
        code.append (op::ARRAY_CONSTRUCT);
        code.append (a);

        for (int i = 0; i < items.size(); ++i)
        {
            if (map)
            {
                auto kv = splitTopLevel (items[i].get(), ':');
                // Rejoin "::" pairs that the split cut.
                StrStack<64> key;
                int at = 0;
                key = kv[0];

                while (at + 2 < kv.size() && kv[at + 1].isEmpty())
                {
                    key.append ("::");
                    key.append (kv[at + 2]);
                    at += 2;
                }

                StrStack<256> value;

                for (int k = at + 1; k < kv.size(); ++k)
                {
                    if (k > at + 1) value.append (':');
                    value.append (kv[k]);
                }

                if (isBlankStr (key.get()))
                    break;

                if (isBlankStr (value.get()))
                    throwScriptError ("Interpreter::parse_expression_array(): bad value for \"%s\" key\n", trimmedText (key.get()).get());

                parse_expression (value.get(), ns);
                parse_expression (key.get(), ns);
            }
            else
            {
                parse_expression (items[i].get(), ns);
                code.append (op::PUSH_CONST);
                code.append (intConstant (ns, i));
            }

            code.append (op::POP_ARRAY);
            code.append (a);
        }

        code.append (op::PUSH_ARRAY_ID);
        code.append (a);
    }

    //==============================================================================
    // Declaration pre-pass.

    namespace
    {
        // "namespace", "using" and "class": the words the pre-pass acts on in both passes.
        inline bool isDeclarationKeyword (const char* word, int length) noexcept
        {
            return (length == 9 && std::memcmp (word, "namespace", 9) == 0)
                || (length == 5 && (std::memcmp (word, "using", 5) == 0 || std::memcmp (word, "class", 5) == 0));
        }

        /** The characters the pre-pass stops at: the end, a closing brace, a literal, a block
            and a name's first letter. It passes over any other one by one. */
        const std::array<bool, 256> prePassStops = []
        {
            std::array<bool, 256> t {};

            for (const unsigned char c : { '\0', '}', '"', '\'', '(', '{' })
                t[c] = true;

            for (int c = 0; c < 256; ++c)
                if (Parser::isNameStart ((char) c))
                    t[(size_t) c] = true;

            return t;
        }();
    }

    void Interpreter::parse_prototype (int pass, const char* text, NameSpace* ns)
    {
        NestingGuard guard (*this);
        int pos = 0;

        // What the pass does with a word at offset at, pos standing after it and its blanks.
        auto handleWord = [&] (int at, int length)
        {
            const char* const word = text + at;
            const char next = text[pos];

            auto isWord = [word, length] (const char* w, int n)
            {
                return length == n && std::memcmp (word, w, (size_t) n) == 0;
            };

            if (isWord ("namespace", 9))
            {
                Str path;
                pos += Parser::readName (text + pos, path);
                pos += Parser::expectSymbol (text + pos, '{') - 1;
                int begin = 0, end = 0;
                const int length = scanBlock (text + pos, '{', '}', begin, end);
                const int bodyAt = pos + begin;
                pos += length;
                NameSpace* target = ns->findNameSpace (path.get());

                if (target == nullptr)
                {
                    const char* p = path.get();
                    NameSpace* at = ns;

                    for (;;)
                    {
                        const char* sep = std::strstr (p, "::");
                        StrStack<64> segment;
                        segment.append (p, sep != nullptr ? (int) (sep - p) : -1);

                        if (segment.isEmpty())
                            throwScriptError ("Interpreter::parse_prototype(): bad namespace name \"%s\"\n", path.get());

                        NameSpace* child = at->findNameSpace (segment.get());
                        at = child != nullptr ? child : new NameSpace (at, segment.get());

                        if (sep == nullptr)
                            break;

                        p = sep + 2;
                    }

                    target = at;
                }

                withRun (text + bodyAt, end - begin, [&] (const char* body) { parse_prototype (pass, body, target); });
                return;
            }

            if (isWord ("using", 5))
            {
                StrStack<64> target;
                pos += Parser::readName (text + pos, target);

                if (pass == 1)
                {
                    NameSpace* found = nullptr;

                    for (NameSpace* s = ns->getParent(); s != nullptr && found == nullptr; s = s->getParent())
                        found = s->findNameSpace (target.get());

                    if (found == nullptr)
                        found = ns->findNameSpace (target.get());

                    if (found == nullptr)
                        throwScriptError ("Interpreter::parse_prototype(): can't find \"%s\" namespace\n", target.get());

                    ns->addUsing (found);
                }

                return;
            }

            if (isWord ("class", 5))
            {
                StrStack<64> className, baseName;
                pos += Parser::readName (text + pos, className);
                pos += Parser::skipSpaces (text + pos);
                bool qualifiedBase = false;

                if (text[pos] == ':')
                {
                    ++pos;
                    pos += Parser::readName (text + pos, baseName);
                    pos += Parser::skipSpaces (text + pos);
                    qualifiedBase = std::strstr (baseName.get(), "::") != nullptr;
                }

                if (std::strstr (className.get(), "::") != nullptr)
                    return;

                const char* baseText = baseName.isEmpty() || qualifiedBase ? nullptr : baseName.get();

                // A base declared later at this level is declared by the second pass.
                if (baseText != nullptr && ! ns->isClass (baseText) && ! isExternClass (baseText))
                    baseText = nullptr;

                const int classId = parse_user_class_prototype (className.get(), baseText, nullptr, ns);

                if (text[pos] == '{')
                {
                    int begin = 0, end = 0;
                    const int length = scanBlock (text + pos, '{', '}', begin, end);
                    const int bodyAt = pos + begin;
                    pos += length;

                    if (! qualifiedBase)
                        withRun (text + bodyAt, end - begin, [&] (const char* body)
                        {
                            parse_prototype (pass, body, getClassEntry (classId).nameSpace);
                        });
                }

                return;
            }

            if (pass == 1 && next == '(' && ns->getOwningClass() != -1)
            {
                const Str& owner = getClassEntry (ns->getOwningClass()).name;

                if (! isWord (owner.get(), owner.size()))
                    return;

                Str args, fname ("__");
                pos += readBlock (text + pos, args, '(', ')');
                fname.append (word, length);
                fname.append ("__");
                parse_function_prototype (fname.get(), args.get(), nullptr, ns);
                return;
            }

            // A type, a name and '(': a function prototype. The type lookups come last, for
            // the few words that stand in that shape.
            if (pass == 1 && Parser::isNameStart (next))
            {
                int m = 0;

                while (Parser::isNameCharacter (text[pos + m]))
                    ++m;

                const int after = pos + m + Parser::skipSpaces (text + pos + m);

                if (text[after] != '(')
                    return;

                StrStack<128> second, name;
                second.append (text + pos, m);
                name.append (word, length);
                const char* n = name.get();

                if (std::strstr (second.get(), "::") == nullptr && std::strcmp (second.get(), "operator") != 0
                        && (isBuiltinType (n) || ns->isClass (n) || isExternClass (n)))
                {
                    StrStack<256> args;
                    pos = after + readBlock (text + after, args, '(', ')');
                    parse_function_prototype (second.get(), args.get(), nullptr, ns);
                }

                return;
            }
        };

        // Whether the second pass could do anything at a word: a declaration keyword, a word
        // before '(' (a constructor in a class body), or a word, a name and '(' (a prototype).
        // At any other word it neither declares nor moves on.
        auto mattersToSecondPass = [&] (int at, int length)
        {
            const char next = text[pos];

            // Outside a class body a word before '(' is a call or a statement keyword.
            if (next == '(')
                return ns->getOwningClass() != -1 || isDeclarationKeyword (text + at, length);

            if (Parser::isNameStart (next))
            {
                int m = 0;

                while (Parser::isNameCharacter (text[pos + m]))
                    ++m;

                if (text[pos + m + Parser::skipSpaces (text + pos + m)] == '(')
                    return true;
            }

            return isDeclarationKeyword (text + at, length);
        };

        // The first pass over the text of the running parse records the words the second can
        // act on; the second walks that record instead of the text. Both visit the same places
        // in the same order, and a word inside what the second pass consumed is passed over.
        const bool top = prePassWords != nullptr && prePassWords->text == text;
        const bool record = top && pass == 0;

        if (top && pass == 1 && prePassWords->wordsRecorded)
        {
            for (const auto& w : prePassWords->words)
            {
                if (w.at < pos)
                    continue;

                pos = w.next;
                handleWord (w.at, w.length);
            }

            return;
        }

        if (record)
            prePassWords->words.clear();

        for (;;)
        {
            while (! prePassStops[(unsigned char) text[pos]])
                ++pos;

            const char c = text[pos];

            if (c == 0 || c == '}')
                break;

            if (c == '"')
            {
                const int n = Parser::skipString (text + pos);
                pos += n > 0 ? n : 1;
                continue;
            }

            if (c == '\'')
            {
                const int n = Parser::skipCharacter (text + pos);
                pos += n > 0 ? n : 1;
                continue;
            }

            if (c == '(' || c == '{')
            {
                const char close = c == '(' ? ')' : '}';
                int begin = 0, end = 0;

                pos += scanBlock (text + pos, c, close, begin, end);

                continue;
            }

            // The word is looked at in place; it is copied only for the lookups that need it.
            const int at = pos;
            int length = 1;

            while (Parser::isNameCharacter (text[at + length]))
                ++length;

            pos += length;
            pos += Parser::skipSpaces (text + pos);

            if (record && mattersToSecondPass (at, length))
                prePassWords->words.push_back ({ at, length, pos });

            // The first pass acts only on the three declaration keywords.
            if (pass == 0 && ! isDeclarationKeyword (text + at, length))
                continue;

            handleWord (at, length);
        }

        if (record)
            prePassWords->wordsRecorded = true;
    }

    //==============================================================================
    // User classes.

    NameSpace::ClassEntry& Interpreter::getClassEntry (int classId)
    {
        const int index = classId & 0xffff;
        const int slot = (classId >> 16) & 0xffff;

        if (classId < 0 || index >= nameSpaces.size() || nameSpaces[index] == nullptr || slot >= nameSpaces[index]->getClasses().size())
            throwScriptError ("Interpreter::getClassEntry(): bad class id %d\n", classId);

        return nameSpaces[index]->getClasses()[slot];
    }

    int Interpreter::getVariableUserClass (int variable) const
    {
        const int index = variable & 0xffff;
        const int slot = (variable >> 16) & 0xffff;

        if (variable < 0 || index >= nameSpaces.size() || nameSpaces[index] == nullptr || slot >= nameSpaces[index]->getValues().size())
            return -1;

        const Variable& v = nameSpaces[index]->getValues()[slot];
        return v.getType() == Variable::USER_CLASS ? v.getClassLane() : -1;
    }

    int Interpreter::parse_user_class_prototype (const char* name, const char* base, const char* body, NameSpace* ns)
    {
        const int ownSlot = ns->findOwnClassSlot (name);
        int classId = ownSlot >= 0 ? ownSlot * 65536 + ns->getIndex() : -1;

        if (classId == -1)
        {
            classId = ns->addClass (name);
            auto* body = new NameSpace (ns, name);
            body->setOwningClass (classId);
            getClassEntry (classId).nameSpace = body;
        }
        else if (body != nullptr && getClassEntry (classId).start != -1)
        {
            throwScriptError ("Interpreter::parse_user_class_prototype(): user class \"%s\" is already defined\n", name);
        }

        int baseId = -1;

        if (base != nullptr)
        {
            if (ns->isClass (base))
                baseId = ns->getClassID (base);
            else if (! isExternClass (base))
                throwScriptError ("Interpreter::parse_user_class_prototype(): can't find \"%s\" base class\n", base);

            if (baseId == classId)
                throwScriptError ("Interpreter::parse_user_class_prototype(): can't find \"%s\" base class\n", base);
        }

        auto* record = classes[getClassEntry (classId).userClass];
        record->setBaseClass (baseId);

        if (body == nullptr)
            return classId;

        // A class on an extern base keeps a map from native objects to script objects; it is
        // emptied once here, in the declaring code, not at every construction.
        const int externBase = base != nullptr && baseId == -1 ? get_extern_class (base) : -1;
        int registry = -1;

        if (externBase != -1)
        {
            registry = ns->addArray (Variable::USER_CLASS, classId, nullptr);
            ns->getArrays().last().used = 1;
            code.append (op::PUSH_CONST);
            code.append (intConstant (ns, -1));
            code.append (op::ARRAY_CONSTRUCT);
            code.append (registry);
        }

        code.append (op::JUMP);
        const int skip = code.size();
        code.append (0);
        getClassEntry (classId).start = code.size();

        if (externBase != -1)
            generateExternBaseMembers (classId, externBase, base, registry);

        parseAt (body, textBase, getClassEntry (classId).nameSpace);

        classes[getClassEntry (classId).userClass]->setBaseClass (baseId);
        getClassEntry (classId).end = code.size();
        code.append (op::RETURN);
        code[skip] = code.size();
        return classId;
    }

    void Interpreter::parse_user_class_constructor (int classId, const char* args, NameSpace* ns)
    {
        auto& entry = getClassEntry (classId);
        Str constructor ("__");
        constructor.append (entry.name);
        constructor.append ("__");
        NameSpace* cns = entry.nameSpace;
        const int n = countArguments (args);

        if (cns != nullptr && cns->isFunction (constructor.get()))
        {
            const int f = cns->getFunctionID (constructor.get(), n);

            if (getFunctionEntry (f).access != 0)
                throwScriptError ("parse_user_class_constructor(): \"%s\" constructor is not accessible from this scope\n", constructor.get());

            parse_function_begin (f, args, ns);
            code.append (op::CLASS_CONSTRUCT);
            code.append (classId);
            code.append (getFunctionEntry (f).arguments.size());
            parse_function_end (f, args, ns);
            return;
        }

        if (n != 0)
            throwScriptError ("Interpreter::parse_user_class_constructor(): too many arguments\n");

        code.append (op::CLASS_CONSTRUCT);
        code.append (classId);
        code.append (0);
    }

    void Interpreter::parse_user_class (int classId, int opcode, const char* member, NameSpace* ns)
    {
        auto emit = [this] (int w) { code.append (w); };
        StrStack<64> m;
        int pos = Parser::readName (member, m);
        pos += Parser::skipSpaces (member + pos);
        const char* rest = member + pos;
        const char* name = m.get();

        // The class of the chain that has the member, nearest first.
        int d = classId;
        int searched = classId;

        for (int depth = 0; d != -1; ++depth)
        {
            if (depth > NameSpace::maxLookupDepth)
                throwScriptError ("Interpreter::parse_user_class(): unknown \"%s\" class member \"%s\"\n", getClassEntry (searched).name.get(), name);

            searched = d;
            NameSpace* cns = getClassEntry (d).nameSpace;

            if (cns != nullptr && cns->checkName (name))
                break;

            d = classes[getClassEntry (d).userClass]->getBaseClass();
        }

        if (d == -1)
            throwScriptError ("Interpreter::parse_user_class(): unknown \"%s\" class member \"%s\"\n", getClassEntry (searched).name.get(), name);

        NameSpace* dns = getClassEntry (d).nameSpace;

        // Private members are visible to their class and the classes derived from it.
        {
            int access = 0;

            for (auto& v : dns->getVariables())   if (access == 0 && std::strcmp (v.name.get(), name) == 0) access = v.access;
            for (auto& a : dns->getArrays())      if (access == 0 && std::strcmp (a.name.get(), name) == 0) access = a.access;
            for (auto& f : dns->getFunctions())   if (access == 0 && std::strcmp (f.name.get(), name) == 0) access = f.access;

            if (access != 0)
            {
                bool allowed = false;

                for (int c = ns->getScopeClassID(), depth = 0; c != -1 && ! allowed && depth <= NameSpace::maxLookupDepth; ++depth)
                {
                    allowed = c == d;
                    c = classes[getClassEntry (c).userClass]->getBaseClass();
                }

                if (! allowed)
                    throwScriptError ("Interpreter::parse_user_class(): \"%s\" class member is not accessible from this scope\n", name);
            }
        }

        auto isAlone = [] (const char* t) { return isBlankStr (t); };

        bool ownVariable = false, ownArray = false, ownFunction = false;

        for (auto& v : dns->getVariables())   ownVariable = ownVariable || std::strcmp (v.name.get(), name) == 0;
        for (auto& a : dns->getArrays())      ownArray = ownArray || std::strcmp (a.name.get(), name) == 0;
        for (auto& f : dns->getFunctions())   ownFunction = ownFunction || std::strcmp (f.name.get(), name) == 0;

        if (ownVariable)
        {
            const int v = dns->getVariableID (name);
            StrStack<256> index;
            int p = 0;

            if (rest[0] == '[')
                p = readBlock (rest, index, '[', ']');

            if (rest[0] == '[' && isAlone (rest + p))
            {
                if (opcode != op::CLASS_LEAVE_VALUE)
                    throwScriptError ("Interpreter::parse_user_class(): unknown operation for \"%s\" variable\n", name);

                parse_expression (index.get(), ns);
                emit (op::CLASS_MEMBER_ELEMENT); emit (d); emit (v);
                return;
            }

            if (rest[0] == '.')
            {
                StrStack<64> selection;
                int q = 1 + Parser::skipSpaces (rest + 1);

                while (Parser::isNameCharacter (rest[q]) || rest[q] == ':' || rest[q] == '~')
                    selection.append (rest[q++]);

                if (isAlone (rest + q))
                {
                    if (opcode != op::CLASS_LEAVE_VALUE)
                        throwScriptError ("Interpreter::parse_user_class(): unknown operation for \"%s\" variable\n", name);

                    emit (op::CLASS_MEMBER_SWIZZLE); emit (d); emit (v); emit (get_swizzle (selection.get()));
                    return;
                }
            }

            if (isAlone (rest))
            {
                if (opcode != op::CLASS_LEAVE_VALUE)
                    throwScriptError ("Interpreter::parse_user_class(): unknown operation for \"%s\" variable\n", name);

                emit (op::CLASS_MEMBER); emit (d); emit (v);
                return;
            }

            emit (op::CLASS_ENTER); emit (d);
            parse_variable (v, rest, ns);
            emit (op::CLASS_LEAVE); emit (d);
            return;
        }

        if (ownArray)
        {
            const int a = dns->getArrayID (name);

            if (rest[0] == '[')
            {
                StrStack<256> index;
                const int p = readBlock (rest, index, '[', ']');
                const char* after = rest + p + Parser::skipSpaces (rest + p);

                if (isAlone (after) && opcode == op::CLASS_LEAVE_VALUE)
                {
                    parse_expression (index.get(), ns);
                    emit (op::CLASS_MEMBER_ARRAY); emit (d); emit (a);
                    return;
                }

                emit (op::CLASS_ENTER); emit (d);
                parse_user_array_variable (a, index.get(), after, ns);
                emit (op::CLASS_LEAVE); emit (d);
                return;
            }

            if (rest[0] == '.')
            {
                StrStack<256> method, args;
                int p = 1 + Parser::readName (rest + 1, method);
                p += readBlock (rest + p, args, '(', ')');
                Parser::expectSymbol (rest + p, 0);
                emit (op::CLASS_ENTER); emit (d);
                parse_user_array_function (a, method.get(), args.get(), ns);
                emit (opcode); emit (d);
                return;
            }

            if (rest[0] == '=' && rest[1] != '=')
            {
                emit (op::CLASS_ENTER); emit (d);
                parse_expression_array (rest + 1, ns);
                emit (op::POP_ARRAY_ID); emit (a);
                emit (op::CLASS_LEAVE); emit (d);
                return;
            }

            throwScriptError ("Interpreter::parse_user_class(): arrays can't be used in expressions\n");
        }

        if (ownFunction && rest[0] == '(')
        {
            StrStack<256> args;
            const int p = readBlock (rest, args, '(', ')');
            Parser::expectSymbol (rest + p, 0);
            const int n = countArguments (args.get());

            if (! dns->isFunction (name, n))
                throwScriptError ("Interpreter::parse_user_class(): unknown \"%s\" class function \"%s\" with %d arguments\n", getClassEntry (d).name.get(), name, n);

            const int f = dns->getFunctionID (name, n);

            if (nameSpaces[f & 0xffff]->getScopeClassID() == -1)
                throwScriptError ("Interpreter::parse_user_class(): unknown \"%s\" class function \"%s\" with %d arguments\n", getClassEntry (d).name.get(), name, n);

            parse_function_begin (f, args.get(), ns);
            emit (op::CLASS_CALL_VIRTUAL); emit (d); emit (f); emit (getFunctionEntry (f).arguments.size());
            parse_function_end (f, args.get(), ns);
            emit (opcode); emit (d);
            return;
        }

        if (std::strcmp (name, "call") == 0 && rest[0] == '(')
        {
            // obj.call(name, args...): the object waits in a scratch register while the
            // arguments are pushed, then goes on top for the dynamic method call.
            StrStack<256> args;
            const int p = readBlock (rest, args, '(', ')');
            Parser::expectSymbol (rest + p, 0);
            emit (op::POP_T0);
            parse_class_function_dynamic_begin (args.get(), ns);
            emit (op::PUSH_T0);
            parse_class_function_dynamic_end (args.get(), ns);

            if (opcode == op::CLASS_LEAVE_DROP)
                emit (op::POP);

            return;
        }

        throwScriptError ("Interpreter::parse_user_class(): unknown \"%s\" class member \"%s\"\n", getClassEntry (d).name.get(), name);
    }

    //==============================================================================
    // Extern-class calls, dynamic method calls and constructors by name.

    int Interpreter::getVariableExternClass (int variable) const
    {
        const int index = variable & 0xffff;
        const int slot = (variable >> 16) & 0xffff;

        if (variable < 0 || index >= nameSpaces.size() || nameSpaces[index] == nullptr || slot >= nameSpaces[index]->getValues().size())
            return -1;

        const Variable& v = nameSpaces[index]->getValues()[slot];
        return v.getType() == Variable::EXTERN_CLASS ? v.getClassLane() : -1;
    }

    namespace
    {
        /** Reads m(args) and checks that nothing follows the list. */
        void readMemberCall (const char* member, Str& name, Str& args)
        {
            int pos = Parser::readName (member, name);
            pos += Parser::expectSymbol (member + pos, '(') - 1;
            pos += Parser::readBlock (member + pos, args, '(', ')');
            Parser::expectSymbol (member + pos, 0);
        }
    }

    void Interpreter::parse_extern_class_begin (int e, const char* member, NameSpace* ns)
    {
        ExternClassBase* c = getExternClass (e);
        StrStack<256> name, args;
        Parser::readName (member, name);

        if (c != nullptr && c->is_function (name.get()))
        {
            readMemberCall (member, name, args);
            const int j = c->get_function (name.get(), countArguments (args.get()));
            const Str& argText = c->get_function_default_args (j);
            parse_args (c->get_function_num_args (j), args.get(), argText.isEmpty() ? nullptr : argText.get(), ns);
            return;
        }

        if (std::strcmp (name.get(), "call") != 0)
            throwScriptError ("Interpreter::parse_extern_class_begin(): unknown \"%s\" class member \"%s\"\n", getExternClassName (e), name.get());

        readMemberCall (member, name, args);
        parse_class_function_dynamic_begin (args.get(), ns);
    }

    void Interpreter::parse_extern_class_end (int e, int opcode, const char* member, NameSpace* ns)
    {
        ExternClassBase* c = getExternClass (e);
        StrStack<256> name, args;
        Parser::readName (member, name);

        if (c != nullptr && c->is_function (name.get()))
        {
            readMemberCall (member, name, args);
            code.append (opcode);
            code.append (e);
            code.append (c->get_function (name.get(), countArguments (args.get())));
            return;
        }

        if (std::strcmp (name.get(), "call") != 0)
            throwScriptError ("Interpreter::parse_extern_class_end(): unknown \"%s\" class member \"%s\"\n", getExternClassName (e), name.get());

        readMemberCall (member, name, args);
        parse_class_function_dynamic_end (args.get(), ns);

        if (opcode == op::EXTERN_CALL_DROP)
            code.append (op::POP);
    }

    namespace
    {
        bool secondPieceIsArray (const char* args, NameSpace* ns)
        {
            auto pieces = splitTopLevel (args, ',');

            if (pieces.size() != 2 || ! Parser::isNameStart (Parser::nextSymbol (pieces[1].get())))
                return false;

            StrStack<64> name;
            const int n = Parser::readName (pieces[1].get(), name);
            return ns->isArray (name.get()) && isBlankStr (pieces[1].get() + n);
        }
    }

    void Interpreter::parse_class_function_dynamic_begin (const char* args, NameSpace* ns)
    {
        const int n = countArguments (args);

        if (n < 1)
            throwScriptError ("Interpreter::parse_class_function_dynamic_begin(): too few arguments for function\n");

        if (n == 2)
        {
            auto pieces = splitTopLevel (args, ',');

            if (secondPieceIsArray (args, ns))
                parse_expression_array (pieces[1].get(), ns);
            else
                parse_expression (pieces[1].get(), ns);

            parse_expression (pieces[0].get(), ns);
            return;
        }

        parse_args (n, args, nullptr, ns);
    }

    void Interpreter::parse_class_function_dynamic_end (const char* args, NameSpace* ns)
    {
        const int n = countArguments (args);

        if (n < 1)
            throwScriptError ("Interpreter::parse_class_function_dynamic_end(): too few arguments for function\n");

        code.append (op::CALL_METHOD_DYNAMIC);
        code.append (n == 2 ? (secondPieceIsArray (args, ns) ? -1 : 1) : n - 1);
    }

    void Interpreter::parse_extern_class_constructor (int e, const char* args, NameSpace* ns)
    {
        ExternClassBase* c = getExternClass (e);

        if (c == nullptr)
            throwScriptError ("Interpreter::parse_extern_class_constructor(): bad class %d\n", e);

        const int i = c->get_constructor (countArguments (args));
        const Str& argText = c->get_constructor_default_args (i);
        parse_args (c->get_constructor_num_args (i), args, argText.isEmpty() ? nullptr : argText.get(), ns);
        code.append (op::EXTERN_CONSTRUCT);
        code.append (e);
        code.append (i);
    }

    void Interpreter::parse_class_constructor (const char* args, NameSpace* ns)
    {
        const int n = countArguments (args);

        if (n < 1)
            throwScriptError ("Interpreter::parse_class_constructor(): too few arguments for constructor\n");

        parse_args (n, args, nullptr, ns);
        code.append (op::CONSTRUCT_BY_NAME);
        code.append (ns->getIndex());
        code.append (n - 1);
    }

    //==============================================================================
    void Interpreter::generateExternBaseMembers (int classId, int externBase, const char* baseName, int registry)
    {
        NameSpace* cns = getClassEntry (classId).nameSpace;
        ExternClassBase* e = getExternClass (externBase);

        const int native = cns->addVariable (Variable::EXTERN_CLASS, externBase, "extern");
        cns->getVariables().last().used = 1;

        const int check2 = UserArray::getFunction ("check", 2);
        const int append2 = UserArray::getFunction ("append", 2);

        // Declares a method whose arguments stay on the stack, and opens its code behind a skip
        // jump; the returned position is the jump's operand.
        auto begin = [&] (const char* name, int count, const Str& defaults) -> int
        {
            const int id = cns->addFunction (name, count);
            auto* fns = new NameSpace (cns, nullptr);
            fns->setOwningFunction (id);
            auto pieces = splitTopLevel (defaults.get(), ',');

            for (int i = 0; i < count; ++i)
            {
                NameSpace::Argument a;

                if (i < pieces.size())
                {
                    const char* t = pieces[i].get();
                    int b = Parser::skipSpaces (t), end = pieces[i].size();

                    while (end > b && isStatementBlank (t[end - 1]))
                        --end;

                    a.defaultText = textPart (t + b, end - b);
                }

                getFunctionEntry (id).arguments.append (a);
            }

            getFunctionEntry (id).body = fns;
            code.append (op::JUMP);
            const int jump = code.size();
            code.append (0);
            getFunctionEntry (id).start = code.size();
            cns->getFunctionAddresses()[(id >> 16) & 0xffff] = code.size();
            cns->updateTables();
            return jump;
        };

        auto end = [&] (int jump)
        {
            code.append (op::RETURN);
            code[jump] = code.size();
        };

        // Registers the native object in the variable extern with the current object and
        // returns it.
        auto registerNative = [&]
        {
            code.append (op::POP_VAR);      code.append (native);
            code.append (op::PUSH_THIS);    code.append (classId);
            code.append (op::PUSH_VAR);     code.append (native);
            code.append (op::ARRAY_FUNCTION); code.append (registry); code.append (append2);
            code.append (op::POP);
            code.append (op::PUSH_VAR);     code.append (native);
        };

        {
            const int jump = begin ("cast", 1, Str());
            auto* fns = getFunctionEntry (cns->getFunctionID ("cast", 1)).body;
            const int u = fns->addVariable (Variable::INT, -1, nullptr);
            fns->getVariables().last().used = 1;
            code.append (op::POP_VAR);      code.append (u);
            code.append (op::PUSH_CONST);   code.append (intConstant (cns, 0));
            code.append (op::PUSH_VAR);     code.append (u);
            code.append (op::ARRAY_FUNCTION); code.append (registry); code.append (check2);
            end (jump);
        }

        {
            const int jump = begin ("set_extern", 1, Str());
            registerNative();
            end (jump);
        }

        Str constructor ("__");
        constructor.append (baseName);
        constructor.append ("__");

        for (int i = 0; i < e->get_num_constructors(); ++i)
        {
            const int jump = begin (constructor.get(), e->get_constructor_num_args (i), e->get_constructor_default_args (i));
            code.append (op::EXTERN_CONSTRUCT); code.append (externBase); code.append (i);
            registerNative();
            end (jump);
        }

        for (int j = 0; j < e->get_num_functions(); ++j)
        {
            const Str& name = e->get_function_name (j);
            const int count = e->get_function_num_args (j);
            if (cns->findOwnFunctionSlot (name.get(), count) >= 0)
                continue;

            const int jump = begin (name.get(), count, e->get_function_default_args (j));
            code.append (op::PUSH_VAR);     code.append (native);
            code.append (op::EXTERN_CALL);  code.append (externBase); code.append (j);
            end (jump);
        }
    }
}
