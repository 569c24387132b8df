#pragma once

#include "engine/core/Str.h"

namespace kvn
{
    struct ValueStack;

    /** A script-callable native function: run pops its arguments from the value stack (the first
        argument on top), converts them, calls the target and leaves exactly one result slot.
    */
    class ExternFunctionBase
    {
    public:
        virtual ~ExternFunctionBase() = default;

        /** A new call object with the same target and a copy of the default-argument text. */
        virtual ExternFunctionBase* clone() const = 0;

        /** The number of script arguments. */
        virtual int getNumArgs() const = 0;

        /** The default-argument text; an empty text when there is none. */
        virtual const Str& getDefaultArgs() const = 0;

        virtual void run (ValueStack& stack) = 0;
    };
}
