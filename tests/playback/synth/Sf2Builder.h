#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pvl::test
{
    /** Writes small SoundFont 2 files byte by byte: well-formed by default, with hooks that break
        one thing at a time (a size, an id, a chunk's content) for the reader's tests. */
    struct Sf2Builder
    {
        struct Gen { uint16_t id; uint16_t amount; };
        struct Mod { uint16_t src = 0, dest = 0; int16_t amount = 0; uint16_t amountSrc = 0, transform = 0; };
        struct Zone { std::vector<Gen> gens; std::vector<Mod> mods; };
        struct Preset { std::string name; uint16_t preset = 0, bank = 0; std::vector<Zone> zones; };
        struct Inst { std::string name; std::vector<Zone> zones; };
        struct Sample
        {
            std::string name;
            uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0, rate = 44100;
            uint8_t pitch = 60;
            int8_t correction = 0;
            uint16_t type = 1;
        };

        std::vector<Preset> presets;
        std::vector<Inst> insts;
        std::vector<Sample> samples;
        std::vector<int16_t> data;

        // Fault hooks.
        int64_t riffSizeDelta = 0;
        uint16_t ifilMajor = 2;
        std::vector<std::pair<std::string, std::string>> extraInfo;
        std::map<std::string, std::string> rawChunk;   // pdta sub-chunk id -> replacement content
        std::string firstListType = "INFO";
        bool emptySdta = false;

        static uint16_t range (int lo, int hi)  { return (uint16_t) (lo | (hi << 8)); }

        /** Appends a sine of the given length and period (in points) with 46 points of silence
            after it, as the standard asks; returns its sample index. With loopWhole the loop runs
            from the second period to the end (a whole number of periods when the length is). */
        int addSine (const std::string& name, int length, double period, uint8_t rootKey, bool loopWhole = true, int amplitude = 16000)
        {
            Sample s;
            s.name = name;
            s.start = (uint32_t) data.size();
            for (int i = 0; i < length; ++i)
                data.push_back ((int16_t) std::lround (amplitude * std::sin (2.0 * M_PI * i / period)));
            s.end = (uint32_t) data.size();
            // A loop of whole periods; one starting at the very start would be "repaired" by the reader.
            s.loopStart = s.start + (uint32_t) std::lround (loopWhole ? period : 8.0);
            s.loopEnd = s.end;
            s.pitch = rootKey;
            data.insert (data.end(), 46, 0);
            samples.push_back (s);
            return (int) samples.size() - 1;
        }

        /** A preset with one zone playing one instrument with one zone for the sample. */
        void addPreset (const std::string& name, uint16_t bank, uint16_t program, int sampleIndex,
                        std::vector<Gen> instGens = {}, std::vector<Gen> presetGens = {})
        {
            Inst inst;
            inst.name = name + " inst";
            instGens.push_back ({ 53, (uint16_t) sampleIndex });
            inst.zones.push_back ({ instGens, {} });
            insts.push_back (inst);
            Preset p;
            p.name = name;
            p.bank = bank;
            p.preset = program;
            presetGens.push_back ({ 41, (uint16_t) (insts.size() - 1) });
            p.zones.push_back ({ presetGens, {} });
            presets.push_back (p);
        }

        juce::MemoryBlock build() const
        {
            std::string info;
            {
                std::string v;
                put16 (v, ifilMajor);
                put16 (v, 1);
                info += chunk ("ifil", v);
                info += chunk ("isng", evenText ("EMU8000"));
                info += chunk ("INAM", evenText ("Test bank"));
                for (auto& [id, body] : extraInfo)
                    info += chunk (id, body);
            }

            std::string sdta;
            if (! emptySdta)
            {
                std::string smpl;
                for (auto v : data)
                    put16 (smpl, (uint16_t) v);
                sdta = chunk ("smpl", smpl);
            }

            std::string pdta;
            pdta += sub ("phdr", phdr());
            pdta += sub ("pbag", bags (presetZones()));
            pdta += sub ("pmod", mods (presetZones()));
            pdta += sub ("pgen", gens (presetZones()));
            pdta += sub ("inst", inst());
            pdta += sub ("ibag", bags (instZones()));
            pdta += sub ("imod", mods (instZones()));
            pdta += sub ("igen", gens (instZones()));
            pdta += sub ("shdr", shdr());

            std::string body = "sfbk" + list (firstListType, info) + list ("sdta", sdta) + list ("pdta", pdta);
            std::string riff = "RIFF";
            put32 (riff, (uint32_t) ((int64_t) body.size() + riffSizeDelta));
            riff += body;
            return juce::MemoryBlock (riff.data(), riff.size());
        }

        juce::File writeTo (const juce::File& file) const
        {
            const auto bytes = build();
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }

        //==============================================================================
        static void put16 (std::string& s, uint16_t v)  { s += (char) (v & 0xff); s += (char) (v >> 8); }
        static void put32 (std::string& s, uint32_t v)  { put16 (s, (uint16_t) (v & 0xffff)); put16 (s, (uint16_t) (v >> 16)); }
        static std::string name20 (const std::string& n) { std::string s = n.substr (0, 20); s.resize (20, '\0'); return s; }
        static std::string evenText (const std::string& t) { std::string s = t; s += '\0'; if (s.size() % 2) s += '\0'; return s; }

        static std::string chunk (const std::string& id, const std::string& body)
        {
            std::string s = id.substr (0, 4);
            put32 (s, (uint32_t) body.size());
            return s + body;
        }

        static std::string list (const std::string& type, const std::string& body)
        {
            std::string s = "LIST";
            put32 (s, (uint32_t) body.size() + 4);
            return s + type + body;
        }

    private:
        std::string sub (const std::string& id, const std::string& body) const
        {
            auto raw = rawChunk.find (id);
            return chunk (id, raw != rawChunk.end() ? raw->second : body);
        }

        std::vector<const Zone*> presetZones() const
        {
            std::vector<const Zone*> z;
            for (auto& p : presets)
                for (auto& zone : p.zones)
                    z.push_back (&zone);
            return z;
        }

        std::vector<const Zone*> instZones() const
        {
            std::vector<const Zone*> z;
            for (auto& i : insts)
                for (auto& zone : i.zones)
                    z.push_back (&zone);
            return z;
        }

        std::string phdr() const
        {
            std::string s;
            uint16_t bag = 0;
            for (auto& p : presets)
            {
                s += name20 (p.name);
                put16 (s, p.preset);
                put16 (s, p.bank);
                put16 (s, bag);
                put32 (s, 0); put32 (s, 0); put32 (s, 0);
                bag = (uint16_t) (bag + p.zones.size());
            }
            s += name20 ("EOP");
            put16 (s, 0); put16 (s, 0); put16 (s, bag);
            put32 (s, 0); put32 (s, 0); put32 (s, 0);
            return s;
        }

        std::string inst() const
        {
            std::string s;
            uint16_t bag = 0;
            for (auto& i : insts)
            {
                s += name20 (i.name);
                put16 (s, bag);
                bag = (uint16_t) (bag + i.zones.size());
            }
            s += name20 ("EOI");
            put16 (s, bag);
            return s;
        }

        static std::string bags (const std::vector<const Zone*>& zones)
        {
            std::string s;
            uint16_t g = 0, m = 0;
            for (auto* z : zones)
            {
                put16 (s, g);
                put16 (s, m);
                g = (uint16_t) (g + z->gens.size());
                m = (uint16_t) (m + z->mods.size());
            }
            put16 (s, g);
            put16 (s, m);
            return s;
        }

        static std::string mods (const std::vector<const Zone*>& zones)
        {
            std::string s;
            for (auto* z : zones)
                for (auto& m : z->mods)
                {
                    put16 (s, m.src); put16 (s, m.dest); put16 (s, (uint16_t) m.amount);
                    put16 (s, m.amountSrc); put16 (s, m.transform);
                }
            s.append (10, '\0');
            return s;
        }

        static std::string gens (const std::vector<const Zone*>& zones)
        {
            std::string s;
            for (auto* z : zones)
                for (auto& g : z->gens)
                {
                    put16 (s, g.id);
                    put16 (s, g.amount);
                }
            s.append (4, '\0');
            return s;
        }

        std::string shdr() const
        {
            std::string s;
            for (auto& x : samples)
            {
                s += name20 (x.name);
                put32 (s, x.start); put32 (s, x.end); put32 (s, x.loopStart); put32 (s, x.loopEnd); put32 (s, x.rate);
                s += (char) x.pitch;
                s += (char) x.correction;
                put16 (s, 0);
                put16 (s, x.type);
            }
            s += name20 ("EOS");
            s.append (26, '\0');
            return s;
        }
    };
}
