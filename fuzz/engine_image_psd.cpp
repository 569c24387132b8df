// Fuzz target: the engine's PSD image reader, then the image operations that follow a load
// in the engine (format conversion and mipmaps) on whatever it accepted.

#include "support/ImageFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    kvn::fuzz::loadImage ("input.psd", data, size);
    return 0;
}
