// Fuzz target: the raw ("blob") package reader. Every input is mounted as a package and every
// entry it lists is selected and read; nothing may crash, hang or allocate beyond the caps.

#include "engine/fs/PackageRaw.h"
#include "support/EngineFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static kvn::fuzz::MemoryFileSystem fileSystem;
    fileSystem.files["in.blob"].assign (data, data + size);

    for (const char* key : { "", "fuzz key" })
    {
        kvn::PackageRaw package (key);

        if (! package.load ("in.blob"))
            continue;

        for (int i = 0; i < package.getNumFiles(); ++i)
        {
            int entrySize = -1;

            if (! package.selectFile (package.getFileName (i), entrySize))
                continue;

            std::vector<unsigned char> bytes ((std::size_t) entrySize + 1);
            package.readFile (bytes.data(), entrySize);
        }
    }

    return 0;
}
