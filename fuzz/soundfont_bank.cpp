// Fuzz target: the built-in sound-bank format ("SND_BANK") with sample decoding for every
// preset and a few notes through the synthesizer.

#include "support/SoundFontFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = pvl::fuzz::makeInputFile ("pvl-fuzz-bank-", "input.bank");
    return pvl::fuzz::loadSoundFontAndPlay (file, data, size);
}
