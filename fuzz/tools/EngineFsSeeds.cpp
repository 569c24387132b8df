// Writes seed packages for the engine_fs_blob fuzz target: small raw packages made by our own
// writer, with and without entries.
//   engine_fs_seeds <output folder>

#include "engine/fs/PackageRaw.h"

#include <cstdio>
#include <string>

namespace
{
    void writeSeed (const std::string& path, int entries)
    {
        std::FILE* f = std::fopen (path.c_str(), "wb");

        if (f == nullptr)
            return;

        const unsigned char header[8] = { 'b', 'l', 'o', 'b', 0x50, 0x03, 0, 0 };
        std::fwrite (header, 1, sizeof (header), f);
        std::fclose (f);

        kvn::PackageRaw writer ("");

        if (! writer.create (path.c_str()))
            return;

        for (int i = 0; i < entries; ++i)
        {
            const std::string name = "dir/entry" + std::to_string (i) + ".txt";
            std::string bytes;

            for (int j = 0; j < 40 * i; ++j)
                bytes += (char) ('a' + (i + j) % 7);

            writer.writeFile (name.c_str(), (const unsigned char*) bytes.data(), (int) bytes.size());
        }
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;

    const std::string folder = argv[1];

    for (int entries : { 0, 1, 3 })
        writeSeed (folder + "/seed" + std::to_string (entries) + ".blob", entries);

    return 0;
}
