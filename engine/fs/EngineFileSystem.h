#pragma once

#include "engine/core/Buffer.h"
#include "engine/core/FileSystem.h"
#include "engine/core/SpinLock.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"
#include "engine/fs/FilePathMap.h"
#include "engine/fs/MissingFileCache.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kvn
{
    class Package;
    class FileSystemThread;

    /** The engine's file system: the one place that decides where a named file comes from.

        getFile() looks, in order, at buffer files, cached copies, files the background loader
        has read ahead, the disk (the name itself, or an index of the data folder built by
        scanning it, with file-name modifiers such as "tex/wall.low.dds" for "tex/wall.dds"),
        and the mounted packages. Names are normalised first: with "filesystem_icase" on, ASCII
        letters are folded to lower case.

        Threads: the index, the modifiers and the packages belong to the engine's thread and
        take no lock. The buffer and cache tables, the loader's tables and every getFile() are
        guarded by the file-system lock, which the loader thread takes only to choose, size and
        file a read; it never reads the index.

        Bytes handed to opened files stay alive while those files are open, even when the
        buffer file or cache entry they came from is removed.
    */
    class EngineFileSystem : public FileSystem
    {
    public:
        /** Creates the file system with the packages' key (may be empty) and mounts every
            package of the process-wide extern registry. */
        explicit EngineFileSystem (const char* packageKey);

        /** Stops the loader, frees every table and unmounts the packages. */
        ~EngineFileSystem() override;

        EngineFileSystem (const EngineFileSystem&) = delete;
        EngineFileSystem& operator= (const EngineFileSystem&) = delete;

        /** Reads the settings, takes the engine's application and data paths (absolute, ending
            in "/"), mounts the registry packages added since construction and scans the data
            folder. 1 when any file was found. */
        int init (const char* applicationPath, const char* dataPath);

        /** Re-reads "filesystem_icase" and "filesystem_ignore". */
        void reloadSettings();

        /** Unmounts everything, re-reads the settings, mounts the registry and scans again. */
        void reload();

        //==============================================================================
        /** Opens name with a C library mode; the caller owns the result (null when not found). */
        FileInterface* getFile (const char* name, const char* mode) override;

        /** The modification time of name, -1 when none can be found, 0 for an empty name. */
        std::int64_t getMTime (const char* name);

        /** The key a name is normalised to. */
        Str normalise (const char* name) const;

        //==============================================================================
        void addModifier (const char* modifier);
        void removeModifier (const char* modifier);
        void clearModifiers();
        int getNumModifiers() const noexcept                { return modifiers.size(); }
        const char* getModifier (int index) const;

        //==============================================================================
        /** Number of index entries; every key sorted; whether name resolves to one; and its key. */
        int getNumFiles() const noexcept                    { return index.size(); }
        void getFileNames (Vector<Str>& names) const;
        int isFile (const char* name) const;
        Str getFileName (const char* name) const;

        /** Adds a folder (ending in "/") and everything below it to the index. */
        int scanDirectory (const char* path);

        /** Adds one file (or mounts a package, or follows a link file) to the index. */
        int addFile (const char* path);

        //==============================================================================
        /** Buffer files: writable files in memory, alive until removed. */
        int addBufferFile (const char* name);
        int removeBufferFile (const char* name);
        int isBufferFile (const char* name);

        /** Cached files: a read-only copy of a whole file, taken once. */
        int addCacheFile (const char* name);
        int removeCacheFile (const char* name);
        int isCacheFile (const char* name);

        //==============================================================================
        /** Opens the package at path as kind "res", "blob" or "zip" (null: the path's
            extension) and mounts it; 1 on success. */
        int loadPackage (const char* path, const char* kind = nullptr);

        /** Mounts an opened package under name; the file system owns it unless the extern
            registry does. */
        int addPackage (const char* name, Package* package);

        /** Unmounts the first package mounted under exactly this name. */
        int removePackage (const char* name);

        int findPackage (const char* name) const;
        int getNumPackages() const noexcept                 { return (int) packages.size(); }
        const char* getPackageName (int index) const;
        int getNumPackageFiles (int index) const;
        void getPackageFileNames (int index, Vector<Str>& names) const;
        int isPackageFile (int index, const char* name) const;
        Str getPackageFileName (int index, const char* name) const;

        /** Empties the index and unmounts every package. */
        void clearPackages();

        /** The process-wide extern registry: packages that outlive file system instances. */
        static int addExternPackage (const char* path, const char* kind = nullptr);
        static void registerExternPackage (const char* path, Package* package);
        static int isExternPackage (const Package* package);
        static void clearExternPackages();

        //==============================================================================
        /** Background loading: queue a file of the index, raise it to the front, poll it,
            and take it back out. */
        int loadFile (const char* name, int priority = 0, float weight = 0.0f);
        int forceFile (const char* name);
        int checkFile (const char* name);
        int validateFile (const char* name);
        int removeFile (const char* name);

        /** One step of the loader; the file-system thread calls it in a loop. */
        void processQueue();

        /** Starts the file-system thread; 1 when it was started. */
        int startLoader() override;

        /** Empties the queue, waits for the file in flight and stops the file-system thread
            (outside the lock its last step may need); 1 when it ran. */
        int stopLoader() override;

        /** Empties the queue, waits for the file in flight, stops the loader and frees the
            buffer, cache and loader tables. */
        void shutdown();

        /** The engine's frame number, stamped on queue entries. */
        void setFrame (int frame) noexcept                  { currentFrame.store (frame); }
        int getFrame() const noexcept                       { return currentFrame.load(); }

        /** Priority of a forced queue entry. */
        static constexpr int forcedPriority = 1000000;

        /** The lock of the buffer, cache and loader tables. */
        SpinLock& getLock() noexcept                        { return lock; }

        /** A line per in-flight, queued and loaded file, as "filesystem_queue" prints them. */
        void printQueue();

    private:
        struct MountedPackage
        {
            Str name;
            Package* package = nullptr;
            FilePathMap files;
        };

        struct CacheEntry
        {
            std::shared_ptr<const unsigned char[]> bytes;
            int size = 0;
        };

        struct QueueRecord
        {
            Str path;
            int priority = 0;
            int forced = 0;
            int stamp = 0;
            float weight = 0.0f;
            std::unique_ptr<unsigned char[]> bytes;
            int size = 0;
        };

        const char* findFile (const FilePathMap& map, const char* key) const;
        Str findFileKey (const FilePathMap& map, const char* key) const;
        Str diskPath (const char* name) const;
        void foldCase (Str& key) const noexcept;
        FileInterface* getFileLocked (const Str& key, const char* mode);
        void mountRegistry (std::size_t from);
        int scan (const char* path, std::vector<Str>& visited);
        void freeTables();

        int icase = 0;
        Vector<Str> ignored;
        Str packageKey;
        Str applicationPath;
        Str dataPath;
        Str dataPrefix;
        Vector<Str> modifiers;
        FilePathMap index;
        MissingFileCache missingOnDisk;     // under the lock
        std::vector<MountedPackage> packages;
        std::map<Str, std::shared_ptr<Buffer>> bufferFiles;
        std::map<Str, CacheEntry> cacheFiles;

        SpinLock lock;
        std::atomic<int> currentFrame { 0 };
        std::map<Str, QueueRecord> queued;
        std::map<Str, QueueRecord> loaded;
        QueueRecord working;
        Str inFlight;
        std::unique_ptr<FileSystemThread> loader;
    };
}
