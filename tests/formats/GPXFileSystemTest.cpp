#include "GPXTestSupport.h"

namespace pvl::test
{
    namespace
    {
        constexpr int sector = GPXFileSystem::sectorSize;

        /** A "BCFS" body of the given number of sectors, each filled with its own number. */
        juce::MemoryBlock gpxSectors (int count)
        {
            juce::MemoryBlock body ((size_t) (count * sector), true);

            for (int s = 1; s < count; ++s)
                std::memset (static_cast<char*> (body.getData()) + s * sector, s, sector);

            return body;
        }

        void gpxEntry (juce::MemoryBlock& body, int at, const juce::String& name, int size, std::vector<int> list)
        {
            std::memset (static_cast<char*> (body.getData()) + at * sector, 0, sector);
            putLittleEndian (body, (size_t) (at * sector), 2);
            std::memcpy (static_cast<char*> (body.getData()) + at * sector + 4, name.toRawUTF8(), (size_t) name.getNumBytesAsUTF8());
            putLittleEndian (body, (size_t) (at * sector + 140), size);

            for (size_t k = 0; k < list.size(); ++k)
                putLittleEndian (body, (size_t) (at * sector) + 148 + 4 * k, list[k]);
        }

        juce::MemoryBlock gpxWithMagic (const char* magic, const juce::MemoryBlock& body)
        {
            juce::MemoryBlock file (magic, 4);
            file.append (body.getData(), body.getSize());
            return file;
        }

        struct Loaded
        {
            bool ok = false;
            std::unique_ptr<GPXFileSystem> fs;
        };

        Loaded gpxLoad (const juce::MemoryBlock& file)
        {
            Loaded result;
            result.fs = std::make_unique<GPXFileSystem> (std::make_shared<juce::MemoryInputStream> (file, true));
            result.ok = result.fs->load();
            return result;
        }

        std::vector<juce::uint8> gpxUnpack (const GpxBitWriter& w, bool& ok)
        {
            juce::MemoryBlock packed;
            appendLittleEndian (packed, (juce::int32) (w.bytes.size() + 4));
            packed.append (w.bytes.data(), w.bytes.size());
            GPXBitReader reader (packed.getData(), packed.getSize());
            std::vector<juce::uint8> out;
            ok = GPXFileSystem::unpack (reader, out);
            return out;
        }

        void gpxLiteral (GpxBitWriter& w, std::initializer_list<int> bytes)
        {
            w.bit (0);
            w.bitsReversed ((juce::uint32) bytes.size(), 2);

            for (auto b : bytes)
                w.bits ((juce::uint32) b, 8);
        }

        void gpxCopy (GpxBitWriter& w, int width, int offset, int length)
        {
            w.bit (1);
            w.bits ((juce::uint32) width, 4);
            w.bitsReversed ((juce::uint32) offset, width);
            w.bitsReversed ((juce::uint32) length, width);
        }
    }

    //==============================================================================
    TEST (GPXFileSystem, SectorScanFollowsTheEntryLists)
    {
        auto body = gpxSectors (9);
        gpxEntry (body, 1, "score.gpif", 8192, { 3, 5 });
        gpxEntry (body, 4, "hidden", 1, { 7 });      // inside the first entry's span: never examined
        gpxEntry (body, 6, "second", 5000, { 7 });   // one sector for 5000 bytes: dropped
        auto loaded = gpxLoad (gpxWithMagic ("BCFS", body));

        ASSERT_TRUE (loaded.ok);
        ASSERT_EQ (loaded.fs->getEntries().size(), 1u);
        const auto& entry = *loaded.fs->getEntries()[0];
        EXPECT_EQ (entry.name, "score.gpif");
        ASSERT_EQ (entry.data.getSize(), 8192u);
        EXPECT_EQ ((int) entry.data[0], 3);
        EXPECT_EQ ((int) entry.data[sector], 5);

        // With two sectors the 5000-byte entry is listed with all 8192 bytes.
        gpxEntry (body, 6, "second", 5000, { 7, 8 });
        loaded = gpxLoad (gpxWithMagic ("BCFS", body));
        ASSERT_TRUE (loaded.ok);
        ASSERT_EQ (loaded.fs->getEntries().size(), 2u);
        EXPECT_EQ (loaded.fs->getEntries()[1]->data.getSize(), 8192u);
    }

    TEST (GPXFileSystem, NamesAndLookup)
    {
        const juce::String longName = juce::String::repeatedString ("n", 127);
        auto file = buildBcfs ({ { longName, textBlock ("x") }, { "score.gpif", textBlock ("<GPIF/>") } });
        auto loaded = gpxLoad (file);
        ASSERT_TRUE (loaded.ok);
        ASSERT_EQ (loaded.fs->getEntries().size(), 2u);
        EXPECT_EQ (loaded.fs->getEntries()[0]->name, longName);

        auto stream = loaded.fs->openFile ("SCORE.GPIF");
        ASSERT_NE (stream, nullptr);
        EXPECT_EQ (stream->getTotalLength(), sector);
        EXPECT_TRUE (stream->readEntireStreamAsString().startsWith ("<GPIF/>"));
        EXPECT_EQ (loaded.fs->openFile ("other"), nullptr);

        // A short body holds no entry and loads with an empty list.
        auto small = gpxLoad (gpxWithMagic ("BCFS", juce::MemoryBlock (4099, true)));
        EXPECT_TRUE (small.ok);
        EXPECT_TRUE (small.fs->getEntries().empty());
    }

    TEST (GPXFileSystem, MagicDecidesTheForm)
    {
        for (const auto& [bytes, valid] : std::vector<std::pair<juce::String, bool>> {
                 { "BCFS", true }, { "BCFZ", true }, { "BCFX", false }, { "BC", false }, { "", false } })
        {
            GPXFileSystem fs (std::make_shared<juce::MemoryInputStream> (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8(), true));
            EXPECT_EQ (fs.isValid(), valid) << bytes;

            if (! valid)
            {
                EXPECT_FALSE (fs.load()) << bytes;
            }
        }
    }

    //==============================================================================
    TEST (GPXBitReader, BitOrderAndReadsPastTheEnd)
    {
        const juce::uint8 bytes[] = { 0xb4, 0x0f };   // 1011 0100  0000 1111
        GPXBitReader reader (bytes, 2);

        EXPECT_EQ (reader.readBits (3), 0b101);
        EXPECT_EQ (reader.readBitsReversed (3), 0b101);     // bits 1, 0, 1, least significant first
        EXPECT_EQ (reader.readBitsReversed (2), 0);
        EXPECT_EQ (reader.readBits (0), 0);
        EXPECT_EQ (reader.readBits (4), 0);
        EXPECT_EQ (reader.readBitsReversed (3), 0b111);
        EXPECT_EQ (reader.readBits (1), 1);
        EXPECT_EQ (reader.getBitPosition(), 16);

        // Past the end: every bit from the missing one upwards is set, and the position stays.
        EXPECT_EQ (reader.readBits (1), -1);
        EXPECT_EQ (reader.readBitsReversed (4), -1);
        EXPECT_EQ ((juce::uint8) reader.readBytes (1)[0], 0xff);
        EXPECT_EQ (reader.getBitPosition(), 16);

        GPXBitReader partial (bytes, 1);
        partial.readBits (4);
        EXPECT_EQ (partial.readBits (5), -1);               // four bits there, the last one missing
        GPXBitReader partialReversed (bytes, 1);
        partialReversed.readBits (4);
        EXPECT_LT (partialReversed.readBitsReversed (5), 0);
    }

    TEST (GPXBitReader, FieldsOfEveryWidthMatchABitAtATimeReading)
    {
        // The reference: bit p is bit 7 - p % 8 of byte p / 8; a missing bit sets itself and
        // every more significant one, and a field that lacks a bit leaves the position alone.
        struct Reference
        {
            std::vector<juce::uint8> bytes;
            juce::int64 position = 0;

            int bit (juce::int64 p) const
            {
                return p / 8 < (juce::int64) bytes.size() ? (bytes[(size_t) (p / 8)] >> (7 - p % 8)) & 1 : -1;
            }

            int field (int n, bool reversed)
            {
                n = std::min (n, 31);
                juce::uint32 value = 0;
                juce::int64 p = position;

                for (int i = 0; i < n; ++i)
                {
                    const int place = reversed ? i : n - 1 - i;
                    const int b = bit (p);

                    if (b < 0)
                        value |= ~0u << place;
                    else
                    {
                        value |= (juce::uint32) b << place;
                        ++p;
                    }
                }

                position = p;
                return (int) value;
            }
        };

        juce::Random random (11);

        for (int size : { 0, 1, 7, 8, 9, 61 })
        {
            Reference reference;

            for (int i = 0; i < size; ++i)
                reference.bytes.push_back ((juce::uint8) random.nextInt (256));

            GPXBitReader reader (reference.bytes.data(), reference.bytes.size());

            for (int step = 0; step < 400; ++step)
            {
                const int n = random.nextInt (34) - 1;       // -1 to 32
                const int kind = random.nextInt (3);

                if (kind == 2)
                {
                    const int count = random.nextInt (5);
                    const auto block = reader.readBytes (count);
                    ASSERT_EQ ((int) block.getSize(), count);

                    for (int k = 0; k < count; ++k)
                        ASSERT_EQ ((juce::uint8) block[(size_t) k], (juce::uint8) reference.field (8, false)) << size << " " << step;
                }
                else
                {
                    const int expected = n <= 0 ? 0 : reference.field (n, kind == 1);
                    ASSERT_EQ (kind == 1 ? reader.readBitsReversed (n) : reader.readBits (n), expected) << size << " " << step;
                }

                ASSERT_EQ (reader.getBitPosition(), reference.position) << size << " " << step;
            }

            EXPECT_EQ (reader.getBitPosition(), (juce::int64) size * 8) << "the reads ran to the end";
        }
    }

    TEST (GPXFileSystem, UnpackLiteralsAndCopies)
    {
        struct Case { const char* what; std::function<void (GpxBitWriter&)> write; std::vector<juce::uint8> expected; };

        const std::vector<Case> cases {
            { "count bits 1,0 give one byte", [] (auto& w) { w.bit (0); w.bit (1); w.bit (0); w.bits ('a', 8); }, { 'a' } },
            { "count bits 0,1 give two", [] (auto& w) { w.bit (0); w.bit (0); w.bit (1); w.bits ('a', 8); w.bits ('b', 8); }, { 'a', 'b' } },
            { "copy offset 2 length 5 appends 2", [] (auto& w) { gpxLiteral (w, { 'a', 'b', 'c' }); gpxCopy (w, 3, 2, 5); }, { 'a', 'b', 'c', 'b', 'c' } },
            { "copy reaching back its whole length", [] (auto& w) { gpxLiteral (w, { 'x', 'y', 'z' }); gpxCopy (w, 4, 3, 3); gpxCopy (w, 4, 6, 6); },
              { 'x', 'y', 'z', 'x', 'y', 'z', 'x', 'y', 'z', 'x', 'y', 'z' } },
            { "zero padding appends nothing", [] (auto& w) { gpxLiteral (w, { 'q' }); w.bit (0); w.bit (0); w.bit (0); }, { 'q' } },
            { "offset 0 copies nothing", [] (auto& w) { gpxLiteral (w, { 'q' }); gpxCopy (w, 2, 0, 3); }, { 'q' } },
        };

        for (const auto& c : cases)
        {
            GpxBitWriter w;
            c.write (w);
            bool ok = false;
            const auto out = gpxUnpack (w, ok);
            EXPECT_TRUE (ok) << c.what;
            EXPECT_EQ (out, c.expected) << c.what;
        }
    }

    TEST (GPXFileSystem, PackedAndPlainFormsGiveTheSameEntries)
    {
        juce::String text;

        for (int i = 0; i < 500; ++i)
            text << "<Note id=\"" << i << "\"><Fret>" << (i % 24) << "</Fret></Note>\n";

        const auto plain = buildBcfs ({ { "a.xml", textBlock ("abc") }, { "score.gpif", textBlock (text) } });
        const auto packed = encodeBcfz (plain);
        EXPECT_LT (packed.getSize(), plain.getSize() / 4);

        auto a = gpxLoad (plain);
        auto b = gpxLoad (packed);
        ASSERT_TRUE (a.ok);
        ASSERT_TRUE (b.ok);
        ASSERT_EQ (a.fs->getEntries().size(), 2u);
        ASSERT_EQ (b.fs->getEntries().size(), 2u);

        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ (a.fs->getEntries()[i]->name, b.fs->getEntries()[i]->name);
            EXPECT_TRUE (a.fs->getEntries()[i]->data == b.fs->getEntries()[i]->data);
        }

        // One inner level of packing is read; two are refused, as is an unknown inner magic.
        EXPECT_TRUE (gpxLoad (encodeBcfz (packed)).ok);
        EXPECT_FALSE (gpxLoad (encodeBcfz (encodeBcfz (packed))).ok);
        EXPECT_FALSE (gpxLoad (encodeBcfz (textBlock ("ABCD and more bytes"))).ok);
    }

    //==============================================================================
    TEST (GPXFileSystem, CorruptContainersFailToLoad)
    {
        auto bodyWith = [] (std::function<void (juce::MemoryBlock&)> edit)
        {
            auto body = gpxSectors (6);
            edit (body);
            return gpxWithMagic ("BCFS", body);
        };

        juce::MemoryBlock unterminated = bodyWith ([] (auto& body)
        {
            gpxEntry (body, 5, "x", 1, {});
            for (size_t p = 5 * sector + 148; p + 4 <= body.getSize(); p += 4)
                putLittleEndian (body, p, 2);
        });

        juce::MemoryBlock repeated;
        {
            // An entry that lists one sector over and over asks for far more than the cap.
            juce::MemoryBlock body ((size_t) (4 * 1024 * 1024), true);
            gpxEntry (body, 1, "big", 1, {});
            for (size_t p = sector + 148; p + 8 <= body.getSize(); p += 4)
                putLittleEndian (body, p, 2);
            repeated = gpxWithMagic ("BCFS", body);
        }

        juce::MemoryBlock shortEntry = gpxWithMagic ("BCFS", gpxSectors (1));
        shortEntry.append ("\x02\0\0\0xxxxxxxx", 12);

        GpxBitWriter copyFirst;
        gpxCopy (copyFirst, 3, 1, 1);
        juce::MemoryBlock copyBeforeStart ("BCFZ", 4);
        appendLittleEndian (copyBeforeStart, 100);
        copyBeforeStart.append (copyFirst.bytes.data(), copyFirst.bytes.size());

        GpxBitWriter farBack;
        gpxLiteral (farBack, { 'B', 'C', 'F' });
        gpxLiteral (farBack, { 'S' });
        gpxCopy (farBack, 4, 5, 2);
        juce::MemoryBlock copyTooFar ("BCFZ", 4);
        appendLittleEndian (copyTooFar, 100);
        copyTooFar.append (farBack.bytes.data(), farBack.bytes.size());

        GpxBitWriter bomb;
        gpxLiteral (bomb, { 'B', 'C', 'F' });
        gpxLiteral (bomb, { 'S' });

        for (juce::int64 size = 4; size <= GPXFileSystem::maxUnpackedBytes;)
        {
            const auto n = (int) juce::jmin ((juce::int64) 0x7fff, size);
            gpxCopy (bomb, 15, n, n);
            size += n;
        }

        juce::MemoryBlock overCap ("BCFZ", 4);
        appendLittleEndian (overCap, (juce::int32) (bomb.bytes.size() + 4));
        overCap.append (bomb.bytes.data(), bomb.bytes.size());

        const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
            { "sector beyond the end", bodyWith ([] (auto& body) { gpxEntry (body, 1, "x", 1, { 9 }); }) },
            { "negative sector", bodyWith ([] (auto& body) { gpxEntry (body, 1, "x", 1, { -3 }); }) },
            { "entry listing itself", bodyWith ([] (auto& body) { gpxEntry (body, 2, "x", 1, { 2 }); }) },
            { "entry listing an earlier sector", bodyWith ([] (auto& body) { gpxEntry (body, 3, "x", 1, { 1 }); }) },
            { "sector list without its end", unterminated },
            { "entry sector cut short", shortEntry },
            { "one sector listed past the cap", repeated },
            { "copy into an empty output", copyBeforeStart },
            { "copy reaching before the start", copyTooFar },
            { "stream unpacking past the cap", overCap },
        };

        for (const auto& [what, bytes] : cases)
        {
            const auto started = juce::Time::getMillisecondCounterHiRes();
            EXPECT_FALSE (gpxLoad (bytes).ok) << what;

            GpFixture fx;
            EXPECT_EQ (gpxFailure (fx, bytes), "Unable to load GP document") << what;
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0) << what;
        }
    }
}
