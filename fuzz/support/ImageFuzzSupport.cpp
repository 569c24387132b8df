#include "support/ImageFuzzSupport.h"

#include "engine/image/Image.h"
#include "engine/image/SoundFile.h"

#include <memory>
#include <vector>

namespace kvn::fuzz
{
    void loadImage (const char* name, const std::uint8_t* data, std::size_t size)
    {
        MemoryFileSystem fileSystem;
        fileSystem.files[name] = std::vector<unsigned char> (data, data + size);

        Image image;
        if (! image.load (name))
            return;
        if (image.getSize() > ((std::size_t) 1 << 22))
            return;
        Image copy = image;
        if (copy.convertToFormat (IMAGE_FORMAT_RGBA8) || copy.convertToFormat (IMAGE_FORMAT_RGBA32F))
            copy.createMipmaps();
        image.flipY();
    }

    void loadSound (const char* name, const std::uint8_t* data, std::size_t size)
    {
        MemoryFileSystem fileSystem;
        fileSystem.files[name] = std::vector<unsigned char> (data, data + size);

        std::unique_ptr<SoundFile> sound (SoundFile::load (name));
        if (sound == nullptr)
            return;
        unsigned char buffer[4096];
        sound->seek (0.5f);
        sound->tell();
        // A short file still reports the asked count, so the walk is bounded by the data size.
        for (std::uint64_t done = 0; done < sound->getSize();)
        {
            const std::size_t got = sound->read (buffer, sizeof (buffer));
            if (got == 0)
                break;
            done += got;
        }
    }
}
