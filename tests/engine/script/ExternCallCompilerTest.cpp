#include "ScriptTestSupport.h"
#include "ExternNodeFixture.h"

#include "engine/bindings/ExternClass.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/UserArray.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kvn::extern_call_test
{
    using namespace kvn::test;

    /** A registry with the extern class Node (constructors of 0 and 2 arguments, scaled with a
        default second argument) and the extern function mix (last two arguments default). */
    class ExternCallCompilerTest : public ScriptTest
    {
    protected:
        NameSpace* root = nullptr;
        int start = 0;

        void SetUp() override
        {
            addNodeAndMix (interpreter);

            root = new NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);
            root->addVariable (Variable::INT, -1, "x");
            root->addArray (Variable::INT, -1, "list");
        }

        std::vector<int> compile (const char* text)
        {
            auto& code = interpreter.getCode();
            start = code.size();
            interpreter.parse (text, root);
            return std::vector<int> (code.begin() + start, code.end());
        }

        /** Words: a number; v:name; a:name; i:N; str:text; E (Node's index); m:name:count
            (Node's method); k:count (Node's constructor); e:mix:count (extern function); T (the
            root's last variable, a temporary); C:name (root class); cm:Class:member (its variable). */
        std::vector<int> words (const char* text)
        {
            std::vector<int> out;
            std::istringstream in (text);
            std::string w;
            auto* nodes = interpreter.getExternClass ("Node");

            while (in >> w)
            {
                const auto colon = w.find (':');
                const std::string kind = colon == std::string::npos ? w : w.substr (0, colon);
                const std::string rest = colon == std::string::npos ? "" : w.substr (colon + 1);
                const auto c2 = rest.find (':');

                if (kind == "v")            out.push_back (root->getVariableID (rest.c_str()));
                else if (kind == "a")       out.push_back (root->getArrayID (rest.c_str()));
                else if (kind == "i")       out.push_back (root->addConstant (makeInt (std::atoi (rest.c_str()))));
                else if (kind == "str")     out.push_back (root->addConstant (makeString (rest.c_str())));
                else if (kind == "E")       out.push_back (interpreter.get_extern_class ("Node"));
                else if (kind == "k")       out.push_back (nodes->get_constructor (std::atoi (rest.c_str())));
                else if (kind == "m")       out.push_back (nodes->get_function (rest.substr (0, c2).c_str(), std::atoi (rest.c_str() + c2 + 1)));
                else if (kind == "e")       out.push_back (interpreter.get_extern_function (rest.substr (0, c2).c_str(), std::atoi (rest.c_str() + c2 + 1)));
                else if (kind == "T")       out.push_back ((root->getVariables().size() - 1) * 65536 + root->getIndex());
                else if (kind == "C")       out.push_back (root->getClassID (rest.c_str()));
                else if (kind == "cm")
                {
                    auto* cns = interpreter.getClassEntry (root->getClassID (rest.substr (0, c2).c_str())).nameSpace;
                    out.push_back (cns->getVariableID (rest.c_str() + c2 + 1));
                }
                else                        out.push_back (std::atoi (w.c_str()));
            }

            return out;
        }
    };

    TEST_F (ExternCallCompilerTest, CallsConstructorsAndDynamicCalls)
    {
        struct Case { const char* text; const char* code; };

        const Case cases[] = {
            // Defaults of an extern function fill the missing trailing arguments.
            { "x = mix(1);",                    "9 i:3 9 i:2 9 i:1 47 e:mix:1 31 v:x" },
            { "mix(1, 5);",                     "9 i:3 9 i:5 9 i:1 48 e:mix:2" },
            { "Node n = new Node(2, 3);",       "9 i:3 9 i:2 57 E k:2 31 v:n" },
            { "x = n.scaled(1);",               "9 i:7 9 i:1 8 v:n 58 E m:scaled:1 31 v:x" },
            { "n.getSize();",                   "8 v:n 59 E m:getSize:0" },
            { "x = n.call(\"getSize\");",       "9 str:getSize 8 v:n 61 0 31 v:x" },
            { "n.call(\"scaled\", 4, 5);",       "9 i:5 9 i:4 9 str:scaled 8 v:n 61 2 27" },
            { "x = x.call(\"f\", list);",        "15 a:list 9 str:f 8 v:x 61 -1 31 v:x" },
            { "x = new(\"Node\", 1, 2);",        "9 i:2 9 i:1 9 str:Node 60 0 2 31 v:x" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.text);
            std::vector<int> got;
            ASSERT_EQ (scriptError ([&] { got = compile (k.text); }), "");
            EXPECT_EQ (got, words (k.code));
        }
    }

    TEST_F (ExternCallCompilerTest, CastStatementsOnExternClasses)
    {
        // A variable is pushed as it is; any other value goes through a fresh unnamed variable
        // of the statement's namespace, stored before the arguments are compiled.
        std::vector<int> got;
        ASSERT_EQ (scriptError ([&] { got = compile ("Node(x).getSize();"); }), "");
        EXPECT_EQ (got, words ("8 v:x 59 E m:getSize:0"));

        ASSERT_EQ (scriptError ([&] { got = compile ("Node (mix(1)).scaled(4, 5);"); }), "");
        EXPECT_STREQ (root->getVariables().last().name.get(), "");
        EXPECT_EQ (got, words ("9 i:3 9 i:2 9 i:1 47 e:mix:1 31 T 9 i:5 9 i:4 8 T 59 E m:scaled:2"));
    }

    TEST_F (ExternCallCompilerTest, ExternMembersInExpressions)
    {
        // Casts, elements of an extern-class array and extern members of user-class objects:
        // the method's arguments go first, then the object, then the call.
        ASSERT_EQ (scriptError ([&] { compile ("class H { Node n; }; H h; Node nodes[];"); }), "");

        struct Case { const char* text; const char* code; };

        const Case cases[] = {
            { "x = Node(x).getSize();",         "8 v:x 31 T 8 T 58 E m:getSize:0 31 v:x" },
            { "x = nodes[1].scaled(2);",        "9 i:7 9 i:2 9 i:1 16 a:nodes 58 E m:scaled:1 31 v:x" },
            { "x = h.n.getSize();",             "8 v:h 22 C:H cm:H:n 58 E m:getSize:0 31 v:x" },
            { "x = h.n.scaled(3, 4) + 1;",      "9 i:4 9 i:3 8 v:h 22 C:H cm:H:n 58 E m:scaled:2 83 i:1 31 v:x" },
            { "nodes[x].scaled(2);",            "9 i:7 9 i:2 8 v:x 16 a:nodes 59 E m:scaled:1" },
        };

        for (auto& k : cases)
        {
            SCOPED_TRACE (k.text);
            std::vector<int> got;
            ASSERT_EQ (scriptError ([&] { got = compile (k.text); }), "");
            EXPECT_EQ (got, words (k.code));
        }

        // An array of user-class elements with an extern member.
        ASSERT_EQ (scriptError ([&] { compile ("H hs[];"); }), "");
        std::vector<int> got;
        ASSERT_EQ (scriptError ([&] { got = compile ("x = hs[x].n.getSize();"); }), "");
        EXPECT_EQ (got, words ("8 v:x 16 a:hs 22 C:H cm:H:n 58 E m:getSize:0 31 v:x"));
    }

    TEST_F (ExternCallCompilerTest, Errors)
    {
        struct Case { const char* text; const char* message; };

        const Case cases[] = {
            { "Node q; q.nothing();",   "Interpreter::parse_extern_class_begin(): unknown \"Node\" class member \"nothing\"\n" },
            { "x = new();",             "Interpreter::parse_class_constructor(): too few arguments for constructor\n" },
            { "x.call();",              "Interpreter::parse_class_function_dynamic_begin(): too few arguments for function\n" },
            { "mix();",                 "Interpreter::parse_args(): can't read 0 default argument\n" },
            { "int(x).getSize();",      "Interpreter::parse(): unknown token 'int'\n" },
            { "Node(x).nothing();",     "Interpreter::parse_extern_class_begin(): unknown \"Node\" class member \"nothing\"\n" },
        };

        for (auto& k : cases)
            EXPECT_EQ (scriptError ([&] { compile (k.text); }), k.message) << k.text;
    }
}

namespace kvn::extern_call_test
{
    TEST_F (ExternCallCompilerTest, ClassOnAnExternBaseGetsItsGeneratedMethods)
    {
        std::vector<int> code;
        ASSERT_EQ (scriptError ([&] { code = compile ("class C : Node { C(int a, int b) : Node(a, b) { } int getSize() { return 5; } }; C c = new C(2, 3);"); }), "");

        const int classId = root->getClassID ("C");
        auto& entry = interpreter.getClassEntry (classId);
        NameSpace* cns = entry.nameSpace;
        const int native = cns->getVariableID ("extern");
        const int registry = code[3];
        auto* nodes = interpreter.getExternClass ("Node");
        const int append2 = UserArray::getFunction ("append", 2);
        const int check2 = UserArray::getFunction ("check", 2);
        auto& all = interpreter.getCode();

        // The registry is emptied once, by the declaring code, before the class code.
        EXPECT_EQ (std::vector<int> (code.begin(), code.begin() + 6),
                   (std::vector<int> { 9, root->addConstant (makeInt (-1)), 49, registry, 118, code[5] }));

        auto body = [&] (const char* name, int count, int words)
        {
            const int f = cns->getFunctionID (name, count);
            const int at = interpreter.getFunctionEntry (f).start;
            return std::vector<int> (all.begin() + at, all.begin() + at + words);
        };

        const auto cast = body ("cast", 1, 10);
        EXPECT_EQ (cast[0], 31);
        EXPECT_EQ (std::vector<int> (cast.begin() + 2, cast.end()),
                   (std::vector<int> { 9, cns->addConstant (makeInt (0)), 8, cast[1], 50, registry, check2, 154 }));

        const std::vector<int> registerNative { 31, native, 26, classId, 8, native, 50, registry, append2, 27, 8, native, 154 };
        EXPECT_EQ (body ("set_extern", 1, 13), registerNative);

        auto constructor = registerNative;
        constructor.insert (constructor.begin(), { 57, interpreter.get_extern_class ("Node"), nodes->get_constructor (2) });
        EXPECT_EQ (body ("__Node__", 2, 16), constructor);
        EXPECT_EQ (cns->isFunction ("__Node__", 0), 1);

        // Base methods the class does not declare forward to the native part.
        EXPECT_EQ (body ("scaled", 2, 6), (std::vector<int> { 8, native, 58, interpreter.get_extern_class ("Node"), nodes->get_function ("scaled", 2), 154 }));
        const int ownGetSize = cns->getFunctionID ("getSize", 0);
        EXPECT_EQ (ownGetSize & 0xffff, cns->getIndex());
        EXPECT_EQ (body ("getSize", 0, 3), (std::vector<int> { 9, cns->addConstant (makeInt (5)), 154 }));
    }
}
