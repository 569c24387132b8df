#include "score/doc/DocCommandsHost.h"

#include <mutex>

namespace pvl
{
    namespace
    {
        std::mutex& factoryMutex()
        {
            static std::mutex mutex;
            return mutex;
        }

        DocCommandsHost::Factory& installedFactory()
        {
            static DocCommandsHost::Factory factory;
            return factory;
        }
    }

    void DocCommandsHost::setFactory (Factory factory)
    {
        const std::lock_guard<std::mutex> lock (factoryMutex());
        installedFactory() = std::move (factory);
    }

    bool DocCommandsHost::hasFactory()
    {
        const std::lock_guard<std::mutex> lock (factoryMutex());
        return installedFactory() != nullptr;
    }

    std::unique_ptr<DocCommandsHost> DocCommandsHost::create (SongDoc& document)
    {
        Factory factory;

        {
            const std::lock_guard<std::mutex> lock (factoryMutex());
            factory = installedFactory();
        }

        return factory != nullptr ? factory (document) : nullptr;
    }
}
