#include "engine/image/VideoFile.h"

#include "engine/core/Log.h"

namespace kvn
{
    VideoFile* VideoFile::load (const char* name)
    {
        Log::error ("VideoFile::load(): unknown type of \"%s\" file\n", name != nullptr ? name : "");
        return nullptr;
    }
}
