#pragma once

#include "engine/bindings/ExternArgument.h"
#include "engine/script/ExternVariableBase.h"
#include "engine/script/machine/ValueStack.h"

namespace kvn
{
    /** A native variable read by scripts through its address (float, vectors, matrices, quat,
        int); the engine's storage is read afresh at every use and must outlive the interpreter. */
    template <typename T>
    class ExternVariable : public ExternVariableBase
    {
    public:
        explicit ExternVariable (const T* variable) noexcept : variable (variable) {}

        ExternVariableBase* clone() const override      { return new ExternVariable (variable); }
        void get (Variable& v) const override           { ExternResultOf<T>::set (v, *variable); }
        void push (ValueStack& stack) const override    { get (stack.push()); }

        void get_element (ValueStack& stack) const override
        {
            Variable value;
            get (value);
            Variable& top = stack.top();
            value.getElement (top, top);
        }

        void get_swizzle (ValueStack& stack, int code) const override
        {
            Variable value;
            get (value);
            value.getSwizzle (stack.push(), code);
        }

    private:
        const T* variable;
    };

    /** A constant value (only int constants are bound). */
    template <typename T>
    class ExternConstant : public ExternVariableBase
    {
    public:
        explicit ExternConstant (const T& value) : value (value) {}

        ExternVariableBase* clone() const override      { return new ExternConstant (value); }
        void get (Variable& v) const override           { ExternResultOf<T>::set (v, value); }
        void push (ValueStack& stack) const override    { get (stack.push()); }

        void get_element (ValueStack& stack) const override
        {
            Variable v;
            get (v);
            Variable& top = stack.top();
            v.getElement (top, top);
        }

        void get_swizzle (ValueStack& stack, int code) const override
        {
            Variable v;
            get (v);
            v.getSwizzle (stack.push(), code);
        }

    private:
        T value;
    };
}
