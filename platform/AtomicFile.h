#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace plat
{
    /** Replaces a file's content all at once, so that a failed or interrupted write never
        leaves a truncated or half-written file behind.

        The new content goes to a temporary file beside the target (same folder, random name,
        exclusive creation), is flushed to the disk, and is then renamed over the target. On any
        failure the temporary file is removed and the previous file stays byte for byte as it
        was. A replaced file keeps its permission bits; when the target is a symlink, the file it
        points to is replaced and the link stays.
    */
    class AtomicFile final
    {
    public:
        /** Writes the content to the stream it is given; answers false to abandon the write. */
        using Writer = std::function<bool (juce::OutputStream&)>;

        /** Replaces the target's content with the given bytes. */
        static juce::Result replace (const juce::File& target, const void* data, size_t numBytes);

        /** Replaces the target's content with the given block. */
        static juce::Result replace (const juce::File& target, const juce::MemoryBlock& data);

        /** Replaces the target's content with the text, written as UTF-8 without a byte-order mark. */
        static juce::Result replaceWithText (const juce::File& target, const juce::String& text);

        /** Replaces the target's content with what the writer writes.

            The target changes only when the writer answers true and every byte reached the disk.
            When the writer throws, the temporary file is removed, the target is left alone, and
            the exception goes on to the caller.
        */
        static juce::Result replaceWith (const juce::File& target, const Writer& writer);

    private:
        AtomicFile() = delete;
    };
}
