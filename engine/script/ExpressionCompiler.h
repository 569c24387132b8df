#pragma once

#include "engine/core/Str.h"
#include "engine/core/Vector.h"
#include "engine/script/machine/Variable.h"

#include <memory>
#include <utility>

namespace kvn
{
    class Interpreter;
    class NameSpace;

    /** Compiles one expression of the script language into machine code, appended to the
        interpreter's code vector; run, the code leaves exactly one value on the value stack.

        The text is cut into operand and operator tokens and reordered into postfix order with an
        operator stack, then the postfix queue is walked and code is emitted. A variable or
        constant right operand of a binary operator is folded into the operator's variable or
        constant form by rewriting the opcode word of the push just emitted. Nested texts (indexes,
        ternary branches, increment operands) are compiled by nested calls through the
        interpreter, whose nesting bound stops hostile input before the native stack runs out.

        Every error is raised as a script error; nothing is rolled back.
    */
    class ExpressionCompiler
    {
    public:
        ExpressionCompiler (Interpreter& interpreter, NameSpace* ns);
        ~ExpressionCompiler();

        ExpressionCompiler (const ExpressionCompiler&) = delete;
        ExpressionCompiler& operator= (const ExpressionCompiler&) = delete;

        /** Compiles the expression. */
        void compile (const char* text);

        /** Reads one literal constant (number, character, typeid or extern variable name) into
            result and returns it; a leading sign negates the value. */
        static Variable& readConstant (Interpreter& interpreter, Variable& result, const char* text);

        struct Token
        {
            int kind = -1;
            int id = -1;
            int extra = 0;
            int classId = -1;
            int class2 = -1;
            Str name;
            Str first;
            Str second;
            Str member;

            Token() = default;
            Token (const Token&) = default;
            Token (Token&&) noexcept = default;

            // Operator tokens carry no texts: empty texts are not handed over.
            Token& operator= (const Token& t)
            {
                setNumbers (t);
                assignText (name, t.name);
                assignText (first, t.first);
                assignText (second, t.second);
                assignText (member, t.member);
                return *this;
            }

            Token& operator= (Token&& t) noexcept
            {
                setNumbers (t);
                moveText (name, t.name);
                moveText (first, t.first);
                moveText (second, t.second);
                moveText (member, t.member);
                return *this;
            }

            /** Back to a new token's values; the texts keep their storage. */
            void reset() noexcept
            {
                kind = -1;
                id = -1;
                extra = 0;
                classId = -1;
                class2 = -1;
                name.setEmpty();
                first.setEmpty();
                second.setEmpty();
                member.setEmpty();
            }

        private:
            void setNumbers (const Token& t) noexcept
            {
                kind = t.kind;
                id = t.id;
                extra = t.extra;
                classId = t.classId;
                class2 = t.class2;
            }

            static void assignText (Str& to, const Str& from)
            {
                if (! (to.isEmpty() && from.isEmpty()))
                    to = from;
            }

            static void moveText (Str& to, Str& from) noexcept
            {
                if (! (to.isEmpty() && from.isEmpty()))
                    to = std::move (from);
            }
        };

        /** The token queue, operator stack and ternary branches of one compile; kept for reuse
            by later ones. */
        struct Scratch
        {
            // Tokens are read straight into the queue's slots; slots past a compile's tokens stay
            // made, so their texts keep their storage for the next compile.
            Vector<Token> queue;
            Vector<int> stack;      // operator kinds
            Str trueBranch, falseBranch;
        };

    private:
        Interpreter& interpreter;
        NameSpace* nameSpace;
        const char* expression = "";
        std::unique_ptr<Scratch> scratch;
        Vector<Token>& queue;
        Vector<int>& stack;
        Str& trueBranch;
        Str& falseBranch;
        int tokenCount = 0;
        bool ternary = false;

        /** The next slot of the queue, emptied. */
        Token& nextToken();
        void popOperator();

        void tokenize (const char* text);
        int readOperand (const char* text, int expect, Token& token);
        int readName (const char* text, int expect, Token& token);
        int readMemberAccess (const char* text, int pos, int userClass, int externClass, bool element, Token& token);
        void generate();
        void emitOperand (const Token& token);
        void emitIncrement (const Token& operand, bool increment);
        void emit (int word);
        void index (const Str& text);
        void moveOperators (int precedence);
    };
}
