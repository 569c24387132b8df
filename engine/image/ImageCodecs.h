#pragma once

namespace kvn
{
    /** The table of block codecs that Image::compress and Image::decompress call: one 4x4 block
        in, one block out. The block codec unit installs its kernels here; a slot left empty makes
        compress and decompress refuse the formats that need it.

        Block encoders read the valid part (width x height, at most 4x4) of a block of pixels:
        src points at the first channel they use, pixel_step and row_step are byte steps.
        Decoders write only the valid pixels, in the same addressing.
    */
    class ImageCodecs
    {
    public:
        enum Kind
        {
            S3TC_COLOR = 0,     // channels 0-2 (decoder writes four channels, alpha 0 or 255)
            EXPLICIT_ALPHA,     // one channel, 4 bits a texel
            BC4,                // one channel
            ETC1,               // channels 0-2
            ETC2,               // channels 0-2
            EAC,                // one channel
            ATC_COLOR,          // channels 0-2
            NUM_KINDS
        };

        using Encoder = void (*) (unsigned char* block, const unsigned char* src, int pixel_step, int row_step,
                                  int width, int height, const int* weights);
        using Decoder = void (*) (unsigned char* dst, const unsigned char* block, int pixel_step, int row_step,
                                  int width, int height);

        /** PVRTC works on a whole slice: padded size pw x ph, true size w x h of RGBA8 pixels. */
        using SliceEncoder = void (*) (unsigned char* dst, const unsigned char* src, int pw, int ph, int w, int h,
                                       const int* weights);
        using SliceDecoder = void (*) (unsigned char* dst, const unsigned char* src, int pw, int ph, int w, int h);

        static void setEncoder (Kind kind, Encoder encoder) noexcept;
        static void setDecoder (Kind kind, Decoder decoder) noexcept;
        static void setPvrtc (SliceEncoder encoder, SliceDecoder decoder) noexcept;

        static Encoder getEncoder (Kind kind) noexcept;
        static Decoder getDecoder (Kind kind) noexcept;
        static SliceEncoder getPvrtcEncoder() noexcept;
        static SliceDecoder getPvrtcDecoder() noexcept;
    };
}
