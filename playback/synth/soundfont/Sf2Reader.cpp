#include "playback/synth/soundfont/Sf2Reader.h"

#include "playback/synth/soundfont/SfEngineLog.h"
#include "playback/synth/soundfont/SfGen.h"

#include <algorithm>
#include <cstring>

namespace pvl
{
    namespace
    {
        constexpr const char* chunkIds = "RIFFLISTsfbkINFOsdtapdtaifilisngINAMiromiverICRDIENGIPRDICOPICMTISFTsnamsmplphdrpbagpmodpgeninstibagimodigenshdr";
        constexpr int chunkCount = 28;

        enum Chunk : int
        {
            riff = 1, list, sfbk, infoId, sdta, pdta, ifil, isng, inam, irom, iver, icrd, ieng, iprd,
            icop, icmt, isft, snam, smpl, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr
        };

        constexpr int genInstrument = 41;
        constexpr int genSampleId = 53;

        struct ChunkHeader
        {
            int id = 0;
            uint32_t size = 0;
        };

        /** A reader that fails on every short read and never reads past a limit it was given. */
        class RiffInput
        {
        public:
            RiffInput (juce::InputStream& s, int64_t size) : stream (s), fileSize (size) {}

            bool read (void* dest, int n)
            {
                return n >= 0 && stream.read (dest, n) == n;
            }

            bool readU8 (uint8_t& v)   { return read (&v, 1); }
            bool readU16 (uint16_t& v)
            {
                uint8_t b[2];
                if (! read (b, 2))
                    return false;
                v = (uint16_t) (b[0] | (b[1] << 8));
                return true;
            }
            bool readU32 (uint32_t& v)
            {
                uint8_t b[4];
                if (! read (b, 4))
                    return false;
                v = (uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24);
                return true;
            }
            bool readName (std::string& name)
            {
                char buf[21] = {};
                if (! read (buf, 20))
                    return false;
                name = buf;
                return true;
            }
            bool skip (int64_t n)
            {
                if (n < 0 || n > bytesLeft())
                    return false;
                const int64_t target = stream.getPosition() + n;
                return stream.setPosition (target) && stream.getPosition() == target;
            }
            int64_t bytesLeft() const  { return std::max<int64_t> (0, fileSize - stream.getPosition()); }
            int64_t position() const   { return stream.getPosition(); }

            bool readChunk (ChunkHeader& h)
            {
                char id[4];
                if (! read (id, 4) || ! readU32 (h.size))
                    return false;
                h.id = Sf2Reader::chunkId (id);
                return true;
            }

            /** A LIST header of the given type; its content size (size − 4) is returned. */
            bool readList (int type, uint32_t& contentSize)
            {
                ChunkHeader h;
                char kind[4];
                if (! readChunk (h) || h.id != list || h.size < 4 || ! read (kind, 4))
                    return false;
                if (Sf2Reader::chunkId (kind) != type)
                    return false;
                contentSize = h.size - 4;
                return (int64_t) contentSize <= bytesLeft();
            }

        private:
            juce::InputStream& stream;
            int64_t fileSize;
        };

        bool readInfo (RiffInput& in, Sf2File& file, uint32_t size)
        {
            int64_t remaining = size;
            while (remaining > 0)
            {
                ChunkHeader h;
                if (remaining < 8 || ! in.readChunk (h))
                    return false;
                remaining -= 8 + (int64_t) h.size;
                if (remaining < 0)
                    return false;

                if (h.id == ifil || h.id == iver)
                {
                    uint16_t major = 0, minor = 0;
                    if (h.size != 4 || ! in.readU16 (major) || ! in.readU16 (minor))
                        return false;
                    if (h.id == ifil)
                    {
                        if (major != 2)
                            return false;
                        file.versionMajor = major;
                        file.versionMinor = minor;
                    }
                    else
                    {
                        file.romVersionMajor = major;
                        file.romVersionMinor = minor;
                    }
                }
                else if (h.id == 0)
                {
                    return false;
                }
                else
                {
                    const uint32_t limit = h.id == icmt ? 65536u : 256u;
                    if ((h.size & 1) != 0 || h.size > limit)
                        return false;
                    std::string entry (h.size + 1, '\0');
                    entry[0] = (char) h.id;
                    if (h.size > 0 && ! in.read (entry.data() + 1, (int) h.size))
                        return false;
                    entry.back() = '\0';
                    file.info.push_back (std::move (entry));
                }
            }
            return remaining == 0;
        }

        /** Zone counts of presets or instruments from their bag indices (terminal record included). */
        bool zoneCounts (const std::vector<uint16_t>& bagIndices, std::vector<int>& counts)
        {
            counts.clear();
            for (size_t i = 0; i + 1 < bagIndices.size(); ++i)
            {
                if (bagIndices[i + 1] < bagIndices[i])
                    return false;
                counts.push_back (bagIndices[i + 1] - bagIndices[i]);
            }
            return true;
        }

        /** The pdta sub-chunk header with its id and record-size checks. */
        bool readSubChunk (RiffInput& in, int expected, uint32_t recordSize, int64_t& pdtaRemaining, uint32_t& size)
        {
            const char* name = chunkIds + (expected - 1) * 4;
            ChunkHeader h;
            if (pdtaRemaining < 8 || ! in.readChunk (h))
                return false;
            pdtaRemaining -= 8;
            if (h.id != expected)
            {
                sfEngineLog (5, "Expected PDTA sub-chunk \"%.4s\" found invalid id instead", name);
                return false;
            }
            if (h.size % recordSize != 0)
            {
                sfEngineLog (5, "\"%.4s\" chunk size is not a multiple of %d bytes", name, (int) recordSize);
                return false;
            }
            if ((int64_t) h.size > pdtaRemaining)
            {
                sfEngineLog (5, "\"%.4s\" chunk size exceeds remaining PDTA chunk size", name);
                return false;
            }
            if ((int64_t) h.size > in.bytesLeft())
                return false;
            pdtaRemaining -= h.size;
            size = h.size;
            return true;
        }

        /** phdr or inst: names and bag indices; returns the zone count of each record. */
        template <typename Record>
        bool readHeaders (RiffInput& in, uint32_t size, uint32_t recordSize, bool presets,
                          std::vector<Record>& records, std::vector<int>& counts)
        {
            if (size == 0)
                return false;
            const uint32_t count = size / recordSize;
            std::vector<uint16_t> bags;
            bags.reserve (count);
            records.reserve (count - 1);
            for (uint32_t i = 0; i < count; ++i)
            {
                Record r;
                uint16_t bag = 0;
                if (! in.readName (r.name))
                    return false;
                if constexpr (std::is_same_v<Record, Sf2File::Preset>)
                {
                    if (! in.readU16 (r.preset) || ! in.readU16 (r.bank) || ! in.readU16 (bag)
                        || ! in.readU32 (r.library) || ! in.readU32 (r.genre) || ! in.readU32 (r.morphology))
                        return false;
                }
                else
                {
                    if (! in.readU16 (bag))
                        return false;
                }
                bags.push_back (bag);
                if (i + 1 < count)
                    records.push_back (std::move (r));
            }
            juce::ignoreUnused (presets);
            return zoneCounts (bags, counts);
        }

        /** pbag or ibag: gives every zone its generator and modulator slot counts. */
        bool readBags (RiffInput& in, uint32_t size, const std::vector<int>& zoneCounts,
                       std::vector<std::vector<Sf2File::Zone>*>& zoneLists,
                       std::vector<int>& genSlots, std::vector<int>& modSlots)
        {
            int64_t total = 0;
            for (auto c : zoneCounts)
                total += c;
            if (total * 4 + 4 != (int64_t) size)
                return false;

            std::vector<uint16_t> genIdx, modIdx;
            genIdx.reserve ((size_t) total + 1);
            modIdx.reserve ((size_t) total + 1);
            for (int64_t i = 0; i <= total; ++i)
            {
                uint16_t g = 0, m = 0;
                if (! in.readU16 (g) || ! in.readU16 (m))
                    return false;
                if (! genIdx.empty() && (g < genIdx.back() || m < modIdx.back()))
                    return false;
                genIdx.push_back (g);
                modIdx.push_back (m);
            }
            genSlots.clear();
            modSlots.clear();
            for (int64_t i = 0; i < total; ++i)
            {
                genSlots.push_back (genIdx[(size_t) i + 1] - genIdx[(size_t) i]);
                modSlots.push_back (modIdx[(size_t) i + 1] - modIdx[(size_t) i]);
            }
            for (size_t r = 0; r < zoneLists.size(); ++r)
                zoneLists[r]->resize ((size_t) zoneCounts[r]);
            return true;
        }

        bool readModulators (RiffInput& in, uint32_t size, std::vector<std::vector<Sf2File::Zone>*>& zoneLists,
                             const std::vector<int>& modSlots)
        {
            int64_t total = 0;
            for (auto c : modSlots)
                total += c;
            const int64_t rest = (int64_t) size - total * 10;
            if (rest != 0 && rest != 10)
                return false;
            size_t slot = 0;
            for (auto* zones : zoneLists)
                for (auto& zone : *zones)
                {
                    const int n = modSlots[slot++];
                    zone.modulators.reserve ((size_t) n);
                    for (int i = 0; i < n; ++i)
                    {
                        Sf2File::Modulator m;
                        uint16_t amount = 0;
                        if (! in.readU16 (m.source) || ! in.readU16 (m.destination) || ! in.readU16 (amount)
                            || ! in.readU16 (m.amountSource) || ! in.readU16 (m.transform))
                            return false;
                        m.amount = (int16_t) amount;
                        zone.modulators.push_back (m);
                    }
                }
            return in.skip (rest);
        }

        template <typename Record>
        bool readGenerators (RiffInput& in, uint32_t size, std::vector<Record>& records, const std::vector<int>& genSlots,
                             int terminal, const char* kind)
        {
            int64_t total = 0;
            for (auto c : genSlots)
                total += c;
            const int64_t rest = (int64_t) size - total * 4;
            if (rest != 0 && rest != 4)
                return false;

            size_t slot = 0;
            for (auto& record : records)
            {
                bool discarded = false;
                bool hasGlobal = false;
                std::vector<Sf2File::Zone> kept;
                kept.reserve (record.zones.size());
                for (auto& zone : record.zones)
                {
                    const int n = genSlots[slot++];
                    int state = 0;
                    bool ended = false;
                    for (int i = 0; i < n; ++i)
                    {
                        Sf2File::Generator g;
                        if (! in.readU16 (g.id) || ! in.readU16 (g.amount))
                            return false;
                        if (ended)
                        {
                            discarded = true;
                            continue;
                        }
                        if (g.id == SfGenId::keyRange)
                        {
                            if (state == 0)
                            {
                                zone.generators.push_back (g);
                                state = 1;
                            }
                            else
                                discarded = true;
                        }
                        else if (g.id == SfGenId::velRange)
                        {
                            if (state <= 1)
                            {
                                zone.generators.push_back (g);
                                state = 2;
                            }
                            else
                                discarded = true;
                        }
                        else if (g.id == terminal)
                        {
                            zone.reference = (int) g.amount;   // resolved once every list is read
                            ended = true;
                        }
                        else if (sfIsValidZoneGenerator (g.id))
                        {
                            state = 2;
                            auto found = std::find_if (zone.generators.begin(), zone.generators.end(),
                                                       [&] (const Sf2File::Generator& o) { return o.id == g.id; });
                            if (found != zone.generators.end())
                                found->amount = g.amount;
                            else
                                zone.generators.push_back (g);
                        }
                        else
                        {
                            discarded = true;
                            state = 2;
                        }
                    }

                    if (! ended)
                    {
                        if (hasGlobal)
                        {
                            sfEngineLog (6, "%s \"%s\": Discarding invalid global zone", kind, record.name.c_str());
                            continue;
                        }
                        hasGlobal = true;
                        zone.isGlobal = true;
                    }
                    kept.push_back (std::move (zone));
                }
                record.zones = std::move (kept);
                if (discarded)
                    sfEngineLog (6, "%s \"%s\": Some invalid generators were discarded", kind, record.name.c_str());
            }
            return in.skip (rest);
        }

        bool readSampleHeaders (RiffInput& in, uint32_t size, std::vector<Sf2File::Sample>& samples)
        {
            if (size == 0)
                return false;
            const uint32_t count = size / 46;
            samples.reserve (count - 1);
            for (uint32_t i = 0; i + 1 < count; ++i)
            {
                Sf2File::Sample s;
                uint8_t pitch = 0, correction = 0;
                uint16_t link = 0;
                if (! in.readName (s.name) || ! in.readU32 (s.start) || ! in.readU32 (s.end) || ! in.readU32 (s.loopStart)
                    || ! in.readU32 (s.loopEnd) || ! in.readU32 (s.sampleRate) || ! in.readU8 (pitch) || ! in.readU8 (correction)
                    || ! in.readU16 (link) || ! in.readU16 (s.sampleType))
                    return false;
                s.originalPitch = pitch;
                s.pitchCorrection = (int8_t) correction;
                samples.push_back (std::move (s));
            }
            return in.skip (46);
        }

        template <typename Record>
        std::vector<std::vector<Sf2File::Zone>*> zoneListsOf (std::vector<Record>& records)
        {
            std::vector<std::vector<Sf2File::Zone>*> lists;
            lists.reserve (records.size());
            for (auto& r : records)
                lists.push_back (&r.zones);
            return lists;
        }

        bool readPdta (RiffInput& in, Sf2File& file, uint32_t size)
        {
            int64_t remaining = size;
            uint32_t chunkSize = 0;
            std::vector<int> presetZoneCounts, instZoneCounts, genSlots, modSlots;

            if (! readSubChunk (in, phdr, 38, remaining, chunkSize)
                || ! readHeaders (in, chunkSize, 38, true, file.presets, presetZoneCounts))
                return false;
            auto presetZones = zoneListsOf (file.presets);
            if (! readSubChunk (in, pbag, 4, remaining, chunkSize)
                || ! readBags (in, chunkSize, presetZoneCounts, presetZones, genSlots, modSlots))
                return false;
            if (! readSubChunk (in, pmod, 10, remaining, chunkSize) || ! readModulators (in, chunkSize, presetZones, modSlots))
                return false;
            if (! readSubChunk (in, pgen, 4, remaining, chunkSize)
                || ! readGenerators (in, chunkSize, file.presets, genSlots, genInstrument, "Preset"))
                return false;

            if (! readSubChunk (in, inst, 22, remaining, chunkSize)
                || ! readHeaders (in, chunkSize, 22, false, file.instruments, instZoneCounts))
                return false;
            auto instZones = zoneListsOf (file.instruments);
            if (! readSubChunk (in, ibag, 4, remaining, chunkSize)
                || ! readBags (in, chunkSize, instZoneCounts, instZones, genSlots, modSlots))
                return false;
            if (! readSubChunk (in, imod, 10, remaining, chunkSize) || ! readModulators (in, chunkSize, instZones, modSlots))
                return false;
            if (! readSubChunk (in, igen, 4, remaining, chunkSize)
                || ! readGenerators (in, chunkSize, file.instruments, genSlots, genSampleId, "Instrument"))
                return false;

            return readSubChunk (in, shdr, 46, remaining, chunkSize) && readSampleHeaders (in, chunkSize, file.samples);
        }

        /** Turns the terminal generators' amounts into list indices, by index (no list walks). */
        bool resolveReferences (Sf2File& file)
        {
            for (auto& preset : file.presets)
                for (auto& zone : preset.zones)
                {
                    if (zone.isGlobal)
                    {
                        zone.reference = -1;
                        continue;
                    }
                    if (zone.reference >= (int) file.instruments.size())
                        return false;
                }
            for (auto& instrument : file.instruments)
                for (auto& zone : instrument.zones)
                {
                    if (zone.isGlobal)
                    {
                        zone.reference = -1;
                        continue;
                    }
                    if (zone.reference >= (int) file.samples.size())
                    {
                        sfEngineLog (5, "Instrument \"%s\": Invalid sample reference", instrument.name.c_str());
                        return false;
                    }
                }
            return true;
        }

        void fixSamples (Sf2File& file)
        {
            const uint64_t dataPoints = file.sampleDataSize / 2;
            for (auto& s : file.samples)
            {
                const bool invalid = (! s.isRom() && (uint64_t) s.end > dataPoints) || (uint64_t) s.end < (uint64_t) s.start + 4;
                if (invalid)
                {
                    sfEngineLog (6, "Sample '%s' start/end file positions are invalid, disabling and will not be saved", s.name.c_str());
                    s.start = s.end = s.loopStart = s.loopEnd = 0;
                    continue;
                }
                if (! (s.loopEnd <= s.end && s.loopStart < s.loopEnd && s.loopStart > s.start))
                {
                    if (s.end - s.start < 20)
                    {
                        s.loopStart = s.start + 1;
                        s.loopEnd = s.end - 1;
                    }
                    else
                    {
                        s.loopStart = s.start + 8;
                        s.loopEnd = s.end - 8;
                    }
                }
                s.loopStart -= s.start;
                s.end = s.end - s.start - 1;
                s.loopEnd -= s.start;
            }
        }
    }

    int Sf2Reader::chunkId (const char* fourBytes) noexcept
    {
        for (int i = 0; i < chunkCount; ++i)
            if (std::memcmp (chunkIds + i * 4, fourBytes, 4) == 0)
                return i + 1;
        return 0;
    }

    bool Sf2Reader::parseSoundFont2 (int64_t fileSize, Sf2File& file, std::unique_ptr<juce::InputStream> streamToUse)
    {
        file.stream = std::move (streamToUse);
        if (file.stream == nullptr)
            return false;
        RiffInput in (*file.stream, fileSize);

        ChunkHeader h;
        char form[4];
        if (! in.readChunk (h) || h.id != riff || ! in.read (form, 4) || chunkId (form) != sfbk)
            return false;
        if ((int64_t) h.size != fileSize - 8)
            return false;

        uint32_t content = 0;
        if (! in.readList (infoId, content) || ! readInfo (in, file, content))
            return false;

        if (! in.readList (sdta, content))
            return false;
        if (content != 0)
        {
            ChunkHeader smplHeader;
            if (content < 8 || ! in.readChunk (smplHeader) || smplHeader.id != smpl || smplHeader.size > content - 8)
                return false;
            file.sampleDataPosition = (uint32_t) in.position();
            file.sampleDataSize = smplHeader.size;
            if (! in.skip ((int64_t) content - 8))
                return false;
        }

        if (! in.readList (pdta, content) || ! readPdta (in, file, content))
            return false;
        if (! resolveReferences (file))
            return false;
        fixSamples (file);

        // Ascending bank, then program; equal keys end in reverse file order, so that a lookup
        // taking the first match finds the one that comes last in the file.
        std::reverse (file.presets.begin(), file.presets.end());
        std::stable_sort (file.presets.begin(), file.presets.end(), [] (const Sf2File::Preset& a, const Sf2File::Preset& b)
        {
            return ((uint32_t) a.bank << 16 | a.preset) < ((uint32_t) b.bank << 16 | b.preset);
        });
        return true;
    }

    std::unique_ptr<Sf2File> Sf2Reader::readSoundFont2 (const juce::File& path)
    {
        auto stream = std::make_unique<juce::FileInputStream> (path);
        if (! stream->openedOk())
            return nullptr;
        const auto size = stream->getTotalLength();
        auto file = std::make_unique<Sf2File>();
        if (! parseSoundFont2 (size, *file, std::move (stream)))
            return nullptr;
        return file;
    }
}
