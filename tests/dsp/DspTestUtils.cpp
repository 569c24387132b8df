#include "DspTestUtils.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
 // The sanitizer runtime's allocator hooks (GCC ships no header for them).
 extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));
 #define PVL_COUNT_ALLOCATIONS 1
#else
 #define PVL_COUNT_ALLOCATIONS 0
#endif

namespace dsptest
{
    namespace
    {
        thread_local long allocationsOfThisThread = 0;

       #if PVL_COUNT_ALLOCATIONS
        void onAllocation (const volatile void*, std::size_t)   { ++allocationsOfThisThread; }
        void onFree (const volatile void*)                      {}

        bool installHooks()
        {
            static const bool installed = __sanitizer_install_malloc_and_free_hooks (onAllocation, onFree) != 0;
            return installed;
        }
       #endif
    }

    AllocationCounter::AllocationCounter()
    {
       #if PVL_COUNT_ALLOCATIONS
        installHooks();
       #endif
        start = allocationsOfThisThread;
    }

    AllocationCounter::~AllocationCounter() = default;

    long AllocationCounter::getCount() const noexcept
    {
        return allocationsOfThisThread - start;
    }

    bool AllocationCounter::isAvailable() noexcept
    {
       #if PVL_COUNT_ALLOCATIONS
        return installHooks();
       #else
        return false;
       #endif
    }
}
