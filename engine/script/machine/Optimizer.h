#pragma once

namespace kvn
{
    class Interpreter;

    /** The compile-time optimizer of one interpreter. */
    class Optimizer
    {
    public:
        explicit Optimizer (Interpreter* owner) noexcept : interpreter (owner) {}
        virtual ~Optimizer() = default;

        Interpreter* getInterpreter() const noexcept    { return interpreter; }

    private:
        Interpreter* interpreter;
    };
}
