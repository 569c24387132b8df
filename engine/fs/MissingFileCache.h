#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvn
{
    /** Remembers names whose disk paths were all found missing, each only until a folder that
        would hold one of those paths (or its nearest existing ancestor) sees an entry created or
        moved in, or is itself moved or deleted. So a lookup that tries paths which usually miss
        can skip them without asking the disk, and still finds a file the moment one appears.

        The folders are watched with inotify; when it is not available (or its watches run out)
        nothing is remembered and every path is tried on the disk as before.

        Not thread-safe: the owner calls it under its own lock.
    */
    class MissingFileCache
    {
    public:
        MissingFileCache() = default;
        ~MissingFileCache();

        MissingFileCache (const MissingFileCache&) = delete;
        MissingFileCache& operator= (const MissingFileCache&) = delete;

        /** Takes in the folder changes seen since the last call; one non-blocking read. */
        void refresh();

        /** What the cache keeps for a missing name: besides the watches, a note the owner may
            use for what it looked up next (with a stamp of its own to tell when it is stale). */
        struct Entry
        {
            int watches = 0;
            std::uint64_t stamp = 0;
            std::string note;
            int noteOffset = 0;
        };

        /** The entry of a name noted missing while nothing has changed where its paths would
            be; null otherwise. */
        Entry* find (std::string_view name);

        bool isMissing (std::string_view name)          { return find (name) != nullptr; }

        /** Called after opening every one of paths (absolute) failed: remembers name when the
            disk says none of them exists. Relative paths are never remembered. */
        void noteMissing (std::string_view name, const std::vector<std::string>& paths);

        /** Forgets everything and drops every watch. */
        void clear();

        int getNumMissing() const noexcept              { return (int) missing.size(); }

        /** Most names remembered at once; past it the cache starts over. */
        static constexpr int maxMissing = 1 << 16;

    private:
        struct Hash
        {
            using is_transparent = void;
            std::size_t operator() (std::string_view s) const noexcept   { return std::hash<std::string_view>() (s); }
        };

        int descriptor = -1;
        bool unavailable = false;
        std::unordered_map<std::string, Entry, Hash, std::equal_to<>> missing;
        std::unordered_map<int, std::vector<std::string>> byWatch;            // watch -> names

        // The watch covering each folder a missing path was in; a watch that reports anything
        // is dropped, so a folder made since is looked up again.
        std::unordered_map<std::string, int, Hash, std::equal_to<>> folderWatches;
        std::unordered_map<int, std::vector<std::string>> foldersOfWatch;

        void forgetWatch (int watch);
        int watchNearestFolder (const std::string& path, bool& isNew);
    };
}
