// Fuzz target: the Guitar Pro 6 container file system. Every input is loaded as it is and
// behind each of the two magics; every entry found is opened and read through.

#include "formats/guitarpro/GPXFileSystem.h"

#include <cstddef>
#include <cstdint>

namespace
{
    void loadAll (const juce::MemoryBlock& bytes)
    {
        pvl::GPXFileSystem fileSystem (std::make_shared<juce::MemoryInputStream> (bytes, false));

        if (! fileSystem.load())
            return;

        for (const auto& entry : fileSystem.getEntries())
            if (auto stream = fileSystem.openFile (entry->name))
                stream->readEntireStreamAsString();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    loadAll (juce::MemoryBlock (data, size));

    for (const char* magic : { "BCFS", "BCFZ" })
    {
        juce::MemoryBlock bytes (magic, 4);
        bytes.append (data, size);
        loadAll (bytes);
    }

    return 0;
}
