#include "engine/script/machine/UserClass.h"

#include "engine/script/Interpreter.h"

namespace kvn
{
    const char* UserClass::getOperatorName (int op) noexcept
    {
        static const char* const names[NUM_OPERATORS] = {
            "operator*", "operator/", "operator%", "operator+", "operator-", "operator<<", "operator>>",
            "operator==", "operator!=", "operator<=", "operator>=", "operator<", "operator>",
            "operator[]", "operator[]="
        };

        return op >= 0 && op < NUM_OPERATORS ? names[op] : "";
    }

    UserClass::UserClass() : interpreter (Interpreter::getCurrent())
    {
        for (auto& f : operators)
            f = -1;
    }

    void* UserClass::getObjectPointer (int, int) const noexcept
    {
        // Objects of script classes are made by the machine; until then no reference resolves.
        return nullptr;
    }
}
