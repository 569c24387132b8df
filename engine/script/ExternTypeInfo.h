#pragma once

namespace kvn
{
    /** The identity of one native type as the binding machinery sees it: a process-wide id handed
        out on first use of the type, and a name, "unknown" for every bound class. Ids depend on
        the order of first use and are never written to files.
    */
    struct ExternTypeInfo
    {
        int id;
        const char* name;
    };

    /** Hands out the next type id (the first is 0). */
    int nextExternTypeId() noexcept;

    /** The type record of T, one static per native type, filled on first use. */
    template <typename T>
    const ExternTypeInfo* getExternTypeInfo() noexcept
    {
        static const ExternTypeInfo info { nextExternTypeId(), "unknown" };
        return &info;
    }
}
