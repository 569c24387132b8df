#include "engine/image/ImageFilePNG.h"
#include "engine/image/Image.h"
#include "engine/image/ImageFileInput.h"
#include "engine/image/ImageFileOutput.h"

#include "engine/core/Log.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kvn
{
    namespace
    {
        struct PngReadState
        {
            ImageFileInput* in;
            bool shortRead = false;
        };

        void pngReadData (png_structp png, png_bytep data, png_size_t length)
        {
            auto* state = static_cast<PngReadState*> (png_get_io_ptr (png));
            if (state->in->readSome (data, length) != length)
            {
                state->shortRead = true;
                png_error (png, "file is cut short");
            }
        }

        void pngWriteData (png_structp png, png_bytep data, png_size_t length)
        {
            auto* out = static_cast<ImageFileOutput*> (png_get_io_ptr (png));
            if (! out->write (data, length))
                png_error (png, "write failed");
        }

        void pngFlush (png_structp png)
        {
            auto* out = static_cast<ImageFileOutput*> (png_get_io_ptr (png));
            if (FileInterface* f = out->getFile().getFile())
                if (f->flush() < 0)
                    png_error (png, "flush failed");
        }

        struct PngError
        {
            char text[256] = {};
        };

        void pngErrorHook (png_structp png, png_const_charp message)
        {
            if (auto* error = static_cast<PngError*> (png_get_error_ptr (png)))
                std::snprintf (error->text, sizeof (error->text), "%s", message);
            png_longjmp (png, 1);
        }

        void pngWarningHook (png_structp, png_const_charp)
        {
        }

        struct PngFormat
        {
            int colourType, depth, format;
        };

        const PngFormat pngFormats[] = {
            { PNG_COLOR_TYPE_GRAY, 8, IMAGE_FORMAT_R8 }, { PNG_COLOR_TYPE_GRAY, 16, IMAGE_FORMAT_R16 },
            { PNG_COLOR_TYPE_GRAY_ALPHA, 8, IMAGE_FORMAT_RG8 }, { PNG_COLOR_TYPE_GRAY_ALPHA, 16, IMAGE_FORMAT_RG16 },
            { PNG_COLOR_TYPE_RGB, 8, IMAGE_FORMAT_RGB8 }, { PNG_COLOR_TYPE_RGB, 16, IMAGE_FORMAT_RGB16 },
            { PNG_COLOR_TYPE_RGB_ALPHA, 8, IMAGE_FORMAT_RGBA8 }, { PNG_COLOR_TYPE_RGB_ALPHA, 16, IMAGE_FORMAT_RGBA16 },
        };
    }

    int ImageFilePNG::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFilePNG::load", name);
        if (! in.open())
            return 0;

        unsigned char signature[8];
        static const unsigned char pngSignature[8] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        if (in.readSome (signature, 8) != 8 || std::memcmp (signature, pngSignature, 8) != 0)
        {
            Log::error ("ImageFilePNG::load(): wrong signature in \"%s\" file\n", name);
            return 0;
        }

        PngError error;
        png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, &error, pngErrorHook, pngWarningHook);
        if (png == nullptr)
        {
            Log::error ("ImageFilePNG::load(): can't create read struct for \"%s\" file\n", name);
            return 0;
        }
        png_infop info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            Log::error ("ImageFilePNG::load(): can't create info struct for \"%s\" file\n", name);
            return 0;
        }

        PngReadState state { &in };
        std::vector<png_bytep> rows;

        if (setjmp (png_jmpbuf (png)))
        {
            png_destroy_read_struct (&png, &info, nullptr);
            image.clear();
            if (state.shortRead)
                in.failShort();
            else
                Log::error ("ImageFilePNG::load(): can't load \"%s\" file: %s\n", name, error.text);
            return 0;
        }

        png_set_read_fn (png, &state, pngReadData);
        png_set_sig_bytes (png, 8);
        // Refuse absurd sizes before libpng allocates for them.
        png_set_user_limits (png, 0x10000, 0x10000);
        png_read_info (png, info);

        png_uint_32 width, height;
        int depth, colourType;
        png_get_IHDR (png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
        if (depth < 8 || colourType == PNG_COLOR_TYPE_PALETTE || png_get_valid (png, info, PNG_INFO_tRNS))
            png_set_expand (png);
        if (depth == 16)
            png_set_swap (png);
        png_read_update_info (png, info);
        png_get_IHDR (png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);

        int format = -1;
        for (const auto& f : pngFormats)
            if (f.colourType == colourType && f.depth == depth)
                format = f.format;
        if (format < 0)
        {
            png_destroy_read_struct (&png, &info, nullptr);
            Log::error ("ImageFilePNG::load(): unsupported format %d %d in \"%s\" file\n", colourType, depth, name);
            return 0;
        }

        const std::uint64_t bytes = (std::uint64_t) width * height * (std::uint64_t) Image::getFormatPixelSize (format);
        if (! in.checkSize (bytes, false, (int) width, (int) height))
        {
            png_destroy_read_struct (&png, &info, nullptr);
            return 0;
        }

        image.create2D ((int) width, (int) height, format, 1, 0, 1);
        const std::size_t pitch = image.getPitch (0);
        rows.resize (height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = image.getData() + (std::size_t) y * pitch;
        png_read_image (png, rows.data());
        png_read_end (png, nullptr);
        png_destroy_read_struct (&png, &info, nullptr);
        return 1;
    }

    int ImageFilePNG::save (const Image& image, const char* name)
    {
        if (image.getType() != IMAGE_2D)
        {
            Log::error ("ImageFilePNG::save(): bad image type %s\n", image.getTypeName());
            return 0;
        }

        int colourType = -1, depth = 0;
        for (const auto& f : pngFormats)
        {
            if (f.format == image.getFormat())
            {
                colourType = f.colourType;
                depth = f.depth;
            }
        }
        if (colourType < 0)
        {
            Log::error ("ImageFilePNG::save(): can't save %s format into the \"%s\" file\n", image.getFormatName(), name);
            return 0;
        }

        ImageFileOutput out ("ImageFilePNG::save", name);
        if (! out.create())
            return 0;

        PngError error;
        png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, &error, pngErrorHook, pngWarningHook);
        png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
        if (info == nullptr)
        {
            png_destroy_write_struct (&png, nullptr);
            out.abandon();
            Log::error ("ImageFilePNG::save(): can't create info struct for \"%s\" file\n", name);
            return 0;
        }

        std::vector<png_bytep> rows;
        if (setjmp (png_jmpbuf (png)))
        {
            png_destroy_write_struct (&png, &info);
            if (! out.hasFailed())
                Log::error ("ImageFilePNG::save(): can't save \"%s\" file: %s\n", name, error.text);
            out.abandon();
            return 0;
        }

        const int width = std::max (image.getWidth(), 1), height = std::max (image.getHeight(), 1);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, depth, colourType,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_write_fn (png, &out, pngWriteData, pngFlush);
        png_write_info (png, info);
        if (depth == 16)
            png_set_swap (png);

        const std::size_t pitch = image.getPitch (0);
        rows.resize ((std::size_t) height);
        for (int y = 0; y < height; ++y)
            rows[(std::size_t) y] = image.getData() + (std::size_t) y * pitch;
        png_write_image (png, rows.data());
        png_write_end (png, nullptr);
        png_destroy_write_struct (&png, &info);
        return out.commit() ? 1 : 0;
    }
}
