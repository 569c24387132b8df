#pragma once

#include "engine/bindings/ExternClass.h"
#include "engine/bindings/ExternClassFunction.h"
#include "engine/core/Stream.h"
#include "engine/script/Interpreter.h"
#include "engine/script/machine/Machine.h"

namespace kvn::fuzz
{
    /** Instructions one input may run in all; a loop in a verified image ends here. */
    constexpr long long scriptInstructionBudget = 200000;

    inline int streamWriteInt (Stream_t* s, int v)  { return s->writeInt (v); }
    inline int streamReadInt (Stream_t* s)          { return s->readInt(); }

    /** The registry the seeds were made with: a least Stream class for the state hooks. */
    inline void registerScriptFuzzRegistry (Interpreter& interpreter)
    {
        auto* streams = new ExternClass<Stream_t>();
        streams->add_function ("writeInt", makeExternClassFunction (&streamWriteInt));
        streams->add_function ("readInt", makeExternClassFunction (&streamReadInt));
        interpreter.addExternClass ("Stream", streams);
        interpreter.addBuiltins();
        interpreter.getMachine()->setInstructionBudget (scriptInstructionBudget);
    }

    /** Runs what a program offers: its functions without arguments, its waits. */
    inline void exerciseScriptProgram (Interpreter& interpreter)
    {
        for (const char* name : { "main", "run", "update", "get" })
            if (interpreter.isFunction (name, 0))
                interpreter.runFunction (name);

        interpreter.runWaits();
    }

    /** Script texts of the seeds. */
    inline const char* const scriptSeedPrograms[] = {
        "int total = 0; int list[0];\n"
        "class A { int v; A(int x) { v = x; } int get() { return v; } ~A() { total--; } };\n"
        "class B : A { B() { v = 2; } int get() { return v * 10; } };\n"
        "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
        "int run() { A a = new B(); for (int i = 0; i < 10; i++) list.append(i); total = a.get() + fib(8) + list.size(); delete a; return total; }\n",

        "int counter = 0; string text = \"abc\";\n"
        "void worker(int k) { counter += k; wait 0; counter += 100; }\n"
        "int run() { thread(\"worker\", 3); return counter; }\n"
        "int get() { yield 1; yield 2; return 3; }\n"
        "int update() { switch (counter) { case 3: counter = 4; break; default: counter++; } return counter; }\n",

        "int marker = 0;\n"
        "class P { int v = 5; void __save__(Stream s) { s.writeInt(v); } void __restore__(Stream s) { v = s.readInt(); } };\n"
        "P p = new P();\n"
        "void __save__(Stream s) { s.writeInt(777); }\n"
        "void __restore__(Stream s) { marker = s.readInt(); }\n"
        "int main() { int m[-1]; m[\"k\"] = 1; foreach (int v; m) marker += v; return marker; }\n",
    };
}
