#include "ScriptTestSupport.h"

#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Opcodes.h"
#include "engine/script/machine/UserArray.h"
#include "engine/script/machine/UserClass.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace kvn::statement_test
{
    using namespace kvn::test;

    /** Compiles statements in a root namespace holding the int variables a, b, x, y, i, j,
        elsewhere and the int array arr. */
    class StatementCompilerTest : public ScriptTest
    {
    protected:
        NameSpace* root = nullptr;
        int firstNameSpace = 0;
        int start = 0;

        void SetUp() override
        {
            root = new NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);

            for (const char* n : { "a", "b", "x", "y", "i", "j", "elsewhere" })
                root->addVariable (Variable::INT, -1, n);

            root->addArray (Variable::INT, -1, "arr");
        }

        std::vector<int> compile (const char* text)
        {
            auto& code = interpreter.getCode();
            start = code.size();
            firstNameSpace = interpreter.getNameSpaces().size();
            interpreter.parse (text, root);
            interpreter.resolveLabels();
            return std::vector<int> (code.begin() + start, code.end());
        }

        /** Expected words: a number; @N (address N words after the start); v:name, a:name
            (root variable, array); i:N (int constant); str:text (string constant); f:name:count
            (root function); t:k:slot (variable slot of the k-th namespace the text created);
            ns:k (that namespace's index); A:slot (root array slot). */
        std::vector<int> words (const char* text)
        {
            std::vector<int> out;
            std::istringstream in (text);
            std::string w;

            while (in >> w)
            {
                const auto colon = w.find (':');
                const std::string kind = colon == std::string::npos ? "" : w.substr (0, colon);
                const std::string rest = colon == std::string::npos ? "" : w.substr (colon + 1);

                if (w[0] == '@')            out.push_back (start + std::atoi (w.c_str() + 1));
                else if (kind == "v")       out.push_back (root->getVariableID (rest.c_str()));
                else if (kind == "a")       out.push_back (root->getArrayID (rest.c_str()));
                else if (kind == "i")       out.push_back (root->addConstant (makeInt (std::atoi (rest.c_str()))));
                else if (kind == "str")     out.push_back (root->addConstant (makeString (rest.c_str())));
                else if (kind == "A")       out.push_back (std::atoi (rest.c_str()) * 65536 + root->getIndex());
                else if (kind == "ns")      out.push_back (firstNameSpace + std::atoi (rest.c_str()));
                else if (kind == "C")       out.push_back (root->getClassID (rest.c_str()));
                else if (kind == "m" || kind == "mf")
                {
                    // m:Class:member, mf:Class:function:count
                    const auto c2 = rest.find (':');
                    auto* cns = interpreter.getClassEntry (root->getClassID (rest.substr (0, c2).c_str())).nameSpace;
                    const std::string tail = rest.substr (c2 + 1);

                    if (kind == "m")
                        out.push_back (cns->getVariableID (tail.c_str()));
                    else
                    {
                        const auto c3 = tail.find (':');
                        out.push_back (cns->getFunctionID (tail.substr (0, c3).c_str(), std::atoi (tail.c_str() + c3 + 1)));
                    }
                }
                else if (kind == "f")
                {
                    const auto c2 = rest.find (':');
                    out.push_back (root->getFunctionID (rest.substr (0, c2).c_str(), std::atoi (rest.c_str() + c2 + 1)));
                }
                else if (kind == "t")
                {
                    const auto c2 = rest.find (':');
                    out.push_back (std::atoi (rest.c_str() + c2 + 1) * 65536 + firstNameSpace + std::atoi (rest.c_str()));
                }
                else                        out.push_back (std::atoi (w.c_str()));
            }

            return out;
        }

        void expectCode (const char* text, const char* expected)
        {
            SCOPED_TRACE (text);
            std::vector<int> got;
            ASSERT_EQ (scriptError ([&] { got = compile (text); }), "");
            EXPECT_EQ (got, words (expected));
        }
    };

    TEST_F (StatementCompilerTest, AssignmentsAndArrayElements)
    {
        struct Case { const char* text; const char* code; };

        const Case cases[] = {
            { "x++;",               "68 v:x" },
            { "x--;",               "69 v:x" },
            { "x += 1;",            "8 v:x 9 i:1 73 31 v:x" },
            { "x = a * 2;",         "8 v:a 80 i:2 31 v:x" },
            { "x[i] = 2;",          "9 i:2 8 v:i 32 v:x" },
            { "x[i] += 2;",         "8 v:i 9 i:2 29 28 5 10 v:x 6 73 5 32 v:x" },
            { "x[i]++;",            "8 v:i 28 5 10 v:x 66 5 32 v:x" },
            { "arr[i] = x;",        "8 v:x 8 v:i 35 a:arr" },
            { "arr[i] += x;",       "8 v:i 8 v:x 29 28 5 16 a:arr 6 73 5 35 a:arr" },
            { "arr[i]++;",          "8 v:i 28 5 16 a:arr 66 5 35 a:arr" },
            { "arr[i][j]--;",       "8 v:i 8 v:j 29 28 5 6 19 a:arr 67 5 6 38 a:arr" },
            { "arr[i][j] *= x;",    "8 v:i 8 v:j 8 v:x 30 29 28 5 6 19 a:arr 7 70 5 6 38 a:arr" },
            { "return;",            "9 i:0 154" },
            { "wait x;",            "8 v:x 153" },
            { "; ;",                "" },
            { "{ x = 1 }",          "9 i:1 31 v:x" },
            { "breakpoint;",        "162 0" },
        };

        for (auto& k : cases)
            expectCode (k.text, k.code);
    }

    TEST_F (StatementCompilerTest, DeclarationsAndArrayLiterals)
    {
        expectCode ("int k = 2, m[3], n[];", "9 i:2 31 v:k 9 i:3 49 a:m 9 i:-1 49 a:n");

        // q takes slot 3 of the root's arrays, the literal slot 4.
        expectCode ("int q[] = (1, 2);", "9 i:2 49 A:4 9 i:1 9 i:0 35 A:4 9 i:2 9 i:1 35 A:4 15 A:4 34 a:q");

        // The initialiser cannot see the variable it declares.
        EXPECT_EQ (scriptError ([&] { compile ("int self = self;"); }),
                   "Interpreter::parse_expression(): unknown token \"self\" in \"self\" expression\n");

        expectCode ("enum { A, B = 10, C, D = 'x' };", "");
        EXPECT_EQ (interpreter.getConstants()[root->getConstant ("C")].getInt(), 11);
        EXPECT_EQ (interpreter.getConstants()[root->getConstant ("D")].getInt(), 120);
    }

    TEST_F (StatementCompilerTest, ControlFlow)
    {
        struct Case { const char* text; const char* code; };

        const Case cases[] = {
            { "if (a) x = 1;",
              "8 v:a 119 @8 9 i:1 31 v:x" },
            { "if (a) x = 1; else if (b) x = 2; else x = 3;",
              "8 v:a 119 @10 9 i:1 31 v:x 118 @24 8 v:b 119 @20 9 i:2 31 v:x 118 @24 9 i:3 31 v:x" },
            // A name that only begins with "else" is the next statement, not an else branch.
            { "if (a) x = 1; elsewhere = 2;",
              "8 v:a 119 @8 9 i:1 31 v:x 9 i:2 31 v:elsewhere" },
            { "for (;;) { break; }",
              "9 i:1 119 @8 118 @8 118 @0" },
            { "for (i = 0; i < 3; i++, j--) x++;",
              "9 i:0 31 v:i 8 v:i 116 i:3 119 @18 68 v:x 68 v:i 69 v:j 118 @4" },
            { "while (a) { if (b) continue; break; }",
              "8 v:a 119 @14 8 v:b 119 @10 118 @0 118 @14 118 @0" },
            { "do x++; while (x < 3);",
              "68 v:x 8 v:x 116 i:3 120 @0" },
            { "forloop (i = 0; 10) x++;",
              "9 i:0 31 v:i 0 0 148 v:i i:10 @17 68 v:x 157 v:i i:10 -1 @10" },
            { "forloop (i = 0; a; 2) x++;",
              "9 i:0 31 v:i 8 v:a 31 t:0:0 9 i:2 31 t:0:1 142 v:i t:0:0 @23 68 v:x 156 v:i t:0:0 t:0:1 @16" },
            { "foreach (x; arr) y += x;",
              "158 a:arr v:x @15 8 v:y 8 v:x 73 31 v:y 159 a:arr v:x @4" },
            { "foreachkey (x; arr) { continue; }",
              "160 a:arr v:x @10 118 @6 161 a:arr v:x @4" },
            { "while (a) { switch (x) { case 1: continue; default: break; } }",
              "8 v:a 119 @18 8 v:x 31 t:3:0 155 ns:4 t:3:0 @14 118 @0 118 @16 118 @0" },
            { "goto end; x = 1; end: y = 2;",
              "118 @6 9 i:1 31 v:x 9 i:2 31 v:y" },
            { "goto x;",
              "8 v:x 151" },
        };

        for (auto& k : cases)
            expectCode (k.text, k.code);
    }

    TEST_F (StatementCompilerTest, EachCompileReadsOnlyItsOwnBlocks)
    {
        // Blocks at the same places with other lengths, compiled in turn well past the number
        // of compiles after which the block records start over: a block read from an earlier
        // text would end the second one's block early.
        const char* const texts[] = { "{ x = 1; } y = (2);", "{ x = 1; y = (2); }" };

        for (int n = 0; n < 600; ++n)
        {
            SCOPED_TRACE (n);
            expectCode (texts[n % 2], "9 i:1 31 v:x 9 i:2 31 v:y");

            if (HasFailure())
                break;
        }

        // A failure deep in nested blocks leaves the text as it was and the next compile whole.
        const std::string bad = "while (a) { if (b) { nothing = 1; } else { x = 2; } }";
        const std::string copy = bad;
        EXPECT_EQ (scriptError ([&] { compile (bad.c_str()); }), "Interpreter::parse(): unknown token \"nothing\"\n");
        EXPECT_EQ (bad, copy);
        expectCode ("while (a) { if (b) { x = 1; } }", "8 v:a 119 @14 8 v:b 119 @12 9 i:1 31 v:x 118 @0");
    }

    TEST_F (StatementCompilerTest, SwitchWithNamedConstant)
    {
        expectCode ("enum { RED = 3 }; switch (x) { case RED: y = 1; break; case 4: default: y = 2; }",
                    "8 v:x 31 t:0:0 155 ns:1 t:0:0 @14 9 i:1 31 v:y 118 @18 9 i:2 31 v:y");

        auto& cases = interpreter.getNameSpaces()[firstNameSpace + 1]->getCases();
        ASSERT_NE (cases.find (3), nullptr);
        EXPECT_EQ (cases.find (3)->value, start + 8);
        EXPECT_EQ (cases.find (4)->value, start + 14);
    }

    TEST_F (StatementCompilerTest, FunctionsAndCalls)
    {
        // Layout: [118 end], the argument pops, the body, [9 0] [154]; then the call with the
        // default pushed first.
        expectCode ("int f(int p, int q = 5) { return p + q; } x = f(1);",
                    "118 @14 31 t:0:0 31 t:0:1 8 t:0:0 78 t:0:1 154 9 i:0 154 9 i:5 9 i:1 44 f:f:2 31 v:x");

        // A reference argument is copied back after the call; the statement drops the result.
        expectCode ("void g(int &r) { r = 1; } g(x);",
                    "118 @11 31 t:0:0 9 i:1 31 t:0:0 9 i:0 154 8 v:x 44 f:g:1 8 t:0:0 31 v:x 27");

        // A member of an object variable receives the value through the object's class.
        ASSERT_EQ (scriptError ([&] { compile ("class W { int m; int other[]; }; W w;"); }), "");
        std::vector<int> got;
        ASSERT_EQ (scriptError ([&] { got = compile ("g(w.m);"); }), "");
        auto want = words ("8 v:w 22 C:W m:W:m 44 f:g:1 8 v:w 21 C:W 8 binding 31 m:W:m 40 C:W 27");
        want[12] = root->getFunctions()[root->getFunctionID ("g", 1) >> 16].arguments[0].binding;
        EXPECT_EQ (got, want);

        for (const char* bad : { "g(w.other);", "g(w.m + 1);", "g(w.nothing);", "g(x.y);" })
            EXPECT_EQ (scriptError ([&] { compile (bad); }),
                       "Interpreter::parse_function_begin(): bad reference \"" + std::string (bad + 2, std::strlen (bad) - 4) + "\"\n") << bad;

        expectCode ("void h(int p, int q) { yield; }",
                    "118 @15 31 t:0:0 31 t:0:1 9 i:0 152 f:h:2 27 27 9 i:0 154");

        expectCode ("call(\"h\", 7);", "9 i:7 9 str:h 45 0 1 27");
        expectCode ("thread(\"h\");", "9 str:h 46 0 0 27");
        expectCode ("call(\"h\", arr);", "15 a:arr 9 str:h 45 0 -1 27");
    }

    TEST_F (StatementCompilerTest, ForwardDeclarationTakesTheDefinitionsNames)
    {
        expectCode ("int k(int p, float w = 1.5); int k(int u, float z = 1.5) { return u; }",
                    "118 @12 31 t:0:0 31 t:0:1 8 t:0:0 154 9 i:0 154");
        auto* fns = interpreter.getFunctionEntry (root->getFunctionID ("k", 2)).body;
        EXPECT_EQ (fns->isVariable ("u"), 1);
        EXPECT_EQ (fns->isVariable ("p"), 0);

        EXPECT_EQ (scriptError ([&] { compile ("int k2(int p, int q = 1); int k2(int u, int v = 2) { }"); }),
                   "Interpreter::parse_function_prototype(): different argument prototype \"q\" in \"k2\" function\n");
    }

    TEST_F (StatementCompilerTest, Errors)
    {
        struct Case { const char* text; const char* message; };

        const Case cases[] = {
            { "}",                      "Interpreter::parse(): some errors with count of '{' and '}' symbols\n" },
            { "l: l: x = 1;",           "Interpreter::parse(): label \"l\" is already defined\n" },
            { "arr + 1;",               "Interpreter::parse(): unknown operation '+'\n" },
            { "public: x = 1;",         "Interpreter::parse(): can't apply \"public:\" statement\n" },
            { "nothing = 1;",           "Interpreter::parse(): unknown token \"nothing\"\n" },
            { "else x = 1;",            "Interpreter::parse(): unknown token \"else\"\n" },
            { "break;",                 "Interpreter::parse(): break statement not within loop or switch\n" },
            { "while (a) { switch (x) { default: } } continue;", "Interpreter::parse(): continue statement not within loop\n" },
            { "case 1:",                "Interpreter::parse_case(): case statement not within switch\n" },
            { "default:",               "Interpreter::parse(): default statement not within switch\n" },
            { "x ** 2;",                "Interpreter::parse_variable(): unknown operation \"** 2\" for variable\n" },
            { "arr[0] ! 2;",            "Interpreter::parse_user_array_variable(): unknown operation \"! 2\" for array variable\n" },
            { "int;",                   "Interpreter::parse_variable_constructor(): empty string\n" },
            { "int u v;",               "Interpreter::parse_variable_constructor(): unknown token 'v' after \"u\"\n" },
            { "yield;",                 "Interpreter::parse_function_yield(): can't yield from this statement\n" },
            { "goto nowhere;",          "Interpreter::load(): can't find \"nowhere\" label\n" },
            { "int wait;",              "NameSpace::addVariable(): name \"wait\" is already defined\n" },
            { "foreach (x; zz) x++;",   "Interpreter::parse_for_each(): \"zz\" is not a user array\n" },
            { "int r(int &m[]);",       "Interpreter::parse_function_prototype(): can't reference array\n" },
            { "int r(Foo m);",          "Interpreter::parse_function_prototype(): unknown type of argument \"Foo\" in \"r\" function\n" },
            { "int r() { } int r() { }", "Interpreter::parse_function_prototype(): function \"r\" is already defined\n" },
            { "int f2(int p, int q = 5); f2(, 1);", "Interpreter::parse_function_begin(): too few arguments\n" },
            { "int f3(int p); f3(1, 2, 3);", "NameSpace::getFunctionID(): can't find \"f3\" function\n" },
            { "int f4(int &p); f4(x + 1);", "Interpreter::parse_function_begin(): bad reference \"x + 1\"\n" },
            { "call();",                "Interpreter::parse_function_dynamic(): too few arguments for function\n" },
            { "enum { E1 = \"s\" };",   "Interpreter::parse_expression_constant(): bad constant \"\"s\"\"\n" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.text);
            std::string message = scriptError ([&] { compile (k.text); });

            // "can't find" comes without the line feed from the namespace
            if (! message.empty() && message.back() != '\n')
                message += '\n';

            EXPECT_EQ (message, k.message);
        }
    }

    std::string nestingMessage()
    {
        return "Interpreter::parse(): nesting is deeper than " + std::to_string (Interpreter::maxNestingDepth) + " levels\n";
    }

    TEST_F (StatementCompilerTest, NestedBlocksPastTheBoundFail)
    {
        std::string text;

        for (int n = 0; n < Interpreter::maxNestingDepth + 5; ++n)
            text += "{ ";

        for (int n = 0; n < Interpreter::maxNestingDepth + 5; ++n)
            text += "} ";

        EXPECT_EQ (scriptError ([&] { compile (text.c_str()); }), nestingMessage());

        std::string ifs;

        for (int n = 0; n < Interpreter::maxNestingDepth + 5; ++n)
            ifs += "if (a) ";

        ifs += "x = 1;";
        EXPECT_EQ (scriptError ([&] { compile (ifs.c_str()); }), nestingMessage());
    }
}

namespace kvn::statement_test
{
    TEST_F (StatementCompilerTest, PrePassDeclaresFunctionsAndNamespaces)
    {
        // A call before the definition resolves through the pre-pass.
        expectCode ("x = f(); int f() { return 1; }", "44 f:f:0 31 v:x 118 @12 9 i:1 154 9 i:0 154");

        ASSERT_EQ (scriptError ([&] { compile ("namespace n1::n2 { int z; } namespace n1 { int w; } namespace n3 { using n1; } n1::n2::z = 1;"); }), "");
        auto* n1 = root->findNameSpace ("n1");
        ASSERT_NE (n1, nullptr);
        EXPECT_NE (n1->findNameSpace ("n2"), nullptr);
        EXPECT_NE (root->findNameSpace ("n3")->isVariable ("w"), 0);

        // A string holding the word namespace or braces does not disturb the scan.
        EXPECT_EQ (scriptError ([&] { compile ("string s = \"namespace { class\"; g(); void g() { }"); }), "");

        EXPECT_EQ (scriptError ([&] { compile ("namespace ::bad { }"); }),
                   "Interpreter::parse_prototype(): bad namespace name \"::bad\"\n");
        EXPECT_EQ (scriptError ([&] { compile ("namespace q1 { using nowhere; }"); }),
                   "Interpreter::parse_prototype(): can't find \"nowhere\" namespace\n");

        // Without a return type nothing is pre-declared.
        EXPECT_EQ (scriptError ([&] { compile ("h2(); "); }), "Interpreter::parse(): unknown token \"h2\"\n");
    }

    TEST_F (StatementCompilerTest, ScopeCountEndsInTheNamespaceLimit)
    {
        std::string text;

        for (int n = 0; n < NameSpace::maxNameSpaces + 10; ++n)
            text += "{}";

        const auto message = scriptError ([&] { compile (text.c_str()); });
        EXPECT_NE (message.find ("NameSpace"), std::string::npos) << message;
    }
}

namespace kvn::statement_test
{
    TEST_F (StatementCompilerTest, UserClassesMembersAndConstruction)
    {
        expectCode ("class P { int v; int get() { return v; } }; P p; x = p.v; p.v = 3; x = p.get(); p = new P();",
                    "118 @11 118 @10 8 m:P:v 154 9 i:0 154 154 "
                    "8 v:p 22 C:P m:P:v 31 v:x "
                    "8 v:p 21 C:P 9 i:3 31 m:P:v 40 C:P "
                    "8 v:p 54 C:P mf:P:get:0 0 41 C:P 31 v:x "
                    "52 C:P 0 31 v:p");

        // The cast form on a user class: a variable is pushed, any other value compiled.
        expectCode ("P(x).v = 3; P(x + 0).get();",
                    "8 v:x 21 C:P 9 i:3 31 m:P:v 40 C:P "
                    "8 v:x 83 i:0 54 C:P mf:P:get:0 0 42 C:P");

        // A constructor taking one argument.
        expectCode ("class K { int k; K(int a) { k = a; } }; K kk = new K(4);",
                    "118 @14 118 @13 31 t:1:0 8 t:1:0 31 m:K:k 9 i:0 154 154 9 i:4 52 C:K 1 31 v:kk");
    }

    TEST_F (StatementCompilerTest, MembersOfElementsNestedMembersAndCasts)
    {
        ASSERT_EQ (scriptError ([&] { compile ("class Q { int w; int z[]; }; class P { int v; Q q; int get() { return v; } }; P p; P ps[];"); }), "");
        const int element = root->getArrayID ("ps");
        EXPECT_EQ (interpreter.getArray (root->getArrayHandles()[element >> 16])->getElementClass(), root->getClassID ("P"));

        struct Case { const char* text; const char* code; };

        const Case cases[] = {
            { "x = P(y).v;",            "8 v:y 22 C:P m:P:v 31 v:x" },
            { "x = P(y + 1).get();",    "8 v:y 83 i:1 54 C:P mf:P:get:0 0 41 C:P 31 v:x" },
            { "x = p.q.w;",             "8 v:p 22 C:P m:P:q 22 C:Q m:Q:w 31 v:x" },
            { "x = ps[1].v;",           "9 i:1 16 a:ps 22 C:P m:P:v 31 v:x" },
            { "x = ps[i].q.w;",         "8 v:i 16 a:ps 22 C:P m:P:q 22 C:Q m:Q:w 31 v:x" },
            { "x = ps[i].get() + 1;",   "8 v:i 16 a:ps 54 C:P mf:P:get:0 0 41 C:P 83 i:1 31 v:x" },
            { "x = p.call(\"get\");",   "8 v:p 28 9 str:get 5 61 0 31 v:x" },
            { "p.call(\"get\", 1);",     "8 v:p 28 9 i:1 9 str:get 5 61 1 27" },
            { "x = ps[0].call(\"get\");", "9 i:0 16 a:ps 28 9 str:get 5 61 0 31 v:x" },
            // Statements on elements that are objects.
            { "ps[i].v = 2;",           "8 v:i 16 a:ps 21 C:P 9 i:2 31 m:P:v 40 C:P" },
            { "ps[1].get();",           "9 i:1 16 a:ps 54 C:P mf:P:get:0 0 42 C:P" },
            { "ps[i].q.w += 1;",        "" },      // a nested member statement compiles
            { "arr[i].call(\"h\", 1);",  "9 i:1 9 str:h 8 v:i 16 a:arr 61 1 27" },
        };

        for (auto& k : cases)
            if (*k.code != 0)
                expectCode (k.text, k.code);
            else
                EXPECT_EQ (scriptError ([&] { compile (k.text); }), "") << k.text;

        // A nested position that is neither a member variable nor a member array.
        EXPECT_EQ (scriptError ([&] { compile ("x = p.get.w;"); }), "Interpreter::parse_expression(): unknown operation 0xffffffff in \"p.get.w\" expression\n");

        // new C(args) { body } declares an unnamed class derived from C and constructs it.
        const int classesBefore = interpreter.getClasses().size();
        ASSERT_EQ (scriptError ([&] { compile ("p = new P() { int extra; };"); }), "");
        ASSERT_EQ (interpreter.getClasses().size(), classesBefore + 1);
        const int derived = root->getClasses().size() - 1;
        EXPECT_EQ (interpreter.getClasses()[classesBefore]->getBaseClass(), root->getClassID ("P"));
        const auto& code = interpreter.getCode();
        ASSERT_GE (code.size(), 5);
        EXPECT_EQ (code[code.size() - 4], derived * 65536 + root->getIndex());
        EXPECT_EQ (code[code.size() - 5], op::CLASS_CONSTRUCT);
    }

    TEST_F (StatementCompilerTest, ArgumentListsAgainstSpecifications)
    {
        // expected count, written arguments, specification; code (pushed last first) or message.
        struct Case { int count; const char* args; const char* spec; const char* code; const char* message; };

        const Case cases[] = {
            { 2, "x",                           ",0",       "9 i:0 8 v:x", "" },
            { 1, "x,,y",                        nullptr,    "8 v:x", "" },
            { 1, "\"%d %s %%\", a, b",          ",...",     "8 v:b 8 v:a 9 str:%d%_%s%_%%", "" },
            { 1, "\"%d \" \"%s\", a, b",        ",...",     "8 v:b 8 v:a 9 str:%d%_%s", "" },
            { 1, "\"%d %s\", a",                ",...",     "", "Interpreter::parse_args(): too few arguments for format \"%d %s\"\n" },
            { 1, "\"%d\", a, b",                ",...",     "", "Interpreter::parse_args(): too many arguments for format \"%d\"\n" },
            { 1, "\"100%\"",                    ",...",     "9 str:100%", "" },
            { 1, "x, a, b",                     ",...",     "8 v:b 8 v:a 8 v:x", "" },      // a format in a variable is not examined
            { 1, "x",                           "...",      "", "Interpreter::parse_args(): bad variable-length argument\n" },
            { 1, "x, y",                        nullptr,    "", "Interpreter::parse_args(): too many arguments for function with 1 arguments\n" },
            { 2, "x",                           nullptr,    "", "Interpreter::parse_args(): too few arguments\n" },
            { 2, "x",                           ",",        "", "Interpreter::parse_args(): can't read 1 default argument\n" },
            { 2, "x",                           ",[]",      "", "Interpreter::parse_args(): too few arguments\n" },
            { 2, "x",                           ",1,2",     "", "Interpreter::parse_args(): too many default arguments\n" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.args);
            auto& code = interpreter.getCode();
            start = code.size();
            EXPECT_EQ (scriptError ([&] { interpreter.parse_args (k.count, k.args, k.spec, root); }), k.message);

            if (*k.message == 0)
            {
                // String constants are written with %_ for a blank; intern them before reading.
                std::vector<int> want;
                std::istringstream in (k.code);
                std::string w;

                while (in >> w)
                {
                    if (w.rfind ("str:", 0) == 0)
                    {
                        std::string text = w.substr (4);

                        for (size_t at = text.find ("%_"); at != std::string::npos; at = text.find ("%_"))
                            text.replace (at, 2, " ");

                        want.push_back (root->addConstant (makeString (text.c_str())));
                    }
                    else
                    {
                        const auto part = words (w.c_str());
                        want.insert (want.end(), part.begin(), part.end());
                    }
                }

                EXPECT_EQ (std::vector<int> (code.begin() + start, code.end()), want);
            }
        }
    }

    TEST_F (StatementCompilerTest, ArrayExpressionsOfObjectMembers)
    {
        ASSERT_EQ (scriptError ([&] { compile ("class R { int list[]; int n; }; R r; R rs[]; int k;"); }), "");
        auto* cns = interpreter.getClassEntry (root->getClassID ("R")).nameSpace;
        const int list = cns->getArrayID ("list");
        const int rClass = root->getClassID ("R");

        auto& code = interpreter.getCode();
        start = code.size();
        ASSERT_EQ (scriptError ([&] { interpreter.parse_expression_array ("r.list", root); }), "");
        EXPECT_EQ (std::vector<int> (code.begin() + start, code.end()),
                   (std::vector<int> { op::PUSH_VAR, root->getVariableID ("r"), op::CLASS_ENTER, rClass, op::PUSH_ARRAY_ID, list, op::CLASS_LEAVE_VALUE, rClass }));

        start = code.size();
        ASSERT_EQ (scriptError ([&] { interpreter.parse_expression_array ("rs[k].list", root); }), "");
        EXPECT_EQ (std::vector<int> (code.begin() + start, code.end()),
                   (std::vector<int> { op::PUSH_VAR, root->getVariableID ("k"), op::PUSH_ARRAY, root->getArrayID ("rs"),
                                       op::CLASS_ENTER, rClass, op::PUSH_ARRAY_ID, list, op::CLASS_LEAVE_VALUE, rClass }));

        struct Case { const char* text; const char* message; };

        const Case cases[] = {
            { "r.n",        "Interpreter::parse_expression_array(): \"r.n\" is not a user array\n" },
            { "k",          "Interpreter::parse_expression_array(): \"k\" is not a user array\n" },
            { "arr[0].x",   "Interpreter::parse_expression_array(): \"arr\" is not a user array\n" },
            { "(1 : )",     "Interpreter::parse_expression_array(): bad value for \"1\" key\n" },
        };

        for (auto& k : cases)
            EXPECT_EQ (scriptError ([&] { interpreter.parse_expression_array (k.text, root); }), k.message) << k.text;
    }

    TEST_F (StatementCompilerTest, UserClassDeclarationsAndAccess)
    {
        // A base declared later in the text, private members seen from a derived class.
        ASSERT_EQ (scriptError ([&] { compile ("class B2 : A2 { }; class A2 { private: int s; };"); }), "");
        auto& b2 = interpreter.getClassEntry (root->getClassID ("B2"));
        EXPECT_EQ (interpreter.getClasses()[b2.userClass]->getBaseClass(), root->getClassID ("A2"));

        ASSERT_EQ (scriptError ([&] { compile ("class D1; class D1; class D1 { };"); }), "");
        ASSERT_EQ (scriptError ([&] { compile ("class B3 : A2 { int g(A2 o) { return o.s; } };"); }), "");

        struct Case { const char* text; const char* message; };

        const Case cases[] = {
            { "class A { }; class A { };",                 "Interpreter::parse_user_class_prototype(): user class \"A\" is already defined\n" },
            { "class Z : Nope { };",                       "Interpreter::parse_user_class_prototype(): can't find \"Nope\" base class\n" },
            { "class N { }; N n; n.v = 1;",                "Interpreter::parse_user_class(): unknown \"N\" class member \"v\"\n" },
            { "class N2 { int v; }; N2 n2; n2.v;",         "Interpreter::parse_user_class(): unknown operation for \"v\" variable\n" },
            { "class N3 { }; N3 n3 = new N3(1);",          "Interpreter::parse_user_class_constructor(): too many arguments\n" },
            { "int h(A2 o) { return o.s; }",               "Interpreter::parse_user_class(): \"s\" class member is not accessible from this scope\n" },
            { "this.v = 1;",                               "Interpreter::parse(): can't apply \"this\" statement\n" },
        };

        for (auto& k : cases)
            EXPECT_EQ (scriptError ([&] { compile (k.text); }), k.message) << k.text;
    }
}
