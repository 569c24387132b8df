#pragma once

#include "engine/core/Vector.h"
#include "engine/script/machine/Variable.h"

#include <cstdint>

namespace kvn
{
    /** A cooperative script thread: the script function it runs, the address it resumes at
        (-1 when it has none) and the values it saved when it last suspended. The interpreter's
        thread table owns it and deletes it; the machine runs and resumes it. */
    class UserThread
    {
    public:
        UserThread (int functionId = -1) noexcept : function (functionId) {}

        int getFunction() const noexcept                { return function; }
        int getResumeAddress() const noexcept           { return resumeAddress; }
        void setResumeAddress (int address) noexcept    { resumeAddress = address; }

        /** The values saved at the last suspension (the function's variables and its stack). */
        Vector<Variable>& getSavedVariables() noexcept  { return savedVariables; }
        Vector<Variable>& getSavedStack() noexcept      { return savedStack; }

    private:
        std::int32_t function = -1;
        std::int32_t resumeAddress = -1;
        Vector<Variable> savedVariables;
        Vector<Variable> savedStack;
    };
}
