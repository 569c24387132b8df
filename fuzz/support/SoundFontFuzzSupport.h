#pragma once

#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SoundFontManager.h"

#include <cstddef>
#include <cstdint>

namespace pvl::fuzz
{
    /** A file in a temporary folder of its own (named after folderPrefix) that each input is
        written to, for readers that take a path. */
    inline juce::File makeInputFile (const juce::String& folderPrefix, const juce::String& fileName)
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile (folderPrefix + juce::String (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
        return folder.getChildFile (fileName);
    }

    /** One fuzz input through the synthesizer's font loading: the bytes are written to file and
        loaded, every preset's samples are loaded and let go, and a few notes of the first preset
        are played. */
    inline int loadSoundFontAndPlay (const juce::File& file, const std::uint8_t* data, std::size_t size)
    {
        file.replaceWithData (data, size);

        SfSynthSettings settings;
        settings.polyphony = 16;
        auto* synth = SfSynth::create (settings);
        if (synth->loadSoundFont (file.getFullPathName()) > 0)
        {
            auto* font = static_cast<SoundFont*> (synth->fonts.front().font);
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
        SfSynth::destroy (synth);
        return 0;
    }
}
