#include "engine/script/ExternTypeInfo.h"

#include <atomic>

namespace kvn
{
    int nextExternTypeId() noexcept
    {
        static std::atomic<int> counter { 0 };
        return counter.fetch_add (1);
    }
}
