#include "app/AppGlobalHook.h"

#include <atomic>

namespace cmn
{
    namespace
    {
        std::atomic<AppGlobalHook*> registeredInstance { nullptr };
    }

    AppGlobalHook* AppGlobalHook::getInstanceWithoutCreating() noexcept
    {
        return registeredInstance.load (std::memory_order_acquire);
    }

    void AppGlobalHook::setInstance (AppGlobalHook* instance) noexcept
    {
        registeredInstance.store (instance, std::memory_order_release);
    }
}
