#include "engine/image/ImageFileOutput.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <unistd.h>

namespace kvn
{
    ImageFileOutput::ImageFileOutput (const char* ownerName, const char* fileName)
        : owner (ownerName), name (fileName != nullptr ? fileName : "")
    {
        temporary = name + ".tmp" + std::to_string ((long) ::getpid());
    }

    ImageFileOutput::~ImageFileOutput()
    {
        if (created && ! committed)
        {
            file.close();
            std::remove (temporary.c_str());
        }
    }

    bool ImageFileOutput::create()
    {
        if (file.open (temporary.c_str(), "wb"))
        {
            created = true;
            return true;
        }
        Log::error ("%s(): can't create \"%s\" file\n", owner, name.c_str());
        failed = true;
        return false;
    }

    bool ImageFileOutput::failWrite()
    {
        if (! failed)
            Log::error ("%s(): can't write \"%s\" file\n", owner, name.c_str());
        failed = true;
        return false;
    }

    bool ImageFileOutput::write (const void* data, std::size_t size)
    {
        if (failed)
            return false;
        if (size == 0)
            return true;
        if (file.write (data, 1, size) != size)
            return failWrite();
        return true;
    }

    bool ImageFileOutput::writeU8 (std::uint32_t v)
    {
        const unsigned char b = (unsigned char) v;
        return write (&b, 1);
    }

    bool ImageFileOutput::writeU16 (std::uint32_t v)
    {
        const unsigned char b[2] = { (unsigned char) v, (unsigned char) (v >> 8) };
        return write (b, 2);
    }

    bool ImageFileOutput::writeU32 (std::uint32_t v)
    {
        const unsigned char b[4] = { (unsigned char) v, (unsigned char) (v >> 8), (unsigned char) (v >> 16), (unsigned char) (v >> 24) };
        return write (b, 4);
    }

    bool ImageFileOutput::writeU16Big (std::uint32_t v)
    {
        const unsigned char b[2] = { (unsigned char) (v >> 8), (unsigned char) v };
        return write (b, 2);
    }

    bool ImageFileOutput::writeU32Big (std::uint32_t v)
    {
        const unsigned char b[4] = { (unsigned char) (v >> 24), (unsigned char) (v >> 16), (unsigned char) (v >> 8), (unsigned char) v };
        return write (b, 4);
    }

    bool ImageFileOutput::commit()
    {
        if (failed)
            return false;
        FileInterface* f = file.getFile();
        if (f == nullptr || f->flush() < 0)
            return failWrite();
        file.close();
        if (std::rename (temporary.c_str(), name.c_str()) != 0)
        {
            std::remove (temporary.c_str());
            committed = true;
            Log::error ("%s(): can't create \"%s\" file\n", owner, name.c_str());
            failed = true;
            return false;
        }
        committed = true;
        return true;
    }
}
