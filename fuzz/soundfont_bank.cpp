// Fuzz target: the built-in sound-bank format ("SND_BANK") with sample decoding for every
// preset and a few notes through the synthesizer.

#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SoundFontManager.h"

#include <cstddef>
#include <cstdint>

namespace
{
    const juce::File& inputFile()
    {
        static const juce::File file = []
        {
            auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("pvl-fuzz-bank-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
            folder.createDirectory();
            return folder.getChildFile ("input.bank");
        }();
        return file;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto& file = inputFile();
    file.replaceWithData (data, size);

    pvl::SfSynthSettings settings;
    settings.polyphony = 16;
    auto* synth = pvl::SfSynth::create (settings);
    if (synth->loadSoundFont (file.getFullPathName()) > 0)
    {
        auto* font = static_cast<pvl::SoundFont*> (synth->fonts.front().font);
        for (auto& bank : font->banks)
            for (auto& preset : bank->presets)
            {
                preset->acquire();
                preset->release();
            }
        if (! font->banks.empty() && ! font->banks.front()->presets.empty())
        {
            const auto& first = font->banks.front()->presets.front();
            synth->programChange (0, first->getProgramNumber(), first->getBankNumber());
            float left[256], right[256];
            for (int key : { 0, 60, 127 })
            {
                synth->noteOn (0, key, 100);
                synth->writeFloat (256, left, right);
                synth->noteOff (0, key);
            }
        }
    }
    pvl::SfSynth::destroy (synth);
    return 0;
}
