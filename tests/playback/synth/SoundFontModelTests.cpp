#include "playback/synth/Sf2Builder.h"
#include "playback/synth/soundfont/SoundFontManager.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace pvl
{
    namespace
    {
        using test::Sf2Builder;

        /** The process-wide loader, held for one test. */
        struct Loader
        {
            Loader() : manager (SoundFontManager::acquireInstance (0)) {}
            ~Loader() { manager->release(); }
            ISoundFontManager* manager;
        };

        SoundFont* load (Loader& loader, const juce::File& file)
        {
            return static_cast<SoundFont*> (loader.manager->loadSoundFont (file.getFullPathName()));
        }
    }

    TEST (SoundFontModel, ImportsPresetsZonesModulatorsAndSampleFlags)
    {
        Sf2Builder b;
        const int sine = b.addSine ("sine", 400, 40.0, 69);
        b.addPreset ("", 0, 5, sine);
        b.presets[0].zones.push_back ({ { { 41, 0 } }, { { 2, 48, 100, 0, 2 }, { 0x82, 17, -50, 0, 0 } } });
        b.addPreset ("Second", 128, 0, sine);

        Sf2Builder::Sample looped = b.samples[0];
        looped.name = "bad loop";
        looped.loopStart = looped.start + 300;
        looped.loopEnd = looped.start + 200;
        b.samples.push_back (looped);   // loop reversed: repaired by the reader, usable
        Sf2Builder::Sample rom = b.samples[0];
        rom.name = "rom";
        rom.type = 0x8001;
        b.samples.push_back (rom);

        Loader loader;
        auto file = b.writeTo (test::makeTempFolder().getChildFile ("bank.sf2"));
        auto* font = load (loader, file);
        ASSERT_NE (font, nullptr);
        EXPECT_EQ (font->getKind(), SoundFont::kindSf2);
        ASSERT_EQ (font->banks.size(), 2u);

        auto& preset = *font->banks[0]->presets[0];
        EXPECT_EQ (preset.getName(), "Program 5");
        EXPECT_EQ (preset.getProgramNumber(), 5);
        ASSERT_EQ (preset.zones.size(), 2u);
        EXPECT_EQ (preset.zones[0]->name, "Program 5/0");
        EXPECT_EQ (preset.zones[1]->name, "Program 5/1");
        EXPECT_EQ (preset.zones[0]->instrument->zones[0]->name, " inst/0");
        const auto& mods = preset.zones[1]->mods;
        ASSERT_EQ (mods.size(), 2u);
        EXPECT_EQ (mods[0].amount, 0.0);   // a transform zeroes the amount
        EXPECT_EQ (mods[1].src1, 2);
        EXPECT_EQ (mods[1].flags1, SfModFlag::controller);
        EXPECT_EQ (mods[1].amount, -50.0);

        ASSERT_EQ (font->samples.size(), 3u);
        EXPECT_TRUE (font->samples[0]->usable);
        EXPECT_TRUE (font->samples[1]->usable);
        EXPECT_FALSE (font->samples[2]->usable);
        EXPECT_EQ (font->samples[0]->end, 399);

        font->release();
    }

    TEST (SoundFontModel, RegistrySharesFontsByExactPath)
    {
        Sf2Builder b;
        b.addPreset ("P", 0, 0, b.addSine ("s", 200, 20.0, 60));
        const auto folder = test::makeTempFolder();
        const auto lower = b.writeTo (folder.getChildFile ("bank.sf2"));
        const auto upper = b.writeTo (folder.getChildFile ("BANK.sf2"));

        Loader loader;
        auto* first = load (loader, lower);
        auto* second = load (loader, lower);
        auto* other = load (loader, upper);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first, second);
        EXPECT_NE (first, other);
        EXPECT_EQ (SoundFontManager::getRegistryUseCount (lower.getFullPathName()), 2);
        first->release();
        EXPECT_EQ (SoundFontManager::getRegistryUseCount (lower.getFullPathName()), 1);
        second->release();
        EXPECT_EQ (SoundFontManager::getRegistryUseCount (lower.getFullPathName()), 0);
        other->release();

        // A disabled sample (positions beyond the data) makes the whole load fail; nothing is registered.
        b.samples[0].end = 100000;
        const auto broken = b.writeTo (folder.getChildFile ("broken.sf2"));
        EXPECT_EQ (load (loader, broken), nullptr);
        EXPECT_EQ (SoundFontManager::getRegistryUseCount (broken.getFullPathName()), 0);
        EXPECT_EQ (load (loader, folder.getChildFile ("missing.sf2")), nullptr);
    }

    TEST (SoundFontModel, SamplesLoadOnAcquisitionAndFreeAfterTheLastRelease)
    {
        Sf2Builder b;
        const int quiet = b.addSine ("quiet", 200, 20.0, 60, true, 0);
        const int loud = b.addSine ("loud", 200, 4.0, 60, true, 32767);
        b.data[b.samples[(size_t) loud].start + 10] = -32768;
        b.addPreset ("A", 0, 0, quiet);
        b.addPreset ("B", 0, 1, loud);
        b.presets[1].zones.push_back ({ { { 41, 0 } }, {} });   // B also plays A's instrument and sample

        Loader loader;
        auto* font = load (loader, b.writeTo (test::makeTempFolder().getChildFile ("bank.sf2")));
        ASSERT_NE (font, nullptr);
        auto& quietSample = *font->samples[0];
        auto& loudSample = *font->samples[1];
        EXPECT_FALSE (quietSample.isLoaded());

        auto* a = font->findPreset (0, 0);
        auto* bPreset = font->findPreset (0, 1);
        ASSERT_TRUE (a != nullptr && bPreset != nullptr);
        EXPECT_TRUE (quietSample.isLoaded());
        EXPECT_TRUE (loudSample.isLoaded());
        EXPECT_NEAR (quietSample.noiseFloorAmp, 0.98304, 1e-9);   // a silent loop counts as a peak of 1
        EXPECT_NEAR (loudSample.noiseFloorAmp, 0.00003, 1e-12);
        EXPECT_EQ (loudSample.getData()[10], -32768);

        a->release();
        EXPECT_TRUE (quietSample.isLoaded());   // B still uses it
        bPreset->release();
        EXPECT_FALSE (quietSample.isLoaded());
        EXPECT_FALSE (loudSample.isLoaded());

        {
            // On the rendering thread an acquisition only asks; the loader thread loads.
            SoundFontManager::RenderThreadScope renderThread;
            a = font->findPreset (0, 0);
            EXPECT_FALSE (quietSample.isLoaded());
        }
        SoundFontManager::serviceNow();
        EXPECT_TRUE (quietSample.isLoaded());

        // A voice holding the sample keeps it past the last release; it is freed once the voice lets go.
        quietSample.voiceCount.fetch_add (1);
        a->release();
        EXPECT_TRUE (quietSample.isLoaded());
        quietSample.voiceCount.fetch_sub (1);
        quietSample.notify (2);
        SoundFontManager::serviceNow();
        EXPECT_FALSE (quietSample.isLoaded());
        font->release();
    }

    TEST (SoundFontModel, ImportsTheGeneralMidiBankOfTheSystem)
    {
        const juce::File file ("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (! file.existsAsFile())
            GTEST_SKIP() << "timgm6mb-soundfont is not installed";

        Loader loader;
        auto* font = load (loader, file);
        ASSERT_NE (font, nullptr);
        std::map<int, int> perBank;
        for (auto& bank : font->banks)
            perBank[bank->bankNumber] += (int) bank->presets.size();
        EXPECT_EQ (perBank[0], 128);
        EXPECT_EQ (perBank[128], 8);
        EXPECT_EQ (font->samples.size(), 520u);
        EXPECT_EQ (font->getPresetName (font->getBankIndex (0), font->getPresetIndex (0, 0)), "Piano 1");
        font->release();
    }
}
