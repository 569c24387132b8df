#pragma once

#include "engine/core/Str.h"
#include "engine/script/ObjectPool.h"

namespace kvn
{
    class Interpreter;
    class NameSpace;

    /** A class written in script: its name, the namespace that declares it and its base class.
        Objects, members and special methods are kept by the machine; this record answers what the
        values and the name spaces ask of a class: its base for lookups and base-class tests, and
        whether it defines a special method.
    */
    class UserClass : public PooledObject<UserClass>
    {
    public:
        /** Indexes of the special methods. */
        enum Operator
        {
            OPERATOR_MUL = 0,
            OPERATOR_DIV,
            OPERATOR_MOD,
            OPERATOR_ADD,
            OPERATOR_SUB,
            OPERATOR_SHL,
            OPERATOR_SHR,
            OPERATOR_EQ,
            OPERATOR_NE,
            OPERATOR_LE,
            OPERATOR_GE,
            OPERATOR_LT,
            OPERATOR_GT,
            OPERATOR_GET,
            OPERATOR_SET,
            NUM_OPERATORS
        };

        /** The operator's method name ("operator*" ...). */
        static const char* getOperatorName (int op) noexcept;

        UserClass();
        virtual ~UserClass() = default;

        /** The class id of the base class; -1 when none. */
        int getBaseClass() const noexcept               { return baseClass; }
        void setBaseClass (int id) noexcept             { baseClass = id; }

        /** The function id of a special method; -1 when the class has none. */
        int getOperator (int op) const noexcept         { return op >= 0 && op < NUM_OPERATORS ? operators[op] : -1; }
        void setOperator (int op, int function) noexcept    { if (op >= 0 && op < NUM_OPERATORS) operators[op] = function; }

        /** The object of an id while its instance matches; null otherwise. */
        void* getObjectPointer (int objectId, int instance) const noexcept;

        /** The interpreter that was current when the class was made. */
        Interpreter* getInterpreter() const noexcept    { return interpreter; }

    private:
        Interpreter* interpreter;
        int baseClass = -1;
        int operators[NUM_OPERATORS];
    };
}
