// Fuzz target: the Guitar Pro 4 reader, and the Guitar Pro 4 writer on whatever song it read.

#include "formats/guitarpro/GP4InputStream.h"
#include "formats/guitarpro/GP4OutputStream.h"
#include "support/SongFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return pvl::fuzz::readAndWriteSong<pvl::GP4InputStream, pvl::GP4OutputStream> (data, size, "fuzz.gp4");
}
