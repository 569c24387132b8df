#include "app/AiffLoopTags.h"

namespace cmn
{
    namespace
    {
        constexpr size_t headerSize = 12;
        constexpr size_t chunkHeaderSize = 8;

        juce::uint32 bigEndian32 (const juce::uint8* p) noexcept
        {
            return (juce::uint32) p[0] << 24 | (juce::uint32) p[1] << 16 | (juce::uint32) p[2] << 8 | (juce::uint32) p[3];
        }
    }

    bool AiffLoopTags::strip (const void* data, size_t size, juce::MemoryBlock& stripped)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);

        if (bytes == nullptr || size < headerSize || std::memcmp (bytes, "FORM", 4) != 0
             || (std::memcmp (bytes + 8, "AIFF", 4) != 0 && std::memcmp (bytes + 8, "AIFC", 4) != 0))
            return false;

        // Chunks are copied as they stand, the tag chunks left out. A chunk whose length runs past
        // the bytes ends the walk: a tag chunk there is dropped with the rest, anything else is
        // copied with what follows, as the reader would see it.
        juce::MemoryOutputStream out (stripped, false);
        out.write (bytes, headerSize);
        bool found = false;
        size_t offset = headerSize;

        while (offset + chunkHeaderSize <= size)
        {
            const bool isTagChunk = std::memcmp (bytes + offset, "cate", 4) == 0;
            const auto length = (size_t) bigEndian32 (bytes + offset + 4);
            const auto padded = length + (length & 1);

            if (padded > size - offset - chunkHeaderSize)
            {
                if (isTagChunk)
                {
                    found = true;
                    offset = size;
                }

                break;
            }

            const auto total = chunkHeaderSize + padded;

            if (isTagChunk)
                found = true;
            else
                out.write (bytes + offset, total);

            offset += total;
        }

        if (! found)
        {
            stripped.reset();
            return false;
        }

        out.write (bytes + offset, size - offset);
        out.flush();

        const auto formSize = (juce::uint32) (stripped.getSize() - 8);
        auto* form = static_cast<juce::uint8*> (stripped.getData()) + 4;
        form[0] = (juce::uint8) (formSize >> 24);
        form[1] = (juce::uint8) (formSize >> 16);
        form[2] = (juce::uint8) (formSize >> 8);
        form[3] = (juce::uint8) formSize;
        return true;
    }

    std::unique_ptr<juce::AudioFormatReader> AiffLoopTags::createReader (juce::AudioFormatManager& formats,
                                                                         const void* data, size_t size)
    {
        juce::MemoryBlock withoutTags;
        auto stream = strip (data, size, withoutTags) ? std::make_unique<juce::MemoryInputStream> (std::move (withoutTags))
                                                      : std::make_unique<juce::MemoryInputStream> (data, size, false);
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (std::move (stream)));
    }
}
