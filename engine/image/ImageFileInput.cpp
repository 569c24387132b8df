#include "engine/image/ImageFileInput.h"
#include "engine/image/Image.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace kvn
{
    ImageFileInput::ImageFileInput (const char* ownerName, const char* fileName)
        : owner (ownerName), name (fileName != nullptr ? fileName : "")
    {
    }

    bool ImageFileInput::open()
    {
        if (file.open (name, "rb"))
            return true;
        Log::error ("%s(): can't open \"%s\" file\n", owner, name);
        failed = true;
        return false;
    }

    bool ImageFileInput::fail (const char* text)
    {
        if (! failed)
        {
            char line[512];
            std::snprintf (line, sizeof (line), "%s(): ", owner);
            std::string message (line);
            std::snprintf (line, sizeof (line), text, name);
            message += line;
            Log::error ("%s\n", message.c_str());
        }
        failed = true;
        return false;
    }

    bool ImageFileInput::read (void* dest, std::size_t size)
    {
        if (size == 0)
            return true;
        if (file.read (dest, 1, size) != size)
            return failShort();
        return true;
    }

    std::size_t ImageFileInput::readSome (void* dest, std::size_t size)
    {
        return size == 0 ? 0 : file.read (dest, 1, size);
    }

    bool ImageFileInput::readU8 (std::uint32_t& value)
    {
        unsigned char b;
        if (! read (&b, 1))
            return false;
        value = b;
        return true;
    }

    bool ImageFileInput::readU16 (std::uint32_t& value)
    {
        unsigned char b[2];
        if (! read (b, 2))
            return false;
        value = (std::uint32_t) b[0] | (std::uint32_t) b[1] << 8;
        return true;
    }

    bool ImageFileInput::readU32 (std::uint32_t& value)
    {
        unsigned char b[4];
        if (! read (b, 4))
            return false;
        value = (std::uint32_t) b[0] | (std::uint32_t) b[1] << 8 | (std::uint32_t) b[2] << 16 | (std::uint32_t) b[3] << 24;
        return true;
    }

    bool ImageFileInput::readU16Big (std::uint32_t& value)
    {
        unsigned char b[2];
        if (! read (b, 2))
            return false;
        value = (std::uint32_t) b[0] << 8 | (std::uint32_t) b[1];
        return true;
    }

    bool ImageFileInput::readU32Big (std::uint32_t& value)
    {
        unsigned char b[4];
        if (! read (b, 4))
            return false;
        value = (std::uint32_t) b[0] << 24 | (std::uint32_t) b[1] << 16 | (std::uint32_t) b[2] << 8 | (std::uint32_t) b[3];
        return true;
    }

    int ImageFileInput::getByte()
    {
        unsigned char b;
        return file.read (&b, 1, 1) == 1 ? b : -1;
    }

    std::int64_t ImageFileInput::tell()
    {
        FileInterface* f = file.getFile();
        return f != nullptr ? f->tell() : 0;
    }

    std::int64_t ImageFileInput::bytesLeft()
    {
        FileInterface* f = file.getFile();
        if (f == nullptr)
            return 0;
        const std::int64_t left = f->getSize() - f->tell();
        return left > 0 ? left : 0;
    }

    bool ImageFileInput::skip (std::int64_t bytes)
    {
        if (bytes < 0 || bytes > bytesLeft())
            return failShort();
        FileInterface* f = file.getFile();
        if (f == nullptr || ! f->seekCur (bytes))
            return failShort();
        return true;
    }

    bool ImageFileInput::seek (std::int64_t position)
    {
        FileInterface* f = file.getFile();
        if (f == nullptr || position < 0 || position > f->getSize() || ! f->seekSet (position))
            return failShort();
        return true;
    }

    bool ImageFileInput::checkSize (unsigned __int128 bytes, bool plain, int width, int height)
    {
        if (width < 1 || height < 1 || bytes > Image::maxLevelSize || bytes > maxBytes
            || (plain && bytes > (unsigned __int128) bytesLeft()))
        {
            if (! failed)
                Log::error ("%s(): bad size %dx%d in \"%s\" file\n", owner, width, height, name);
            failed = true;
            return false;
        }
        return true;
    }
}
