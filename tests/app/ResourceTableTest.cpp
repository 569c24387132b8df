#include <gtest/gtest.h>

#include "app/BinaryResources.h"
#include "tests/app/TestResourceTable.h"

#include <climits>
#include <zlib.h>

namespace pvl::test
{
    // Generated at build time by resgen from tests/app/data/resources/manifest.txt.
    extern const cmn::ResourceRows resourceTable;

    // The folder of that manifest and its files, in the source tree.
    extern const char* const resourceDataFolder;
}

namespace
{
    using pvl::test::Bytes;
    using pvl::test::toBytes;

    Bytes readTestResource (const char* name)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (juce::File (pvl::test::resourceDataFolder).getChildFile (name).loadFileAsData (block)) << name;
        return toBytes (block);
    }

    Bytes loaded (const cmn::ResourceTable& table, int id)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (table.load (id, block)) << "id " << id;
        return toBytes (block);
    }

    Bytes stored (const cmn::ResourceTable& table, int id)
    {
        const auto* data = static_cast<const unsigned char*> (table.getStoredData (id));
        return Bytes (data, data + table.getStoredSize (id));
    }

    Bytes inflateWithZlib (const Bytes& stream, size_t contentSize)
    {
        Bytes content (contentSize + 1);
        uLongf length = (uLongf) content.size();
        EXPECT_EQ (uncompress (content.data(), &length, stream.data(), (uLong) stream.size()), Z_OK);
        content.resize (length);
        return content;
    }

    const cmn::ResourceTable generatedTable { pvl::test::resourceTable };
}

//==============================================================================
TEST (ResourceTable, GeneratedTableLoadsTextAndBlobByteExact)
{
    const auto text = readTestResource ("notes.txt");
    const auto noise = readTestResource ("noise.bin");

    // The text compresses, so it is stored as a zlib stream that an outside zlib inflates too.
    EXPECT_LT (generatedTable.getStoredSize (1), generatedTable.getOriginalSize (1));
    EXPECT_EQ (generatedTable.getOriginalSize (1), (int) text.size());
    EXPECT_EQ (loaded (generatedTable, 1), text);
    EXPECT_EQ (inflateWithZlib (stored (generatedTable, 1), text.size()), text);

    // The blob does not compress: its stream is longer than the blob, and is stored all the same.
    EXPECT_FALSE (generatedTable.isStoredRaw (2));
    EXPECT_GT (generatedTable.getStoredSize (2), generatedTable.getOriginalSize (2));
    EXPECT_EQ (inflateWithZlib (stored (generatedTable, 2), noise.size()), noise);
    EXPECT_EQ (loaded (generatedTable, 2), noise);
}

TEST (ResourceTable, GeneratedTableKeepsImagesAndMarkedRowsRaw)
{
    const auto png = readTestResource ("ramp.png");
    const auto text = readTestResource ("notes.txt");
    ASSERT_LT (cmn::ResourceEncoder::compress (png).size(), png.size());  // it would compress

    EXPECT_TRUE (generatedTable.isStoredRaw (3));
    EXPECT_EQ (stored (generatedTable, 3), png);
    EXPECT_TRUE (generatedTable.isStoredRaw (4));
    EXPECT_EQ (stored (generatedTable, 4), text);
}

TEST (ResourceTable, EmptyResourceEmptiesTheBlock)
{
    EXPECT_EQ (generatedTable.getOriginalSize (1711), 0);

    juce::MemoryBlock block (64, true);
    EXPECT_TRUE (generatedTable.load (1711, block));
    EXPECT_EQ (block.getSize(), 0u);
}

TEST (ResourceTable, RefusesIdsOutsideTheTableAndMissingRows)
{
    for (int id : { 0, 1712, -1, INT_MIN, INT_MAX, 5 })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (generatedTable.getOriginalSize (id), -1);
        EXPECT_EQ (generatedTable.getStoredSize (id), -1);
        EXPECT_EQ (generatedTable.getStoredData (id), nullptr);

        juce::MemoryBlock block ("keep", 4);
        EXPECT_FALSE (generatedTable.load (id, block));
        EXPECT_EQ (block, juce::MemoryBlock ("keep", 4));
    }
}

TEST (ResourceTable, ApplicationTableHasItsIdsAndItsPlaceholder)
{
    const auto& table = cmn::BinaryResources::getTable();
    EXPECT_EQ (table.getNumResources(), cmn::BinaryResources::numResources);

    juce::MemoryBlock block;
    ASSERT_TRUE (cmn::BinaryResources::load (1605, block));
    EXPECT_EQ (block.toString(), "placeholder resource");

    EXPECT_FALSE (cmn::BinaryResources::load (0, block));
    EXPECT_FALSE (cmn::BinaryResources::load (1712, block));
    EXPECT_EQ (cmn::BinaryResources::getOriginalSize (0), -1);
    EXPECT_EQ (cmn::BinaryResources::getStoredData (1712), nullptr);
}

//==============================================================================
TEST (ResourceTable, StorageRuleKeepsRawOnlyImagesMarkedRowsAndEqualLengths)
{
    const auto text = toBytes (juce::String::repeatedString ("strum rest ", 40));
    Bytes noise (1000);
    juce::Random random (7);
    for (auto& b : noise)
        b = (unsigned char) random.nextInt (256);

    EXPECT_LT (cmn::ResourceEncoder::encode (text, false).size(), text.size());
    EXPECT_EQ (cmn::ResourceEncoder::encode (text, true), text);
    EXPECT_EQ (cmn::ResourceEncoder::encode (noise, false), cmn::ResourceEncoder::compress (noise));

    // A short text's stream is longer than the text itself (the 20-byte placeholder becomes 28
    // stored bytes); it is stored compressed all the same.
    const auto shortText = toBytes ("placeholder resource");
    EXPECT_EQ (cmn::ResourceEncoder::encode (shortText, false).size(), 28u);

    // A stream of exactly the content's length would read as raw bytes, so that content stays raw.
    for (size_t n = 1; n < 64; ++n)
    {
        Bytes probe (n);
        for (size_t i = 0; i < n; ++i)
            probe[i] = (unsigned char) (i * 37 + 11);
        if (cmn::ResourceEncoder::compress (probe).size() == n)
        {
            EXPECT_EQ (cmn::ResourceEncoder::encode (probe, false), probe);
        }
    }

    for (auto [name, raw] : { std::pair { "icon.png", true }, { "PHOTO.JPG", true }, { "a.jpeg", true },
                              { "notes.txt", false }, { "png", false }, { "dir.png/file", false } })
        EXPECT_EQ (cmn::ResourceEncoder::isAlwaysRaw (name), raw) << name;
}

TEST (ResourceTable, CompressedRowLongerThanItsContentLoads)
{
    pvl::test::TestResourceTable table;
    const auto content = toBytes ("placeholder resource");
    table.addCompressed (1605, content);

    EXPECT_GT (table.get().getStoredSize (1605), table.get().getOriginalSize (1605));
    EXPECT_EQ (loaded (table.get(), 1605), content);
}

TEST (ResourceTable, LoadIntoALargerBlock)
{
    pvl::test::TestResourceTable table;
    const auto content = toBytes (juce::String::repeatedString ("ab", 100));
    table.add (1, content);
    table.add (2, content, true);
    ASSERT_FALSE (table.get().isStoredRaw (1));

    // Inflated content goes to the start of a larger block, which stays larger.
    juce::MemoryBlock block (1000, true);
    ASSERT_TRUE (table.get().load (1, block));
    EXPECT_EQ (block.getSize(), 1000u);
    EXPECT_EQ (Bytes (static_cast<unsigned char*> (block.getData()), static_cast<unsigned char*> (block.getData()) + content.size()),
               content);

    // A raw resource leaves the block exactly its size.
    ASSERT_TRUE (table.get().load (2, block));
    EXPECT_EQ (toBytes (block), content);
}

TEST (ResourceTable, DamagedStreamsAreRefused)
{
    const auto content = toBytes (juce::String::repeatedString ("hammer-on pull-off ", 50));
    const auto stream = cmn::ResourceEncoder::compress (content);
    ASSERT_LT (stream.size(), content.size());

    auto truncated = stream;
    truncated.resize (stream.size() / 2);

    auto badChecksum = stream;
    badChecksum.back() ^= 0x01;

    auto badData = stream;
    badData[2] ^= 0xff;

    struct Case { const char* name; int originalSize; Bytes stored; };
    const Case cases[] = {
        { "truncated", (int) content.size(), truncated },
        { "bad Adler-32", (int) content.size(), badChecksum },
        { "bad deflate data", (int) content.size(), badData },
        { "ends early", (int) content.size() + 10, stream },
        { "more content than the row says", (int) content.size() - 10, stream },
    };

    for (const auto& c : cases)
    {
        pvl::test::TestResourceTable table;
        table.addStored (1, c.originalSize, c.stored);
        juce::MemoryBlock block;
        EXPECT_FALSE (table.get().load (1, block)) << c.name;
    }
}
