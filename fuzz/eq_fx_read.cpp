// Fuzz target: the multiband equaliser's saved form ("eq_fx", as songs, the equaliser effect's
// state and the equaliser presets store it), read into an equaliser that then plays one stereo
// block, which must come out finite; then written back.

#include "dsp/MultiBandEQ.h"
#include "playback/graph/SafeStateXml.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;

    // The element reaches the equaliser inside a document that the careful state reader
    // (the one saved plug-in states and song data go through) has already parsed.
    const auto* chars = reinterpret_cast<const char*> (data);

    if (! juce::CharPointer_UTF8::isValidString (chars, (int) size))
        return 0;

    const auto xml = pvl::SafeStateXml::parse (juce::String::fromUTF8 (chars, (int) size));

    if (xml == nullptr)
        return 0;

    cmn::MultiBandEQ eq (10);
    eq.prepare (44100.0);
    eq.readXml (*xml);

    juce::AudioBuffer<float> block (2, 256);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            block.setSample (ch, i, 0.5f * (float) std::sin (0.01 * i * (ch + 1)) + ((i % 17 == 0) ? 0.4f : 0.0f));

    eq.processBlock (block);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            if (! std::isfinite (block.getSample (ch, i)))
                std::abort();

    juce::XmlElement out ("state");
    eq.writeXml (out);
    return 0;
}
