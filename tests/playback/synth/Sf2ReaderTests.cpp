#include "playback/synth/Sf2Builder.h"
#include "playback/synth/soundfont/Sf2Reader.h"

#include <gtest/gtest.h>

#include <functional>

namespace pvl
{
    namespace
    {
        using test::Sf2Builder;

        std::unique_ptr<Sf2File> parse (const Sf2Builder& b)
        {
            const auto bytes = b.build();
            auto file = std::make_unique<Sf2File>();
            auto stream = std::make_unique<juce::MemoryInputStream> (bytes, true);
            if (! Sf2Reader::parseSoundFont2 ((int64_t) bytes.getSize(), *file, std::move (stream)))
                return nullptr;
            return file;
        }

        /** One preset, one instrument, one sample of 1000 points. */
        Sf2Builder basicBank()
        {
            Sf2Builder b;
            const int s = b.addSine ("sine", 1000, 100.0, 60);
            b.addPreset ("Lead", 0, 0, s);
            return b;
        }

        std::string raw (std::initializer_list<uint16_t> words)
        {
            std::string s;
            for (auto w : words)
                Sf2Builder::put16 (s, w);
            return s;
        }
    }

    TEST (Sf2Reader, AcceptsRepairsAndRejectsFiles)
    {
        struct Case
        {
            const char* name;
            std::function<void (Sf2Builder&)> change;
            bool accepted;
        };

        const Case cases[] = {
            { "well-formed", [] (Sf2Builder&) {}, true },
            { "RIFF size not file size minus 8", [] (Sf2Builder& b) { b.riffSizeDelta = 2; }, false },
            { "first list not INFO", [] (Sf2Builder& b) { b.firstListType = "sdta"; }, false },
            { "ifil major 3", [] (Sf2Builder& b) { b.ifilMajor = 3; }, false },
            { "odd INFO text", [] (Sf2Builder& b) { b.extraInfo.push_back ({ "ICOP", "abc" }); }, false },
            { "INFO text of 258 bytes", [] (Sf2Builder& b) { b.extraInfo.push_back ({ "ICOP", std::string (258, 'a') }); }, false },
            { "ICMT of 60000 bytes", [] (Sf2Builder& b) { b.extraInfo.push_back ({ "ICMT", std::string (60000, 'a') }); }, true },
            { "INFO id outside the table", [] (Sf2Builder& b) { b.extraInfo.push_back ({ "XXXX", "ab" }); }, false },
            { "ifil of 6 bytes", [] (Sf2Builder& b) { b.extraInfo.push_back ({ "ifil", std::string (6, '\0') }); }, false },
            { "empty sdta", [] (Sf2Builder& b) { b.emptySdta = true; }, true },
            { "phdr of only the terminal record", [] (Sf2Builder& b) { b.presets.clear(); }, true },
            { "phdr of 37 bytes", [] (Sf2Builder& b) { b.rawChunk["phdr"] = std::string (37, '\0'); }, false },
            { "phdr of 0 bytes", [] (Sf2Builder& b) { b.rawChunk["phdr"] = ""; }, false },
            { "pmod with two records too many", [] (Sf2Builder& b) { b.rawChunk["pmod"] = std::string (30, '\0'); }, false },
            { "pbag indices going back", [] (Sf2Builder& b) { b.rawChunk["pbag"] = raw ({ 2, 0, 1, 0 }); }, false },
            { "pbag one record short", [] (Sf2Builder& b) { b.rawChunk["pbag"] = raw ({ 0, 0 }); }, false },
            { "preset zone naming a missing instrument", [] (Sf2Builder& b) { b.presets[0].zones[0].gens.back().amount = 7; }, false },
            { "instrument zone naming a missing sample", [] (Sf2Builder& b) { b.insts[0].zones[0].gens.back().amount = 3; }, false },
            { "shdr of 0 bytes", [] (Sf2Builder& b) { b.rawChunk["shdr"] = ""; }, false },
            { "igen one generator short", [] (Sf2Builder& b) { b.rawChunk["igen"] = ""; }, false },
        };

        for (const auto& c : cases)
        {
            auto b = basicBank();
            c.change (b);
            auto file = parse (b);
            EXPECT_EQ (file != nullptr, c.accepted) << c.name;
        }
    }

    TEST (Sf2Reader, RejectsSizesBelowTheirMinimumAndTruncatedFiles)
    {
        // A LIST of size 2 (below its 4-byte type) and an sdta whose content cannot hold an smpl header.
        std::string body = "sfbk" + Sf2Builder::chunk ("LIST", "ab");
        std::string riff = "RIFF";
        Sf2Builder::put32 (riff, (uint32_t) body.size());
        riff += body;
        Sf2File file;
        EXPECT_FALSE (Sf2Reader::parseSoundFont2 ((int64_t) riff.size(), file, std::make_unique<juce::MemoryInputStream> (riff.data(), riff.size(), true)));

        const auto whole = basicBank().build();
        for (size_t cut : { (size_t) 11, (size_t) 60, whole.getSize() / 2, whole.getSize() - 1 })
        {
            Sf2File part;
            EXPECT_FALSE (Sf2Reader::parseSoundFont2 ((int64_t) whole.getSize(), part,
                                                      std::make_unique<juce::MemoryInputStream> (whole.getData(), cut, true)))
                << cut << " of " << whole.getSize();
        }
    }

    TEST (Sf2Reader, KeepsOnlyValidGeneratorsAndOneGlobalZone)
    {
        auto b = basicBank();
        auto& zone = b.presets[0].zones[0];
        const Sf2Builder::Gen instrumentGen = zone.gens.back();
        zone.gens = { { 43, Sf2Builder::range (10, 20) }, { 44, Sf2Builder::range (1, 100) }, { 17, 100 },
                      { 43, Sf2Builder::range (0, 5) }, { 51, 3 }, { 51, 7 }, { 14, 1 }, instrumentGen, { 17, 9 } };
        // Two zones without instrument: the first is the global zone, the second is dropped.
        b.presets[0].zones.insert (b.presets[0].zones.begin(), { { { 17, 1 } }, {} });
        b.presets[0].zones.insert (b.presets[0].zones.begin() + 1, { { { 17, 2 } }, {} });

        auto file = parse (b);
        ASSERT_NE (file, nullptr);
        const auto& zones = file->presets[0].zones;
        ASSERT_EQ (zones.size(), 2u);
        EXPECT_TRUE (zones[0].isGlobal);
        EXPECT_EQ (zones[0].generators[0].amount, 1);
        const auto& g = zones[1].generators;
        ASSERT_EQ (g.size(), 4u);
        EXPECT_EQ (g[0].id, 43);
        EXPECT_EQ (g[0].getHigh(), 20);
        EXPECT_EQ (g[1].id, 44);
        EXPECT_EQ (g[2].id, 17);
        EXPECT_EQ (g[2].amount, 100);
        EXPECT_EQ (g[3].id, 51);
        EXPECT_EQ (g[3].amount, 7);
        EXPECT_EQ (zones[1].reference, 0);
    }

    TEST (Sf2Reader, RepairsLoopsDisablesBadSamplesAndMakesPositionsRelative)
    {
        Sf2Builder b;
        b.data.assign (3000, 0);
        auto add = [&] (uint32_t start, uint32_t end, uint32_t ls, uint32_t le, uint16_t type = 1)
        {
            Sf2Builder::Sample s;
            s.start = start; s.end = end; s.loopStart = ls; s.loopEnd = le; s.type = type;
            b.samples.push_back (s);
        };
        add (0, 1000, 0, 1000);       // loop starting at the start: repaired by 8
        add (0, 15, 20, 10);          // short with a broken loop: repaired by 1
        add (100, 200, 120, 180);     // kept
        add (0, 3, 0, 0);             // fewer than 4 points
        add (0, 3001, 8, 16);         // beyond the data (in points, not bytes)
        add (0, 5000, 8, 16, 0x8001); // ROM samples are not checked against the data
        auto file = parse (b);
        ASSERT_NE (file, nullptr);
        const auto& s = file->samples;
        EXPECT_EQ (s[0].loopStart, 8u);   EXPECT_EQ (s[0].end, 999u);  EXPECT_EQ (s[0].loopEnd, 992u);
        EXPECT_EQ (s[1].loopStart, 1u);   EXPECT_EQ (s[1].end, 14u);   EXPECT_EQ (s[1].loopEnd, 14u);
        EXPECT_EQ (s[2].start, 100u);     EXPECT_EQ (s[2].loopStart, 20u); EXPECT_EQ (s[2].end, 99u); EXPECT_EQ (s[2].loopEnd, 80u);
        EXPECT_EQ (s[3].end, 0u);
        EXPECT_EQ (s[4].end, 0u);
        EXPECT_EQ (s[4].loopEnd, 0u);
        EXPECT_EQ (s[5].end, 4999u);
    }

    TEST (Sf2Reader, SortsPresetsByBankAndProgramWithTheLastDuplicateFirst)
    {
        Sf2Builder b;
        const int s = b.addSine ("s", 100, 10.0, 60);
        b.addPreset ("A", 0, 5, s);
        b.addPreset ("B", 0, 1, s);
        b.addPreset ("C", 128, 0, s);
        b.addPreset ("D", 0, 1, s);
        auto file = parse (b);
        ASSERT_NE (file, nullptr);
        std::vector<std::string> names;
        for (auto& p : file->presets)
            names.push_back (p.name);
        EXPECT_EQ (names, (std::vector<std::string> { "D", "B", "A", "C" }));
    }
}
