#include "ScriptTestSupport.h"
#include "ExternNodeFixture.h"

#include "bench/ScriptCompileBlock.h"
#include "engine/bindings/ExternClass.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/core/Buffer.h"
#include "engine/script/machine/NameSpace.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The compiler's whole output for a set of programs, held against fingerprints recorded from a
// known-good compiler: the code words, the constant pool and every namespace's tables (names,
// slots, function and class records), and for bad programs the message and source position.
// A change in any of them, however small, changes the fingerprint.

namespace kvn::compile_output_test
{
    using namespace kvn::test;

    class CompileOutputTest : public ScriptTest
    {
    protected:
        void SetUp() override
        {
            addNodeAndMix (interpreter);
        }

        /** Compiles the preprocessed text into an empty interpreter; the bytes of everything
            the compile produced, or the error and its position. */
        std::string output (const std::string& text)
        {
            interpreter.clear();
            auto* root = new NameSpace (nullptr, nullptr);
            interpreter.setRoot (root);
            auto preprocessed = interpreter.getParser().preprocessor (text.c_str(), "program.sc");
            Buffer b;

            if (preprocessed == nullptr)
                return "refused by the preprocessor";

            try
            {
                interpreter.resetCompilerState();
                interpreter.parse (preprocessed.get(), root);
                interpreter.resolveLabels();
            }
            catch (const char* error)
            {
                const std::string report = std::string (error) + "@" + std::to_string (interpreter.getSourcePosition());
                interpreter.resetCompilerState();
                return report;
            }

            interpreter.resetCompilerState();
            auto& code = interpreter.getCode();
            b.writeInt (code.size());

            for (int w : code)
                b.writeInt (w);

            auto& constants = interpreter.getConstants();
            b.writeInt (constants.size());

            for (auto& c : constants)
                c.saveState (b);

            NameSpace::saveAll (b);
            b.writeInt (interpreter.getClasses().size());
            b.writeInt (interpreter.getArrays().size());
            return bytesOf (b);
        }

        static std::uint64_t fingerprint (const std::string& bytes)
        {
            std::uint64_t h = 14695981039346656037ull;

            for (const char c : bytes)
                h = (h ^ (unsigned char) c) * 1099511628211ull;

            return h;
        }
    };

    TEST_F (CompileOutputTest, ProgramsCompileToTheRecordedOutput)
    {
        struct Case { std::string text; std::uint64_t expected; };

        const Case cases[] = {
            { scriptCompileBlock (0) + scriptCompileBlock (1) + scriptCompileBlock (2), 1919862357560775601ull },
            { "int total = 0;\n"
              "int squares[0];\n"
              "class Acc { int sum; Acc(int s) { sum = s; } int add(int v) { sum += v; return sum; } };\n"
              "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
              "int run(int n) { Acc a = new Acc(1); for (int i = 0; i < n; i++) { a.add(i); squares.append(i * i); } total = a.sum + fib(10); return total; }\n"
              "int loop() { int s = 0; int i; forloop (i = 0; 10) { if (i == 3) continue; s += i; } return s; }\n", 2299204206826765144ull },
            { "int log[0];\n"
              "class A { int a = 1; A() { log.append(100); } ~A() { log.append(1); } int who() { return 1; } int val() { return who() * 10; } };\n"
              "class B : A { int b = 2; B() { log.append(200); } ~B() { log.append(2); } int who() { return 2; } };\n"
              "class C : B { int c; C(int x) { c = x; log.append(300 + x); } ~C() { log.append(3); } int who() { return 3; } int sum() { return a + b + c; } };\n"
              "int make(int x) { C o = new C(x); int r = o.sum() * 100 + o.val(); delete o; return r; }\n"
              "int count() { return log.size(); }\n"
              "int at(int i) { return log[i]; }\n", 18179966902305931505ull },
            { "class V { int x; V(int a) { x = a; }\n"
              "  V operator+(V a, V b) { return new V(a.x + b.x); }\n"
              "  int operator==(V a, V b) { return a.x == b.x; }\n"
              "  int __get__(V o, int i) { return o.x * i; }\n"
              "  int scaled(int k) { return x * k; } };\n"
              "class W : V { W(int a) { x = a * 2; } int scaled(int k) { return x * k + 1; } };\n"
              "int sum() { V a = new V(3); V b = new V(4); V c = a + b; return c.x; }\n"
              "int same() { V a = new V(3); V b = new V(3); return a == b; }\n"
              "int element() { V a = new V(3); return a[5]; }\n"
              "int byName() { V a = new V(6); return a.call(\"scaled\", 2); }\n"
              "int stale() { V a = new V(1); V keep = a; delete a; V b = new V(2); return keep.x; }\n"
              "int noOperator() { W a = new W(1); W b = new W(2); return a - b; }\n", 4897908263783305132ull },
            { "class G { int step() { yield 1; yield 2; return 3; } };\n"
              "G g1 = new G(); G g2 = new G();\n"
              "int one() { return g1.step(); }\n"
              "int jump(string where) { goto where; first: return 1; second: return 2; }\n"
              "int seen = 0; int calls = 0;\n"
              "void worker(int a, int b) { seen = a * 10 + b; calls++; }\n"
              "void waiter() { calls += 100; wait 0; calls += 1000; }\n"
              "void spawner() { thread(\"worker\", 3, 4); }\n"
              "int byName() { return call(\"worker\", 1, 2); }\n"
              "int byVector() { int v[0]; v.append(4); v.append(5); return call(\"worker\", v); }\n"
              "void h(int p, int q) { yield; }\n", 354131993955364913ull },
            { "int early = later(2) + n1::n2::deep();\n"
              "namespace n1::n2 { int z; int deep() { return up() + z; } }\n"
              "namespace n1 { int w = 3; int up() { return w; } }\n"
              "namespace n3 { using n1; int k() { return w + n1::n2::z; } }\n"
              "n1::n2::z = 1;\n"
              "class D : Later { int d; int both() { return d * 2; } };\n"
              "class Later { int l; private: int hidden; public: int m() { return l; } };\n"
              "class E : D { int e() { return both() + hidden2() + l + m(); } int hidden2() { return 4; } };\n"
              "int later(int a) { return a * 2; }\n", 16311377805377796322ull },
            { "Node n = new Node(2, 3);\n"
              "int s = n.getSize();\n"
              "s = n.scaled(1);\n"
              "s = mix(1);\n"
              "s = Node(n).getSize();\n"
              "Node(n).scaled(1, 2);\n"
              "class C : Node { C(int a, int b) : Node(a, b) { } int getSize() { return 5; } };\n"
              "C c = new C(2, 3);\n"
              "int viaCall() { return n.call(\"scaled\", 1, 2); }\n", 2929298765342564890ull },
            { "enum { RED = 3, GREEN, BLUE = 'x' };\n"
              "int grid[0]; int m[-1]; float fs[] = (1.5, 0.3f, 2e3); string names[] = (\"a\", \"b\\n\");\n"
              "long big = 123456789012; double d = 0.1 + 1e-3; int hex = 0x1f;\n"
              "int pick(int c, int a, int b = 5) { return c ? a : b; }\n"
              "void twice(int &r) { r = r * 2; }\n"
              "int body(int x) {\n"
              "  int a = 1, b[3], k;\n"
              "  switch (x) { case RED: a = 1; break; case GREEN: case 5: a = 2; break; default: a = -5; }\n"
              "  do { a++; x--; } while (x > 0 && a < 10 || !(a == 3));\n"
              "  for (k = 0; k < 3; k++, a--) { if (k == 1) continue; grid.append(k); }\n"
              "  foreachkey (int key; m) a += key;\n"
              "  foreach (int g; grid) { if (g > 2) break; a <<= 1; a |= g; a ^= 3; a &= 0xff; a >>= 1; a %= 7; }\n"
              "  grid[0] = 4; grid[0] += 2; grid[0]++; grid.remove(0); m[\"k\"] = 1;\n"
              "  twice(a); a = pick(1, 2); a = pick(1, 2, 3) + (a - 1) * -2 / (3 % 2);\n"
              "  if (a != 2) a = ~a; else if (a >= 3) a = a << 2; else { a = a >> 1; }\n"
              "  goto done; a = 0; done:\n"
              "  return a + pick(0, 1) + big;\n"
              "}\n"
              "#define TWICE(a) ((a) * 2)\n"
              "int macro = TWICE(4); /* a comment\n over lines */ int after = macro; // tail\n", 5330790618263708094ull },
            // Declarations the pre-pass finds before the statements: constructors and operators
            // in class bodies, a forward class, functions used before their definition inside
            // namespaces, and texts that only look like declarations.
            { "class Fwd;\n"
              "string fake = \"class Nope { int f() { } }\"; int q = '{';\n"
              "namespace outer { namespace inner { int twice(int v) { return helper(v) * 2; } int helper(int v) { return v + 1; } } }\n"
              "namespace outer { using inner; int viaUsing() { return twice(3) + inner::helper(1); } }\n"
              "class Pt { int x, y; Pt(int a, int b) { x = a; y = b; } ~Pt() { x = 0; }\n"
              "  Pt operator+(Pt a, Pt b) { return new Pt(a.x + b.x, a.y + b.y); } int sum() { return x + y + later(); }\n"
              "  int later() { return 7; } };\n"
              "class Pt3 : Pt { int z; Pt3(int a, int b, int c) : Pt(a, b) { z = c; } int sum() { return x + y + z; } };\n"
              "class Fwd { int f; };\n"
              "int use() { Pt a = new Pt(1, 2); Pt3 b = new Pt3(1, 2, 3); Pt c = a + b; if (c.sum() > 3) { return outer::viaUsing(); } return c.sum(); }\n"
              "void early() { late(1, 2); } void late(int a, int b = 4) { { int inner = a; { inner += b; } } }\n", 16641448323971943411ull },
            { "int calls(int n) { int s = 0; while (n > 0) { s += n--; if (s > 10) break; else continue; } do { s--; } while (s > 5);\n"
              "  for (int i = 0, j = 10; i < j; i++, j--) { s += i * j; } return s > 0 ? s : -s; }\n"
              "int nested(int n) { switch (n) { case 0: { int k = 1; return k; } default: { switch (n % 2) { case 1: return 1; } } } return 2; }\n"
              "int arrays() { int a[3]; int m[-1]; a[0] = 1; a[1] += a[0]; m[\"x\"] = a[1]; m[\"y\"]++; return a.size() + m.size(); }\n", 11398473209012088259ull },
        };

        for (auto& k : cases)
        {
            const std::string bytes = output (k.text);
            EXPECT_EQ (bytes.find ("():"), std::string::npos) << bytes;
            const std::uint64_t got = fingerprint (bytes);
            EXPECT_EQ (got, k.expected) << k.text.substr (0, 60);
        }
    }

    TEST_F (CompileOutputTest, BadProgramsReportTheRecordedErrorAndPosition)
    {
        struct Case { const char* text; const char* expected; };

        const Case cases[] = {
            { "int a;\nint f() {\n  a = ;\n}\n", "Interpreter::parse_expression(): can't parse \"\" expression\n@19" },
            { "int f() { return g(1); }\nint b = 1;\n", "Interpreter::parse_expression(): unknown token \"g\" in \"g(1)\" expression\n@10" },
            { "class A { int v; };\nclass A { };\n", "Interpreter::parse_user_class_prototype(): user class \"A\" is already defined\n@20" },
            { "namespace n { int z; }\nn::q = 1;\n", "Interpreter::parse(): unknown token \"n::q\"\n@23" },
            { "int x;\nwhile (x) { if (x) { y++; } }\n", "Interpreter::parse(): unknown token \"y\"\n@28" },
            { "int x = (1 + );\n", "Interpreter::parse_expression(): error before ')' in \"(1 + )\" expression\n@0" },
            { "int x;\nswitch (x) { case 1: x = 2; break; case y: }\n", "Interpreter::parse_expression_constant(): bad constant \"y\"\n@42" },
            { "class P { int v; };\nP p;\np.w = 1;\n", "Interpreter::parse_user_class(): unknown \"P\" class member \"w\"\n@25" },
            { "int h(int a, int b = 2);\nint k = h();\n", "NameSpace::getFunctionID(): can't find \"h\" function@25" },
            { "float f = 1.5e;\n", "Interpreter::parse_expression_constant(): bad float constant \"1.5e\" error after 'e'\n@0" },
            { "int r[0];\nr.nothing(1);\n", "UserArray::getFunction(): can't find \"nothing\" function with 1 arguments@10" },
            { "Node n = new Node(1, 2, 3);\n", "ExternClass::get_constructor(): can't find constructor with 3 arguments\n@0" },
            { "int x; /* comment\n */ x = y;\n", "Interpreter::parse_expression(): unknown token \"y\" in \"y\" expression\n@8" },
        };

        for (auto& k : cases)
            EXPECT_EQ (output (k.text), k.expected) << k.text;
    }
}
