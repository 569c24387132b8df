#include "engine/fs/EngineFileSystem.h"
#include "engine/core/ConsoleVariables.h"
#include "engine/core/Dir.h"
#include "engine/core/DiskFile.h"
#include "engine/core/File.h"
#include "engine/core/FileStdio.h"
#include "engine/core/Log.h"
#include "engine/core/StrStack.h"
#include "engine/core/StrUtils.h"
#include "engine/fs/FileBuffer.h"
#include "engine/fs/FileMap.h"
#include "engine/fs/FileMemory.h"
#include "engine/fs/FileSystemThread.h"
#include "engine/fs/PackageRaw.h"
#include "engine/fs/PackageRes.h"
#include "engine/fs/PackageZip.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace kvn
{
    namespace
    {
        struct ExternPackage
        {
            Str path;
            Package* package = nullptr;
        };

        std::vector<ExternPackage>& externPackages()
        {
            static std::vector<ExternPackage> registry;
            return registry;
        }

        bool hasWriteMode (const char* mode) noexcept
        {
            return mode != nullptr && (std::strchr (mode, 'w') != nullptr || std::strchr (mode, '+') != nullptr
                                        || std::strchr (mode, 'a') != nullptr);
        }

        void sleepMilliseconds (int ms)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (ms));
        }

        // Resolved folder of a path, for telling whether a link leads back to a folder seen before.
        Str resolvedFolder (const char* path)
        {
            char resolved[PATH_MAX];
            return Str (realpath (path, resolved) != nullptr ? resolved : path);
        }
    }

    //==============================================================================
    EngineFileSystem::EngineFileSystem (const char* key)
        : packageKey (key != nullptr ? key : "")
    {
        mountRegistry (0);
    }

    EngineFileSystem::~EngineFileSystem()
    {
        if (FileSystem::getCurrent() == this)
            FileSystem::setCurrent (nullptr);

        shutdown();
        clearPackages();
    }

    void EngineFileSystem::reloadSettings()
    {
        icase = filesystem_icase.value != 0 ? 1 : 0;
        ignored.clear();

        const char* list = filesystem_ignore.value.get();

        for (const char* start = list; *start != 0;)
        {
            const char* end = std::strchr (start, ',');
            const std::size_t length = end != nullptr ? (std::size_t) (end - start) : std::strlen (start);

            if (length > 0)
                ignored.append (Str (std::string (start, length).c_str()));

            if (end == nullptr)
                break;

            start = end + 1;
        }
    }

    int EngineFileSystem::init (const char* appPath, const char* path)
    {
        {
            // Disk names are made from the paths set here.
            const ScopedSpinLock hold (lock);
            missingOnDisk.clear();
        }

        reloadSettings();
        applicationPath = appPath != nullptr ? appPath : "";
        dataPath = path != nullptr ? path : "";
        dataPrefix = relname (applicationPath.get(), dataPath.get());

        std::size_t mounted = 0;

        for (const ExternPackage& extern_ : externPackages())
            for (const MountedPackage& p : packages)
                if (p.package == extern_.package)
                    ++mounted;

        mountRegistry (mounted);

        if (dataPath.size() > 0)
            scanDirectory (dataPath.get());

        if (index.size() > 0)
            return 1;

        for (const MountedPackage& p : packages)
            if (p.files.size() > 0)
                return 1;

        return 0;
    }

    void EngineFileSystem::reload()
    {
        clearPackages();
        reloadSettings();
        mountRegistry (0);

        if (dataPath.size() > 0)
            scanDirectory (dataPath.get());
    }

    void EngineFileSystem::mountRegistry (std::size_t from)
    {
        const std::vector<ExternPackage>& registry = externPackages();

        for (std::size_t i = from; i < registry.size(); ++i)
            addPackage (registry[i].path.get(), registry[i].package);
    }

    //==============================================================================
    Str EngineFileSystem::normalise (const char* name) const
    {
        Str key (name != nullptr ? name : "");
        foldCase (key);
        return key;
    }

    void EngineFileSystem::foldCase (Str& key) const noexcept
    {
        if (icase)
        {
            char* text = key.getData();

            for (int i = 0; i < key.size(); ++i)
                if (text[i] >= 'A' && text[i] <= 'Z')
                    text[i] = (char) (text[i] - 'A' + 'a');
        }
    }

    Str EngineFileSystem::diskPath (const char* name) const
    {
        // The engine makes the application folder the working directory; relative names are
        // resolved against it explicitly so that a host with another working directory agrees.
        if (name[0] == '/' || applicationPath.size() == 0)
            return Str (name);

        Str path (applicationPath);
        path += name;
        return path;
    }

    const char* EngineFileSystem::findFile (const FilePathMap& map, const char* key) const
    {
        if (modifiers.size() == 0)
            return map.find (key);

        const Str found = findFileKey (map, key);
        return found.size() > 0 ? map.find (found.get()) : nullptr;
    }

    Str EngineFileSystem::findFileKey (const FilePathMap& map, const char* name) const
    {
        if (modifiers.size() > 0)
        {
            const int length = (int) std::strlen (name);
            const char* lastSlash = std::strrchr (name, '/');
            const char* lastDot = std::strrchr (name, '.');
            int s = lastSlash != nullptr ? (int) (lastSlash - name) : -1;
            const int d = lastDot != nullptr ? (int) (lastDot - name) : -1;

            if (d > 0 && d > s)
            {
                for (const Str& m : modifiers)
                {
                    std::string candidate (name, (std::size_t) d);
                    candidate += '.';
                    candidate += m.get();
                    candidate.append (name + d, (std::size_t) (length - d));

                    if (const char* key = map.findKey (candidate.c_str()))
                        return Str (key);
                }
            }

            while (s > 0)
            {
                for (const Str& m : modifiers)
                {
                    std::string candidate (name, (std::size_t) s);
                    candidate += '.';
                    candidate += m.get();
                    candidate.append (name + s, (std::size_t) (length - s));

                    if (const char* key = map.findKey (candidate.c_str()))
                        return Str (key);
                }

                int previous = s - 1;

                while (previous >= 0 && name[previous] != '/')
                    --previous;

                s = previous;
            }
        }

        const char* key = map.findKey (name);
        return Str (key != nullptr ? key : "");
    }

    //==============================================================================
    FileInterface* EngineFileSystem::getFile (const char* name, const char* mode)
    {
        // Most names fit the stack buffer: no allocation for the key.
        StrStack<256> key (name != nullptr ? name : "");
        foldCase (key);

        if (key.size() == 0)
            return nullptr;

        const ScopedSpinLock hold (lock);
        return getFileLocked (key, mode != nullptr ? mode : "rb");
    }

    FileInterface* EngineFileSystem::getFileLocked (const Str& key, const char* mode)
    {
        if (! bufferFiles.empty())
        {
            if (const auto buffer = bufferFiles.find (key); buffer != bufferFiles.end())
                return new FileBuffer (key.get(), buffer->second);
        }

        if (! hasWriteMode (mode))
        {
            if (! cacheFiles.empty())
            {
                if (const auto cached = cacheFiles.find (key); cached != cacheFiles.end())
                    return cached->second.bytes != nullptr ? new FileMemory (key.get(), cached->second.bytes, cached->second.size)
                                                           : nullptr;
            }

            if (const auto ready = loaded.find (key); ready != loaded.end())
            {
                QueueRecord record = std::move (ready->second);
                loaded.erase (ready);

                if (record.bytes == nullptr)
                    return nullptr;

                return new FileMemory (key.get(), record.bytes.release(), record.size, true);
            }

            // A name whose disk paths all missed before, in folders that have not changed since,
            // goes on to the index without asking the disk for them again; its entry also keeps
            // the index's answer until the index changes.
            missingOnDisk.prefetch (std::string_view (key.get(), (std::size_t) key.size()));
            missingOnDisk.refresh();
            const MissingFileCache::Entry* missing = nullptr;

            auto openFromDisk = [this, &key, mode, &missing]() -> FileInterface*
            {
                const std::string_view name (key.get(), (std::size_t) key.size());

                if ((missing = missingOnDisk.find (name)) != nullptr)
                    return nullptr;

                std::vector<std::string> tried;

                for (int attempt = 0; attempt < 2; ++attempt)
                {
                    Str relative (key);

                    if (attempt == 1)
                    {
                        if (dataPrefix.size() == 0)
                            break;

                        relative = dataPrefix;
                        relative += key;
                    }

                    const Str path = diskPath (relative.get());

                    // A folder listed since its watch was set answers for the disk.
                    if (! missingOnDisk.isKnownAbsent (std::string_view (path.get(), (std::size_t) path.size())))
                    {
                        FileInterface* file = nullptr;

                        if (filesystem_mmap.value != 0)
                            file = FileMap::open (path.get(), relative.get());
                        else
                            file = FileStdio::open (path.get(), mode, relative.get());

                        if (file != nullptr)
                            return file;
                    }

                    tried.emplace_back (path.get(), (std::size_t) path.size());
                }

                missingOnDisk.noteMissing (name, tried);
                missing = missingOnDisk.find (name);
                return nullptr;
            };

            if (modifiers.size() == 0)
                if (FileInterface* file = openFromDisk())
                    return file;

            // The index's file: its stored path and the disk path it opens.
            const char* stored = nullptr;
            const char* storedDisk = nullptr;
            Str storedDiskPath;

            if (missing != nullptr && modifiers.size() == 0)
            {
                if (missing->stamp != index.getGeneration())
                {
                    // The disk path ends with the stored path (the application path goes before
                    // relative ones), so one text keeps both.
                    const std::string_view name (key.get(), (std::size_t) key.size());
                    const char* found = findFile (index, key.get());
                    const Str note (found != nullptr ? diskPath (found) : Str());
                    const int offset = found != nullptr ? note.size() - (int) std::strlen (found) : 0;
                    missingOnDisk.setNote (name, index.getGeneration(), std::string_view (note.get(), (std::size_t) note.size()), offset);
                    missing = missingOnDisk.find (name);
                }

                if (missing->noteLength > 0)
                {
                    storedDisk = missing->getNote();
                    stored = storedDisk + missing->noteOffset;
                }
            }
            else if ((stored = findFile (index, key.get())) != nullptr)
            {
                storedDiskPath = diskPath (stored);
                storedDisk = storedDiskPath.get();
            }

            if (stored != nullptr)
            {
                FileInterface* file = filesystem_mmap.value != 0 ? FileMap::open (storedDisk, key.get()) : nullptr;

                if (file == nullptr)
                    file = FileStdio::open (storedDisk, mode, key.get());

                if (file != nullptr)
                    return file;

                Log::error ("FileSystem::getFile(): can't open \"%s\" file\n", stored);
            }

            if (modifiers.size() > 0)
                if (FileInterface* file = openFromDisk())
                    return file;

            for (MountedPackage& mounted : packages)
            {
                const char* stored = findFile (mounted.files, key.get());

                if (stored == nullptr)
                    continue;

                int size = 0;

                if (! mounted.package->selectFile (stored, size))
                {
                    Log::error ("FileSystem::getFile(): can't select \"%s\" file in \"%s\" package\n", stored, mounted.name.get());
                    return nullptr;
                }

                if (size < 0 || size > Package::maxFileSize)
                {
                    Log::error ("FileSystem::getFile(): can't read \"%s\" file from \"%s\" package\n", stored, mounted.name.get());
                    return nullptr;
                }

                std::unique_ptr<unsigned char[]> bytes (new unsigned char[(std::size_t) (size > 0 ? size : 1)]);

                if (! mounted.package->readFile (bytes.get(), size))
                {
                    Log::error ("FileSystem::getFile(): can't read \"%s\" file from \"%s\" package\n", stored, mounted.name.get());
                    return nullptr;
                }

                return new FileMemory (key.get(), bytes.release(), size, true);
            }

            return nullptr;
        }

        // Writing: the disk only.
        if (const char* path = findFile (index, key.get()))
            if (FileInterface* file = FileStdio::open (diskPath (path).get(), mode))
                return file;

        if (dataPath.size() > 0)
        {
            Str path (dataPath);
            path += key;

            if (FileInterface* file = FileStdio::open (path.get(), mode))
            {
                index.insert (normalise (path.get()).get(), path.get());
                return file;
            }
        }

        if (applicationPath.size() > 0)
        {
            Str path (applicationPath);
            path += key;

            if (FileInterface* file = FileStdio::open (path.get(), mode))
            {
                index.insert (key.get(), key.get());
                return file;
            }
        }

        return FileStdio::open (key.get(), mode);
    }

    std::int64_t EngineFileSystem::getMTime (const char* name)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        if (modifiers.size() == 0)
        {
            const std::int64_t time = kvn::getMTime (diskPath (key.get()).get());

            if (time != -1)
                return time;
        }

        const char* path = findFile (index, key.get());

        if (path == nullptr)
            return -1;

        const std::int64_t time = kvn::getMTime (diskPath (path).get());

        if (time == -1)
            Log::error ("FileSystem::getMTime(): can't stat \"%s\" file\n", path);

        return time;
    }

    //==============================================================================
    void EngineFileSystem::addModifier (const char* modifier)
    {
        for (const Str& m : modifiers)
            if (m == modifier)
                return;

        modifiers.append (Str (modifier));
    }

    void EngineFileSystem::removeModifier (const char* modifier)
    {
        Vector<Str> kept;

        for (const Str& m : modifiers)
            if (m != modifier)
                kept.append (m);

        modifiers = std::move (kept);
    }

    void EngineFileSystem::clearModifiers()
    {
        modifiers.clear();
    }

    const char* EngineFileSystem::getModifier (int i) const
    {
        return i >= 0 && i < modifiers.size() ? modifiers[i].get() : "";
    }

    void EngineFileSystem::getFileNames (Vector<Str>& names) const
    {
        index.getKeys (names);
    }

    int EngineFileSystem::isFile (const char* name) const
    {
        const Str key = normalise (name);
        return key.size() > 0 && findFileKey (index, key.get()).size() > 0 ? 1 : 0;
    }

    Str EngineFileSystem::getFileName (const char* name) const
    {
        const Str key = normalise (name);
        const Str found = key.size() > 0 ? findFileKey (index, key.get()) : Str();
        return found.size() > 0 ? found : Str (name != nullptr ? name : "");
    }

    //==============================================================================
    int EngineFileSystem::scanDirectory (const char* path)
    {
        std::vector<Str> visited;
        return scan (path, visited);
    }

    int EngineFileSystem::scan (const char* path, std::vector<Str>& visited)
    {
        for (const Str& name : ignored)
            if (std::strstr (path, name.get()) != nullptr)
                return 1;

        // A link file may lead back to a folder already scanned: each folder is listed once.
        const Str disk = diskPath (path);
        const Str folder = resolvedFolder (disk.get());

        if (std::find (visited.begin(), visited.end(), folder) != visited.end())
            return 1;

        visited.push_back (folder);

        Dir_t dir;

        if (! dir.open (disk.get()))
            return 0;

        auto entryName = [&] (const char* entry)
        {
            // Entries come back under the disk path; report them under the scanned path.
            Str name (path);
            name += entry + std::min ((int) std::strlen (entry), disk.size());

            if (applicationPath.size() > 0 && std::strncmp (name.get(), applicationPath.get(), (std::size_t) applicationPath.size()) == 0)
                return Str (name.get() + applicationPath.size());

            return name;
        };

        for (int i = 0; i < dir.getNumDirs(); ++i)
            scan (entryName (dir.getDirName (i)).get(), visited);

        for (int i = 0; i < dir.getNumFiles(); ++i)
        {
            const Str file = entryName (dir.getFileName (i));
            const char* dot = std::strrchr (file.get(), '.');
            const Str extension = lower (dot != nullptr ? dot + 1 : "");

            if (extension == "ulink")
            {
                File_t link;

                if (! link.open (diskPath (file.get()).get(), "rb"))
                    continue;

                const Str linkFolder = dirname (file.get());
                char line[1024];

                while (link.getFile()->eof() == 0)
                {
                    if (link.readLine (line) <= 0 && link.getFile()->eof() != 0)
                        break;

                    Str target (linkFolder);

                    for (const char* c = line; *c != 0; ++c)
                        if (*c != '\n' && *c != '\r')
                            target += *c;

                    // An empty line would name the link's own folder again.
                    if (target.size() == linkFolder.size())
                        continue;

                    if (target[target.size() - 1] != '/')
                        target += '/';

                    scan (target.get(), visited);
                }

                link.close();
                continue;
            }

            addFile (file.get());
        }

        return 1;
    }

    int EngineFileSystem::addFile (const char* path)
    {
        const char* dot = std::strrchr (path, '.');
        const Str extension = lower (dot != nullptr ? dot + 1 : "");

        if (extension == "res")
            return loadPackage (path, "res");

        if (extension == "blob")
            return loadPackage (path, "blob");

        if (extension == "zip" || extension == "pak")
            return loadPackage (path, "zip");

        if (extension == "ulink")
        {
            std::vector<Str> visited;
            const Str folder = dirname (path);
            visited.push_back (resolvedFolder (diskPath (folder.get()).get()));
            return scan (folder.get(), visited);
        }

        Str value;

        if (dataPath.size() > 0 && std::strncmp (path, dataPath.get(), (std::size_t) dataPath.size()) == 0)
        {
            value = dataPrefix;
            value += path + dataPath.size();
        }
        else
        {
            value = path;
        }

        index.insert (normalise (value.get()).get(), value.get());
        return 1;
    }

    //==============================================================================
    int EngineFileSystem::addBufferFile (const char* name)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        const ScopedSpinLock hold (lock);

        if (bufferFiles.find (key) != bufferFiles.end())
        {
            Log::error ("FileSystem::addBufferFile(): \"%s\" file is already buffered\n", key.get());
            return 0;
        }

        bufferFiles.emplace (key, std::make_shared<Buffer>());
        return 1;
    }

    int EngineFileSystem::removeBufferFile (const char* name)
    {
        const Str key = normalise (name);
        const ScopedSpinLock hold (lock);
        return bufferFiles.erase (key) > 0 ? 1 : 0;
    }

    int EngineFileSystem::isBufferFile (const char* name)
    {
        const Str key = normalise (name);
        const ScopedSpinLock hold (lock);
        return bufferFiles.find (key) != bufferFiles.end() ? 1 : 0;
    }

    int EngineFileSystem::addCacheFile (const char* name)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        std::unique_ptr<FileInterface> file (getFile (key.get(), "rb"));

        if (file == nullptr)
        {
            Log::error ("FileSystem::addCacheFile(): can't open \"%s\" file\n", key.get());
            return 0;
        }

        const ScopedSpinLock hold (lock);

        if (cacheFiles.find (key) != cacheFiles.end())
        {
            Log::error ("FileSystem::addCacheFile(): \"%s\" file is already cached\n", key.get());
            return 0;
        }

        CacheEntry entry;
        const std::int64_t size = file->getSize();

        if (size >= 0 && size <= INT32_MAX)
        {
            entry.size = (int) size;
            std::shared_ptr<unsigned char[]> bytes (new unsigned char[(std::size_t) (size > 0 ? size : 1)]);

            if (file->read (bytes.get(), 1, (std::size_t) size) == (std::size_t) size)
                entry.bytes = std::move (bytes);
        }

        cacheFiles.emplace (key, std::move (entry));
        return 1;
    }

    int EngineFileSystem::removeCacheFile (const char* name)
    {
        const Str key = normalise (name);
        const ScopedSpinLock hold (lock);
        return cacheFiles.erase (key) > 0 ? 1 : 0;
    }

    int EngineFileSystem::isCacheFile (const char* name)
    {
        const Str key = normalise (name);
        const ScopedSpinLock hold (lock);
        return cacheFiles.find (key) != cacheFiles.end() ? 1 : 0;
    }

    //==============================================================================
    int EngineFileSystem::loadPackage (const char* path, const char* kind)
    {
        if (path == nullptr)
            return 0;

        Str type;

        if (kind != nullptr)
        {
            type = kind;
        }
        else
        {
            const char* dot = std::strrchr (path, '.');
            type = dot != nullptr ? dot + 1 : "";
        }

        if (type == "res" || type == "blob")
        {
            std::unique_ptr<PackageRaw> package (type == "res" ? new PackageRes (packageKey.get()) : new PackageRaw (packageKey.get()));

            if (! package->load (path))
            {
                Log::error ("FileSystem::loadPackage(): can't open \"%s\" package\n", path);
                return 0;
            }

            return addPackage (path, package.release());
        }

        if (type == "zip")
        {
            std::unique_ptr<PackageZip> package (new PackageZip (packageKey.get()));

            if (! package->load (diskPath (path).get()))
            {
                Log::error ("FileSystem::loadPackage(): can't open \"%s\" package\n", path);
                return 0;
            }

            return addPackage (path, package.release());
        }

        Log::error ("FileSystem::loadPackage(): unknown \"%s\" package\n", path);
        return 0;
    }

    int EngineFileSystem::addPackage (const char* name, Package* package)
    {
        MountedPackage mounted;
        mounted.name = name;
        mounted.package = package;

        std::vector<std::string> names;
        names.reserve ((std::size_t) package->getNumFiles());

        for (int i = 0; i < package->getNumFiles(); ++i)
            names.emplace_back (package->getFileName (i));

        std::sort (names.begin(), names.end());

        for (const std::string& stored : names)
        {
            // Names that could reach outside the package (absolute, a drive, "..") are left out.
            if (! Package::isSafeName (stored.c_str()))
            {
                Log::warning ("FileSystem::addPackage(): \"%s\" file of \"%s\" package is not mounted\n", stored.c_str(), name);
                continue;
            }

            mounted.files.insert (normalise (stored.c_str()).get(), stored.c_str());
        }

        packages.push_back (std::move (mounted));
        return 1;
    }

    int EngineFileSystem::removePackage (const char* name)
    {
        const int i = findPackage (name);

        if (i < 0)
            return 0;

        if (! isExternPackage (packages[(std::size_t) i].package))
            delete packages[(std::size_t) i].package;

        if ((std::size_t) i + 1 != packages.size())
            packages[(std::size_t) i] = std::move (packages.back());

        packages.pop_back();
        return 1;
    }

    int EngineFileSystem::findPackage (const char* name) const
    {
        if (name == nullptr)
            return -1;

        for (std::size_t i = 0; i < packages.size(); ++i)
            if (packages[i].name == name)
                return (int) i;

        return -1;
    }

    const char* EngineFileSystem::getPackageName (int i) const
    {
        return i >= 0 && i < getNumPackages() ? packages[(std::size_t) i].name.get() : "";
    }

    int EngineFileSystem::getNumPackageFiles (int i) const
    {
        return i >= 0 && i < getNumPackages() ? packages[(std::size_t) i].files.size() : 0;
    }

    void EngineFileSystem::getPackageFileNames (int i, Vector<Str>& names) const
    {
        names.clear();

        if (i >= 0 && i < getNumPackages())
            packages[(std::size_t) i].files.getKeys (names);
    }

    int EngineFileSystem::isPackageFile (int i, const char* name) const
    {
        if (i < 0 || i >= getNumPackages())
            return 0;

        const Str key = normalise (name);
        return key.size() > 0 && findFileKey (packages[(std::size_t) i].files, key.get()).size() > 0 ? 1 : 0;
    }

    Str EngineFileSystem::getPackageFileName (int i, const char* name) const
    {
        if (i >= 0 && i < getNumPackages())
        {
            const Str key = normalise (name);
            const Str found = key.size() > 0 ? findFileKey (packages[(std::size_t) i].files, key.get()) : Str();

            if (found.size() > 0)
                return found;
        }

        return Str (name != nullptr ? name : "");
    }

    void EngineFileSystem::clearPackages()
    {
        index.clear();

        for (MountedPackage& mounted : packages)
            if (! isExternPackage (mounted.package))
                delete mounted.package;

        packages.clear();
    }

    int EngineFileSystem::addExternPackage (const char* path, const char* kind)
    {
        auto* current = dynamic_cast<EngineFileSystem*> (FileSystem::getCurrent());

        if (current == nullptr || ! current->loadPackage (path, kind))
            return 0;

        externPackages().push_back ({ Str (path), current->packages.back().package });
        return 1;
    }

    void EngineFileSystem::registerExternPackage (const char* path, Package* package)
    {
        externPackages().push_back ({ Str (path), package });
    }

    int EngineFileSystem::isExternPackage (const Package* package)
    {
        for (const ExternPackage& p : externPackages())
            if (p.package == package)
                return 1;

        return 0;
    }

    void EngineFileSystem::clearExternPackages()
    {
        std::vector<ExternPackage> registry;
        registry.swap (externPackages());

        // The current file system must not keep reading (or later delete) what goes away here.
        if (auto* current = dynamic_cast<EngineFileSystem*> (FileSystem::getCurrent()))
        {
            for (const ExternPackage& p : registry)
            {
                auto& mounted = current->packages;
                mounted.erase (std::remove_if (mounted.begin(), mounted.end(),
                                               [&p] (const MountedPackage& m) { return m.package == p.package; }),
                               mounted.end());
            }
        }

        for (ExternPackage& p : registry)
            delete p.package;
    }

    //==============================================================================
    int EngineFileSystem::loadFile (const char* name, int priority, float weight)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        const char* path = findFile (index, key.get());

        if (path == nullptr)
            return 0;

        const ScopedSpinLock hold (lock);

        if (inFlight == key)
            return Log::error ("FileSystem::loadFile(): \"%s\" file is already processed\n", key.get()) & 0;

        if (queued.find (key) != queued.end())
            return Log::error ("FileSystem::loadFile(): \"%s\" file is already queued\n", key.get()) & 0;

        if (loaded.find (key) != loaded.end())
            return Log::error ("FileSystem::loadFile(): \"%s\" file is already loaded\n", key.get()) & 0;

        QueueRecord& record = queued[key];
        record.path = diskPath (path);
        record.priority = priority;
        record.forced = 0;
        record.stamp = getFrame();
        record.weight = weight;
        return 1;
    }

    int EngineFileSystem::forceFile (const char* name)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        const ScopedSpinLock hold (lock);
        const auto found = queued.find (key);

        if (found == queued.end())
            return 0;

        found->second.priority = forcedPriority;
        found->second.forced = 1;
        found->second.stamp = getFrame();
        return 1;
    }

    int EngineFileSystem::checkFile (const char* name)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        const ScopedSpinLock hold (lock);

        if (inFlight == key || loaded.find (key) != loaded.end())
            return 1;

        const auto found = queued.find (key);

        if (found == queued.end())
            return 0;

        found->second.stamp = getFrame();
        return 1;
    }

    int EngineFileSystem::validateFile (const char* name)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        const ScopedSpinLock hold (lock);
        return loaded.find (key) != loaded.end() ? 1 : 0;
    }

    int EngineFileSystem::removeFile (const char* name)
    {
        const Str key = normalise (name);

        if (key.size() == 0)
            return 0;

        for (;;)
        {
            {
                const ScopedSpinLock hold (lock);

                if (inFlight != key)
                {
                    if (queued.erase (key) > 0)
                        return 1;

                    return loaded.erase (key) > 0 ? 1 : 0;
                }
            }

            // The loader is reading it: wait until it files the result.
            while (validateFile (key.get()) == 0)
                std::this_thread::yield();
        }
    }

    void EngineFileSystem::processQueue()
    {
        bool chosen = false;

        {
            const ScopedSpinLock hold (lock);

            if (! queued.empty())
            {
                auto choice = queued.end();

                for (auto e = queued.begin(); e != queued.end(); ++e)
                {
                    if (e->second.forced)
                    {
                        choice = e;
                        break;
                    }
                }

                if (choice == queued.end())
                {
                    std::int64_t held = 0;

                    for (const auto& e : loaded)
                        held += e.second.size;

                    if (held < (std::int64_t) filesystem_memory.value * (1 << 20))
                    {
                        choice = queued.begin();
                        int p = choice->second.priority;
                        int s = choice->second.stamp;
                        float w = choice->second.weight;

                        for (auto e = std::next (queued.begin()); e != queued.end(); ++e)
                        {
                            if (e->second.priority < p)
                                continue;

                            p = e->second.priority;

                            if (e->second.stamp > s)
                                continue;

                            s = e->second.stamp;

                            if (w > e->second.weight)
                                continue;

                            w = e->second.weight;
                            choice = e;
                        }
                    }
                    else if (! loaded.empty())
                    {
                        int oldest = getFrame();
                        auto evict = loaded.end();

                        for (auto e = loaded.begin(); e != loaded.end(); ++e)
                        {
                            if (oldest >= e->second.stamp)
                            {
                                evict = e;
                                oldest = e->second.stamp;
                            }
                        }

                        if (evict != loaded.end())
                            loaded.erase (evict);
                    }
                }

                if (choice != queued.end())
                {
                    inFlight = choice->first;
                    working = std::move (choice->second);
                    queued.erase (choice);
                    chosen = true;
                }
            }
        }

        if (! chosen)
        {
            sleepMilliseconds (1);
            return;
        }

        std::unique_ptr<FileInterface> file (FileMap::open (working.path.get()));

        if (file == nullptr)
            file.reset (FileStdio::open (working.path.get(), "rb"));

        long long count = -1;

        if (file != nullptr)
        {
            const std::int64_t size = file->getSize();

            if (size >= 0 && size <= INT32_MAX)
            {
                {
                    const ScopedSpinLock hold (lock);
                    working.size = (int) size;
                    working.bytes.reset (new unsigned char[(std::size_t) (size > 0 ? size : 1)]);
                }

                count = (long long) file->read (working.bytes.get(), 1, (std::size_t) size);
            }

            file.reset();
        }

        if (filesystem_delay.value > 0.0f)
            sleepMilliseconds ((int) (filesystem_delay.value * 1000000.0f) / 1000);

        bool empty = false;

        {
            const ScopedSpinLock hold (lock);
            working.stamp = getFrame();

            if (count != working.size || working.bytes == nullptr)
            {
                working.bytes.reset();
                working.size = 0;
            }

            loaded[inFlight] = std::move (working);
            working = QueueRecord();
            inFlight = Str();
            empty = queued.empty();
        }

        if (empty)
            sleepMilliseconds (1);
    }

    int EngineFileSystem::startLoader()
    {
        if (loader == nullptr)
            loader = std::make_unique<FileSystemThread> (*this);

        return loader->start();
    }

    void EngineFileSystem::shutdown()
    {
        stopLoader();
        freeTables();
    }

    int EngineFileSystem::stopLoader()
    {
        // Empty the queue and wait for the file in flight; the loader then has nothing left to
        // choose, so it can be stopped without holding the lock it needs to finish a step.
        for (;;)
        {
            {
                const ScopedSpinLock hold (lock);
                queued.clear();

                if (inFlight.size() == 0)
                    break;
            }

            std::this_thread::yield();
        }

        if (loader == nullptr)
            return 0;

        const int wasRunning = loader->stop();
        loader.reset();
        return wasRunning;
    }

    void EngineFileSystem::freeTables()
    {
        const ScopedSpinLock hold (lock);
        bufferFiles.clear();
        cacheFiles.clear();
        queued.clear();
        loaded.clear();
        working = QueueRecord();
        inFlight = Str();
    }

    void EngineFileSystem::printQueue()
    {
        const ScopedSpinLock hold (lock);
        const int frame = getFrame();

        if (inFlight.size() > 0)
            Log::message ("%s is processed\n", inFlight.get());

        for (const auto& e : queued)
            Log::message ("%s is queued %d %d\n", e.first.get(), e.second.priority, frame - e.second.stamp);

        for (const auto& e : loaded)
            Log::message ("%s is loaded\n", e.first.get());
    }
}
