#include "engine/image/Image.h"
#include "engine/image/SoundFile.h"
#include "engine/image/SoundFileWav.h"

#include "ImageTestSupport.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kvn
{
    namespace formats
    {
        test::Bytes ddsHeader (std::uint32_t flags, std::uint32_t width, std::uint32_t height, std::uint32_t mipmaps, std::uint32_t pfFlags,
                               std::uint32_t fourCC, std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                               std::uint32_t caps, std::uint32_t caps2 = 0)
        {
            test::Bytes d;
            d.text ("DDS ").u32 (124).u32 (flags).u32 (height).u32 (width).u32 (0).u32 (0).u32 (mipmaps).fill (44, 0);
            d.u32 (32).u32 (pfFlags).u32 (fourCC).u32 (bits).u32 (r).u32 (g).u32 (b).u32 (a).u32 (caps).u32 (caps2).fill (12, 0);
            return d;
        }

        test::Bytes wav (const std::vector<test::Bytes>& chunks)
        {
            test::Bytes body;
            for (const auto& c : chunks)
                body.raw (c.data);
            test::Bytes file;
            file.text ("RIFF").u32 ((std::uint32_t) body.data.size() + 4).text ("WAVE").raw (body.data);
            return file;
        }

        test::Bytes fmt (unsigned size, unsigned tag, unsigned bits)
        {
            test::Bytes c;
            c.text ("fmt ").u32 (size).u16 (tag).u16 (2).u32 (44100).u32 (44100 * 4).u16 (4).u16 (bits).fill (size - 16, 0);
            return c;
        }

        test::Bytes data (unsigned size)
        {
            test::Bytes c;
            c.text ("data").u32 (size).fill (size, 1);
            return c;
        }
    }

    using namespace formats;

    TEST (ImageFileFormats, DdsHeadersAndLayouts)
    {
        test::TempFolder folder;
        test::LogCapture log;

        // Masks R 0xFF, G 0xFF00, B 0xFF0000 without alpha: RGBA8 with alpha 255.
        test::Bytes rgbx = ddsHeader (0x100f, 2, 1, 0, 0x40, 0, 32, 0xff, 0xff00, 0xff0000, 0, 0x1000);
        rgbx.u8 (1).u8 (2).u8 (3).u8 (4).u8 (5).u8 (6).u8 (7).u8 (8);
        test::writeBytes (folder.path ("rgbx.dds"), rgbx.data);
        Image image;
        ASSERT_EQ (image.load (folder.path ("rgbx.dds").c_str()), 1);
        EXPECT_EQ (test::level0 (image), (std::vector<unsigned char> { 1, 2, 3, 255, 5, 6, 7, 255 }));

        // An alpha-only file gives R8 holding the alpha; mipmaps promised with a count of 0 give one level.
        test::Bytes alpha = ddsHeader (0x2100f, 2, 2, 0, 0x2, 0, 8, 0, 0, 0, 0xff, 0x401008);
        alpha.u8 (9).u8 (8).u8 (7).u8 (6);
        test::writeBytes (folder.path ("alpha.dds"), alpha.data);
        ASSERT_EQ (image.load (folder.path ("alpha.dds").c_str()), 1);
        EXPECT_EQ (image.getFormat(), IMAGE_FORMAT_R8);
        EXPECT_EQ (image.getNumMipmaps(), 1);
        EXPECT_EQ (test::level0 (image), (std::vector<unsigned char> { 9, 8, 7, 6 }));

        // Legacy RGB10A2 with red in the low bits has its fields exchanged.
        test::Bytes ten = ddsHeader (0x100f, 1, 1, 0, 0x41, 0, 32, 0x3ff, 0xffc00, 0x3ff00000, 0xc0000000, 0x1000);
        ten.u32 (0x40000001);
        test::writeBytes (folder.path ("ten.dds"), ten.data);
        ASSERT_EQ (image.load (folder.path ("ten.dds").c_str()), 1);
        std::uint32_t word;
        std::memcpy (&word, image.getData(), 4);
        EXPECT_EQ (word, 0x40100000u);
        ASSERT_EQ (image.save (folder.path ("ten_back.dds").c_str()), 1);
        Image again;
        ASSERT_EQ (again.load (folder.path ("ten_back.dds").c_str()), 1);
        EXPECT_EQ (test::level0 (again), test::level0 (image));

        // A DX10 record that is not a 2D texture.
        test::Bytes dx10 = ddsHeader (0x100f, 1, 1, 0, 0x4, 0x30315844, 0, 0, 0, 0, 0, 0x1000);
        dx10.u32 (28).u32 (4).u32 (0).u32 (1).u32 (0);
        test::writeBytes (folder.path ("dx10.dds"), dx10.data);
        EXPECT_EQ (image.load (folder.path ("dx10.dds").c_str()), 0);
        EXPECT_EQ (log.errors.back(), "ImageFileDDS::read_header(): unsupported resource dimension 4 in \"" + folder.path ("dx10.dds") + "\" file\n");
    }

    TEST (ImageFileFormats, DdsTypesRoundTrip)
    {
        test::TempFolder folder;
        test::LogCapture log;

        Image cube;
        cube.createCube (4, 4, IMAGE_FORMAT_RGBA16F, 3);
        for (std::size_t i = 0; i < cube.getSize(); ++i)
            cube.getData()[i] = (unsigned char) (i * 13);
        const std::string cubeName = folder.path ("cube.dds");
        ASSERT_EQ (cube.save (cubeName.c_str()), 1);
        const std::vector<unsigned char> bytes = test::readBytes (cubeName);
        std::uint32_t caps, caps2;
        std::memcpy (&caps, bytes.data() + 108, 4);
        std::memcpy (&caps2, bytes.data() + 112, 4);
        EXPECT_EQ (caps, 0x401008u);
        EXPECT_EQ (caps2, 0xfe00u);
        Image back;
        ASSERT_EQ (back.load (cubeName.c_str()), 1);
        EXPECT_EQ (back.getType(), IMAGE_CUBE);
        EXPECT_EQ (back.getNumLayers(), 6);
        EXPECT_EQ (std::memcmp (back.getData(), cube.getData(), cube.getSize()), 0);
        Image header;
        ASSERT_EQ (header.info (cubeName.c_str()), 1);
        EXPECT_EQ (header.getType(), IMAGE_CUBE);
        EXPECT_EQ (header.isLoaded(), 0);
        EXPECT_EQ (header.load (cubeName.c_str(), 1), 0);
        EXPECT_EQ (log.errors.back(), "ImageFileDDS::load(): can't skip mipmaps in \"" + cubeName + "\" file\n");

        Image array;
        array.create2DArray (4, 4, 4, IMAGE_FORMAT_RG16, 1);
        array.getData()[array.getSize() - 1] = 77;
        ASSERT_EQ (array.save (folder.path ("array.dds").c_str()), 1);
        ASSERT_EQ (back.load (folder.path ("array.dds").c_str()), 1);
        EXPECT_EQ (back.getType(), IMAGE_2D_ARRAY);
        EXPECT_EQ (back.getNumLayers(), 4);
        EXPECT_EQ (back.getData()[back.getSize() - 1], 77);
        Image rgbArray;
        rgbArray.create2DArray (4, 4, 2, IMAGE_FORMAT_RGB8);
        EXPECT_EQ (rgbArray.save (folder.path ("rgb_array.dds").c_str()), 0);
        EXPECT_EQ (log.errors.back(), "ImageFileDDS::save(): can't save RGB8 format into the \"" + folder.path ("rgb_array.dds") + "\" file\n");

        Image volume;
        volume.create3D (4, 4, 4, IMAGE_FORMAT_R32F, 3);
        volume.getData()[volume.getSize() - 1] = 5;
        ASSERT_EQ (volume.save (folder.path ("volume.dds").c_str()), 1);
        ASSERT_EQ (back.load (folder.path ("volume.dds").c_str()), 1);
        EXPECT_EQ (back.getType(), IMAGE_3D);
        EXPECT_EQ (back.getDepth(), 4);
        EXPECT_EQ (back.getData()[back.getSize() - 1], 5);

        Image mips;
        mips.create2D (256, 256, IMAGE_FORMAT_R8, 9);
        for (int level = 0; level < 9; ++level)
            mips.getPixels (level)[0] = (unsigned char) (level + 1);
        ASSERT_EQ (mips.save (folder.path ("mips.dds").c_str()), 1);
        ASSERT_EQ (back.load (folder.path ("mips.dds").c_str(), 2), 1);
        EXPECT_EQ (back.getWidth(), 64);
        EXPECT_EQ (back.getNumMipmaps(), 7);
        EXPECT_EQ (back.getData()[0], 3);
        EXPECT_EQ (back.load (folder.path ("mips.dds").c_str(), 9), 0);
    }

    TEST (ImageFileFormats, TgaPsdAndSgiDetails)
    {
        test::TempFolder folder;
        // A run-length TGA whose runs cross rows decodes as its plain twin.
        test::Bytes plain, packed;
        for (test::Bytes* b : { &plain, &packed })
            b->u8 (0).u8 (0).u8 (b == &plain ? 3 : 11).u16 (0).u16 (0).u8 (0).u16 (0).u16 (0).u16 (3).u16 (2).u8 (8).u8 (0);
        plain.u8 (5).u8 (5).u8 (5).u8 (5).u8 (6).u8 (7);
        packed.u8 (0x83).u8 (5).u8 (0x01).u8 (6).u8 (7);
        test::writeBytes (folder.path ("plain.tga"), plain.data);
        test::writeBytes (folder.path ("packed.tga"), packed.data);
        Image a, b;
        ASSERT_EQ (a.load (folder.path ("plain.tga").c_str()), 1);
        ASSERT_EQ (b.load (folder.path ("packed.tga").c_str()), 1);
        EXPECT_EQ (test::level0 (a), test::level0 (b));
        // Bottom-up: the last stored row comes first.
        EXPECT_EQ (test::level0 (a), (std::vector<unsigned char> { 5, 6, 7, 5, 5, 5 }));

        // A multichannel PSD of 6 channels is a 3D image of 6 slices; a 3D R16 image comes back as it went.
        test::Bytes multi;
        multi.text ("8BPS").u16be (1).fill (6, 0).u16be (6).u32be (1).u32be (2).u16be (8).u16be (7).u32be (0).u32be (0).u32be (0).u16be (0);
        for (int k = 0; k < 6; ++k)
            multi.u8 (k).u8 (10 + k);
        test::writeBytes (folder.path ("multi.psd"), multi.data);
        ASSERT_EQ (a.load (folder.path ("multi.psd").c_str()), 1);
        EXPECT_EQ (a.getType(), IMAGE_3D);
        EXPECT_EQ (a.getDepth(), 6);
        EXPECT_EQ (a.get3D (1, 0, 5).i[0], 15u);

        Image volume;
        volume.create3D (3, 2, 4, IMAGE_FORMAT_R16);
        for (std::size_t i = 0; i < volume.getSize(); ++i)
            volume.getData()[i] = (unsigned char) (i * 7);
        ASSERT_EQ (volume.save (folder.path ("volume.psd").c_str()), 1);
        ASSERT_EQ (b.load (folder.path ("volume.psd").c_str()), 1);
        EXPECT_EQ (b.getDepth(), 4);
        EXPECT_EQ (std::memcmp (b.getData(), volume.getData(), volume.getSize()), 0);

        test::LogCapture log;
        test::Bytes five;
        five.text ("8BPS").u16be (1).fill (6, 0).u16be (5).u32be (1).u32be (1).u16be (8).u16be (3).u32be (0).u32be (0).u32be (0).u16be (0).fill (5, 0);
        test::writeBytes (folder.path ("five.psd"), five.data);
        EXPECT_EQ (a.load (folder.path ("five.psd").c_str()), 0);
        EXPECT_EQ (log.errors.back(), "ImageFilePSD::load(): unsupported number of channels 5 in \"" + folder.path ("five.psd") + "\" file\n");

        // A 2-byte verbatim SGI file of 3 channels: RGB16 in host order, bottom row last.
        test::Bytes sgi;
        sgi.u16be (474).u8 (0).u8 (2).u16be (3).u16be (1).u16be (2).u16be (3).u32be (0).u32be (65535).fill (84, 0).u32be (0).fill (404, 0);
        for (int c = 0; c < 3; ++c)
            sgi.u16be (100 + c).u16be (1000 + c);
        test::writeBytes (folder.path ("wide.sgi"), sgi.data);
        ASSERT_EQ (a.load (folder.path ("wide.sgi").c_str()), 1);
        EXPECT_EQ (a.getFormat(), IMAGE_FORMAT_RGB16);
        EXPECT_EQ (a.get2D (0, 0).i[2], 1002u);
        EXPECT_EQ (a.get2D (0, 1).i[1], 101u);
    }

    TEST (ImageFileFormats, WaveChunks)
    {
        test::TempFolder folder;
        test::LogCapture log;
        test::Bytes list;
        list.text ("LIST").u32 (10).text ("INFOabcdef");
        const struct { const char* name; test::Bytes file; const char* message; } cases[] = {
            { "list.wav", wav ({ fmt (16, 1, 16), list, data (8) }), nullptr },
            { "fmt18.wav", wav ({ fmt (18, 1, 16), data (8) }), nullptr },
            { "fmt40.wav", wav ({ fmt (40, 1, 16), data (8) }), nullptr },
            { "order.wav", wav ({ data (8), fmt (16, 1, 16) }), "SoundFileWav::load(): can't find format chunk\n" },
            { "float.wav", wav ({ fmt (16, 3, 32), data (8) }), "SoundFileWav::load(): can`t open compressed waveform data\n" },
            { "nodata.wav", wav ({ fmt (16, 1, 16), list }), "SoundFileWav::load(): can't find data chunk\n" },
            { "past.wav", wav ({ fmt (16, 1, 16), test::Bytes().text ("junk").u32 (0xfffffff0) }), "SoundFileWav::load(): can't find data chunk\n" },
            { "riff.wav", test::Bytes().text ("RIFX").u32 (4).text ("WAVE"), "SoundFileWav::load(): wrong main chunk 0x58464952\n" },
        };
        for (const auto& c : cases)
        {
            test::writeBytes (folder.path (c.name), c.file.data);
            std::unique_ptr<SoundFile> sound (SoundFile::load (folder.path (c.name).c_str()));
            if (c.message == nullptr)
            {
                ASSERT_NE (sound, nullptr) << c.name;
                EXPECT_EQ (sound->getSize(), 8u);
                unsigned char buffer[16];
                EXPECT_EQ (sound->read (buffer, 16), 8u);
                EXPECT_EQ (buffer[7], 1);
            }
            else
            {
                EXPECT_EQ (sound, nullptr) << c.name;
                EXPECT_EQ (log.errors.back(), c.message) << c.name;
            }
        }
    }
}
