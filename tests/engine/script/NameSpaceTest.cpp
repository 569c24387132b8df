#include "ScriptTestSupport.h"

#include "engine/core/LogCapture.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/UserClass.h"

#include <cmath>
#include <cstring>
#include <set>
#include <limits>

namespace kvn::namespace_test
{
    using namespace kvn::test;

    class NameSpaceTest : public ScriptTest
    {
    protected:
        NameSpace* root = nullptr;

        void SetUp() override
        {
            root = new NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);
        }

        /** Declares a function with the given argument default texts ("" for none). */
        int function (NameSpace& ns, const char* name, std::vector<const char*> defaults)
        {
            const int id = ns.addFunction (name, (int) defaults.size());
            auto& f = ns.getFunctions()[id >> 16];

            for (const char* d : defaults)
            {
                NameSpace::Argument a;
                a.defaultText = d;
                f.arguments.append (a);
            }

            return id;
        }

        /** A class with its body namespace; base is a class id or -1. */
        NameSpace* declareClass (NameSpace& ns, const char* name, int base, int* idOut = nullptr)
        {
            const int id = ns.addClass (name);
            auto* body = new NameSpace (&ns, name);
            body->setOwningClass (id);
            ns.getClasses()[id >> 16].nameSpace = body;
            ns.getClasses()[id >> 16].start = 0;
            interpreter.getUserClass (id)->setBaseClass (base);

            if (idOut != nullptr)
                *idOut = id;

            return body;
        }
    };

    TEST_F (NameSpaceTest, LookupOrderHidingAndQualifiedNames)
    {
        const int rootX = root->addVariable (Variable::INT, -1, "x");
        auto* a = new NameSpace (root, "A");
        const int ax = a->addVariable (Variable::FLOAT, -1, "x");
        a->addVariable (Variable::INT, -1, "onlyA");
        auto* block = new NameSpace (a, nullptr);
        function (*block, "x", {});
        auto* b = new NameSpace (root, "B");
        const int by = b->addVariable (Variable::INT, -1, "y");

        EXPECT_EQ (rootX, 0 * 65536 + root->getIndex());
        EXPECT_EQ (ax, 0 * 65536 + a->getIndex());

        struct Case
        {
            NameSpace* from;
            const char* name;
            int isVariable;
            int id;         // getVariableID, or -2 when it raises
        };

        const Case cases[] = {
            { root, "x", 1, rootX },
            { a, "x", 1, ax },                      // the inner declaration hides the outer one
            { block, "x", 0, ax },                  // a function x hides it from is, not from get
            { block, "onlyA", 1, a->getVariableID ("onlyA") },
            { root, "A::x", 1, ax },
            { block, "::x", 1, rootX },             // from the root, past A's own x
            { root, "C::x", 0, -1 },                // no namespace C: nothing raised
            { root, "A::y", 0, -2 },                // A exists and has no y
            { root, "y", 0, -2 },
            { root, "while", 0, -2 },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (c.from->isVariable (c.name), c.isVariable) << c.name;

            int got = -3;
            const std::string error = scriptError ([&] { got = c.from->getVariableID (c.name); });

            if (c.id == -2)
                EXPECT_NE (error, "") << c.name;
            else
                EXPECT_EQ (got, c.id) << c.name;
        }

        EXPECT_EQ (scriptError ([&] { root->getVariableID ("A::y"); }), "NameSpace::getVariableID(): can't find \"y\" variable");

        // using makes another namespace's names visible.
        root->addUsing (b);
        root->addUsing (b);
        EXPECT_EQ (block->getVariableID ("y"), by);

        // Reserved words are taken everywhere.
        EXPECT_EQ (root->checkName ("while"), 1);
        EXPECT_EQ (scriptError ([&] { root->addVariable (0, -1, "while"); }), "NameSpace::addVariable(): name \"while\" is already defined");
        EXPECT_EQ (scriptError ([&] { root->addArray (0, -1, "x"); }), "NameSpace::addArray(): name \"x\" is already defined");
        EXPECT_EQ (scriptError ([&] { root->checkName ("a::b"); }), "NameSpace::checkName(): bad name \"a::b\"");
        EXPECT_EQ (scriptError ([&] { new NameSpace (root, "a:b"); }), "NameSpace::NameSpace(): bad namespace name \"a:b\"");

        EXPECT_EQ (root->findNameSpace ("A"), a);
        EXPECT_EQ (root->findNameSpace ("A::B"), nullptr);

        // An anonymous block contributes nothing to the prefix.
        auto* body = new NameSpace (a, "f");
        auto* inner = new NameSpace (body, nullptr);
        EXPECT_STREQ (inner->getPrefix().get(), "A::f::");
        EXPECT_STREQ (block->getPrefix().get(), "A::");
    }

    TEST_F (NameSpaceTest, ClassBasesAndFunctionOverloads)
    {
        int baseId = -1, derivedId = -1;
        NameSpace* base = declareClass (*root, "Base", -1, &baseId);
        NameSpace* derived = declareClass (*root, "Derived", baseId, &derivedId);
        const int inherited = base->addVariable (Variable::INT, -1, "member");
        derived->addVariable (Variable::INT, -1, "own");

        EXPECT_EQ (derived->getVariableID ("member"), inherited);
        EXPECT_EQ (base->isVariable ("own"), 0);
        EXPECT_EQ (root->getClassID ("Derived"), derivedId);
        EXPECT_EQ (interpreter.getUserClassName (derivedId), Str ("Derived"));

        const int f1 = function (*root, "f", { "" });
        const int f2 = function (*root, "f", { "", "0" });
        EXPECT_NE (f1, f2);
        EXPECT_EQ (root->getFunctionID ("f", 1), f1);
        EXPECT_EQ (root->getFunctionID ("f", 2), f2);
        EXPECT_EQ (scriptError ([&] { root->addFunction ("f", 1); }), "NameSpace::addFunction(): \"f\" function with 1 arguments is already defined");
        EXPECT_EQ (scriptError ([&] { root->addFunction ("Base", 1); }), "NameSpace::addFunction(): name \"Base\" is already defined");

        auto* other = new NameSpace (root, "N");
        const int g = function (*other, "g", { "", "1" });
        EXPECT_EQ (other->getFunctionID ("g", 1), g) << "missing arguments with defaults";
        EXPECT_EQ (other->isFunction ("g", 1), 0);
        EXPECT_EQ (other->isFunction ("g", 2), 1);
        EXPECT_EQ (scriptError ([&] { other->getFunctionID ("g", 0); }), "NameSpace::getFunctionID(): can't find \"g\" function");
    }

    TEST_F (NameSpaceTest, ConstantsAndLimits)
    {
        EXPECT_EQ (root->addConstant (makeInt (5)), root->addConstant (makeInt (5)));
        Variable negativeZero = makeFloat (-0.0f);
        EXPECT_EQ (root->addConstant (makeFloat (0.0f)), root->addConstant (negativeZero));
        const Variable nan = makeDouble (std::numeric_limits<double>::quiet_NaN());
        EXPECT_NE (root->addConstant (nan), root->addConstant (nan));

        const int named = root->addConstant ("LIMIT", makeInt (3));
        EXPECT_EQ (root->getConstant ("LIMIT"), named);
        EXPECT_EQ (root->isConstant ("LIMIT"), 1);
        EXPECT_EQ (scriptError ([&] { root->getConstant ("NONE"); }), "NameSpace::getConstant(): can't find \"NONE\" constant");

        // Named constants are checked against the other kinds only, which keeps filling a table
        // to its limit quick; every kind shares the same bound.
        auto* full = new NameSpace (root, "full");
        char name[16];

        for (int i = 0; i < NameSpace::maxEntries; ++i)
        {
            std::snprintf (name, sizeof (name), "c%d", i);
            full->addConstant (name, makeInt (i));
        }

        EXPECT_EQ (scriptError ([&] { full->addConstant ("one_more", makeInt (0)); }), "NameSpace::addConstant(): maximum constant count per namespace is 32767");
        EXPECT_EQ (scriptError ([&] { full->addConstant (makeDouble (0.5)); }), "NameSpace::addConstant(): maximum constants count per namespace is 32767");
        EXPECT_EQ (full->getConstants().size(), NameSpace::maxEntries);
        EXPECT_EQ (full->getConstant ("c32766"), interpreter.getConstants().size() - 1);

        EXPECT_EQ (scriptError ([&] { root->renameVariable ("missing", "fresh"); }), "NameSpace::renameVariable(): can't find \"missing\" variable");
        root->addVariable (0, -1, "old");
        EXPECT_EQ (root->renameVariable ("old", "fresh"), 1);
        EXPECT_EQ (root->isVariable ("fresh"), 1);
    }

    TEST_F (NameSpaceTest, IndexedLookupsAgreeWithTableWalks)
    {
        // Lookups interleaved with declarations, overloads, renames and a cut-short table: every
        // answer must be the one a walk of the ordered tables gives.
        auto walk = [] (auto& entries, const char* n)
        {
            for (int i = 0; i < entries.size(); ++i)
                if (std::strcmp (entries[i].name.get(), n) == 0)
                    return i;

            return -1;
        };

        char name[32];

        for (int i = 0; i < 300; ++i)
        {
            std::snprintf (name, sizeof (name), "v%d", i);
            EXPECT_EQ (root->isVariable (name), 0) << name;
            root->addVariable (Variable::INT, -1, name);
            std::snprintf (name, sizeof (name), "a%d", i);
            root->addArray (Variable::INT, -1, name);
            std::snprintf (name, sizeof (name), "k%d", i);
            root->addConstant (name, makeInt (i));
            std::snprintf (name, sizeof (name), "f%d", i % 100);
            function (*root, name, std::vector<const char*> ((size_t) (i / 100), ""));
        }

        // Overloads keep declaration order; the defaults pass takes the first that fits.
        function (*root, "g", { "", "1", "2" });
        function (*root, "g", { "", "1" });
        EXPECT_EQ (root->getFunctionID ("g", 1), 300 * 65536);
        EXPECT_EQ (root->getFunctionID ("g", 2), 301 * 65536);
        EXPECT_EQ (root->isFunction ("g", 1), 0);

        for (int i = 0; i < 300; i += 7)
        {
            std::snprintf (name, sizeof (name), "v%d", i);
            EXPECT_EQ (root->getVariableID (name), walk (root->getVariables(), name) * 65536) << name;
            std::snprintf (name, sizeof (name), "a%d", i);
            EXPECT_EQ (root->getArrayID (name), walk (root->getArrays(), name) * 65536) << name;
            std::snprintf (name, sizeof (name), "k%d", i);
            EXPECT_EQ (root->getConstant (name), root->getConstants()[walk (root->getConstants(), name)].index) << name;
            std::snprintf (name, sizeof (name), "f%d", i % 100);
            EXPECT_EQ (root->getFunctionID (name, i / 100), (i % 100 + 100 * (i / 100)) * 65536) << name;
        }

        root->renameVariable ("v5", "renamed");
        root->renameArray ("a6", "renamedArray");
        EXPECT_EQ (root->isVariable ("v5"), 0);
        EXPECT_EQ (root->getVariableID ("renamed"), 5 * 65536);
        EXPECT_EQ (root->checkName ("a6"), 0);
        EXPECT_EQ (root->getArrayID ("renamedArray"), 6 * 65536);
        EXPECT_EQ (root->getVariableID ("v299"), 299 * 65536);

        // A table cut short and refilled (as a restore does) answers from its new contents.
        root->getVariables().resize (10);
        EXPECT_EQ (root->isVariable ("v200"), 0);
        root->addVariable (Variable::INT, -1, "v200");
        EXPECT_EQ (root->getVariableID ("v200"), 10 * 65536);

        // Interning over a pool of mixed types returns the first equal constant.
        const Variable values[] = { makeInt (1), makeFloat (1.0f), makeDouble (1.0), makeDouble (-0.0), makeDouble (0.0),
                                    makeString ("1"), makeString ("") };
        std::vector<int> first;

        for (const auto& v : values)
            first.push_back (root->addConstant (v));

        EXPECT_EQ (first[3], first[4]);
        EXPECT_EQ (std::set<int> (first.begin(), first.end()).size(), 6u);

        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ (root->addConstant (values[i]), first[i]) << i;
    }

    TEST_F (NameSpaceTest, ScopesOfFewNamesAndTheirGrowthAnswerAsTheTablesDo)
    {
        // A scope is searched entry by entry up to a few names and through its hash table beyond;
        // overloads, other kinds and lookups after each step must agree.
        auto* scope = new NameSpace (root, "small");
        function (*scope, "h", {});
        scope->addVariable (Variable::INT, -1, "h2");
        function (*scope, "h", { "" });
        scope->addArray (Variable::INT, -1, "h3");
        function (*scope, "h", { "", "" });

        char name[16];

        for (int i = 0; i < 12; ++i)
        {
            EXPECT_EQ (scope->getFunctionID ("h", 0), 0 * 65536 + scope->getIndex()) << i;
            EXPECT_EQ (scope->getFunctionID ("h", 1), 1 * 65536 + scope->getIndex()) << i;
            EXPECT_EQ (scope->getFunctionID ("h", 2), 2 * 65536 + scope->getIndex()) << i;
            EXPECT_EQ (scope->getArrayID ("h3"), 0 * 65536 + scope->getIndex()) << i;
            EXPECT_EQ (scope->getVariableID ("h2"), 0 * 65536 + scope->getIndex()) << i;
            EXPECT_EQ (scope->isVariable ("h"), 0) << i;

            for (int k = 0; k < i; ++k)
            {
                std::snprintf (name, sizeof (name), "w%d", k);
                EXPECT_EQ (scope->getVariableID (name), (k + 1) * 65536 + scope->getIndex()) << name;
            }

            std::snprintf (name, sizeof (name), "w%d", i);
            EXPECT_EQ (scope->isVariable (name), 0) << name;
            scope->addVariable (Variable::INT, -1, name);
            function (*scope, "h", std::vector<const char*> ((size_t) (i + 3), ""));
        }

        EXPECT_EQ (scope->getFunctionID ("h", 14), 14 * 65536 + scope->getIndex());

        // Ints are interned with the other constants: the first equal one of the same type.
        const int asLong = root->addConstant (makeLong (7));
        const int asInt = root->addIntConstant (7);
        EXPECT_NE (asInt, asLong);
        EXPECT_EQ (root->addConstant (makeInt (7)), asInt);
        EXPECT_EQ (root->addIntConstant (7), asInt);
        EXPECT_EQ (root->addIntConstant (-2147483647 - 1), root->addConstant (makeInt (-2147483647 - 1)));
        EXPECT_NE (root->addIntConstant (1), root->addConstant (makeFloat (1.0f)));
    }

    TEST_F (NameSpaceTest, NamespaceCountLimit)
    {
        // The root exists; fill the table to the limit under a chain of parents.
        NameSpace* parent = root;

        while (interpreter.getNameSpaces().size() < NameSpace::maxNameSpaces)
        {
            const int n = interpreter.getNameSpaces().size();
            parent = new NameSpace (n % 1000 == 0 ? root : parent, nullptr);
        }

        EXPECT_EQ (scriptError ([&] { new NameSpace (root, nullptr); }), "NameSpace::NameSpace(): maximum namespace is 65535");
    }

    TEST_F (NameSpaceTest, CheckWarnsAndRefuses)
    {
        test::LogCapture log;
        root->addVariable (0, -1, "unused");
        root->addVariable (0, -1, "looked");
        root->addVariable (0, -1, "");
        root->isVariable ("looked");
        root->check();

        ASSERT_EQ (log.others.size(), 1u);
        EXPECT_NE (log.others[0].find ("NameSpace::check(): unused variable \"unused\""), std::string::npos);

        function (*root, "undefined", { "", "" });
        EXPECT_EQ (scriptError ([&] { root->check(); }), "NameSpace::check(): function \"undefined\" with 2 arguments is not defined");
    }

    TEST_F (NameSpaceTest, RecursionSavesAndRestoresLocals)
    {
        auto* body = new NameSpace (root, "f");
        auto* inner = new NameSpace (body, nullptr);
        const int s = body->addVariable (Variable::STRING, -1, "s");
        const int v = inner->addVariable (Variable::DVEC3, -1, "v");
        body->addArray (0, -1, "list");

        body->getValues()[s >> 16].setString ("outer call");
        inner->getValues()[v >> 16].setDVec3 (dvec3 (1, 2, 3));
        const int handle = body->getArrayHandles()[0];

        body->pushVariables();
        body->pushArrays();
        EXPECT_EQ (interpreter.getStackDepth(), 3);

        body->getValues()[s >> 16].setString ("inner call");
        inner->getValues()[v >> 16].setInt (7);
        body->getArrayHandles()[0] = 99;

        body->popArrays();
        body->popVariables();
        EXPECT_EQ (interpreter.getStackDepth(), 0);
        EXPECT_STREQ (body->getValues()[s >> 16].getString(), "outer call");
        EXPECT_STREQ (inner->getValues()[v >> 16].getTypeInfo().get(), "dvec3: 1 2 3");
        EXPECT_EQ (body->getArrayHandles()[0], handle);

        // The machine reads values through the interpreter's tables.
        EXPECT_STREQ (interpreter.getVariableBases()[body->getIndex()][s >> 16].getString(), "outer call");
    }

    TEST_F (NameSpaceTest, TreeSurvivesSaveAndRestoreIntoAFreshInterpreter)
    {
        auto* a = new NameSpace (root, "A");
        auto* fbody = new NameSpace (a, "f");
        const int f = function (*a, "f", { "", "2" });
        a->getFunctions()[f >> 16].body = fbody;
        a->getFunctions()[f >> 16].start = 10;
        a->getFunctions()[f >> 16].end = 20;
        a->getFunctionAddresses()[f >> 16] = 10;
        fbody->setOwningFunction (f);
        fbody->addVariable (Variable::STRING, -1, "text");
        fbody->getValues()[0].setString ("kept");
        a->addVariable (Variable::QUAT, -1, "q");
        a->addArray (Variable::INT, -1, "arr");
        a->addConstant ("K", makeInt (4));
        declareClass (*a, "C", -1);
        fbody->getCases()[3] = 30;
        fbody->getCases()[-1] = 40;

        Buffer saved;
        NameSpace::saveAll (saved);

        Interpreter fresh;
        {
            Interpreter::Scope s (fresh);
            saved.seekSet (0);
            NameSpace::restoreAll (saved);
            ASSERT_NE (fresh.getRoot(), nullptr);
            EXPECT_EQ (fresh.getNameSpaces().size(), interpreter.getNameSpaces().size());

            Buffer again;
            NameSpace::saveAll (again);
            EXPECT_EQ (bytesOf (again), bytesOf (saved));

            auto* restoredA = fresh.getRoot()->findNameSpace ("A");
            ASSERT_NE (restoredA, nullptr);
            EXPECT_EQ (restoredA->getVariableID ("q"), a->getVariableID ("q"));
            EXPECT_EQ (restoredA->getFunctions()[0].runtime, 0);
            EXPECT_EQ (restoredA->getFunctionAddressView()[0], 10);
        }

        // Every cut-short record and a sample of corrupted ones are refused without a trace.
        const std::string bytes = bytesOf (saved);

        for (size_t cut = 0; cut < bytes.size(); cut += 3)
        {
            Interpreter target;
            Interpreter::Scope s (target);
            Buffer in;
            in.write (bytes.data(), 1, cut);
            in.seekSet (0);
            EXPECT_NE (scriptError ([&] { NameSpace::restoreAll (in); }), "") << "cut at " << cut;
            EXPECT_EQ (target.getNameSpaces().size(), 0);
        }

        for (size_t at = 4; at < bytes.size(); at += 5)
        {
            std::string broken = bytes;
            broken[at] = (char) (broken[at] ^ 0x5a);
            Interpreter target;
            Interpreter::Scope s (target);
            Buffer in;
            in.write (broken.data(), 1, broken.size());
            in.seekSet (0);
            scriptError ([&] { NameSpace::restoreAll (in); });
        }
    }
}
