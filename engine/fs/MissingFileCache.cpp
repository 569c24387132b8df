#include "engine/fs/MissingFileCache.h"

#include <dirent.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kvn
{
    namespace
    {
        // What can make a missing path appear in a watched folder, or make the folder another one.
        constexpr std::uint32_t watchedEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

        std::uint32_t hashOf (std::string_view name) noexcept
        {
            const std::size_t h = std::hash<std::string_view>() (name);
            return (std::uint32_t) (h ^ (h >> 32));
        }

        static_assert (sizeof (MissingFileCache::Entry) == 128, "an entry fills two cache lines");
    }

    MissingFileCache::~MissingFileCache()
    {
        clear();
    }

    void MissingFileCache::clear()
    {
        // Closing the descriptor drops every watch at once.
        if (poller >= 0)
            ::close (poller);

        if (descriptor >= 0)
            ::close (descriptor);

        poller = -1;
        descriptor = -1;
        table.clear();
        numMissing = 0;
        numUsed = 0;
        byWatch.clear();
        folderWatches.clear();
        foldersOfWatch.clear();
        listings.clear();
    }

    //==============================================================================
    void MissingFileCache::refresh()
    {
        if (descriptor < 0 || (numMissing == 0 && listings.empty()))
            return;

        if (poller >= 0)
        {
            // The creating call put the watch's event on the ready list before it returned.
            // Only "nothing queued" skips the read; a failed wait reads anyway.
            epoll_event ready {};
            int n = 0;

            do
                n = epoll_wait (poller, &ready, 1, 0);
            while (n < 0 && errno == EINTR);

            if (n == 0)
                return;
        }

        drain();
    }

    void MissingFileCache::drain()
    {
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

    //==============================================================================
    const MissingFileCache::Entry* MissingFileCache::find (std::string_view name) const noexcept
    {
        return numMissing > 0 ? const_cast<MissingFileCache*> (this)->findEntry (name, hashOf (name)) : nullptr;
    }

    void MissingFileCache::prefetch (std::string_view name) const noexcept
    {
        if (numMissing == 0)
            return;

        const char* e = reinterpret_cast<const char*> (&table[hashOf (name) & (table.size() - 1)]);
        __builtin_prefetch (e);
        __builtin_prefetch (e + 64);
    }

    MissingFileCache::Entry* MissingFileCache::findEntry (std::string_view name, std::uint32_t hash) noexcept
    {
        if (table.empty())
            return nullptr;

        const std::size_t mask = table.size() - 1;

        for (std::size_t i = hash & mask;; i = (i + 1) & mask)
        {
            Entry& e = table[i];

            if (e.state == empty)
                return nullptr;

            if (e.state == live && e.hash == hash && e.getName() == name)
                return &e;
        }
    }

    void MissingFileCache::assign (Entry& e, std::string_view name, std::uint32_t hash, std::uint64_t stamp,
                                   std::string_view note, int noteOffset)
    {
        const std::size_t size = name.size() + note.size() + 1;
        std::unique_ptr<char[]> spilled (size > (std::size_t) Entry::inlineSize ? new char[size] : nullptr);
        char* text = spilled != nullptr ? spilled.get() : e.text;

        // The name may be the entry's own: it goes first and is never moved by this copy.
        if (! name.empty() && name.data() != text)
            std::memmove (text, name.data(), name.size());

        if (! note.empty())
            std::memcpy (text + name.size(), note.data(), note.size());

        text[name.size() + note.size()] = 0;
        e.spilled = std::move (spilled);
        e.stamp = stamp;
        e.hash = hash;
        e.nameLength = (std::uint32_t) name.size();
        e.noteLength = (std::uint32_t) note.size();
        e.noteOffset = noteOffset;
        e.state = live;
    }

    void MissingFileCache::rehash (std::size_t size)
    {
        std::vector<Entry> old (size);
        old.swap (table);
        const std::size_t mask = table.size() - 1;
        numUsed = 0;

        for (Entry& e : old)
        {
            if (e.state != live)
                continue;

            std::size_t i = e.hash & mask;

            while (table[i].state != empty)
                i = (i + 1) & mask;

            Entry& to = table[i];
            to.stamp = e.stamp;
            to.hash = e.hash;
            to.nameLength = e.nameLength;
            to.noteLength = e.noteLength;
            to.noteOffset = e.noteOffset;
            to.state = live;
            to.spilled = std::move (e.spilled);

            if (to.spilled == nullptr)
                std::memcpy (to.text, e.text, e.nameLength + e.noteLength + 1);

            ++numUsed;
        }
    }

    void MissingFileCache::insert (std::string_view name, std::uint64_t stamp, std::string_view note, int noteOffset)
    {
        const std::uint32_t hash = hashOf (name);

        if (Entry* e = findEntry (name, hash))
        {
            // A new note for the name, which stays where it is.
            assign (*e, e->getName(), hash, stamp, note, noteOffset);
            return;
        }

        if ((std::size_t) (numUsed + 1) * 2 > table.size())
        {
            std::size_t size = 16;

            while (size < (std::size_t) (numMissing + 1) * 2)
                size *= 2;

            rehash (size);
        }

        const std::size_t mask = table.size() - 1;
        std::size_t i = hash & mask;

        while (table[i].state == live)
            i = (i + 1) & mask;

        if (table[i].state == empty)
            ++numUsed;

        assign (table[i], name, hash, stamp, note, noteOffset);
        ++numMissing;
    }

    void MissingFileCache::erase (std::string_view name)
    {
        if (Entry* e = findEntry (name, hashOf (name)))
        {
            e->state = forgotten;
            e->spilled.reset();
            --numMissing;
        }
    }

    void MissingFileCache::setNote (std::string_view name, std::uint64_t stamp, std::string_view note, int noteOffset)
    {
        if (isMissing (name))
            insert (name, stamp, note, noteOffset);
    }

    //==============================================================================
    void MissingFileCache::forgetWatch (int watch)
    {
        if (const auto folders = foldersOfWatch.find (watch); folders != foldersOfWatch.end())
        {
            for (const std::string& f : folders->second)
            {
                folderWatches.erase (f);
                listings.erase (f);
            }

            foldersOfWatch.erase (folders);
        }

        const auto names = byWatch.find (watch);

        if (names == byWatch.end())
            return;

        for (const std::string& n : names->second)
            erase (n);

        byWatch.erase (names);
    }

    bool MissingFileCache::isKnownAbsent (std::string_view path) const
    {
        if (listings.empty())
            return false;

        const std::size_t slash = path.rfind ('/');

        if (slash == std::string_view::npos || slash + 1 >= path.size())
            return false;

        const auto listing = listings.find (path.substr (0, slash));
        return listing != listings.end() && listing->second.find (path.substr (slash + 1)) == listing->second.end();
    }

    void MissingFileCache::listFolder (const std::string& folder)
    {
        DIR* dir = ::opendir (folder.empty() ? "/" : folder.c_str());

        if (dir == nullptr)
            return;

        Listing names;
        bool complete = true;

        while (const dirent* entry = ::readdir (dir))
        {
            if ((int) names.size() >= maxListed)
            {
                complete = false;
                break;
            }

            names.emplace (entry->d_name);
        }

        ::closedir (dir);

        if (complete)
            listings[folder] = std::move (names);
    }

    int MissingFileCache::watchNearestFolder (const std::string& path, bool& isNew, bool& onParent)
    {
        const std::string_view parent (path.data(), path.rfind ('/'));
        onParent = false;

        // A folder whose watch has reported nothing since it was set: a path in it that failed
        // to open after the watch was in place cannot have appeared unreported.
        if (const auto known = folderWatches.find (parent); known != folderWatches.end())
        {
            isNew = false;
            return known->second;
        }

        isNew = true;
        onParent = true;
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

            onParent = false;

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

        if (numMissing >= maxMissing)
            clear();

        if (descriptor < 0)
        {
            descriptor = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);

            if (descriptor < 0)
            {
                unavailable = true;
                return;
            }

            // Without the epoll set the descriptor is simply read on every refresh.
            poller = epoll_create1 (EPOLL_CLOEXEC);
            epoll_event interest {};
            interest.events = EPOLLIN;

            if (poller >= 0 && epoll_ctl (poller, EPOLL_CTL_ADD, descriptor, &interest) != 0)
            {
                ::close (poller);
                poller = -1;
            }
        }

        std::vector<int> watches;

        for (const std::string& p : paths)
        {
            bool isNew = false, onParent = false;
            const int watch = watchNearestFolder (p, isNew, onParent);

            if (watch < 0)
                return;

            // A new watch is in place before this check, so a file created after it is
            // reported; one created between the failed open and the watch is seen here.
            if (isNew && (::access (p.c_str(), F_OK) == 0 || errno != ENOENT))
                return;

            // The same goes for the listing: what it lacks stays absent until the watch reports.
            if (isNew && onParent)
                listFolder (std::string (p.data(), p.rfind ('/')));

            if (std::find (watches.begin(), watches.end(), watch) == watches.end())
                watches.push_back (watch);
        }

        insert (name, 0, {}, 0);

        for (const int w : watches)
            byWatch[w].push_back (std::string (name));
    }
}
