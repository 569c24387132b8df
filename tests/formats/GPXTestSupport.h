#pragma once

#include "formats/guitarpro/GPIFInputStream.h"
#include "formats/guitarpro/GPXDocumentParser.h"
#include "formats/guitarpro/GPXDocumentReader.h"
#include "formats/guitarpro/GPXFileSystem.h"
#include "formats/guitarpro/GPXInputStream.h"

#include "GTPTestSupport.h"

#include <unordered_map>

namespace pvl::test
{
    //==============================================================================
    /** Writes bit fields, each byte filled from its most significant bit down. */
    struct GpxBitWriter
    {
        std::vector<juce::uint8> bytes;
        int used = 8;

        void bit (int b)
        {
            if (used == 8)
            {
                bytes.push_back (0);
                used = 0;
            }

            if (b != 0)
                bytes.back() |= (juce::uint8) (0x80 >> used);

            ++used;
        }

        void bits (juce::uint32 value, int n)           { for (int i = n - 1; i >= 0; --i) bit ((int) ((value >> i) & 1)); }
        void bitsReversed (juce::uint32 value, int n)   { for (int i = 0; i < n; ++i) bit ((int) ((value >> i) & 1)); }
    };

    inline void appendLittleEndian (juce::MemoryBlock& block, juce::int32 value)
    {
        juce::uint8 b[4] = { (juce::uint8) value, (juce::uint8) (value >> 8), (juce::uint8) (value >> 16), (juce::uint8) (value >> 24) };
        block.append (b, 4);
    }

    inline void putLittleEndian (juce::MemoryBlock& block, size_t at, juce::int32 value)
    {
        for (int i = 0; i < 4; ++i)
            block[at + (size_t) i] = (char) (juce::uint8) (value >> (8 * i));
    }

    /** A plain "BCFS" container: an empty sector 0, then per entry its entry sector (more than
        one when its sector list runs on past the first) and its data sectors. */
    inline juce::MemoryBlock buildBcfs (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& files)
    {
        constexpr int sector = GPXFileSystem::sectorSize;
        juce::MemoryBlock body;
        body.setSize (sector, true);

        for (const auto& [name, data] : files)
        {
            const auto entrySector = body.getSize() / sector;
            const auto dataSectors = (data.getSize() + sector - 1) / sector;
            const auto listSectors = (148 + 4 * (dataSectors + 1) + sector - 1) / sector;
            body.setSize (body.getSize() + (listSectors + dataSectors) * sector, true);

            const auto entry = entrySector * sector;
            putLittleEndian (body, entry, 2);
            const auto utf8 = name.toStdString();
            std::memcpy (static_cast<char*> (body.getData()) + entry + 4, utf8.data(), juce::jmin ((size_t) 127, utf8.size()));
            putLittleEndian (body, entry + 140, (juce::int32) data.getSize());

            for (size_t k = 0; k < dataSectors; ++k)
                putLittleEndian (body, entry + 148 + 4 * k, (juce::int32) (entrySector + listSectors + k));

            body.copyFrom (data.getData(), (int) (entry + listSectors * sector), data.getSize());
        }

        juce::MemoryBlock file ("BCFS", 4);
        file.append (body.getData(), body.getSize());
        return file;
    }

    /** Packs bytes (which begin with their own magic) as "BCFZ": greedy back-references of at
        least four bytes where one is found, literals in groups of up to three otherwise. */
    inline juce::MemoryBlock encodeBcfz (const juce::MemoryBlock& input)
    {
        const auto* data = static_cast<const juce::uint8*> (input.getData());
        const auto size = (int) input.getSize();
        GpxBitWriter out;
        std::unordered_map<juce::uint32, std::vector<int>> seen;

        auto key = [&] (int i) { return (juce::uint32) data[i] | ((juce::uint32) data[i + 1] << 8) | ((juce::uint32) data[i + 2] << 16); };
        std::vector<juce::uint8> pending;

        auto flushLiterals = [&]
        {
            for (size_t i = 0; i < pending.size(); i += 3)
            {
                const auto count = juce::jmin ((size_t) 3, pending.size() - i);
                out.bit (0);
                out.bitsReversed ((juce::uint32) count, 2);

                for (size_t k = 0; k < count; ++k)
                    out.bits (pending[i + k], 8);
            }

            pending.clear();
        };

        constexpr int maxField = 0x7fff;
        int i = 0;

        while (i < size)
        {
            int bestLength = 0, bestOffset = 0;

            if (i + 3 <= size)
            {
                auto& candidates = seen[key (i)];

                for (auto c = candidates.rbegin(); c != candidates.rend() && c - candidates.rbegin() < 16; ++c)
                {
                    const auto offset = i - *c;

                    if (offset > maxField)
                        break;

                    int length = 0;

                    while (length < offset && i + length < size && data[*c + length] == data[i + length])
                        ++length;

                    if (length > bestLength)
                    {
                        bestLength = length;
                        bestOffset = offset;
                    }
                }
            }

            if (bestLength >= 4)
            {
                flushLiterals();
                const auto widest = (juce::uint32) juce::jmax (bestOffset, bestLength);
                int w = 1;

                while ((widest >> w) != 0)
                    ++w;

                out.bit (1);
                out.bits ((juce::uint32) w, 4);
                out.bitsReversed ((juce::uint32) bestOffset, w);
                out.bitsReversed ((juce::uint32) bestLength, w);

                for (int k = 0; k < bestLength; ++k, ++i)
                    if (i + 3 <= size)
                        seen[key (i)].push_back (i);
            }
            else
            {
                if (i + 3 <= size)
                    seen[key (i)].push_back (i);

                pending.push_back (data[i++]);
            }
        }

        flushLiterals();

        // The stored length is the unpacked size, as the format's own writers store it. Our reader
        // compares it with its place in the packed bytes instead, so a stream that packs to more
        // than it unpacks (a few literals) stores its packed size.
        juce::MemoryBlock file ("BCFZ", 4);
        appendLittleEndian (file, juce::jmax (size, (int) out.bytes.size() + 4));
        file.append (out.bytes.data(), out.bytes.size());
        return file;
    }

    inline juce::MemoryBlock textBlock (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** A container with the text as its "score.gpif" entry and a small second entry. */
    inline juce::MemoryBlock bcfsOf (const juce::String& gpif)
    {
        return buildBcfs ({ { "misc.xml", textBlock ("<Misc/>") }, { "score.gpif", textBlock (gpif) } });
    }

    inline juce::MemoryBlock bcfzOf (const juce::String& gpif)
    {
        return encodeBcfz (bcfsOf (gpif));
    }

    //==============================================================================
    /** Writes GPIF text from compact descriptions of its records. The record lists grow in
        streams: a juce::String grows by exactly what is appended, so a large document built by
        appending to strings would take quadratic time. */
    struct GpifWriter
    {
        juce::String score = "<Score><Title>T</Title></Score>";
        juce::MemoryOutputStream masterTrack, tracks, masterBars, bars, voices, beats, notes, rhythms;
        juce::StringArray trackIds;     ///< the master track's list, as the format's writers keep it

        juce::String text() const
        {
            juce::MemoryOutputStream out;
            out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GPIF>" << score << "<MasterTrack><Tracks>"
                << trackIds.joinIntoString (" ") << "</Tracks><Automations>";

            const std::pair<const juce::MemoryOutputStream*, const char*> sections[] = {
                { &masterTrack, "</Automations></MasterTrack><Tracks>" }, { &tracks, "</Tracks><MasterBars>" },
                { &masterBars, "</MasterBars><Bars>" }, { &bars, "</Bars><Voices>" }, { &voices, "</Voices><Beats>" },
                { &beats, "</Beats><Notes>" }, { &notes, "</Notes><Rhythms>" }, { &rhythms, "</Rhythms></GPIF>" }
            };

            for (const auto& [section, closing] : sections)
            {
                out.write (section->getData(), section->getDataSize());
                out << closing;
            }

            return out.toUTF8();
        }

        void tempo (int bar, int value, int unit)
        {
            masterTrack << "<Automation><Type>Tempo</Type><Linear>false</Linear><Bar>" << bar
                        << "</Bar><Position>0</Position><Visible>true</Visible><Value>" << value << " " << unit << "</Value></Automation>";
        }

        void track (int id, const juce::String& name, const juce::String& pitches, int program, int primary, int secondary,
                    const juce::String& colour = {})
        {
            trackIds.add (juce::String (id));
            tracks << "<Track id=\"" << id << "\"><Name>" << name << "</Name>";

            if (colour.isNotEmpty())
                tracks << "<Color>" << colour << "</Color>";

            if (pitches.isNotEmpty())
                tracks << "<Properties><Property name=\"Tuning\"><Pitches>" << pitches << "</Pitches></Property></Properties>";

            tracks << "<GeneralMidi><Program>" << program << "</Program><PrimaryChannel>" << primary
                   << "</PrimaryChannel><SecondaryChannel>" << secondary << "</SecondaryChannel></GeneralMidi></Track>";
        }

        void masterBar (const juce::String& barIds, const juce::String& time, const juce::String& extra = {})
        {
            masterBars << "<MasterBar>";

            if (time.isNotEmpty())
                masterBars << "<Time>" << time << "</Time>";

            masterBars << extra << "<Bars>" << barIds << "</Bars></MasterBar>";
        }

        void bar (int id, const juce::String& voiceIds, const juce::String& extra = {})
        {
            bars << "<Bar id=\"" << id << "\"><Voices>" << voiceIds << "</Voices>" << extra << "</Bar>";
        }

        void voice (int id, const juce::String& beatIds)
        {
            voices << "<Voice id=\"" << id << "\"><Beats>" << beatIds << "</Beats></Voice>";
        }

        void beat (int id, int rhythm, const juce::String& noteIds, const juce::String& extra = {})
        {
            beats << "<Beat id=\"" << id << "\"><Rhythm ref=\"" << rhythm << "\"/>";

            if (noteIds.isNotEmpty())
                beats << "<Notes>" << noteIds << "</Notes>";

            beats << extra << "</Beat>";
        }

        /** props: the inner XML of the note's Properties; extra: further children. */
        void note (int id, const juce::String& props, const juce::String& extra = {})
        {
            notes << "<Note id=\"" << id << "\">" << extra << "<Properties>" << props << "</Properties></Note>";
        }

        void rhythm (int id, const juce::String& value, const juce::String& extra = {})
        {
            rhythms << "<Rhythm id=\"" << id << "\"><NoteValue>" << value << "</NoteValue>" << extra << "</Rhythm>";
        }

        static juce::String stringFret (int string, int fret)
        {
            return "<Property name=\"String\"><String>" + juce::String (string) + "</String></Property><Property name=\"Fret\"><Fret>"
                 + juce::String (fret) + "</Fret></Property>";
        }

        static juce::String property (const juce::String& name, const juce::String& child, const juce::String& value)
        {
            return "<Property name=\"" + name + "\"><" + child + ">" + value + "</" + child + "></Property>";
        }

        static juce::String enabled (const juce::String& name)
        {
            return "<Property name=\"" + name + "\"><Enable/></Property>";
        }
    };

    //==============================================================================
    /** Reads a container through a GPX reader outside any registry. */
    inline std::shared_ptr<Song> readGpx (GpFixture& fx, const juce::MemoryBlock& bytes)
    {
        GPXInputStream reader;
        return fx.read (reader, bytes);
    }

    inline juce::String gpxFailure (GpFixture& fx, const juce::MemoryBlock& bytes)
    {
        try
        {
            readGpx (fx, bytes);
            return {};
        }
        catch (const FileFormatException& e)
        {
            return e.getMessage();
        }
    }

    /** A bare document read through the container reader. */
    inline std::shared_ptr<Song> readGpif (GpFixture& fx, const juce::String& gpif)
    {
        return readGpx (fx, bcfsOf (gpif));
    }

    /** The whole song as its native XML text. */
    inline juce::String songXml (const Song& song)
    {
        juce::XmlElement root ("Song");
        song.writeXml (nullptr, root);
        return root.toString();
    }
}
