#pragma once

#include "engine/fs/PackageRaw.h"

#include <functional>

namespace kvn
{
    /** A raw package whose bytes come from the program's numbered resources instead of a disk
        file. The host installs the lookup of its resources; a path whose last component is a
        plain positive number names the resource of that number. When there is no such resource
        the path is read from the file system like any raw package.
    */
    class PackageRes : public PackageRaw
    {
    public:
        /** Finds resource id: its bytes and size, or false. The bytes must outlive the package. */
        using ResourceLookup = std::function<bool (int id, const unsigned char*& data, int& size)>;

        explicit PackageRes (const char* key) : PackageRaw (key) {}

        FileImplBase* createFileImpl (const char* path, bool forReading) override;

        /** Installs the host's resource lookup (empty: none); call it while no package is loading. */
        static void setResourceLookup (ResourceLookup lookup);

        /** The resource number a path names, or 0 when its last component is not a plain
            positive number without sign or leading zeros. */
        static int getResourceId (const char* path) noexcept;

    private:
        class ResourceFile;
    };
}
