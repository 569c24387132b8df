#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kvn
{
    /** Remembers names whose disk paths were all found missing, each only until a folder that
        would hold one of those paths (or its nearest existing ancestor) sees an entry created or
        moved in, or is itself moved or deleted. So a lookup that tries paths which usually miss
        can skip them without asking the disk, and still finds a file the moment one appears.

        The folders are watched with inotify. Its descriptor sits in an epoll set, whose ready
        list the kernel fills while the creating call runs: asking it costs one syscall that
        does no work when nothing changed, and the descriptor is read only when it holds
        events. When inotify is not available (or its watches run out) nothing is remembered
        and every path is tried on the disk as before.

        The names live in one flat open-addressed table of fixed-size entries that hold the
        name and note themselves, so a lookup touches one entry.

        Not thread-safe: the owner calls it under its own lock.
    */
    class MissingFileCache
    {
    public:
        MissingFileCache() = default;
        ~MissingFileCache();

        MissingFileCache (const MissingFileCache&) = delete;
        MissingFileCache& operator= (const MissingFileCache&) = delete;

        /** Takes in the folder changes seen since the last call. */
        void refresh();

        /** What the cache keeps for a missing name: besides the watches, a note the owner may
            use for what it looked up next (with a stamp of its own to tell when it is stale).
            Valid until the next call that changes the cache. */
        struct alignas (64) Entry
        {
            std::uint64_t stamp = 0;
            std::uint32_t hash = 0;
            std::uint32_t nameLength = 0;
            std::uint32_t noteLength = 0;
            std::int32_t noteOffset = 0;
            std::uint8_t state = 0;                     // empty, live or forgotten
            std::unique_ptr<char[]> spilled;            // the texts when they outgrow the entry

            std::string_view getName() const noexcept   { return { getText(), nameLength }; }
            const char* getNote() const noexcept        { return getText() + nameLength; }

            /** Name and note (zero-terminated) up to this size live in the entry itself. */
            static constexpr int inlineSize = 88;
            char text[inlineSize];

            const char* getText() const noexcept        { return spilled != nullptr ? spilled.get() : text; }
        };

        /** The entry of a name noted missing while nothing has changed where its paths would
            be; null otherwise. */
        const Entry* find (std::string_view name) const noexcept;

        bool isMissing (std::string_view name) const noexcept   { return find (name) != nullptr; }

        /** Starts loading what find (name) will read into the cache; changes nothing. Called
            before the owner's refresh, whose syscall hides the wait. */
        void prefetch (std::string_view name) const noexcept;

        /** Replaces the note of a name that is missing (nothing happens for other names). */
        void setNote (std::string_view name, std::uint64_t stamp, std::string_view note, int noteOffset);

        /** Called after opening every one of paths (absolute) failed: remembers name when the
            disk says none of them exists. Relative paths are never remembered. */
        void noteMissing (std::string_view name, const std::vector<std::string>& paths);

        /** True when the folder of path (absolute) is watched, its entries were listed after
            the watch was set, nothing has been created or moved in since, and the listing does
            not hold the path's last component: opening it would fail for sure. */
        bool isKnownAbsent (std::string_view path) const;

        /** Forgets everything and drops every watch. */
        void clear();

        int getNumMissing() const noexcept              { return numMissing; }

        /** Most names remembered at once; past it the cache starts over. */
        static constexpr int maxMissing = 1 << 16;

        /** Folders with more entries than this are not listed. */
        static constexpr int maxListed = 4096;

    private:
        struct Hash
        {
            using is_transparent = void;
            std::size_t operator() (std::string_view s) const noexcept   { return std::hash<std::string_view>() (s); }
        };

        enum : std::uint8_t { empty = 0, live, forgotten };

        int descriptor = -1;
        int poller = -1;
        bool unavailable = false;

        // Open addressing over whole entries, so a lookup touches one entry (two cache lines);
        // a power of two, at most half of it live or forgotten.
        std::vector<Entry> table;
        int numMissing = 0;
        int numUsed = 0;

        std::unordered_map<int, std::vector<std::string>> byWatch;            // watch -> names

        // The watch covering each folder a missing path was in; a watch that reports anything
        // is dropped, so a folder made since is looked up again.
        std::unordered_map<std::string, int, Hash, std::equal_to<>> folderWatches;
        std::unordered_map<int, std::vector<std::string>> foldersOfWatch;

        // The entries of watched folders, listed once their own watch was in place; dropped
        // with the folder's watch.
        using Listing = std::unordered_set<std::string, Hash, std::equal_to<>>;
        std::unordered_map<std::string, Listing, Hash, std::equal_to<>> listings;

        void listFolder (const std::string& folder);

        Entry* findEntry (std::string_view name, std::uint32_t hash) noexcept;
        void assign (Entry& e, std::string_view name, std::uint32_t hash, std::uint64_t stamp, std::string_view note, int noteOffset);
        void insert (std::string_view name, std::uint64_t stamp, std::string_view note, int noteOffset);
        void erase (std::string_view name);
        void rehash (std::size_t size);
        void forgetWatch (int watch);
        int watchNearestFolder (const std::string& path, bool& isNew, bool& onParent);
        void drain();
    };
}
