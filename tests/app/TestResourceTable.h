#pragma once

#include "app/BinaryResources.h"
#include "tools/resgen/ResourceEncoder.h"

#include <map>
#include <vector>

namespace pvl::test
{
    using Bytes = std::vector<unsigned char>;

    inline Bytes toBytes (const juce::String& text)
    {
        return Bytes (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    }

    inline Bytes toBytes (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const unsigned char*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    /** A resource table built in the test, with rows stored by the generator's rule or by hand. */
    class TestResourceTable
    {
    public:
        explicit TestResourceTable (int numRows = cmn::BinaryResources::numResources)
            : rows ((size_t) numRows, cmn::ResourceRow { -1, -1, nullptr }),
              table (cmn::ResourceRows { rows.data(), numRows })
        {
        }

        /** Stores the content as the generator would. */
        void add (int id, const Bytes& content, bool keepRaw = false)
        {
            addStored (id, (int) content.size(), cmn::ResourceEncoder::encode (content, keepRaw));
        }

        /** Stores the content as its zlib stream, whatever its length. */
        void addCompressed (int id, const Bytes& content)
        {
            addStored (id, (int) content.size(), cmn::ResourceEncoder::compress (content));
        }

        /** Stores a row exactly as given. */
        void addStored (int id, int originalSize, Bytes stored)
        {
            auto& bytes = storage[id] = std::move (stored);
            rows[(size_t) id - 1] = { originalSize, (int) bytes.size(), bytes.data() };
        }

        const cmn::ResourceTable& get() const noexcept      { return table; }

    private:
        std::map<int, Bytes> storage;
        std::vector<cmn::ResourceRow> rows;
        cmn::ResourceTable table;
    };
}
