#include "playback/synth/Sf2Builder.h"
#include "playback/synth/soundfont/SfSynth.h"
#include "playback/synth/soundfont/SoundBankWriter.h"
#include "playback/synth/soundfont/SoundFontManager.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace pvl
{
    namespace
    {
        using test::Sf2Builder;

        struct BankLoader
        {
            BankLoader() : manager (SoundFontManager::acquireInstance (0)) {}
            ~BankLoader() { manager->release(); }
            SoundFont* load (const juce::String& path) { return static_cast<SoundFont*> (manager->loadSoundFont (path)); }
            ISoundFontManager* manager;
        };

        /** A General MIDI shaped SoundFont 2 file: 128 programs in bank 0 and kit 0, with
            different envelopes, tunings, ranges and modulators so that a faulty conversion shows. */
        juce::File makeGeneralMidiSf2()
        {
            static const juce::File file = []
            {
                Sf2Builder b;
                const int a = b.addSine ("a", 2000, 50.0, 60);
                const int c = b.addSine ("c", 1500, 30.0, 72, false, 9000);
                for (int p = 0; p < 128; ++p)
                {
                    b.addPreset ("P" + std::to_string (p), 0, (uint16_t) p, p % 2 == 0 ? a : c,
                                 { { 54, (uint16_t) (p % 3 == 0 ? 1 : 0) }, { 38, (uint16_t) (int16_t) (-2000 + 40 * p) },
                                   { 51, (uint16_t) (p % 5) }, { 8, (uint16_t) (9000 + 30 * p) } },
                                 { { 17, (uint16_t) (int16_t) (p * 7 - 400) } });
                    b.insts.back().zones.front().mods.push_back ({ 0x0502, 48, 400, 0, 0 });
                    b.insts.back().zones.insert (b.insts.back().zones.begin(), { { { 43, Sf2Builder::range (0, 40) }, { 53, (uint16_t) c } }, {} });
                }
                b.addPreset ("Kit", 128, 0, c, { { 57, 1 } });
                return b.writeTo (test::makeTempFolder ("gm").getChildFile ("gm.sf2"));
            }();
            return file;
        }

        juce::File convert (const juce::File& sf2)
        {
            BankLoader loader;
            auto* font = loader.load (sf2.getFullPathName());
            EXPECT_NE (font, nullptr);
            const auto target = sf2.getSiblingFile ("bank-" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)));
            juce::String error;
            {
                juce::FileOutputStream out (target);
                EXPECT_TRUE (SoundBankWriter::write (*font, out, error)) << error;
            }
            font->release();
            return target;
        }

        void expectSameZone (const SoundFontZone& a, const SoundFontZone& b)
        {
            EXPECT_EQ (a.name, b.name);
            EXPECT_EQ (a.keyLow, b.keyLow);
            EXPECT_EQ (a.keyHigh, b.keyHigh);
            EXPECT_EQ (a.velocityLow, b.velocityLow);
            EXPECT_EQ (a.velocityHigh, b.velocityHigh);
            for (int g = 0; g < sfGenCount; ++g)
            {
                EXPECT_EQ (a.gen[g].flags, b.gen[g].flags) << g;
                EXPECT_EQ (a.gen[g].val, b.gen[g].val) << g;
            }
            ASSERT_EQ (a.mods.size(), b.mods.size());
            for (size_t m = 0; m < a.mods.size(); ++m)
            {
                EXPECT_TRUE (sfModIdentical (a.mods[m], b.mods[m]));
                EXPECT_EQ (a.mods[m].amount, b.mods[m].amount);
            }
        }

        std::vector<float> renderNotes (const juce::String& path, int bank, int program)
        {
            SfSynthSettings settings;
            auto* synth = SfSynth::create (settings);
            EXPECT_GT (synth->loadSoundFont (path), 0);
            synth->programChange (0, program, bank);

            std::vector<float> out, l (4410), r (4410);
            for (int key : { 30, 60, 90 })
            {
                synth->noteOn (0, key, 100);
                synth->writeFloat (4410, l.data(), r.data());
                out.insert (out.end(), l.begin(), l.end());
                out.insert (out.end(), r.begin(), r.end());
                synth->noteOff (0, key);
                synth->writeFloat (4410, l.data(), r.data());
                out.insert (out.end(), l.begin(), l.end());
            }
            SfSynth::destroy (synth);
            return out;
        }
    }

    TEST (SoundBank, ConvertedBankEqualsTheImportAndRendersTheSame)
    {
        const auto sf2 = makeGeneralMidiSf2();
        const auto bankFile = convert (sf2);

        BankLoader loader;
        auto* source = loader.load (sf2.getFullPathName());
        auto* bank = loader.load (bankFile.getFullPathName());
        ASSERT_TRUE (source != nullptr && bank != nullptr);
        EXPECT_EQ (bank->getKind(), SoundFont::kindBank);

        ASSERT_EQ (bank->samples.size(), source->samples.size());
        for (size_t i = 0; i < source->samples.size(); ++i)
        {
            auto& a = *source->samples[i];
            auto& b = *bank->samples[i];
            {
                std::scoped_lock guard (source->getLock(), bank->getLock());
                ASSERT_TRUE (a.loadData() && b.loadData());
            }
            EXPECT_EQ (a.end, b.end);
            EXPECT_EQ (a.loopStart, b.loopStart);
            EXPECT_EQ (a.loopEnd, b.loopEnd);
            EXPECT_EQ (a.noiseFloorAmp, b.noiseFloorAmp);
            EXPECT_EQ (std::memcmp (a.getData(), b.getData(), sizeof (int16_t) * (size_t) (a.end + 1)), 0) << i;
        }

        ASSERT_EQ (bank->getPresetIndex (0, 0), -1);   // programs count from 1
        for (int p = 0; p < 128; ++p)
        {
            const auto& from = *source->banks[(size_t) source->getBankIndex (0)]->presets[(size_t) source->getPresetIndex (0, p)];
            const auto& to = *bank->banks[(size_t) bank->getBankIndex (0)]->presets[(size_t) bank->getPresetIndex (0, p + 1)];
            EXPECT_EQ (to.getName(), SoundBankWriter::getGeneralMidiName (p));
            ASSERT_EQ (from.zones.size(), to.zones.size());
            for (size_t z = 0; z < from.zones.size(); ++z)
            {
                expectSameZone (*from.zones[z], *to.zones[z]);
                const auto& fi = *from.zones[z]->instrument;
                const auto& ti = *to.zones[z]->instrument;
                ASSERT_EQ (fi.zones.size(), ti.zones.size());
                for (size_t k = 0; k < fi.zones.size(); ++k)
                {
                    expectSameZone (*fi.zones[k], *ti.zones[k]);
                    const auto fromIndex = std::find_if (source->samples.begin(), source->samples.end(),
                                                         [&] (auto& s) { return s.get() == fi.zones[k]->sample; }) - source->samples.begin();
                    const auto toIndex = std::find_if (bank->samples.begin(), bank->samples.end(),
                                                       [&] (auto& s) { return s.get() == ti.zones[k]->sample; }) - bank->samples.begin();
                    EXPECT_EQ (fromIndex, toIndex);
                }
            }
        }
        EXPECT_EQ (bank->getPresetName (bank->getBankIndex (128), bank->getPresetIndex (128, 1)), "Drum Kit");
        source->release();
        bank->release();

        // (Program 128 of the bank is out of a MIDI program change's reach: 128 means no program.)
        for (int p : { 0, 3, 64, 126 })
            EXPECT_EQ (renderNotes (sf2.getFullPathName(), 0, p), renderNotes (bankFile.getFullPathName(), 0, p + 1)) << p;
        EXPECT_EQ (renderNotes (sf2.getFullPathName(), 128, 0), renderNotes (bankFile.getFullPathName(), 128, 1));
    }

    TEST (SoundBank, RejectsDamagedBanksAndChecksEverySizeAndCount)
    {
        const auto bankFile = convert (makeGeneralMidiSf2());
        juce::MemoryBlock good;
        bankFile.loadFileAsData (good);

        // Offsets inside the first sample record: tag 8, kind 12, name 16 (one zero byte), end 17,
        // loop start 21, loop end 25, rate 29, pitch 33, correction 37, type 41, floor flag 45,
        // floor 46, data size 54.
        auto patchInt = [] (juce::MemoryBlock& m, size_t at, int32_t v) { std::memcpy (static_cast<char*> (m.getData()) + at, &v, 4); };
        auto patchDouble = [] (juce::MemoryBlock& m, size_t at, double v) { std::memcpy (static_cast<char*> (m.getData()) + at, &v, 8); };

        struct Case { const char* name; std::function<void (juce::MemoryBlock&)> change; bool loads; };
        const Case cases[] = {
            { "unchanged", [] (juce::MemoryBlock&) {}, true },
            { "wrong magic", [] (juce::MemoryBlock& m) { static_cast<char*> (m.getData())[0] = 'X'; }, false },
            { "no samples", [&] (juce::MemoryBlock& m) { patchInt (m, 8, 0); }, false },
            { "huge sample count", [&] (juce::MemoryBlock& m) { patchInt (m, 8, 0x7fffffff); }, false },
            { "wrong sample tag", [&] (juce::MemoryBlock& m) { patchInt (m, 12, 7); }, false },
            { "end of 2^31 - 1", [&] (juce::MemoryBlock& m) { patchInt (m, 21, 0x7fffffff); }, false },
            { "negative loop start", [&] (juce::MemoryBlock& m) { patchInt (m, 25, -5); }, false },
            { "loop end past the end", [&] (juce::MemoryBlock& m) { patchInt (m, 29, 1 << 20); }, false },
            { "non-finite noise floor", [&] (juce::MemoryBlock& m) { patchDouble (m, 50, std::nan ("")); }, false },
            { "negative data size", [&] (juce::MemoryBlock& m) { patchInt (m, 58, -100); }, false },
            { "data size beyond the file", [&] (juce::MemoryBlock& m) { patchInt (m, 58, 0x7ffffff0); }, false },
            { "truncated", [] (juce::MemoryBlock& m) { m.setSize (m.getSize() - 10); }, false },
        };
        BankLoader loader;
        const auto folder = test::makeTempFolder ("damaged");
        int n = 0;
        for (const auto& c : cases)
        {
            auto bytes = good;
            c.change (bytes);
            const auto file = folder.getChildFile ("case" + juce::String (n++));
            file.replaceWithData (bytes.getData(), bytes.getSize());
            auto* font = loader.load (file.getFullPathName());
            EXPECT_EQ (font != nullptr, c.loads) << c.name;
            if (font != nullptr)
                font->release();
        }
    }

    TEST (SoundBank, GeneratorBlocksAndSampleIndicesAreChecked)
    {
        // One sample, one bank, one preset with one zone whose generator block and instrument
        // zone's sample index vary.
        auto makeBank = [] (int packedLength, double genValue, int sampleIndex)
        {
            juce::MemoryOutputStream o;
            o.write ("SND_BANK", 8);
            o.writeInt (1);
            o.writeInt (0x4C504D53); o.writeInt (2); o.writeByte (0);
            o.writeInt (16); o.writeInt (0); o.writeInt (16); o.writeInt (44100); o.writeInt (60); o.writeInt (0); o.writeInt (1);
            o.writeByte (0); o.writeDouble (0.0);
            juce::MemoryBlock points;
            {
                juce::MemoryOutputStream raw (points, false);
                juce::GZIPCompressorOutputStream zlib (raw);
                for (int i = 0; i < 16; ++i)
                    zlib.writeShort ((short) (i * 100));
            }
            o.writeInt ((int) points.getSize());
            o << points;

            uint8_t block[1920] = {};
            std::memcpy (block + 32 * 17 + 8, &genValue, 8);
            block[32 * 17] = 1;
            juce::MemoryBlock packed;
            {
                juce::MemoryOutputStream raw (packed, false);
                juce::GZIPCompressorOutputStream zlib (raw);
                zlib.write (block, sizeof (block));
            }
            auto zone = [&] (bool preset)
            {
                o.writeByte (1);
                o.writeInt (0); o.writeInt (127); o.writeInt (0); o.writeInt (127);
                o.writeInt (packedLength < 0 ? (int) packed.getSize() : packedLength);
                o.write (packed.getData(), std::min<size_t> (packed.getSize(), (size_t) std::max (0, packedLength < 0 ? (int) packed.getSize() : packedLength)));
                o.writeInt (0);
                if (! preset)
                    o.writeInt (sampleIndex);
            };
            o.writeInt (1);
            o.writeInt (0);
            o.writeByte (1); o.writeInt (1);
            o.writeByte (1); o << "Only"; o.writeByte (0); o.writeByte (0);
            o.writeInt (1); o << "Only/0"; o.writeByte (0);
            zone (true);
            o.writeByte (1); o << "Inst"; o.writeByte (0);
            o.writeByte (1); o.writeByte (0); o.writeInt (1); o << "Inst/0"; o.writeByte (0);
            zone (false);
            return o.getMemoryBlock();
        };

        BankLoader loader;
        const auto folder = test::makeTempFolder ("blocks");
        struct Case { int packedLength; double value; int sampleIndex; bool loads; bool hasSample; };
        const Case cases[] = {
            { -1, 250.0, 1, true, true },
            { -1, 250.0, 2, true, false },     // one past the count: no sample
            { -1, 250.0, 0, true, false },
            { 0, 250.0, 1, false, false },
            { 1921, 250.0, 1, false, false },
            { -1, std::numeric_limits<double>::infinity(), 1, false, false },
        };
        int n = 0;
        for (const auto& c : cases)
        {
            const auto bytes = makeBank (c.packedLength, c.value, c.sampleIndex);
            const auto file = folder.getChildFile ("b" + juce::String (n++));
            file.replaceWithData (bytes.getData(), bytes.getSize());
            auto* font = loader.load (file.getFullPathName());
            EXPECT_EQ (font != nullptr, c.loads) << n;
            if (font == nullptr)
                continue;
            const auto& zone = *font->banks[0]->presets[0]->zones[0];
            EXPECT_EQ (zone.gen[17].val, 250.0);
            EXPECT_EQ (zone.instrument->zones[0]->sample != nullptr, c.hasSample) << n;
            if (c.hasSample)
            {
                auto* preset = font->findPreset (0, 1);
                ASSERT_NE (preset, nullptr);
                ASSERT_NE (font->samples[0]->getData(), nullptr);   // zlib-coded points
                EXPECT_EQ (font->samples[0]->getData()[15], 1500);
                preset->release();
            }
            font->release();
        }
    }

    TEST (SoundBank, BuiltInBankOpensInPlaceFromTheResourceTable)
    {
        const auto path = SoundFont::getBuiltInBankPath();
        EXPECT_TRUE (path.endsWith ("resources/1529"));
        BankLoader loader;
        auto* font = loader.load (path);
        ASSERT_NE (font, nullptr);
        EXPECT_EQ (font->getKind(), SoundFont::kindBank);
        EXPECT_EQ (font->findPreset (0, 0), nullptr);
        auto* piano = font->findPreset (0, 1);
        ASSERT_NE (piano, nullptr);
        EXPECT_EQ (piano->getName(), "Acoustic Grand Piano");
        EXPECT_EQ (font->getPresetName (font->getBankIndex (128), font->getPresetIndex (128, 1)), "Drum Kit");
        EXPECT_EQ (font->samples.size(), 520u);
        piano->release();
        font->release();

        // The embedded bank renders exactly as the SoundFont 2 file it was converted from.
        const juce::String source ("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (juce::File (source).existsAsFile())
        {
            for (int p : { 0, 25, 33 })
                EXPECT_EQ (renderNotes (source, 0, p), renderNotes (path, 0, p + 1)) << p;
            EXPECT_EQ (renderNotes (source, 128, 0), renderNotes (path, 128, 1));
        }

        // Names that are not bare resource numbers go to the file system.
        for (auto name : { "0", "-3", "01529", "1529.sf2" })
            EXPECT_EQ (loader.load (juce::File (path).getSiblingFile (name).getFullPathName()), nullptr) << name;
    }
}
