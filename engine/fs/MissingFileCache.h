#pragma once

#include <cstdint>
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

        The names live in one flat table: open-addressed slots pointing into a block of packed
        records (name, then note), so a lookup touches the slot and one record.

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
        struct Entry
        {
            std::uint64_t stamp;
            std::uint32_t hash;
            std::uint32_t nameLength;
            std::uint32_t noteLength;
            std::int32_t noteOffset;

            std::string_view getName() const noexcept   { return { reinterpret_cast<const char*> (this + 1), nameLength }; }
            const char* getNote() const noexcept        { return reinterpret_cast<const char*> (this + 1) + nameLength; }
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

        // A slot holds a record's place in the block plus one, 0 when empty and tombstone when
        // its name was forgotten; its hash's low half lets most probes skip the record.
        struct Slot
        {
            std::uint32_t hash = 0;
            std::uint32_t record = 0;
        };

        static constexpr std::uint32_t tombstone = ~0u;

        int descriptor = -1;
        int poller = -1;
        bool unavailable = false;

        std::vector<Slot> slots;                    // a power of two, at most half used
        std::vector<std::uint64_t> records;         // Entry headers, names and notes, 8-byte aligned
        int numMissing = 0;
        int numUsedSlots = 0;                       // live and tombstones
        std::size_t deadWords = 0;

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

        const Entry* entryAt (std::uint32_t record) const noexcept
        {
            return reinterpret_cast<const Entry*> (records.data() + (record - 1));
        }

        Slot* findSlot (std::string_view name, std::uint32_t hash) noexcept;
        std::uint32_t append (std::string_view name, std::uint32_t hash, std::uint64_t stamp, std::string_view note, int noteOffset);
        void insert (std::string_view name, std::uint64_t stamp, std::string_view note, int noteOffset);
        void erase (std::string_view name);
        void rebuild (std::size_t slotCount);
        void forgetWatch (int watch);
        int watchNearestFolder (const std::string& path, bool& isNew, bool& onParent);
        void drain();
    };
}
