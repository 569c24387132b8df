// Writes the seed corpus of the engine XML fuzz targets from our own sample files: every text
// file of the input folder is copied as it is, and its tree is saved in the packed form too.
//   engine_xml_seeds <sample folder> <text corpus folder> <packed corpus folder>

#include "engine/core/Xml.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s <sample folder> <text corpus> <packed corpus>\n", argv[0]);
        return 2;
    }

    namespace fs = std::filesystem;
    fs::create_directories (argv[2]);
    fs::create_directories (argv[3]);
    int written = 0;

    for (const auto& entry : fs::directory_iterator (argv[1]))
    {
        if (! entry.is_regular_file())
            continue;

        const fs::path textSeed = fs::path (argv[2]) / entry.path().filename();
        fs::copy_file (entry.path(), textSeed, fs::copy_options::overwrite_existing);

        kvn::Xml root;

        if (root.load (entry.path().c_str()) == 0)
        {
            std::fprintf (stderr, "not readable: %s\n", entry.path().c_str());
            return 1;
        }

        const fs::path packedSeed = fs::path (argv[3]) / entry.path().filename().replace_extension (".xml0");

        if (root.save (packedSeed.c_str(), 1) == 0)
            return 1;

        ++written;
    }

    std::printf ("%d seeds\n", written);
    return written > 0 ? 0 : 1;
}
