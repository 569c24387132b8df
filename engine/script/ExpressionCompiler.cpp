#include "engine/script/ExpressionCompiler.h"

#include "engine/core/Format.h"
#include "engine/core/Map.h"
#include "engine/core/Parser.h"
#include "engine/core/StrStack.h"
#include "engine/core/StrUtils.h"
#include "engine/script/ExternVariableBase.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/UserArray.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kvn
{
    namespace
    {
        // Operand kinds.
        enum
        {
            OPERAND_CONSTANT = 0,
            OPERAND_VARIABLE = 1,
            OPERAND_VARIABLE_ELEMENT = 2,
            OPERAND_VARIABLE_SWIZZLE = 3,
            OPERAND_EXTERN = 4,
            OPERAND_EXTERN_ELEMENT = 5,
            OPERAND_EXTERN_SWIZZLE = 6,
            OPERAND_ARRAY_ELEMENT = 8,
            OPERAND_ARRAY_ELEMENT2 = 9,
            OPERAND_ARRAY_SWIZZLE = 10,
            OPERAND_CALL = 11,
            OPERAND_CALL_DYNAMIC = 12,
            OPERAND_THREAD = 13,
            OPERAND_CALL_ELEMENT = 14,
            OPERAND_CALL_SWIZZLE = 15,
            OPERAND_ARRAY_METHOD = 16,
            OPERAND_USER_CAST = 17,
            OPERAND_NEW_USER_CLASS = 18,
            OPERAND_USER_MEMBER = 19,
            OPERAND_ELEMENT_USER_MEMBER = 20,
            OPERAND_USER_MEMBER_USER = 21,
            OPERAND_ELEMENT_USER_MEMBER_USER = 22,
            OPERAND_EXTERN_CAST = 24,
            OPERAND_NEW_EXTERN_CLASS = 25,
            OPERAND_EXTERN_MEMBER = 26,
            OPERAND_ELEMENT_EXTERN_MEMBER = 27,
            OPERAND_USER_MEMBER_EXTERN = 28,
            OPERAND_ELEMENT_USER_MEMBER_EXTERN = 29,
            OPERAND_CALL_METHOD = 30,
            OPERAND_NEW_BY_NAME = 31,
            OPERAND_THIS = 23
        };

        // Operator kinds.
        enum
        {
            OPERATOR_PRE_INC = 32,
            OPERATOR_PRE_DEC = 33,
            OPERATOR_POST_INC = 34,
            OPERATOR_POST_DEC = 35,
            OPERATOR_NOT = 36,
            OPERATOR_COMPLEMENT = 37,
            OPERATOR_PLUS = 38,
            OPERATOR_MINUS = 39,
            OPERATOR_MUL = 40,
            OPERATOR_AND_AND = 56,
            OPERATOR_OR_OR = 57,
            OPERATOR_PAREN = 58
        };

        int expressionPrecedence (int kind) noexcept
        {
            if (kind >= 32 && kind <= 35) return 13;
            if (kind >= 36 && kind <= 39) return 12;
            if (kind >= 40 && kind <= 42) return 11;
            if (kind == 43 || kind == 44) return 10;
            if (kind == 45 || kind == 46) return 9;
            if (kind >= 52 && kind <= 55) return 8;
            if (kind == 50 || kind == 51) return 7;

            switch (kind)
            {
                case 47: return 6;
                case 48: return 5;
                case 49: return 4;
                case 56: return 3;
                case 57: return 2;
                default: return 1;
            }
        }

        // Stack form of each binary operator kind 40..55; the variable and constant forms follow.
        struct BinaryForms { int stack, variable, constant; };

        BinaryForms binaryForms (int kind) noexcept
        {
            switch (kind)
            {
                case 40: return { op::MUL, op::MUL_VAR, op::MUL_CONST };
                case 41: return { op::DIV, op::DIV_VAR, op::DIV_CONST };
                case 42: return { op::MOD, op::MOD_VAR, op::MOD_CONST };
                case 43: return { op::ADD, op::ADD_VAR, op::ADD_CONST };
                case 44: return { op::SUB, op::SUB_VAR, op::SUB_CONST };
                case 45: return { op::SHL, op::SHL_VAR, op::SHL_CONST };
                case 46: return { op::SHR, op::SHR_VAR, op::SHR_CONST };
                case 47: return { op::AND, op::AND_VAR, op::AND_CONST };
                case 48: return { op::XOR, op::XOR_VAR, op::XOR_CONST };
                case 49: return { op::OR, op::OR_VAR, op::OR_CONST };
                case 50: return { op::EQ, op::EQ_VAR, op::EQ_CONST };
                case 51: return { op::NE, op::NE_VAR, op::NE_CONST };
                case 52: return { op::LE, op::LE_VAR, op::LE_CONST };
                case 53: return { op::GE, op::GE_VAR, op::GE_CONST };
                case 54: return { op::LT, op::LT_VAR, op::LT_CONST };
                case 55: return { op::GT, op::GT_VAR, op::GT_CONST };
                default: return { -1, -1, -1 };
            }
        }

        /** An operator read by the tokenizer: its kind only. */
        struct OperatorToken
        {
            int kind = -1;
        };

        bool isExpressionBlank (char c) noexcept   { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
        bool isDigitChar (char c) noexcept         { return c >= '0' && c <= '9'; }

        /** True for a character the literal reader takes into a constant after its digits. */
        bool isLiteralTail (char c) noexcept
        {
            switch (c)
            {
                case '.': case 'x': case 'X': case 'a': case 'b': case 'c': case 'd': case 'e': case 'f': case 'l':
                case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'L':
                    return true;
                default:
                    return isDigitChar (c);
            }
        }

        bool isSelectionChar (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigitChar (c) || c == '_' || c == ':' || c == '~';
        }

        /** Reads the component selection after a dot at text[0]; returns the characters used. */
        int readSelection (const char* text, Str& out)
        {
            int pos = 1;
            pos += Parser::skipSpaces (text + pos);
            out.setEmpty();

            while (isSelectionChar (text[pos]))
                out.append (text[pos++]);

            return pos;
        }

        /** Reads a member name after a dot, with the argument lists and indexes that follow it
            when brackets is set (else one argument list at most); returns the characters used. */
        int readMemberText (const char* text, Str& out, bool brackets)
        {
            int p = Parser::readName (text, out);

            while (Parser::nextSymbol (text + p) == '(' || (brackets && Parser::nextSymbol (text + p) == '['))
            {
                const char open = Parser::nextSymbol (text + p);
                StrStack<256> inner;
                p += Parser::readBlock (text + p, inner, open, open == '(' ? ')' : ']');
                out.append (open);
                out.append (inner);
                out.append (open == '(' ? ')' : ']');

                if (! brackets)
                    break;
            }

            return p;
        }

        /** Position of the ':' that ends the true branch of a ternary, outside brackets, literals
            and "::" of qualified names; -1 when there is none. */
        int findTernaryColon (const char* text)
        {
            int depth = 0;

            for (int i = 0; text[i] != 0; ++i)
            {
                const char c = text[i];

                if (c == '"')
                {
                    const int n = Parser::skipString (text + i);
                    i += (n > 0 ? n : 1) - 1;
                    continue;
                }

                if (c == '\'')
                {
                    const int n = Parser::skipCharacter (text + i);
                    i += (n > 0 ? n : 1) - 1;
                    continue;
                }

                if (c == '(' || c == '[' || c == '{') ++depth;
                else if (c == ')' || c == ']' || c == '}') --depth;
                else if (c == ':' && depth == 0)
                {
                    if (text[i + 1] == ':') { ++i; continue; }
                    return i;
                }
            }

            return -1;
        }

        bool isBlankText (const Str& s) noexcept
        {
            for (int i = 0; i < s.size(); ++i)
                if (! isExpressionBlank (s.get()[i]))
                    return false;

            return true;
        }
    }

    //==============================================================================
    namespace
    {
        /** Token vectors of finished compiles on this thread: nested and later compiles take
            them instead of building and freeing tokens every time. */
        thread_local std::vector<std::unique_ptr<ExpressionCompiler::Scratch>> spareScratch;
        constexpr size_t maxSpareScratch = 64;

        std::unique_ptr<ExpressionCompiler::Scratch> takeScratch()
        {
            if (spareScratch.empty())
            {
                spareScratch.reserve (maxSpareScratch);
                auto s = std::make_unique<ExpressionCompiler::Scratch>();
                s->queue.reserve (8);
                s->stack.reserve (8);
                return s;
            }

            auto s = std::move (spareScratch.back());
            spareScratch.pop_back();
            return s;
        }
    }

    ExpressionCompiler::ExpressionCompiler (Interpreter& i, NameSpace* ns)
        : interpreter (i), nameSpace (ns), scratch (takeScratch()), queue (scratch->queue), stack (scratch->stack),
          trueBranch (scratch->trueBranch), falseBranch (scratch->falseBranch)
    {
        stack.clear();
    }

    ExpressionCompiler::~ExpressionCompiler()
    {
        // A compile that met a hostile text may have grown them far; those are not kept. The
        // list's room was reserved when it was first used, so keeping one never allocates.
        if (queue.getCapacity() <= 256 && stack.getCapacity() <= 256 && spareScratch.size() < spareScratch.capacity())
            spareScratch.push_back (std::move (scratch));
    }

    void ExpressionCompiler::emit (int word)
    {
        interpreter.getCode().append (word);
    }

    void ExpressionCompiler::index (const Str& text)
    {
        interpreter.parse_expression (text.get(), nameSpace);
    }

    void ExpressionCompiler::compile (const char* text)
    {
        expression = text != nullptr ? text : "";
        tokenize (expression);
        generate();
    }

    //==============================================================================
    ExpressionCompiler::Token& ExpressionCompiler::nextToken()
    {
        if (tokenCount == queue.size())
            queue.append (Token());

        Token& t = queue[tokenCount++];
        t.reset();
        return t;
    }

    void ExpressionCompiler::popOperator()
    {
        const int kind = stack.last();
        stack.remove (stack.size() - 1);
        nextToken().kind = kind;
    }

    void ExpressionCompiler::moveOperators (int precedence)
    {
        while (! stack.isEmpty() && stack.last() != OPERATOR_PAREN && expressionPrecedence (stack.last()) >= precedence)
            popOperator();
    }

    void ExpressionCompiler::tokenize (const char* text)
    {
        int expect = -1;
        bool prefix = true;
        int depth = 0;
        int pos = 0;

        for (;;)
        {
            while (isExpressionBlank (text[pos]))
                ++pos;

            const char c = text[pos];

            if (c == 0)
                break;

            if (c == '?')
            {
                const char* rest = text + pos + 1;
                int used = 0;

                if (Parser::nextSymbol (rest) == '(')
                {
                    used = Parser::readBlock (rest, trueBranch, '(', ')');
                    used += Parser::expectSymbol (rest + used, ':');
                }
                else
                {
                    const int colon = findTernaryColon (rest);

                    if (colon < 0)
                        throwScriptError ("Interpreter::parse_expression(): can't parse ternary operator in \"%s\" expression\n", expression);

                    trueBranch.setEmpty();
                    trueBranch.append (rest, colon);
                    used = colon + 1;
                }

                rest += used;
                falseBranch.setEmpty();

                if (Parser::nextSymbol (rest) == '(')
                {
                    StrStack<256> inside;
                    const int n = Parser::readBlock (rest, inside, '(', ')');

                    if (Parser::nextSymbol (rest + n) == 0)
                        falseBranch = inside;
                    else
                        falseBranch.append (rest);
                }
                else
                {
                    falseBranch.append (rest);
                }

                if (isBlankText (trueBranch) || isBlankText (falseBranch))
                    throwScriptError ("Interpreter::parse_expression(): can't parse ternary operator in \"%s\" expression\n", expression);

                ternary = true;
                break;
            }

            if (c == '(')
            {
                if (expect == 0)
                    throwScriptError ("Interpreter::parse_expression(): error before '(' in \"%s\" expression\n", expression);

                stack.append (OPERATOR_PAREN);
                ++depth;
                expect = -1;
                prefix = true;
                ++pos;
                continue;
            }

            if (c == ')')
            {
                if (--depth < 0)
                    throwScriptError ("Interpreter::parse_expression(): some errors with count of '(' and ')' symbols in \"%s\" expression\n", expression);

                if (expect != 0)
                    throwScriptError ("Interpreter::parse_expression(): error before ')' in \"%s\" expression\n", expression);

                while (! stack.isEmpty() && stack.last() != OPERATOR_PAREN)
                    popOperator();

                if (! stack.isEmpty())
                    stack.remove (stack.size() - 1);

                expect = 0;
                prefix = false;
                ++pos;
                continue;
            }

            const char n = text[pos + 1];
            const bool arithmetic = c == '*' || c == '/' || c == '%' || c == '+' || c == '-' || c == '~'
                                 || (c == '!' && n != '=')
                                 || (c == '<' && n == '<')
                                 || (c == '>' && n == '>');

            if (arithmetic)
            {
                OperatorToken t;
                int length = 1;

                if (prefix)
                {
                    if (c == '+' && n == '+')       { t.kind = OPERATOR_PRE_INC; length = 2; }
                    else if (c == '-' && n == '-')  { t.kind = OPERATOR_PRE_DEC; length = 2; }
                    else if (c == '!')              t.kind = OPERATOR_NOT;
                    else if (c == '~')              t.kind = OPERATOR_COMPLEMENT;
                    else if (c == '+')              t.kind = OPERATOR_PLUS;
                    else if (c == '-')              t.kind = OPERATOR_MINUS;
                    else
                        throwScriptError ("Interpreter::parse_expression(): bad unary operator '%c' in \"%s\" expression\n", c, expression);

                    prefix = t.kind != OPERATOR_PRE_INC && t.kind != OPERATOR_PRE_DEC;
                    stack.append (t.kind);
                    pos += length;
                    continue;
                }

                if (c == '+' && n == '+')       { t.kind = OPERATOR_POST_INC; length = 2; }
                else if (c == '-' && n == '-')  { t.kind = OPERATOR_POST_DEC; length = 2; }
                else if (c == '*')              t.kind = 40;
                else if (c == '/')              t.kind = 41;
                else if (c == '%')              t.kind = 42;
                else if (c == '+')              t.kind = 43;
                else if (c == '-')              t.kind = 44;
                else if (c == '<')              { t.kind = 45; length = 2; }
                else if (c == '>')              { t.kind = 46; length = 2; }
                else
                    throwScriptError ("Interpreter::parse_expression(): unknown token '%c' in \"%s\" expression\n", c, expression);

                if (expect != 0)
                    throwScriptError ("Interpreter::parse_expression(): error before '%c' in \"%s\" expression\n", text[pos + length - 1], expression);

                moveOperators (expressionPrecedence (t.kind));
                stack.append (t.kind);
                pos += length;

                if (t.kind == OPERATOR_POST_INC || t.kind == OPERATOR_POST_DEC)
                {
                    expect = 0;
                    prefix = false;
                }
                else
                {
                    expect = 1;
                    prefix = true;
                }

                continue;
            }

            if (c == '=' || c == '!' || c == '<' || c == '>' || c == '&' || c == '|' || c == '^')
            {
                // The first of "==", "!=", "<=", ">=", "<", ">", "&&", "||", "&", "^", "|" that
                // the text starts with.
                OperatorToken t;
                int length = 0;

                switch (c)
                {
                    case '=': if (n == '=') { t.kind = 50; length = 2; } break;
                    case '!': if (n == '=') { t.kind = 51; length = 2; } break;
                    case '<': if (n == '=') { t.kind = 52; length = 2; } else { t.kind = 54; length = 1; } break;
                    case '>': if (n == '=') { t.kind = 53; length = 2; } else { t.kind = 55; length = 1; } break;
                    case '&': if (n == '&') { t.kind = 56; length = 2; } else { t.kind = 47; length = 1; } break;
                    case '|': if (n == '|') { t.kind = 57; length = 2; } else { t.kind = 49; length = 1; } break;
                    default:  t.kind = 48; length = 1; break;
                }

                if (length == 0)
                    throwScriptError ("Interpreter::parse_expression(): unknown token '%c' in \"%s\" expression\n", c, expression);

                if (expect != 0)
                    throwScriptError ("Interpreter::parse_expression(): error before '%c' in \"%s\" expression\n", text[pos + length - 1], expression);

                moveOperators (expressionPrecedence (t.kind));
                stack.append (t.kind);
                pos += length;
                expect = 1;
                prefix = true;
                continue;
            }

            pos += readOperand (text + pos, expect, nextToken());
            expect = 0;
            prefix = false;
        }

        if (depth != 0)
            throwScriptError ("Interpreter::parse_expression(): some errors with count of '(' and ')' symbols in \"%s\" expression\n", expression);

        if (expect != 0)
            throwScriptError ("Interpreter::parse_expression(): can't parse \"%s\" expression\n", expression);

        while (! stack.isEmpty())
            popOperator();

        if (tokenCount == 0)
            throwScriptError ("Interpreter::parse_expression(): can't parse \"%s\" expression\n", expression);
    }

    //==============================================================================
    int ExpressionCompiler::readOperand (const char* text, int expect, Token& token)
    {
        const char c = text[0];

        if (isDigitChar (c) && expect != 0)
        {
            // A plain decimal literal (no '.', exponent, suffix or hex digit after its digits) is
            // read here as the literal reader would: an int, wrapping as its atoi does.
            int used = 0;
            std::uint32_t value = 0;

            while (isDigitChar (text[used]))
                value = value * 10u + (std::uint32_t) (text[used++] - '0');

            if (! isLiteralTail (text[used]))
            {
                token.kind = OPERAND_CONSTANT;
                token.id = nameSpace->addIntConstant ((int) value);
                return used;
            }
        }

        if (isDigitChar (c) || c == '.' || c == '\'')
        {
            StrStack<64> literal;
            const int used = Parser::readConstant (text, literal);

            if (expect == 0)
                throwScriptError ("Interpreter::parse_expression(): error before \"%s\" in \"%s\" expression\n", literal.get(), expression);

            Variable value;
            interpreter.parse_expression_constant (value, literal.get());
            token.kind = OPERAND_CONSTANT;
            token.id = nameSpace->addConstant (value);
            return used > 0 ? used : 1;
        }

        if (c == '"')
        {
            StrStack<64> literal;
            const int used = interpreter.readString (text, literal);

            if (expect == 0)
                throwScriptError ("Interpreter::parse_expression(): error before \"%s\" in \"%s\" expression\n", literal.get(), expression);

            Variable value;
            value.setString (stripslashes (literal.get()).get());
            token.kind = OPERAND_CONSTANT;
            token.id = nameSpace->addConstant (value);
            return used;
        }

        if (Parser::isNameStart (c))
            return readName (text, expect, token);

        throwScriptError ("Interpreter::parse_expression(): unknown token '%c' in \"%s\" expression\n", c, expression);
    }

    int ExpressionCompiler::readMemberAccess (const char* text, int pos, int userClass, int externClass, bool element, Token& token)
    {
        int p = pos + Parser::skipSpaces (text + pos);

        if (userClass == -1)
        {
            p += readMemberText (text + p, token.member, false);
            token.classId = externClass;
            token.kind = element ? OPERAND_ELEMENT_EXTERN_MEMBER : OPERAND_EXTERN_MEMBER;
            return p;
        }

        token.classId = userClass;
        token.kind = element ? OPERAND_ELEMENT_USER_MEMBER : OPERAND_USER_MEMBER;
        StrStack<64> member;
        const int afterName = p + Parser::readName (text + p, member);

        if (Parser::nextSymbol (text + afterName) != '.')
        {
            // The member text runs to the end of the member's own argument lists and indexes.
            p += readMemberText (text + p, token.member, true);
            return p;
        }

        // A second dot: resolved in the class's namespace.
        p = afterName + Parser::skipSpaces (text + afterName);
        NameSpace* cns = interpreter.getClassEntry (userClass).nameSpace;
        token.member = member;

        if (cns != nullptr && cns->isVariable (member.get()))
        {
            const int v = cns->getVariableID (member.get());
            const int innerUser = interpreter.getVariableUserClass (v);
            const int innerExtern = interpreter.getVariableExternClass (v);

            if (innerUser != -1 || innerExtern != -1)
            {
                ++p;
                p += Parser::skipSpaces (text + p);
                p += readMemberText (text + p, token.name, innerUser != -1);
                token.class2 = innerUser != -1 ? innerUser : innerExtern;

                if (innerUser != -1)
                    token.kind = element ? OPERAND_ELEMENT_USER_MEMBER_USER : OPERAND_USER_MEMBER_USER;
                else
                    token.kind = element ? OPERAND_ELEMENT_USER_MEMBER_EXTERN : OPERAND_USER_MEMBER_EXTERN;

                return p;
            }

            // A component selection of a member of another type.
            StrStack<64> selection;
            p += readSelection (text + p, selection);
            token.member.append ('.');
            token.member.append (selection);
            return p;
        }

        if (cns != nullptr && cns->isArray (member.get()))
        {
            // A method of a member array: m.name(args).
            StrStack<64> method;
            ++p;
            p += readMemberText (text + p, method, false);
            token.member.append ('.');
            token.member.append (method);
            return p;
        }

        // Any other member has no operand form; the code phase reports it.
        token.kind = -1;
        StrStack<256> rest;
        ++p;
        p += Parser::skipSpaces (text + p);
        p += readMemberText (text + p, rest, true);
        return p;
    }

    int ExpressionCompiler::readName (const char* text, int expect, Token& token)
    {
        // The operand starts with a name character (readOperand checked): the name runs to the
        // first character that is not one, as the parser's name reader takes it.
        int pos = 1;

        while (Parser::isNameCharacter (text[pos]))
            ++pos;

        StrStack<64> name;
        name.append (text, pos);

        // Library names join with the dotted names below them.
        while (Parser::nextSymbol (text + pos) == '.' && interpreter.isExternLibrary (name.get()))
        {
            pos += Parser::skipSpaces (text + pos) + 1;
            StrStack<64> part;
            pos += Parser::readName (text + pos, part);
            name.append ('.');
            name.append (part);
        }

        pos += Parser::skipSpaces (text + pos);

        if (expect == 0)
            throwScriptError ("Interpreter::parse_expression(): error before \"%s\" in \"%s\" expression\n", name.get(), expression);

        const char next = text[pos];
        const char* n = name.get();

        if (const int constant = nameSpace->findConstant (n); constant != -1)
        {
            token.kind = OPERAND_CONSTANT;
            token.id = constant;
            return pos;
        }

        if (const int variable = nameSpace->findVariable (n); variable != -1)
        {
            token.id = variable;

            if (next == '.')
            {
                const int userClass = interpreter.getVariableUserClass (token.id);
                const int externClass = interpreter.getVariableExternClass (token.id);

                if (userClass != -1 || externClass != -1)
                    return readMemberAccess (text, pos + 1, userClass, externClass, false, token);
            }

            if (next == '[')
            {
                pos += Parser::readBlock (text + pos, token.second, '[', ']');
                token.kind = OPERAND_VARIABLE_ELEMENT;
            }
            else if (next == '.')
            {
                StrStack<64> selection;
                pos += readSelection (text + pos, selection);

                if (std::strcmp (selection.get(), "call") == 0)
                {
                    pos += Parser::expectSymbol (text + pos, '(') - 1;
                    pos += Parser::readBlock (text + pos, token.first, '(', ')');
                    token.kind = OPERAND_CALL_METHOD;
                    return pos;
                }

                token.extra = interpreter.get_swizzle (selection.get());
                token.kind = OPERAND_VARIABLE_SWIZZLE;
            }
            else
            {
                token.kind = OPERAND_VARIABLE;
            }

            return pos;
        }

        if (interpreter.isExternVariable (n))
        {
            token.id = interpreter.get_extern_variable (n);

            if (next == '[')
            {
                pos += Parser::readBlock (text + pos, token.second, '[', ']');
                token.kind = OPERAND_EXTERN_ELEMENT;
            }
            else if (next == '.')
            {
                StrStack<64> selection;
                pos += readSelection (text + pos, selection);
                token.extra = interpreter.get_swizzle (selection.get());
                token.kind = OPERAND_EXTERN_SWIZZLE;
            }
            else
            {
                token.kind = OPERAND_EXTERN;
            }

            return pos;
        }

        if (const int array = nameSpace->findArray (n); array != -1)
        {
            token.id = array;

            if (next == '.')
            {
                StrStack<64> method;
                const int n2 = 1 + Parser::readName (text + pos + 1, method);

                if (! method.isEmpty() && Parser::nextSymbol (text + pos + n2) == '(')
                {
                    pos += n2;
                    pos += Parser::readBlock (text + pos, token.first, '(', ')');
                    token.name = method;
                    token.kind = OPERAND_ARRAY_METHOD;
                    return pos;
                }
            }

            if (next != '[')
                throwScriptError ("Interpreter::parse_expression(): arrays can't be used in expressions\n");

            pos += Parser::readBlock (text + pos, token.first, '[', ']');
            const char after = Parser::nextSymbol (text + pos);

            if (after == '.')
            {
                const UserArray* array = interpreter.getDeclaredArray (token.id);
                const int type = array != nullptr ? array->getElementType() : -1;

                if (type == Variable::USER_CLASS || type == Variable::EXTERN_CLASS)
                {
                    const int dot = pos + Parser::skipSpaces (text + pos) + 1;
                    const int elementClass = array->getElementClass();
                    return readMemberAccess (text, dot, type == Variable::USER_CLASS ? elementClass : -1,
                                             type == Variable::EXTERN_CLASS ? elementClass : -1, true, token);
                }
            }

            if (after == '[')
            {
                pos += Parser::readBlock (text + pos, token.second, '[', ']');
                token.kind = OPERAND_ARRAY_ELEMENT2;
            }
            else if (after == '.')
            {
                pos += Parser::skipSpaces (text + pos);
                StrStack<64> selection;
                pos += readSelection (text + pos, selection);
                token.extra = interpreter.get_swizzle (selection.get());
                token.kind = OPERAND_ARRAY_SWIZZLE;
            }
            else
            {
                token.kind = OPERAND_ARRAY_ELEMENT;
            }

            return pos;
        }

        if (std::strcmp (n, "this") == 0)
        {
            const int classId = nameSpace->getScopeClassID();

            if (classId == -1)
                throwScriptError ("Interpreter::parse_expression(): can't apply this statement\n");

            token.kind = OPERAND_THIS;
            token.classId = classId;
            return pos;
        }

        if (nameSpace->isFunction (n) || interpreter.isExternFunction (n))
        {
            token.name = name;
            pos += Parser::expectSymbol (text + pos, '(') - 1;
            pos += Parser::readBlock (text + pos, token.first, '(', ')');
            const char after = Parser::nextSymbol (text + pos);

            if (after == '[')
            {
                pos += Parser::readBlock (text + pos, token.second, '[', ']');
                token.kind = OPERAND_CALL_ELEMENT;
                token.id = nameSpace->addVariable (Variable::INT, -1, nullptr);
            }
            else if (after == '.')
            {
                pos += Parser::skipSpaces (text + pos);
                StrStack<64> selection;
                pos += readSelection (text + pos, selection);
                token.extra = interpreter.get_swizzle (selection.get());
                token.kind = OPERAND_CALL_SWIZZLE;
                token.id = nameSpace->addVariable (Variable::INT, -1, nullptr);
            }
            else
            {
                token.kind = OPERAND_CALL;
            }

            return pos;
        }

        const bool userClass = nameSpace->isClass (n) != 0;

        if (userClass || interpreter.isExternClass (n))
        {
            // T(expr).member: the value read as an object of class T.
            pos += Parser::expectSymbol (text + pos, '(') - 1;
            pos += Parser::readBlock (text + pos, token.first, '(', ')');
            pos += Parser::expectSymbol (text + pos, '.');
            pos += readMemberText (text + pos, token.member, userClass);

            if (userClass)
            {
                token.classId = nameSpace->getClassID (n);
                token.kind = OPERAND_USER_CAST;
            }
            else
            {
                token.classId = interpreter.get_extern_class (n);
                token.id = nameSpace->addVariable (Variable::INT, -1, nullptr);
                token.kind = OPERAND_EXTERN_CAST;
            }

            return pos;
        }

        if (std::strcmp (n, "new") == 0)
        {
            if (text[pos] == '(')
            {
                pos += Parser::readBlock (text + pos, token.first, '(', ')');
                token.kind = OPERAND_NEW_BY_NAME;
                return pos;
            }

            StrStack<64> className;
            pos += Parser::readName (text + pos, className);

            if (! nameSpace->isClass (className.get()) && interpreter.isExternClass (className.get()))
            {
                pos += Parser::expectSymbol (text + pos, '(') - 1;
                pos += Parser::readBlock (text + pos, token.first, '(', ')');
                token.classId = interpreter.get_extern_class (className.get());
                token.kind = OPERAND_NEW_EXTERN_CLASS;
                return pos;
            }

            if (! nameSpace->isClass (className.get()))
                throwScriptError ("Interpreter::parse_expression(): unknown token \"%s\" in \"%s\" expression\n", className.get(), expression);

            pos += Parser::expectSymbol (text + pos, '(') - 1;
            pos += Parser::readBlock (text + pos, token.first, '(', ')');
            token.classId = nameSpace->getClassID (className.get());
            token.kind = OPERAND_NEW_USER_CLASS;

            if (Parser::nextSymbol (text + pos) == '{')
            {
                // new C(args) { body }: an unnamed class derived from C, constructed at once.
                Str body;
                pos += Parser::readBlock (text + pos, body, '{', '}');
                const std::string anonymous = "__anonymous" + std::to_string (interpreter.getClasses().size()) + "__";
                interpreter.parse_user_class_prototype (anonymous.c_str(), className.get(), body.get(), nameSpace);
                token.classId = nameSpace->getClassID (anonymous.c_str());
            }

            return pos;
        }

        if (std::strcmp (n, "call") == 0 || std::strcmp (n, "thread") == 0)
        {
            pos += Parser::expectSymbol (text + pos, '(') - 1;
            pos += Parser::readBlock (text + pos, token.first, '(', ')');
            token.kind = n[0] == 'c' ? OPERAND_CALL_DYNAMIC : OPERAND_THREAD;
            return pos;
        }

        throwScriptError ("Interpreter::parse_expression(): unknown token \"%s\" in \"%s\" expression\n", n, expression);
    }

    //==============================================================================
    void ExpressionCompiler::emitOperand (const Token& t)
    {
        switch (t.kind)
        {
            case OPERAND_CONSTANT:          emit (op::PUSH_CONST); emit (t.id); break;
            case OPERAND_VARIABLE:          emit (op::PUSH_VAR); emit (t.id); break;
            case OPERAND_VARIABLE_ELEMENT:  index (t.second); emit (op::PUSH_VAR_ELEMENT); emit (t.id); break;
            case OPERAND_VARIABLE_SWIZZLE:  emit (op::PUSH_VAR_SWIZZLE); emit (t.id); emit (t.extra); break;
            case OPERAND_EXTERN:            emit (op::PUSH_EXTERN); emit (t.id); break;
            case OPERAND_EXTERN_ELEMENT:    index (t.second); emit (op::PUSH_EXTERN_ELEMENT); emit (t.id); break;
            case OPERAND_EXTERN_SWIZZLE:    emit (op::PUSH_EXTERN_SWIZZLE); emit (t.id); emit (t.extra); break;
            case OPERAND_ARRAY_ELEMENT:     index (t.first); emit (op::PUSH_ARRAY); emit (t.id); break;
            case OPERAND_ARRAY_ELEMENT2:    index (t.first); index (t.second); emit (op::PUSH_ARRAY_ELEMENT); emit (t.id); break;
            case OPERAND_ARRAY_SWIZZLE:     index (t.first); emit (op::PUSH_ARRAY_SWIZZLE); emit (t.id); emit (t.extra); break;
            case OPERAND_THIS:              emit (op::PUSH_THIS); emit (t.classId); break;
            case OPERAND_CALL:              interpreter.parse_function (t.name.get(), op::CALL_EXTERN, t.first.get(), nameSpace); break;
            case OPERAND_CALL_DYNAMIC:      interpreter.parse_function_dynamic (op::CALL_DYNAMIC, t.first.get(), nameSpace); break;
            case OPERAND_THREAD:            interpreter.parse_function_dynamic (op::CALL_THREAD, t.first.get(), nameSpace); break;
            case OPERAND_NEW_USER_CLASS:    interpreter.parse_user_class_constructor (t.classId, t.first.get(), nameSpace); break;
            case OPERAND_USER_MEMBER:
                emit (op::PUSH_VAR); emit (t.id);
                interpreter.parse_user_class (t.classId, op::CLASS_LEAVE_VALUE, t.member.get(), nameSpace);
                break;
            case OPERAND_NEW_EXTERN_CLASS:  interpreter.parse_extern_class_constructor (t.classId, t.first.get(), nameSpace); break;

            case OPERAND_USER_CAST:
                index (t.first);
                interpreter.parse_user_class (t.classId, op::CLASS_LEAVE_VALUE, t.member.get(), nameSpace);
                break;

            case OPERAND_EXTERN_CAST:
                index (t.first);
                emit (op::POP_VAR); emit (t.id);
                interpreter.parse_extern_class_begin (t.classId, t.member.get(), nameSpace);
                emit (op::PUSH_VAR); emit (t.id);
                interpreter.parse_extern_class_end (t.classId, op::EXTERN_CALL, t.member.get(), nameSpace);
                break;

            case OPERAND_ELEMENT_USER_MEMBER:
                index (t.first); emit (op::PUSH_ARRAY); emit (t.id);
                interpreter.parse_user_class (t.classId, op::CLASS_LEAVE_VALUE, t.member.get(), nameSpace);
                break;

            case OPERAND_USER_MEMBER_USER:
                emit (op::PUSH_VAR); emit (t.id);
                interpreter.parse_user_class (t.classId, op::CLASS_LEAVE_VALUE, t.member.get(), nameSpace);
                interpreter.parse_user_class (t.class2, op::CLASS_LEAVE_VALUE, t.name.get(), nameSpace);
                break;

            case OPERAND_ELEMENT_USER_MEMBER_USER:
                index (t.first); emit (op::PUSH_ARRAY); emit (t.id);
                interpreter.parse_user_class (t.classId, op::CLASS_LEAVE_VALUE, t.member.get(), nameSpace);
                interpreter.parse_user_class (t.class2, op::CLASS_LEAVE_VALUE, t.name.get(), nameSpace);
                break;

            case OPERAND_ELEMENT_EXTERN_MEMBER:
                interpreter.parse_extern_class_begin (t.classId, t.member.get(), nameSpace);
                index (t.first); emit (op::PUSH_ARRAY); emit (t.id);
                interpreter.parse_extern_class_end (t.classId, op::EXTERN_CALL, t.member.get(), nameSpace);
                break;

            case OPERAND_USER_MEMBER_EXTERN:
                interpreter.parse_extern_class_begin (t.class2, t.name.get(), nameSpace);
                emit (op::PUSH_VAR); emit (t.id);
                interpreter.parse_user_class (t.classId, op::CLASS_LEAVE_VALUE, t.member.get(), nameSpace);
                interpreter.parse_extern_class_end (t.class2, op::EXTERN_CALL, t.name.get(), nameSpace);
                break;

            case OPERAND_ELEMENT_USER_MEMBER_EXTERN:
                interpreter.parse_extern_class_begin (t.class2, t.name.get(), nameSpace);
                index (t.first); emit (op::PUSH_ARRAY); emit (t.id);
                interpreter.parse_user_class (t.classId, op::CLASS_LEAVE_VALUE, t.member.get(), nameSpace);
                interpreter.parse_extern_class_end (t.class2, op::EXTERN_CALL, t.name.get(), nameSpace);
                break;
            case OPERAND_NEW_BY_NAME:       interpreter.parse_class_constructor (t.first.get(), nameSpace); break;

            case OPERAND_EXTERN_MEMBER:
                interpreter.parse_extern_class_begin (t.classId, t.member.get(), nameSpace);
                emit (op::PUSH_VAR); emit (t.id);
                interpreter.parse_extern_class_end (t.classId, op::EXTERN_CALL, t.member.get(), nameSpace);
                break;

            case OPERAND_CALL_METHOD:
                interpreter.parse_class_function_dynamic_begin (t.first.get(), nameSpace);
                emit (op::PUSH_VAR); emit (t.id);
                interpreter.parse_class_function_dynamic_end (t.first.get(), nameSpace);
                break;

            case OPERAND_ARRAY_METHOD:      interpreter.parse_user_array_function (t.id, t.name.get(), t.first.get(), nameSpace); break;

            case OPERAND_CALL_ELEMENT:
                interpreter.parse_function (t.name.get(), op::CALL_EXTERN, t.first.get(), nameSpace);
                emit (op::POP_VAR); emit (t.id);
                index (t.second);
                emit (op::PUSH_VAR_ELEMENT); emit (t.id);
                break;

            case OPERAND_CALL_SWIZZLE:
                interpreter.parse_function (t.name.get(), op::CALL_EXTERN, t.first.get(), nameSpace);
                emit (op::POP_VAR); emit (t.id);
                emit (op::PUSH_VAR_SWIZZLE); emit (t.id); emit (t.extra);
                break;
            default:
                throwScriptError ("Interpreter::parse_expression(): unknown operation 0x%02x in \"%s\" expression\n", (unsigned) t.kind, expression);
        }
    }

    void ExpressionCompiler::emitIncrement (const Token& t, bool increment)
    {
        const int onTop = increment ? op::INC : op::DEC;

        switch (t.kind)
        {
            case OPERAND_VARIABLE:
                emit (increment ? op::INC_VAR : op::DEC_VAR); emit (t.id);
                break;

            case OPERAND_VARIABLE_ELEMENT:
                index (t.second);
                emit (op::POP_T0); emit (op::PUSH_T0); emit (op::PUSH_VAR_ELEMENT); emit (t.id);
                emit (onTop); emit (op::PUSH_T0); emit (op::POP_VAR_ELEMENT); emit (t.id);
                break;

            case OPERAND_VARIABLE_SWIZZLE:
                emit (op::PUSH_VAR_SWIZZLE); emit (t.id); emit (t.extra);
                emit (onTop); emit (op::POP_VAR_SWIZZLE); emit (t.id); emit (t.extra);
                break;

            case OPERAND_ARRAY_ELEMENT:
                index (t.first);
                emit (op::POP_T0); emit (op::PUSH_T0); emit (op::PUSH_ARRAY); emit (t.id);
                emit (onTop); emit (op::PUSH_T0); emit (op::POP_ARRAY); emit (t.id);
                break;

            case OPERAND_ARRAY_ELEMENT2:
                index (t.first);
                index (t.second);
                emit (op::POP_T1); emit (op::POP_T0); emit (op::PUSH_T0); emit (op::PUSH_T1);
                emit (op::PUSH_ARRAY_ELEMENT); emit (t.id);
                emit (onTop); emit (op::PUSH_T0); emit (op::PUSH_T1); emit (op::POP_ARRAY_ELEMENT); emit (t.id);
                break;

            case OPERAND_ARRAY_SWIZZLE:
                index (t.first);
                emit (op::POP_T0); emit (op::PUSH_T0); emit (op::PUSH_ARRAY_SWIZZLE); emit (t.id); emit (t.extra);
                emit (onTop); emit (op::PUSH_T0); emit (op::POP_ARRAY_SWIZZLE); emit (t.id); emit (t.extra);
                break;

            default:
                throwScriptError ("Interpreter::parse_expression(): can't parse \"%s\" expression\n", expression);
        }
    }

    void ExpressionCompiler::generate()
    {
        auto& code = interpreter.getCode();
        const int count = tokenCount;

        auto isOperand = [] (int kind) { return kind >= 0 && kind < 32; };

        // Which of the passes below have anything to do.
        bool increments = false, shortCircuits = false;

        for (int i = 0; i < count; ++i)
        {
            const int k = queue[i].kind;
            increments = increments || (k >= OPERATOR_PRE_INC && k <= OPERATOR_POST_DEC);
            shortCircuits = shortCircuits || k == OPERATOR_AND_AND || k == OPERATOR_OR_OR;
        }

        // Prefix increments run before anything else of the expression.
        for (int i = 0; increments && i < count; ++i)
        {
            const int k = queue[i].kind;

            if (k == OPERATOR_PRE_INC || k == OPERATOR_PRE_DEC)
            {
                if (i == 0)
                    throwScriptError ("Interpreter::parse_expression(): can't parse \"%s\" expression\n", expression);

                emitIncrement (queue[i - 1], k == OPERATOR_PRE_INC);
            }
        }

        // The last token of each short-circuit operator's left operand.
        Map<int, int> andEnds, orEnds, pending;

        for (int i = 0; shortCircuits && i < count; ++i)
        {
            const int k = queue[i].kind;

            if (k != OPERATOR_AND_AND && k != OPERATOR_OR_OR)
                continue;

            int balance = 0;
            int j = i - 1;

            for (; j >= 0; --j)
            {
                const int kj = queue[j].kind;

                if (isOperand (kj))
                    ++balance;
                else if (kj >= 40 && kj <= 57)
                    --balance;

                if (balance == 1)
                    break;
            }

            if (j <= 0)
                throwScriptError ("Interpreter::parse_expression(): can't parse \"%s\" expression\n", expression);

            (k == OPERATOR_AND_AND ? andEnds : orEnds)[j - 1] = i;
        }

        int lastConstant = -1;
        int lastVariable = -1;

        for (int i = 0; i < count; ++i)
        {
            const Token& t = queue[i];
            const int k = t.kind;

            if (isOperand (k))
            {
                const int at = code.size();
                emitOperand (t);
                lastConstant = k == OPERAND_CONSTANT ? at : -1;
                lastVariable = k == OPERAND_VARIABLE ? at : -1;
            }
            else if (k >= 40 && k <= 55)
            {
                const auto forms = binaryForms (k);

                if (lastConstant >= 0 && lastConstant == code.size() - 2)
                    code[lastConstant] = forms.constant;
                else if (lastVariable >= 0 && lastVariable == code.size() - 2)
                    code[lastVariable] = forms.variable;
                else
                    emit (forms.stack);

                lastConstant = lastVariable = -1;
            }
            else if (k == OPERATOR_AND_AND || k == OPERATOR_OR_OR)
            {
                Variable value;
                value.setInt (k == OPERATOR_AND_AND ? 0 : 1);
                const int c = nameSpace->addConstant (value);
                emit (op::JUMP);
                emit (code.size() + 3);

                if (auto* p = pending.find (i))
                    code[p->value] = code.size();

                emit (op::PUSH_CONST);
                emit (c);
                lastConstant = lastVariable = -1;
            }
            else if ((unsigned) k <= 57u)
            {
                if (k == OPERATOR_NOT)              emit (op::NOT);
                else if (k == OPERATOR_COMPLEMENT)  emit (op::COMPLEMENT);
                else if (k == OPERATOR_MINUS)       emit (op::NEGATE);
                else if (k == OPERATOR_POST_INC || k == OPERATOR_POST_DEC || k == OPERATOR_PRE_INC || k == OPERATOR_PRE_DEC)
                {
                    if (i == 0 || ! isOperand (queue[i - 1].kind))
                        throwScriptError ("Interpreter::parse_expression(): can't parse \"%s\" expression\n", expression);
                }

                lastConstant = lastVariable = -1;
            }
            else
            {
                throwScriptError ("Interpreter::parse_expression(): unknown operation 0x%02x in \"%s\" expression\n", (unsigned) k, expression);
            }

            if (! shortCircuits)
                continue;

            if (auto* a = andEnds.find (i))
            {
                emit (op::JUMP_ZERO);
                pending[a->value] = code.size();
                emit (0);
                lastConstant = lastVariable = -1;
            }

            if (auto* o = orEnds.find (i))
            {
                emit (op::JUMP_NOT_ZERO);
                pending[o->value] = code.size();
                emit (0);
                lastConstant = lastVariable = -1;
            }
        }

        if (ternary)
        {
            emit (op::JUMP_ZERO);
            const int toFalse = code.size();
            emit (0);
            interpreter.parse_expression (trueBranch.get(), nameSpace);
            emit (op::JUMP);
            const int toEnd = code.size();
            emit (0);
            interpreter.getCode()[toFalse] = interpreter.getCode().size();
            interpreter.parse_expression (falseBranch.get(), nameSpace);
            interpreter.getCode()[toEnd] = interpreter.getCode().size();
        }

        for (int i = 0; increments && i < count; ++i)
        {
            const int k = queue[i].kind;

            if (k == OPERATOR_POST_INC || k == OPERATOR_POST_DEC)
                emitIncrement (queue[i - 1], k == OPERATOR_POST_INC);
        }
    }

    //==============================================================================
    Variable& ExpressionCompiler::readConstant (Interpreter& interpreter, Variable& result, const char* text)
    {
        result.setInt (0);
        int pos = Parser::skipSpaces (text);
        bool negative = false;

        if (text[pos] == '-' || text[pos] == '+')
        {
            negative = text[pos] == '-';
            ++pos;
            pos += Parser::skipSpaces (text + pos);
        }

        const char* s = text + pos;
        auto onlyBlanks = [] (const char* p) { while (isExpressionBlank (*p)) ++p; return *p == 0; };

        if (s[0] == '\'')
        {
            int value = 0;
            int i = 1;

            if (s[1] == '\\')
            {
                switch (s[2])
                {
                    case '\'': value = 39; break;
                    case '0':  value = 0; break;
                    case '\\': value = 92; break;
                    case 'a':  value = 7; break;
                    case 'b':  value = 8; break;
                    case 'f':  value = 12; break;
                    case 'n':  value = 10; break;
                    case 'r':  value = 13; break;
                    case 't':  value = 9; break;
                    case 'v':  value = 11; break;
                    default:
                        throwScriptError ("Interpreter::parse_expression_constant(): bad character constant \"%s\"\n", s);
                }

                i = 3;
            }
            else
            {
                if (s[1] == 0)
                    throwScriptError ("Interpreter::parse_expression_constant(): bad character constant \"%s\"\n", s);

                value = (signed char) s[1];
                i = 2;
            }

            if (s[i] != '\'')
                throwScriptError ("Interpreter::parse_expression_constant(): bad character constant \"%s\"\n", s);

            result.setInt (value);
        }
        else if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        {
            int i = 2;

            while (std::strchr ("0123456789abcdefABCDEF", s[i]) != nullptr && s[i] != 0)
                ++i;

            const bool isLong = s[i] == 'l' || s[i] == 'L';

            if (! onlyBlanks (s + i + (isLong ? 1 : 0)))
                throwScriptError ("Interpreter::parse_expression_constant(): bad hex constant \"%s\"", s);

            if (isLong)
                result.setLong (atol (s));
            else
                result.setInt (atoi (s));
        }
        else if ((isDigitChar (s[0]) || s[0] == '.') && std::strpbrk (s, ".eE") != nullptr)
        {
            bool dot = false, exponent = false, suffix = false;
            int end = -1;
            int i = 0;

            for (; s[i] != 0; ++i)
            {
                const char c = s[i];

                if (isDigitChar (c))
                {
                    if (suffix)
                        throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" digit after 'f'\n", s);
                }
                else if (c == '.')
                {
                    if (suffix) throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" '.' after 'f'\n", s);
                    if (exponent) throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" '.' after 'e'\n", s);
                    if (dot) throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" too many '.'\n", s);
                    dot = true;
                }
                else if (c == 'e' || c == 'E')
                {
                    if (suffix) throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" 'e' after 'f'\n", s);
                    if (exponent) throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" too many 'e'\n", s);

                    if (s[i + 1] == 0 || std::strchr ("-+0123456789", s[i + 1]) == nullptr)
                        throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" error after 'e'\n", s);

                    exponent = true;
                }
                else if (c == '+' || c == '-')
                {
                    if (suffix) throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" '%c' after 'f'\n", s, c);
                    if (i == 0 || (s[i - 1] != 'e' && s[i - 1] != 'E'))
                        throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" error before '%c'\n", s, c);
                    if (! isDigitChar (s[i + 1]))
                        throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" error after '%c'\n", s, c);
                }
                else if (c == 'f' || c == 'F')
                {
                    if (suffix) throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" too many 'f'\n", s);
                    suffix = true;
                    if (end < 0) end = i;
                }
                else if (isExpressionBlank (c))
                {
                    if (! onlyBlanks (s + i))
                        throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\"\n", s);
                    if (end < 0) end = i;
                    break;
                }
                else
                {
                    throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\" unknown symbol '%c'\n", s, c);
                }
            }

            if (end < 0)
                end = i;

            if (! suffix && ! interpreter.getParser().isDefine ("no_double") && interpreter.getParser().isDefine ("warn_double"))
                throwScriptError ("Interpreter::parse_expression_constant(): double constant \"%s\"\n", s);

            // Read correctly rounded and independent of the locale.
            double value = 0.0;
            const char* first = s;
            const char* last = s + end;
            auto r = std::from_chars (first, last, value, std::chars_format::general);

            if (r.ec == std::errc::result_out_of_range)
                value = std::strtod (std::string (first, last).c_str(), nullptr);
            else if (r.ec != std::errc() || r.ptr != last)
                throwScriptError ("Interpreter::parse_expression_constant(): bad float constant \"%s\"\n", s);

            if (suffix || interpreter.getParser().isDefine ("no_double"))
                result.setFloat ((float) value);
            else
                result.setDouble (value);
        }
        else if (isDigitChar (s[0]))
        {
            int i = 0;

            while (isDigitChar (s[i]))
                ++i;

            const bool isLong = s[i] == 'l' || s[i] == 'L';

            if (! onlyBlanks (s + i + (isLong ? 1 : 0)))
                throwScriptError ("Interpreter::parse_expression_constant(): bad integer constant \"%s\"\n", s);

            if (isLong && ! interpreter.getParser().isDefine ("no_long"))
            {
                if (interpreter.getParser().isDefine ("warn_long"))
                    throwScriptError ("Interpreter::parse_expression_constant(): long constant \"%s\"\n", s);

                result.setLong (atol (s));
            }
            else
            {
                result.setInt (atoi (s));
            }
        }
        else if (interpreter.isExternVariable (s))
        {
            interpreter.getExternVariableEntry (interpreter.get_extern_variable (s)).variable->get (result);
        }
        else if (std::strncmp (s, "typeid", 6) == 0)
        {
            static const char* const types[] =
            {
                "int", "long", "float", "double", "vec3", "vec4", "dvec3", "dvec4", "ivec3", "ivec4",
                "mat4", "dmat4", "quat", "string", "user_class", "extern_class"
            };

            int p = 6;
            StrStack<64> name;
            p += Parser::readBlock (s + p, name, '(', ')');

            if (! onlyBlanks (s + p))
                throwScriptError ("Interpreter::parse_expression_constant(): bad typeid constant \"%s\"\n", s);

            Str trimmed (trim (name.get(), " \t\r\n").get());
            int tag = -1;

            for (int t = 0; t < 16; ++t)
                if (std::strcmp (trimmed.get(), types[t]) == 0)
                    tag = t;

            if (tag < 0)
                throwScriptError ("Interpreter::parse_expression_constant(): bad typeid constant \"%s\"\n", s);

            result.setInt (tag);
        }
        else
        {
            throwScriptError ("Interpreter::parse_expression_constant(): bad constant \"%s\"\n", s);
        }

        if (negative)
            result.neg();

        return result;
    }
}
