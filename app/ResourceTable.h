#pragma once

#include "resources/EmbeddedResources.h"

#include <juce_core/juce_core.h>

namespace cmn
{
    /** Reads resources by id from a table of stored rows (the application's own table, or one
        that a test builds): each resource is kept either as its raw bytes or as a zlib stream,
        told apart by its two sizes alone, and inflated only when asked for.

        The table is constant data: any thread may use it, and each load works on the caller's
        block only.
    */
    class ResourceTable
    {
    public:
        /** A reader of the given rows; the rows must outlive it. */
        explicit ResourceTable (const ResourceRows& rows) noexcept : table (rows) {}

        /** The highest id of the table (ids run from 1). */
        int getNumResources() const noexcept           { return table.numRows; }

        /** The length of the content, or -1 when the table holds no resource with this id. */
        int getOriginalSize (int id) const noexcept;

        /** The length of the stored bytes, or -1 when the table holds no resource with this id. */
        int getStoredSize (int id) const noexcept;

        /** The stored bytes (the content itself when both sizes are equal, otherwise a zlib
            stream), or nullptr when the table holds no resource with this id. */
        const void* getStoredData (int id) const noexcept;

        /** Answers true when the resource was stored raw (so its stored bytes can be used in place). */
        bool isStoredRaw (int id) const noexcept;

        /** Puts the content into the block. A raw resource leaves the block exactly its size; an
            inflated one leaves a larger block larger, with the content at its start. Answers false,
            leaving the block unchanged, for an unknown id, and false for a damaged stream. */
        bool load (int id, juce::MemoryBlock& block) const;

    private:
        const ResourceRow* findRow (int id) const noexcept;

        ResourceRows table;
    };
}
