#include "engine/image/ImageFileJPEG.h"
#include "engine/image/Image.h"
#include "engine/image/ImageFileInput.h"
#include "engine/image/ImageFileOutput.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace kvn
{
    namespace
    {
        constexpr std::size_t jpegBufferSize = 4096;

        struct JpegError
        {
            jpeg_error_mgr manager;
            std::jmp_buf recovery;
        };

        void jpegOutputMessage (j_common_ptr info)
        {
            char text[JMSG_LENGTH_MAX];
            (*info->err->format_message) (info, text);
            Log::error ("ImageFileJPEG::output_message(): %s\n", text);
        }

        [[noreturn]] void jpegErrorExit (j_common_ptr info)
        {
            (*info->err->output_message) (info);
            std::longjmp (reinterpret_cast<JpegError*> (info->err)->recovery, 1);
        }

        struct JpegDestination
        {
            jpeg_destination_mgr manager;
            JOCTET buffer[jpegBufferSize];
            ImageFileOutput* out;
        };

        void jpegInitDestination (j_compress_ptr info)
        {
            auto* dest = reinterpret_cast<JpegDestination*> (info->dest);
            dest->manager.next_output_byte = dest->buffer;
            dest->manager.free_in_buffer = jpegBufferSize;
        }

        boolean jpegEmptyOutputBuffer (j_compress_ptr info)
        {
            auto* dest = reinterpret_cast<JpegDestination*> (info->dest);
            if (! dest->out->write (dest->buffer, jpegBufferSize))
                ERREXIT (info, JERR_FILE_WRITE);
            dest->manager.next_output_byte = dest->buffer;
            dest->manager.free_in_buffer = jpegBufferSize;
            return TRUE;
        }

        void jpegTermDestination (j_compress_ptr info)
        {
            auto* dest = reinterpret_cast<JpegDestination*> (info->dest);
            const std::size_t count = jpegBufferSize - dest->manager.free_in_buffer;
            if (count > 0 && ! dest->out->write (dest->buffer, count))
                ERREXIT (info, JERR_FILE_WRITE);
        }

        struct JpegSource
        {
            jpeg_source_mgr manager;
            JOCTET buffer[jpegBufferSize];
            ImageFileInput* in;
            bool started;
        };

        void jpegInitSource (j_decompress_ptr) {}
        void jpegTermSource (j_decompress_ptr) {}

        boolean jpegFillInputBuffer (j_decompress_ptr info)
        {
            auto* src = reinterpret_cast<JpegSource*> (info->src);
            std::size_t count = src->in->readSome (src->buffer, jpegBufferSize);
            if (count == 0)
            {
                if (! src->started)
                    ERREXIT (info, JERR_INPUT_EMPTY);
                WARNMS (info, JWRN_JPEG_EOF);
                src->buffer[0] = 0xff;
                src->buffer[1] = JPEG_EOI;
                count = 2;
            }
            src->started = true;
            src->manager.next_input_byte = src->buffer;
            src->manager.bytes_in_buffer = count;
            return TRUE;
        }

        void jpegSkipInputData (j_decompress_ptr info, long count)
        {
            auto* src = reinterpret_cast<JpegSource*> (info->src);
            if (count <= 0)
                return;
            while (count > (long) src->manager.bytes_in_buffer)
            {
                count -= (long) src->manager.bytes_in_buffer;
                jpegFillInputBuffer (info);
            }
            src->manager.next_input_byte += count;
            src->manager.bytes_in_buffer -= (std::size_t) count;
        }
    }

    int ImageFileJPEG::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFileJPEG::load", name);
        if (! in.open())
            return 0;

        jpeg_decompress_struct info;
        JpegError error;
        info.err = jpeg_std_error (&error.manager);
        error.manager.output_message = jpegOutputMessage;
        error.manager.error_exit = jpegErrorExit;

        if (setjmp (error.recovery))
        {
            Log::error ("ImageFileJPEG::load(): can't load \"%s\" file\n", name);
            jpeg_destroy_decompress (&info);
            image.clear();
            return 0;
        }

        jpeg_create_decompress (&info);
        auto* src = static_cast<JpegSource*> ((*info.mem->alloc_small) ((j_common_ptr) &info, JPOOL_PERMANENT, sizeof (JpegSource)));
        src->manager.init_source = jpegInitSource;
        src->manager.fill_input_buffer = jpegFillInputBuffer;
        src->manager.skip_input_data = jpegSkipInputData;
        src->manager.resync_to_restart = jpeg_resync_to_restart;
        src->manager.term_source = jpegTermSource;
        src->manager.bytes_in_buffer = 0;
        src->manager.next_input_byte = nullptr;
        src->in = &in;
        src->started = false;
        info.src = &src->manager;

        jpeg_read_header (&info, TRUE);
        // Refuse absurd sizes before the decoder allocates for them.
        const std::uint64_t bytes = (std::uint64_t) info.image_width * info.image_height * (std::uint64_t) std::max (info.num_components, 1);
        if (! in.checkSize (bytes, false, (int) info.image_width, (int) info.image_height))
        {
            jpeg_destroy_decompress (&info);
            return 0;
        }
        jpeg_start_decompress (&info);

        if (info.output_components != 1 && info.output_components != 3)
        {
            Log::error ("ImageFileJPEG::load(): unsupported format in \"%s\" file\n", name);
            jpeg_abort_decompress (&info);
            jpeg_destroy_decompress (&info);
            return 0;
        }

        image.create2D ((int) info.output_width, (int) info.output_height,
                        info.output_components == 1 ? IMAGE_FORMAT_R8 : IMAGE_FORMAT_RGB8, 1, 0, 1);
        const std::size_t stride = (std::size_t) info.output_width * (std::size_t) info.output_components;
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = image.getData() + (std::size_t) info.output_scanline * stride;
            jpeg_read_scanlines (&info, &row, 1);
        }
        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return 1;
    }

    int ImageFileJPEG::save (const Image& image, const char* name, float quality)
    {
        if (image.getType() != IMAGE_2D)
        {
            Log::error ("ImageFileJPEG::save(): bad image type %s\n", image.getTypeName());
            return 0;
        }
        if (image.getFormat() != IMAGE_FORMAT_R8 && image.getFormat() != IMAGE_FORMAT_RGB8)
        {
            Log::error ("ImageFileJPEG::save(): can't save %s format into the \"%s\" file\n", image.getFormatName(), name);
            return 0;
        }

        ImageFileOutput out ("ImageFileJPEG::save", name);
        if (! out.create())
            return 0;

        jpeg_compress_struct info;
        JpegError error;
        info.err = jpeg_std_error (&error.manager);
        error.manager.output_message = jpegOutputMessage;
        error.manager.error_exit = jpegErrorExit;

        if (setjmp (error.recovery))
        {
            Log::error ("ImageFileJPEG::save(): can't save \"%s\" file\n", name);
            jpeg_destroy_compress (&info);
            out.abandon();
            return 0;
        }

        jpeg_create_compress (&info);
        info.image_width = (JDIMENSION) std::max (image.getWidth(), 1);
        info.image_height = (JDIMENSION) std::max (image.getHeight(), 1);
        const bool gray = image.getFormat() == IMAGE_FORMAT_R8;
        info.input_components = gray ? 1 : 3;
        info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;

        auto* dest = static_cast<JpegDestination*> ((*info.mem->alloc_small) ((j_common_ptr) &info, JPOOL_PERMANENT, sizeof (JpegDestination)));
        dest->manager.init_destination = jpegInitDestination;
        dest->manager.empty_output_buffer = jpegEmptyOutputBuffer;
        dest->manager.term_destination = jpegTermDestination;
        dest->out = &out;
        info.dest = &dest->manager;

        jpeg_set_defaults (&info);
        jpeg_set_quality (&info, (int) (quality * 100.0f), TRUE);
        jpeg_start_compress (&info, TRUE);
        const std::size_t stride = (std::size_t) image.getWidth() * (std::size_t) info.input_components;
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row = image.getData() + (std::size_t) info.next_scanline * stride;
            jpeg_write_scanlines (&info, &row, 1);
        }
        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);
        return out.commit() ? 1 : 0;
    }
}
