#pragma once

#include "engine/core/Str.h"
#include "engine/core/Vector.h"

#include <map>
#include <string>

namespace kvn
{
    /** A map from file paths to values that also answers path-suffix lookups: a name finds
        the key it equals, a key that ends in "/" + name, or a key that the name ends in after
        a "/". So "textures/wall.dds" and "/app/data/res/textures/wall.dds" both find
        "data/res/textures/wall.dds", while "all.dds" does not.

        An exact key wins; otherwise the first key in reversed-text order that ends in the name,
        then the longest key the name ends in. Inserting an existing key replaces its value.
    */
    class FilePathMap
    {
    public:
        /** Inserts or replaces key. */
        void insert (const char* key, const char* value);

        /** The key a name resolves to, or null. */
        const char* findKey (const char* name) const;

        /** The value of the key a name resolves to, or null. */
        const char* find (const char* name) const;

        /** Number of keys. */
        int size() const noexcept                   { return (int) entries.size(); }
        bool isEmpty() const noexcept               { return entries.empty(); }
        void clear() noexcept                       { entries.clear(); }

        /** Every key, sorted ascending byte-wise. */
        void getKeys (Vector<Str>& keys) const;

    private:
        struct Entry
        {
            std::string key;
            std::string value;
        };

        const Entry* resolve (const char* name) const;

        // Keyed by the reversed key, so the keys ending in one text form one range.
        std::map<std::string, Entry> entries;
    };
}
