#include "engine/image/SoundFile.h"
#include "engine/image/SoundFileWav.h"

#include "engine/core/Log.h"

#include <cstring>
#include <memory>

namespace kvn
{
    SoundFile* SoundFile::load (const char* name)
    {
        const char* extension = name != nullptr ? std::strrchr (name, '.') : nullptr;
        if (extension == nullptr || (std::strcmp (extension, ".wav") != 0 && std::strcmp (extension, ".WAV") != 0))
        {
            Log::error ("SoundFile::load(): unknown type of \"%s\" file\n", name != nullptr ? name : "");
            return nullptr;
        }
        auto wav = std::make_unique<SoundFileWav>();
        if (! wav->load (name))
            return nullptr;
        return wav.release();
    }
}
