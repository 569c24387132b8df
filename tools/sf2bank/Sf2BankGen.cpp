// sf2bank: the build-time converter of the built-in General MIDI bank. Reads a SoundFont 2 file
// (Debian's TimGM6mb) with the application's own reader and writes it in the built-in
// sound-bank format, the bytes of embedded resource 1529.
//
//     sf2bank --input <file.sf2> --output <file>

#include "playback/synth/soundfont/SoundBankWriter.h"
#include "playback/synth/soundfont/SoundFontManager.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String input, output;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String flag (argv[i]);
        if (flag == "--input")
            input = argv[i + 1];
        else if (flag == "--output")
            output = argv[i + 1];
    }
    if (input.isEmpty() || output.isEmpty())
    {
        std::cerr << "usage: sf2bank --input <file.sf2> --output <file>\n";
        return 2;
    }

    auto* loader = pvl::SoundFontManager::acquireInstance (0);
    auto* font = dynamic_cast<pvl::SoundFont*> (loader->loadSoundFont (juce::File (input).getFullPathName()));
    if (font == nullptr || font->getKind() != pvl::SoundFont::kindSf2)
    {
        std::cerr << "sf2bank: cannot read the SoundFont 2 file " << input << "\n";
        loader->release();
        return 1;
    }

    const juce::File target (output);
    target.getParentDirectory().createDirectory();
    juce::TemporaryFile temp (target);
    juce::String error;
    bool ok = false;
    {
        juce::FileOutputStream out (temp.getFile());
        ok = out.openedOk() && pvl::SoundBankWriter::write (*font, out, error);
        ok = ok && out.getStatus().wasOk();
    }
    font->release();
    loader->release();
    if (! ok || ! temp.overwriteTargetFileWithTemporary())
    {
        std::cerr << "sf2bank: " << (error.isEmpty() ? juce::String ("cannot write ") + output : error) << "\n";
        return 1;
    }
    return 0;
}
