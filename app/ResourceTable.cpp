#include "app/ResourceTable.h"

namespace cmn
{
    const ResourceRow* ResourceTable::findRow (int id) const noexcept
    {
        // Taken as unsigned, so that 0 and negative ids fall outside the table like ids above it.
        const auto index = static_cast<unsigned int> (id) - 1u;
        if (table.rows == nullptr || index >= static_cast<unsigned int> (table.numRows))
            return nullptr;

        const auto& row = table.rows[index];
        if (row.originalSize < 0 || row.storedSize < 0 || (row.storedSize > 0 && row.storedData == nullptr))
            return nullptr;

        return &row;
    }

    int ResourceTable::getOriginalSize (int id) const noexcept
    {
        const auto* row = findRow (id);
        return row != nullptr ? row->originalSize : -1;
    }

    int ResourceTable::getStoredSize (int id) const noexcept
    {
        const auto* row = findRow (id);
        return row != nullptr ? row->storedSize : -1;
    }

    const void* ResourceTable::getStoredData (int id) const noexcept
    {
        const auto* row = findRow (id);
        return row != nullptr ? row->storedData : nullptr;
    }

    bool ResourceTable::isStoredRaw (int id) const noexcept
    {
        const auto* row = findRow (id);
        return row != nullptr && row->originalSize == row->storedSize;
    }

    bool ResourceTable::load (int id, juce::MemoryBlock& block) const
    {
        const auto* row = findRow (id);
        if (row == nullptr)
            return false;

        const auto size = (size_t) row->originalSize;

        if (row->originalSize == row->storedSize)
        {
            if (size == 0)
            {
                block.reset();
                return true;
            }

            block.setSize (size);  // reallocates only when the size differs
            block.copyFrom (row->storedData, 0, size);
            return true;
        }

        block.ensureSize (size);

        juce::MemoryInputStream source (row->storedData, (size_t) row->storedSize, false);
        juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat,
                                                    (juce::int64) size);

        if (size > 0 && inflater.read (block.getData(), (int) size) != (int) size)
            return false;

        // Reading on past the content makes zlib check the stream's end and its Adler-32 sum, so
        // a damaged stream or one with more content than the table says is refused.
        char beyond = 0;
        return inflater.read (&beyond, 1) == 0 && inflater.isExhausted();
    }
}
