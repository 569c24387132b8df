// Fuzz target: the SoundFont 2 reader and import, then sample loading for every preset and a
// few notes through the synthesizer.

#include "support/SoundFontFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = pvl::fuzz::makeInputFile ("pvl-fuzz-sf2-", "input.sf2");
    return pvl::fuzz::loadSoundFontAndPlay (file, data, size);
}
