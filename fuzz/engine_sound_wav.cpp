// Fuzz target: the engine's WAV sound reader, then seeking and reading through what it accepted.

#include "support/ImageFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    kvn::fuzz::loadSound ("input.wav", data, size);
    return 0;
}
