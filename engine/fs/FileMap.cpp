#include "engine/fs/FileMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace kvn
{
    FileMap* FileMap::open (const char* path, const char* name)
    {
        if (path == nullptr || *path == 0)
            return nullptr;

        const int fd = ::open (path, O_RDONLY | O_CLOEXEC);

        if (fd < 0)
            return nullptr;

        struct stat info {};

        // Files of 2 GiB and more are outside the 32-bit positions of opened files.
        if (fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size <= 0 || info.st_size > INT32_MAX)
        {
            ::close (fd);
            return nullptr;
        }

        if (info.st_size <= largestCopiedFile)
        {
            std::unique_ptr<unsigned char[]> copy (new unsigned char[(std::size_t) info.st_size]);
            std::size_t done = 0;

            while (done < (std::size_t) info.st_size)
            {
                const ssize_t n = pread (fd, copy.get() + done, (std::size_t) info.st_size - done, (off_t) done);

                if (n <= 0)
                    break;

                done += (std::size_t) n;
            }

            ::close (fd);

            if (done != (std::size_t) info.st_size)
                return nullptr;

            return new FileMap (name != nullptr ? name : path, std::move (copy), (int) info.st_size);
        }

        void* view = mmap (nullptr, (std::size_t) info.st_size, PROT_READ, MAP_PRIVATE, fd, 0);

        if (view == MAP_FAILED)
        {
            ::close (fd);
            return nullptr;
        }

        posix_madvise (view, (std::size_t) info.st_size, POSIX_MADV_SEQUENTIAL);
        return new FileMap (name != nullptr ? name : path, fd, view, (int) info.st_size);
    }

    FileMap::FileMap (const char* path, int fd, void* v, int size)
        : FileMemory (path, static_cast<const unsigned char*> (v), size, false),
          descriptor (fd), view (v), mappedSize (size)
    {
    }

    FileMap::FileMap (const char* name, std::unique_ptr<unsigned char[]> c, int size)
        : FileMemory (name, c.get(), size, false), copy (std::move (c))
    {
    }

    FileMap::~FileMap()
    {
        if (view != nullptr)
        {
            munmap (view, (std::size_t) mappedSize);
            ::close (descriptor);
        }
    }
}
