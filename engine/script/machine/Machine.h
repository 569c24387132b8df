#pragma once

namespace kvn
{
    class Interpreter;

    /** The bytecode machine of one interpreter: it only executes, on the interpreter's tables. */
    class Machine
    {
    public:
        explicit Machine (Interpreter* owner) noexcept : interpreter (owner) {}
        virtual ~Machine() = default;

        Interpreter* getInterpreter() const noexcept    { return interpreter; }

    private:
        Interpreter* interpreter;
    };
}
