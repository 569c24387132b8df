// Fuzz target: the Guitar Pro 5 reader, and the Guitar Pro 5 writer on whatever song it read.

#include "formats/guitarpro/GP5InputStream.h"
#include "formats/guitarpro/GP5OutputStream.h"
#include "support/SongFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return pvl::fuzz::readAndWriteSong<pvl::GP5InputStream, pvl::GP5OutputStream> (data, size, "fuzz.gp5");
}
