#pragma once

#include <cstddef>
#include <cstdint>

namespace juce
{
    class ImagePixelData;
}

namespace kvn
{
    /** Image types. */
    enum
    {
        IMAGE_2D = 0,
        IMAGE_3D,
        IMAGE_CUBE,
        IMAGE_2D_ARRAY,
        IMAGE_NUM_TYPES
    };

    /** Pixel formats: 8-bit 0-3, 16-bit 4-7, half 8-11, float 12-15, packed 16-19, blocks 20-33. */
    enum
    {
        IMAGE_FORMAT_R8 = 0,
        IMAGE_FORMAT_RG8,
        IMAGE_FORMAT_RGB8,
        IMAGE_FORMAT_RGBA8,
        IMAGE_FORMAT_R16,
        IMAGE_FORMAT_RG16,
        IMAGE_FORMAT_RGB16,
        IMAGE_FORMAT_RGBA16,
        IMAGE_FORMAT_R16F,
        IMAGE_FORMAT_RG16F,
        IMAGE_FORMAT_RGB16F,
        IMAGE_FORMAT_RGBA16F,
        IMAGE_FORMAT_R32F,
        IMAGE_FORMAT_RG32F,
        IMAGE_FORMAT_RGB32F,
        IMAGE_FORMAT_RGBA32F,
        IMAGE_FORMAT_R5G6B5,
        IMAGE_FORMAT_RGBA4,
        IMAGE_FORMAT_RGB5A1,
        IMAGE_FORMAT_RGB10A2,
        IMAGE_FORMAT_DXT1,
        IMAGE_FORMAT_DXT3,
        IMAGE_FORMAT_DXT5,
        IMAGE_FORMAT_ATI1,
        IMAGE_FORMAT_ATI2,
        IMAGE_FORMAT_ETC1,
        IMAGE_FORMAT_ETC2,
        IMAGE_FORMAT_ETC5,
        IMAGE_FORMAT_EAC1,
        IMAGE_FORMAT_EAC2,
        IMAGE_FORMAT_ATC1,
        IMAGE_FORMAT_ATC3,
        IMAGE_FORMAT_ATC5,
        IMAGE_FORMAT_PVR4,
        IMAGE_NUM_FORMATS
    };

    /** Mipmap filters. */
    enum
    {
        IMAGE_FILTER_POINT = 0,
        IMAGE_FILTER_BOX
    };

    /** The engine's in-memory image: a 2D, 3D, cube or 2D-array image in one of 34 formats with
        one owned buffer holding every mipmap level of every layer.

        The buffer holds the layers one after another (cube faces +X, -X, +Y, -Y, +Z, -Z), each
        layer its levels from level 0 on, each level its slices, rows and pixels. Operations
        return 1 on success and 0 on failure, reporting each failure once through the engine log.
        An image has no lock: callers serialise changes.
    */
    class Image
    {
    public:
        /** One pixel: four components, read as integers or as floats depending on the format. */
        struct Pixel
        {
            union
            {
                std::uint32_t i[4];
                float f[4];
            };

            Pixel() noexcept : i { 0, 0, 0, 0 } {}
        };

        Image();
        explicit Image (const char* name);
        Image (const Image& other);
        virtual ~Image();

        Image& operator= (const Image& other);

        void clear();

        int create2D (int width, int height, int format, int num_mipmaps = 1, int clear = 1, int allocate = 1);
        int create3D (int width, int height, int depth, int format, int num_mipmaps = 1, int clear = 1, int allocate = 1);
        int createCube (int width, int height, int format, int num_mipmaps = 1, int clear = 1, int allocate = 1);
        int create2DArray (int width, int height, int num_layers, int format, int num_mipmaps = 1, int clear = 1, int allocate = 1);

        // Files (forwarded to ImageFile).
        int load (const char* name);
        int load (const char* name, int offset);
        int info (const char* name);
        int save (const char* name, float quality = 0.85f) const;

        /** Fills the image from a host bitmap (RGBA8, one level); 0 for a null or empty bitmap.
            Lives in the JUCE-side image library. */
        int loadJuceImage (juce::ImagePixelData* pixels);

        // Accessors.
        int isLoaded() const noexcept               { return data != nullptr ? 1 : 0; }
        int getType() const noexcept                { return type; }
        const char* getTypeName() const noexcept;
        int getFormat() const noexcept              { return format; }
        const char* getFormatName() const noexcept;
        int isRawFormat() const noexcept            { return (unsigned char) format <= IMAGE_FORMAT_RGB10A2 ? 1 : 0; }
        int isUCharFormat() const noexcept;
        int isUShortFormat() const noexcept         { return inRange (IMAGE_FORMAT_R16, IMAGE_FORMAT_RGBA16); }
        int isHalfFormat() const noexcept           { return inRange (IMAGE_FORMAT_R16F, IMAGE_FORMAT_RGBA16F); }
        int isFloatFormat() const noexcept          { return inRange (IMAGE_FORMAT_R32F, IMAGE_FORMAT_RGBA32F); }
        int isCombinedFormat() const noexcept       { return inRange (IMAGE_FORMAT_R5G6B5, IMAGE_FORMAT_RGB10A2); }
        int isCompressedFormat() const noexcept     { return inRange (IMAGE_FORMAT_DXT1, IMAGE_FORMAT_PVR4); }
        bool isCompressed() const noexcept          { return isCompressedFormat() != 0; }

        int getWidth (int level = 0) const noexcept;
        int getHeight (int level = 0) const noexcept;
        int getDepth (int level = 0) const noexcept;
        int getNumMipmaps() const noexcept          { return num_mipmaps; }
        int getNumLayers() const noexcept           { return num_layers; }
        int getPixelSize() const noexcept           { return getFormatPixelSize (format); }
        std::size_t getPitch (int level) const noexcept;
        std::size_t getMipmapSize (int level) const noexcept;
        std::size_t getOffset (int level) const noexcept;
        std::size_t getSize() const noexcept;
        unsigned char* getPixels (int level = 0) const noexcept;
        unsigned char* getPixels (int layer, int level) const noexcept;
        unsigned char* getData() const noexcept     { return data; }

        /** Size in bytes of one pixel (or 4x4 block) of a format; 0 outside the table. */
        static int getFormatPixelSize (int format) noexcept;
        static const char* getFormatName (int format) noexcept;
        static const char* getTypeName (int type) noexcept;

        /** Size of one level of one layer with the given level-0 sizes; 0 for an unknown format. */
        static std::size_t getLevelSize (int format, int width, int height, int depth, int level) noexcept;

        // Pixel access on level 0 (formats R8 to RGBA32F). Layer and face numbers out of range
        // are refused with the get/set messages.
        void get (int x, int y, std::size_t offset, Pixel& pixel) const;
        void set (int x, int y, std::size_t offset, const Pixel& pixel);

        Pixel get2D (int x, int y) const;
        void set2D (int x, int y, const Pixel& pixel);
        void set2D (int x, int y, int r, int g, int b, int a);
        Pixel get3D (int x, int y, int z) const;
        Pixel get3D (int x, int y, int z, std::size_t offset) const;
        void set3D (int x, int y, int z, const Pixel& pixel);
        void set3D (int x, int y, int z, int r, int g, int b, int a);
        void set3D (int x, int y, int z, std::size_t offset, const Pixel& pixel);
        Pixel getCube (int x, int y, int face) const;
        void setCube (int x, int y, int face, const Pixel& pixel);
        void setCube (int x, int y, int face, int r, int g, int b);
        Pixel get2DArray (int x, int y, int layer) const;
        void set2DArray (int x, int y, int layer, const Pixel& pixel);

        Pixel sampleLinear (float u, float v) const;
        Pixel sampleLinearCube (float u, float v, int face) const;
        Pixel sampleLinear2DArray (float u, float v, int layer) const;
        Pixel sampleLinear3D (float u, float v, float w) const;
        Pixel sampleCube (float x, float y, float z) const;

        void getBilinearTexels (int x, int y, std::size_t offset, Pixel* pixels) const;
        void getBilinearTexels3D (int x, int y, int z, Pixel* pixels) const;
        void blendBilinear (float fx, float fy, const Pixel* pixels, Pixel& out) const;

        // Format and type conversion.
        int convertToFormat (int format);
        int combine (int format = -1);
        int decombine();
        int convertToType (int type);

        // Block compression.
        int compress (int format = -1);
        int decompress();

        // Mipmaps and resizing.
        int createMipmaps (int filter = IMAGE_FILTER_BOX, float gamma = 1.0f);
        int resize (int width, int height);

        static void mipmapUShort2D (std::uint16_t* dest, const std::uint16_t* src, int width, int height, int channels, int filter, float gamma);
        static void mipmapFloat2D (float* dest, const float* src, int width, int height, int channels, int filter, float gamma);
        static void mipmapUShort3D (std::uint16_t* dest, const std::uint16_t* src, int width, int height, int depth, int channels, int filter, float gamma);
        static void mipmapFloat3D (float* dest, const float* src, int width, int height, int depth, int channels, int filter, float gamma);
        static void resizeUChar (unsigned char* dest, const unsigned char* src, int width, int height, int new_width, int new_height, int channels);
        static void resizeUShort (std::uint16_t* dest, const std::uint16_t* src, int width, int height, int new_width, int new_height, int channels);
        static void resizeFloat (float* dest, const float* src, int width, int height, int new_width, int new_height, int channels);

        // Filters.
        int blur (int radius);
        int extrude (int passes);
        int normalize();
        int expand();
        int blend (const Image& src, int dst_x, int dst_y, int src_x, int src_y, int width, int height, float weight = 1.0f);

        /** Quarter turns of a face with n channels of 1, 2 or 4 bytes; the source is out_h wide
            and out_w tall. */
        static void quarterTurnCW (void* dest, const void* src, int out_w, int out_h, int channels, int element_size);
        static void quarterTurnCCW (void* dest, const void* src, int out_w, int out_h, int channels, int element_size);

        // Flips, rotation, copies and channels.
        int flipX();
        int flipY();
        int rotate (int steps);
        int copy (const Image& src, int dst_x, int dst_y, int src_x, int src_y, int width, int height);
        int copy (const Image& src, int dst_channel, int src_channel);
        int swap (int channel_a, int channel_b);
        int set (int channel, int value);

        // Half floats: widening is exact, narrowing truncates toward zero.
        static float halfToFloat (std::uint16_t half) noexcept;
        static std::uint16_t floatToHalf (float value) noexcept;

        // The block transcoders, rewriting every block of a buffer in place.
        static void transcodeBC4ToS3TC (unsigned char* blocks, std::size_t size, int stride);
        static void transcodeS3TCToBC4 (unsigned char* blocks, std::size_t size, int stride);
        static void transcodeBC4ToATC (unsigned char* blocks, std::size_t size, int stride);
        static void transcodeATCToBC4 (unsigned char* blocks, std::size_t size, int stride);

        /** Largest size of one level of one layer. */
        static constexpr std::size_t maxLevelSize = 0x7fffffff;

    private:
        friend class ImageFile;
        friend class ImageFileTGA;
        friend class ImageFileDDS;
        friend class ImageFilePNG;
        friend class ImageFileJPEG;
        friend class ImageFilePSD;
        friend class ImageFileHDR;
        friend class ImageFileSGI;
        friend class ImageFilePPM;

        int inRange (int low, int high) const noexcept
        {
            const unsigned f = (unsigned char) format;
            return f >= (unsigned) low && f <= (unsigned) high ? 1 : 0;
        }

        void setHeader (int type, int format, int width, int height, int depth, int num_mipmaps, int num_layers) noexcept;
        int allocate (int clear);
        int channelCount() const noexcept;
        int elementSize() const noexcept;
        std::size_t layerPixels() const noexcept;
        int checkLayer (int layer, const char* operation) const;
        void convertPixels (int target);
        int convertStep (int target);
        int walkBlocks (int sourceFormat, const unsigned char* src, unsigned char* dst, bool encode);
        void blurPass (const unsigned char* src, unsigned char* dst, int w, int h, int radius, bool vertical) const;
        int normalizeRebuildZ();
        int createMipmapsUChar (int filter, float gamma);

        std::int8_t type = IMAGE_2D;
        std::int8_t format = IMAGE_FORMAT_RGBA8;
        int width = 1;
        int height = 1;
        int depth = 1;
        std::int16_t num_mipmaps = 1;
        std::int16_t num_layers = 1;
        unsigned char* data = nullptr;
    };
}
