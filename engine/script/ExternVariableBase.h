#pragma once

namespace kvn
{
    class Variable;
    struct ValueStack;

    /** A native variable or constant that scripts read (never write). Each operation reads the
        native storage afresh.
    */
    class ExternVariableBase
    {
    public:
        virtual ~ExternVariableBase() = default;

        virtual ExternVariableBase* clone() const = 0;

        /** Stores the current value into v. */
        virtual void get (Variable& v) const = 0;

        /** Pushes the current value. */
        virtual void push (ValueStack& stack) const = 0;

        /** Replaces the index on top of the stack by that element of the value. */
        virtual void get_element (ValueStack& stack) const = 0;

        /** Pushes the swizzle of the value for the code. */
        virtual void get_swizzle (ValueStack& stack, int code) const = 0;
    };
}
