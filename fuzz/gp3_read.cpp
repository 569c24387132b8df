// Fuzz target: the Guitar Pro 3 reader, and the Guitar Pro 3 writer on whatever song it read.

#include "formats/guitarpro/GP3InputStream.h"
#include "formats/guitarpro/GP3OutputStream.h"
#include "support/SongFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return pvl::fuzz::readAndWriteSong<pvl::GP3InputStream, pvl::GP3OutputStream> (data, size, "fuzz.gp3");
}
