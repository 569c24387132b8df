#pragma once

#include "app/ResourceTable.h"

namespace cmn
{
    /** The application's embedded resources: icons, pictures, sounds, presets, tables and
        templates, numbered 1 to 1711 and compiled into the program from resources/manifest.txt.

        Resources are inflated only when asked for, into the caller's block; raw ones (images,
        the 3D view's package, the sound bank) can be read in place through getStoredData.
        Any thread may call these.
    */
    class BinaryResources
    {
    public:
        /** The number of ids of the table (ids run from 1). */
        static constexpr int numResources = 1711;

        /** The table itself, for code that takes a ResourceTable. */
        static const ResourceTable& getTable() noexcept;

        /** The content's length, or -1 for an id that names no resource. */
        static int getOriginalSize (int id) noexcept              { return getTable().getOriginalSize (id); }

        /** The stored length, or -1 for an id that names no resource. */
        static int getStoredSize (int id) noexcept                { return getTable().getStoredSize (id); }

        /** The stored bytes, or nullptr for an id that names no resource. */
        static const void* getStoredData (int id) noexcept        { return getTable().getStoredData (id); }

        /** Puts the resource's content into the block; false for an unknown id or a damaged stream. */
        static bool load (int id, juce::MemoryBlock& block)       { return getTable().load (id, block); }

        BinaryResources() = delete;
    };
}
