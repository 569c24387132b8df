#include "engine/fs/PackageRes.h"
#include "engine/fs/FileImplFile.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        PackageRes::ResourceLookup& resourceLookup()
        {
            static PackageRes::ResourceLookup lookup;
            return lookup;
        }
    }

    /** A package's bytes held in one of the program's resources. */
    class PackageRes::ResourceFile final : public PackageRaw::FileImplBase
    {
    public:
        explicit ResourceFile (const char* path)
        {
            const int id = getResourceId (path);
            const unsigned char* bytes = nullptr;
            int length = 0;

            if (id > 0 && resourceLookup() && resourceLookup() (id, bytes, length) && bytes != nullptr && length > 0)
            {
                data = bytes;
                size = length;
            }
        }

        bool hasBytes() const noexcept                          { return data != nullptr; }

        int open (const char*, const char*) override            { position = 0; return hasBytes() ? 1 : 0; }
        int close() override                                    { return 1; }

        int readInt() override
        {
            unsigned char b[4] {};

            if (read (b, 1, 4) != 4)
                return 0;

            return (int) ((std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16) | ((std::uint32_t) b[3] << 24));
        }

        int writeInt (int) override                             { return 0; }
        int getSize() override                                  { return size; }
        int tell() override                                     { return position; }
        int seekCur (int offset) override                       { return seekSet (position + offset); }

        int seekSet (int offset) override
        {
            position = offset < 0 ? 0 : (offset > size ? size : offset);
            return 1;
        }

        std::size_t read (void* ptr, std::size_t elementSize, std::size_t count) override
        {
            if (elementSize == 0)
                return 0;

            const std::size_t left = (std::size_t) (size - position);
            const std::size_t items = count <= left / elementSize ? count : left / elementSize;

            if (items > 0)
                std::memcpy (ptr, data + position, items * elementSize);

            position += (int) (items * elementSize);
            return items;
        }

        std::size_t write (const void*, std::size_t, std::size_t) override     { return 0; }

    private:
        const unsigned char* data = nullptr;
        int size = 0;
        int position = 0;
    };

    PackageRaw::FileImplBase* PackageRes::createFileImpl (const char* path, bool forReading)
    {
        if (forReading)
        {
            auto* resource = new ResourceFile (path);

            if (resource->hasBytes())
                return resource;

            delete resource;
        }

        return new FileImplFile();
    }

    void PackageRes::setResourceLookup (ResourceLookup lookup)
    {
        resourceLookup() = std::move (lookup);
    }

    int PackageRes::getResourceId (const char* path) noexcept
    {
        if (path == nullptr)
            return 0;

        const char* last = std::strrchr (path, '\\');
        const char* slash = std::strrchr (path, '/');

        if (slash != nullptr && (last == nullptr || slash > last))
            last = slash;

        const char* name = last != nullptr ? last + 1 : path;

        if (*name < '1' || *name > '9')
            return 0;

        long long id = 0;

        for (const char* c = name; *c != 0; ++c)
        {
            if (*c < '0' || *c > '9')
                return 0;

            id = id * 10 + (*c - '0');

            if (id > 0x7fffffff)
                return 0;
        }

        return (int) id;
    }
}
