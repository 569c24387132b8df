#include "engine/fs/MissingFileCache.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace kvn
{
    namespace
    {
        // What can make a missing path appear in a watched folder, or make the folder another one.
        constexpr std::uint32_t watchedEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    }

    MissingFileCache::~MissingFileCache()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    void MissingFileCache::clear()
    {
        // Closing the descriptor drops every watch at once.
        if (descriptor >= 0)
            ::close (descriptor);

        descriptor = -1;
        missing.clear();
        byWatch.clear();
        folderWatches.clear();
        foldersOfWatch.clear();
    }

    void MissingFileCache::refresh()
    {
        if (descriptor < 0 || missing.empty())
            return;

        alignas (inotify_event) char events[4096];

        for (;;)
        {
            const ssize_t n = ::read (descriptor, events, sizeof (events));

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                return;

            for (ssize_t at = 0; at + (ssize_t) sizeof (inotify_event) <= n;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (events + at);

                if ((event->mask & IN_Q_OVERFLOW) != 0)
                {
                    // Changes were lost: nothing remembered can be trusted.
                    clear();
                    return;
                }

                forgetWatch (event->wd);
                at += (ssize_t) (sizeof (inotify_event) + event->len);
            }
        }
    }

    MissingFileCache::Entry* MissingFileCache::find (std::string_view name)
    {
        if (missing.empty())
            return nullptr;

        const auto known = missing.find (name);
        return known != missing.end() ? &known->second : nullptr;
    }

    void MissingFileCache::forgetWatch (int watch)
    {
        if (const auto folders = foldersOfWatch.find (watch); folders != foldersOfWatch.end())
        {
            for (const std::string& f : folders->second)
                folderWatches.erase (f);

            foldersOfWatch.erase (folders);
        }

        const auto names = byWatch.find (watch);

        if (names == byWatch.end())
            return;

        for (const std::string& n : names->second)
            missing.erase (n);

        byWatch.erase (names);
    }

    int MissingFileCache::watchNearestFolder (const std::string& path, bool& isNew)
    {
        const std::string_view parent (path.data(), path.rfind ('/'));

        // A folder whose watch has reported nothing since it was set: a path in it that failed
        // to open after the watch was in place cannot have appeared unreported.
        if (const auto known = folderWatches.find (parent); known != folderWatches.end())
        {
            isNew = false;
            return known->second;
        }

        isNew = true;
        std::string folder (parent);

        for (;;)
        {
            const int watch = inotify_add_watch (descriptor, folder.empty() ? "/" : folder.c_str(), watchedEvents);

            if (watch >= 0)
            {
                const std::string key (parent);

                if (folderWatches.emplace (key, watch).second)
                    foldersOfWatch[watch].push_back (key);

                return watch;
            }

            // Only a folder that does not exist yet moves the watch up to its parent.
            if ((errno != ENOENT && errno != ENOTDIR) || folder.empty())
                return -1;

            folder.resize (folder.rfind ('/'));
        }
    }

    void MissingFileCache::noteMissing (std::string_view name, const std::vector<std::string>& paths)
    {
        if (unavailable || paths.empty() || isMissing (name))
            return;

        for (const std::string& p : paths)
            if (p.empty() || p[0] != '/')
                return;

        if ((int) missing.size() >= maxMissing)
            clear();

        if (descriptor < 0)
        {
            descriptor = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);

            if (descriptor < 0)
            {
                unavailable = true;
                return;
            }
        }

        std::vector<int> watches;

        for (const std::string& p : paths)
        {
            bool isNew = false;
            const int watch = watchNearestFolder (p, isNew);

            if (watch < 0)
                return;

            // A new watch is in place before this check, so a file created after it is
            // reported; one created between the failed open and the watch is seen here.
            if (isNew && (::access (p.c_str(), F_OK) == 0 || errno != ENOENT))
                return;

            if (std::find (watches.begin(), watches.end(), watch) == watches.end())
                watches.push_back (watch);
        }

        const std::string key (name);
        missing[key].watches = (int) watches.size();

        for (const int w : watches)
            byWatch[w].push_back (key);
    }
}
