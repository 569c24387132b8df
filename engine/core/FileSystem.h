#pragma once

#include "engine/core/FileInterface.h"

namespace kvn
{
    /** The engine's file system as the base library sees it: the place files are opened by
        name. The engine object installs its own (cached copies, mounted packages, then the
        disk); until then files come straight from the disk.
    */
    class FileSystem
    {
    public:
        virtual ~FileSystem() = default;

        /** Opens a file by name with mode "rb" or "wb"; the caller owns and deletes the result,
            which is null when the file cannot be opened. */
        virtual FileInterface* getFile (const char* name, const char* mode);

        /** Starts the background loader's thread; 1 when it was started (a file system
            without a loader gives 0). */
        virtual int startLoader()                   { return 0; }

        /** Stops the background loader's thread once nothing is in flight; 1 when it ran. */
        virtual int stopLoader()                    { return 0; }

        /** The installed file system, or null before the engine installs one. */
        static FileSystem* getCurrent() noexcept;

        /** Installs a file system (null: none); the caller keeps ownership. */
        static void setCurrent (FileSystem* fileSystem) noexcept;
    };
}
