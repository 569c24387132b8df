#pragma once

namespace kvn
{
    /** The native signature of a call object: the result type, then the argument types. */
    template <typename... Ts>
    struct TypeList
    {
    };

    /** Closes a signature written in the long form (TypeList<R, A..., TypeListEnd>). */
    struct TypeListEnd
    {
    };
}
