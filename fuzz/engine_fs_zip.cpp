// Fuzz target: the zip package reader. Every input is opened as an archive (from a private
// temporary file, since minizip reads paths) and every entry is selected and read, with and
// without a password; nothing may crash, hang or allocate beyond the caps.

#include "engine/fs/PackageZip.h"
#include "support/EngineFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    std::string archivePath;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();

    const char* base = std::getenv ("TMPDIR");
    std::string folder = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/engine-fs-zip-XXXXXX";

    if (mkdtemp (folder.data()) == nullptr)
        std::abort();

    archivePath = folder + "/in.zip";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen (archivePath.c_str(), "wb");

    if (f == nullptr)
        return 0;

    std::fwrite (data, 1, size, f);
    std::fclose (f);

    for (const char* key : { "", "secret" })
    {
        kvn::PackageZip package (key);

        if (! package.load (archivePath.c_str()))
            continue;

        for (int i = 0; i < package.getNumFiles() && i < 64; ++i)
        {
            int entrySize = -1;

            if (! package.selectFile (package.getFileName (i), entrySize))
                continue;

            // Claims up to the reader's cap are accepted by selectFile; reading such a claim
            // only costs the fuzzer time (the entry's bytes run out at once), so big ones are
            // read into a buffer of the claimed size only now and then.
            static std::vector<unsigned char> bytes;

            if (entrySize > (1 << 22) && (size & 15) != 0)
                continue;

            bytes.resize ((std::size_t) entrySize + 1);
            package.readFile (bytes.data(), entrySize);
        }
    }

    return 0;
}
