// Writes the seeds of the SoundFont fuzz targets: a small SoundFont 2 file made by the tests'
// byte builder, and the same bank converted into the built-in sound-bank format.
//     soundfont_seeds <sf2 seed folder> <bank seed folder>

#include "playback/synth/soundfont/SoundBankWriter.h"
#include "playback/synth/soundfont/SoundFontManager.h"
#include "tests/playback/synth/Sf2Builder.h"

#include <juce_events/juce_events.h>

int main (int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File sf2Folder (argv[1]), bankFolder (argv[2]);
    sf2Folder.createDirectory();
    bankFolder.createDirectory();

    pvl::test::Sf2Builder b;
    const int a = b.addSine ("a", 64, 16.0, 60);
    const int c = b.addSine ("c", 48, 12.0, 72, false);
    for (int p = 0; p < 128; ++p)
        b.addPreset ("P" + std::to_string (p), 0, (uint16_t) p, p % 2 == 0 ? a : c, { { 54, 1 }, { 38, 100 } }, { { 17, 20 } });
    b.insts.front().zones.front().mods.push_back ({ 0x0502, 48, 400, 0, 0 });
    b.addPreset ("Kit", 128, 0, c, { { 57, 1 } });
    const auto sf2 = b.writeTo (sf2Folder.getChildFile ("gm.sf2"));

    auto* loader = pvl::SoundFontManager::acquireInstance (0);
    auto* font = static_cast<pvl::SoundFont*> (loader->loadSoundFont (sf2.getFullPathName()));
    bool ok = false;
    if (font != nullptr)
    {
        juce::FileOutputStream out (bankFolder.getChildFile ("gm.bank"));
        out.setPosition (0);
        out.truncate();
        juce::String error;
        ok = pvl::SoundBankWriter::write (*font, out, error);
        font->release();
    }
    loader->release();
    return ok ? 0 : 1;
}
