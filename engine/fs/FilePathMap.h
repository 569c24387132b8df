#pragma once

#include "engine/core/SpinLock.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kvn
{
    /** A map from file paths to values that also answers path-suffix lookups: a name finds
        the key it equals, a key that ends in "/" + name, or a key that the name ends in after
        a "/". So "textures/wall.dds" and "/app/data/res/textures/wall.dds" both find
        "data/res/textures/wall.dds", while "all.dds" does not.

        An exact key wins; otherwise the first key in reversed-text order that ends in the name,
        then the longest key the name ends in. Inserting an existing key replaces its value.

        A name without "/" costs one hash lookup through an index of last path components;
        answers for other names are remembered until the next insert or clear, so asking for
        the same names again costs one hash lookup. Lookups may run on several threads at once; changes
        must not run beside lookups.
    */
    class FilePathMap
    {
    public:
        FilePathMap() = default;
        FilePathMap (FilePathMap&& other) noexcept;
        FilePathMap& operator= (FilePathMap&& other) noexcept;

        /** Inserts or replaces key. */
        void insert (const char* key, const char* value);

        /** The key a name resolves to, or null. */
        const char* findKey (const char* name) const;

        /** The value of the key a name resolves to, or null. */
        const char* find (const char* name) const;

        /** Changes with every insert and clear. */
        std::uint64_t getGeneration() const noexcept    { return generation; }

        /** Number of keys. */
        int size() const noexcept                   { return (int) entries.size(); }
        bool isEmpty() const noexcept               { return entries.empty(); }
        void clear() noexcept;

        /** Every key, sorted ascending byte-wise. */
        void getKeys (Vector<Str>& keys) const;

    private:
        struct Entry
        {
            std::string key;
            std::string value;
        };

        struct Hash
        {
            using is_transparent = void;
            std::size_t operator() (std::string_view s) const noexcept   { return std::hash<std::string_view>() (s); }
        };

        const Entry* resolve (const char* name) const;
        const Entry* search (const char* name, std::size_t length) const;

        // Keyed by the reversed key, so the keys ending in one text form one range.
        std::map<std::string, Entry> entries;

        // For every last path component, the entry that a name without "/" resolves to: the
        // smallest reversed key among the keys ending in it (an exact key sorts first).
        std::unordered_map<std::string, const Entry*, Hash, std::equal_to<>> byLastComponent;

        // Earlier answers (null for names that resolve to nothing), under their own lock.
        mutable std::unordered_map<std::string, const Entry*, Hash, std::equal_to<>> answers;
        mutable SpinLock answersLock;

        static constexpr std::size_t maxAnswers = 1 << 16;
        std::uint64_t generation = 1;
    };
}
