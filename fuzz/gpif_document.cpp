// Fuzz target: the Guitar Pro 6 score document. Every input is read as GPIF text, packed in a
// plain container, by the container reader into a song; a read either builds a song or throws
// the format's exception.

#include "formats/guitarpro/GPXInputStream.h"
#include "score/doc/FileFormatException.h"
#include "score/doc/SongReadHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/SongFactory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
    void put (juce::MemoryBlock& block, size_t at, int value)
    {
        for (int i = 0; i < 4; ++i)
            block[at + (size_t) i] = (char) (uint8_t) (value >> (8 * i));
    }

    /** "BCFS", an empty sector 0, the entry sector of "score.gpif" and its data sectors. */
    juce::MemoryBlock container (const uint8_t* data, size_t size)
    {
        constexpr size_t sector = 4096;
        const auto dataSectors = (size + sector - 1) / sector;
        juce::MemoryBlock block (4 + (2 + dataSectors) * sector, true);
        std::memcpy (block.getData(), "BCFS", 4);
        put (block, 4 + sector, 2);
        std::memcpy (static_cast<char*> (block.getData()) + 4 + sector + 4, "score.gpif", 10);
        put (block, 4 + sector + 140, (int) size);

        for (size_t k = 0; k < dataSectors && 148 + 4 * (k + 1) < sector; ++k)
            put (block, 4 + sector + 148 + 4 * k, (int) (2 + k));

        std::memcpy (static_cast<char*> (block.getData()) + 4 + 2 * sector, data, size);
        return block;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0 || size > 900 * 4096)
        return 0;

    auto factory = std::make_shared<pvl::SongFactory>();
    auto manager = std::make_shared<pvl::SongManager> (factory);
    pvl::SongReadHandle handle;
    handle.songManager = manager;

    pvl::GPXInputStream reader;
    reader.attach (handle, "fuzz.gpx", std::make_shared<juce::MemoryInputStream> (container (data, size), true));

    try
    {
        if (reader.canRead())
            reader.read();
    }
    catch (const pvl::FileFormatException&)
    {
    }

    reader.finish();
    return 0;
}
