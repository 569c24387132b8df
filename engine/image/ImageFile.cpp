#include "engine/image/ImageFile.h"
#include "engine/image/Image.h"
#include "engine/image/ImageFileDDS.h"
#include "engine/image/ImageFileHDR.h"
#include "engine/image/ImageFileJPEG.h"
#include "engine/image/ImageFilePNG.h"
#include "engine/image/ImageFilePPM.h"
#include "engine/image/ImageFilePSD.h"
#include "engine/image/ImageFileSGI.h"
#include "engine/image/ImageFileTGA.h"

#include "engine/core/Log.h"

#include <cstring>
#include <initializer_list>

namespace kvn
{
    const char* ImageFile::getExtension (const char* name) noexcept
    {
        return name != nullptr ? std::strrchr (name, '.') : nullptr;
    }

    namespace
    {
        bool extensionIs (const char* extension, std::initializer_list<const char*> names) noexcept
        {
            if (extension == nullptr)
                return false;
            for (const char* n : names)
                if (std::strcmp (extension, n) == 0)
                    return true;
            return false;
        }
    }

    int ImageFile::load (Image& image, const char* name)
    {
        image.clear();
        const char* e = getExtension (name);
        if (extensionIs (e, { ".tga", ".TGA" }))
            return ImageFileTGA::load (image, name);
        if (extensionIs (e, { ".jpg", ".JPG" }))
            return ImageFileJPEG::load (image, name);
        if (extensionIs (e, { ".png", ".PNG" }))
            return ImageFilePNG::load (image, name);
        if (extensionIs (e, { ".dds", ".DDS" }))
            return ImageFileDDS::load (image, name);
        if (extensionIs (e, { ".psd", ".PSD" }))
            return ImageFilePSD::load (image, name);
        if (extensionIs (e, { ".ppm", ".PPM", ".pgm", ".PGM" }))
            return ImageFilePPM::load (image, name);
        if (extensionIs (e, { ".hdr", ".HDR" }))
            return ImageFileHDR::load (image, name);
        if (extensionIs (e, { ".sgi", ".SGI", ".bw", ".la", ".int", ".inta", ".rgb", ".rgba", ".BW", ".LA", ".INT", ".INTA", ".RGB", ".RGBA" }))
            return ImageFileSGI::load (image, name);
        Log::error ("ImageFile::load(): unknown format of \"%s\" file\n", name != nullptr ? name : "");
        return 0;
    }

    int ImageFile::load (Image& image, const char* name, int offset)
    {
        image.clear();
        if (extensionIs (getExtension (name), { ".dds", ".DDS" }))
            return ImageFileDDS::load (image, name, offset);
        return 0;
    }

    int ImageFile::info (Image& image, const char* name)
    {
        image.clear();
        if (extensionIs (getExtension (name), { ".dds", ".DDS" }))
            return ImageFileDDS::info (image, name);
        return 0;
    }

    int ImageFile::save (const Image& image, const char* name, float quality)
    {
        if (! image.isLoaded())
        {
            Log::error ("ImageFile::save(): image is not loaded\n");
            return 0;
        }
        const char* e = getExtension (name);
        if (extensionIs (e, { ".tga", ".TGA" }))
            return ImageFileTGA::save (image, name);
        if (extensionIs (e, { ".jpg", ".JPG" }))
            return ImageFileJPEG::save (image, name, quality);
        if (extensionIs (e, { ".png", ".PNG" }))
            return ImageFilePNG::save (image, name);
        if (extensionIs (e, { ".dds", ".DDS" }))
            return ImageFileDDS::save (image, name);
        if (extensionIs (e, { ".psd", ".PSD" }))
            return ImageFilePSD::save (image, name);
        Log::error ("ImageFile::save(): unknown format of \"%s\" file\n", name != nullptr ? name : "");
        return 0;
    }
}
