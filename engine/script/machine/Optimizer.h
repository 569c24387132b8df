#pragma once

#include "engine/core/Vector.h"

#include <set>
#include <string>
#include <unordered_set>

namespace kvn
{
    class Interpreter;

    /** Rewrites freshly compiled code in place before it first runs: folds operations on
        constants (and calls of pure built-ins, run at compile time), fuses instructions with the
        pushes that feed them, inlines trivial getters and setters, picks the cheapest branches,
        lets forwarding functions pass their arguments through, and removes the words it freed,
        moving every code address past them. Four passes; no state between runs.
    */
    class Optimizer
    {
    public:
        explicit Optimizer (Interpreter* owner) noexcept : interpreter (owner) {}
        virtual ~Optimizer() = default;

        Interpreter* getInterpreter() const noexcept    { return interpreter; }

        /** The whole run over the code from start. */
        void optimize (int start);

        /** Most positions of consecutive constant pushes the folding remembers. */
        static constexpr int maxPushes = 1024;

    private:
        using Targets = std::set<int>;

        Interpreter* interpreter;
        std::unordered_set<std::string> foldable;

        Targets findTargets (int start) const;
        void optimize_math (int start, const Targets& targets);
        void optimize_code (int start, const Targets& targets);
        void optimize_forward (int functionStart, int functionEnd);
        void optimize_fuse (int start, const Targets& targets);
        void remove_nops (int start);
        static int relocate (int address, int start, const Vector<int>& map) noexcept;

        /** Makes words [from, from + count) no-ops. */
        void clear (int from, int count);

        /** The words of the called function's body for the inlining patterns, or null. */
        const int* functionBody (int functionId, int& numArgs, int& available) const;

        int addConstant (const class Variable& v);
    };
}
