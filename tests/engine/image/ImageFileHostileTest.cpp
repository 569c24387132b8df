#include "engine/image/Image.h"
#include "engine/image/ImageFile.h"
#include "engine/image/SoundFile.h"
#include "engine/image/VideoFile.h"

#include "ImageTestSupport.h"
#include "engine/core/FileStdio.h"
#include "engine/core/FileSystem.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kvn
{
    namespace hostile
    {
        /** Reads from disk; every written file fails after a number of bytes. */
        class FailingFileSystem : public FileSystem
        {
        public:
            explicit FailingFileSystem (std::size_t limitBytes) : limit (limitBytes)   { setCurrent (this); }
            ~FailingFileSystem() override                                           { setCurrent (nullptr); }

            FileInterface* getFile (const char* name, const char* mode) override
            {
                if (std::strchr (mode, 'w') == nullptr)
                    return FileStdio::open (name, mode);
                return new FailingFile (name, limit);
            }

        private:
            class FailingFile : public FileInterface
            {
            public:
                FailingFile (const char* fileName, std::size_t limitBytes) : name (fileName), limit (limitBytes) {}
                const char* getName() const override            { return name.c_str(); }
                std::int64_t getSize() override                 { return (std::int64_t) written; }
                int eof() override                              { return 1; }
                int getc() override                             { return -1; }
                int seekSet (std::int64_t) override             { return 0; }
                int seekEnd (std::int64_t) override             { return 0; }
                int seekCur (std::int64_t) override             { return 0; }
                std::int64_t tell() override                    { return (std::int64_t) written; }
                int flush() override                            { return written <= limit ? 1 : -1; }
                std::size_t read (void*, std::size_t, std::size_t) override { return 0; }
                std::size_t write (const void*, std::size_t size, std::size_t count) override
                {
                    const std::size_t room = written < limit ? limit - written : 0;
                    const std::size_t items = size == 0 ? 0 : std::min (count, room / size);
                    written += items * size;
                    return items;
                }

            private:
                std::string name;
                std::size_t limit, written = 0;
            };

            std::size_t limit;
        };

        Image pattern (int format, int width = 4, int height = 3)
        {
            Image image;
            image.create2D (width, height, format);
            for (std::size_t i = 0; i < image.getSize(); ++i)
                image.getData()[i] = (unsigned char) (i * 29 + 3);
            return image;
        }

        /** Loads every prefix of a file: each fails, reports, and leaves the image cleared. */
        void expectEveryCutFails (const test::TempFolder& folder, const std::string& name, const std::vector<unsigned char>& bytes,
                                  bool jpeg = false)
        {
            const std::string cut = folder.path ("cut_" + name);
            for (std::size_t length = 0; length < bytes.size(); ++length)
            {
                test::writeBytes (cut, std::vector<unsigned char> (bytes.begin(), bytes.begin() + (std::ptrdiff_t) length));
                test::LogCapture log;
                Image image;
                image.create2D (2, 2, IMAGE_FORMAT_R8);
                const int result = image.load (cut.c_str());
                if (jpeg && result == 1)
                {
                    // Cut inside the scans: completed with an end marker and a warning.
                    ASSERT_FALSE (log.errors.empty()) << length;
                    EXPECT_NE (log.errors[0].find ("ImageFileJPEG::output_message(): "), std::string::npos) << length;
                    continue;
                }
                ASSERT_EQ (result, 0) << name << " cut at " << length;
                ASSERT_EQ (image.isLoaded(), 0) << name << " cut at " << length;
                ASSERT_FALSE (log.errors.empty()) << name << " cut at " << length;
            }
            Image whole;
            test::writeBytes (cut, bytes);
            EXPECT_EQ (whole.load (cut.c_str()), 1) << name;
        }
    }

    using namespace hostile;

    TEST (ImageFileHostile, EveryCutFails)
    {
        test::TempFolder folder;
        struct Written { const char* name; int format; };
        for (const Written w : { Written { "a.tga", IMAGE_FORMAT_RGBA8 }, { "a.png", IMAGE_FORMAT_RGB16 }, { "a.dds", IMAGE_FORMAT_RGBA8 },
                                 { "a.psd", IMAGE_FORMAT_RG8 }, { "a.jpg", IMAGE_FORMAT_RGB8 } })
        {
            const Image image = pattern (w.format, 9, 7);
            ASSERT_EQ (image.save (folder.path (w.name).c_str()), 1) << w.name;
            expectEveryCutFails (folder, w.name, test::readBytes (folder.path (w.name)), std::strcmp (w.name, "a.jpg") == 0);
        }

        test::Bytes ppm;
        ppm.text ("P6\n# comment\n3 2\n1023\n").fill (36, 7);
        expectEveryCutFails (folder, "a.ppm", ppm.data);
        test::Bytes pgm;
        pgm.text ("P2 2 2 15 1 2 3 9");
        expectEveryCutFails (folder, "a.pgm", pgm.data);

        test::Bytes hdr;
        hdr.text ("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 8\n");
        for (int y = 0; y < 2; ++y)
        {
            hdr.u8 (2).u8 (2).u8 (0).u8 (8);
            for (int c = 0; c < 4; ++c)
                hdr.u8 (128 + 8).u8 (100 + c);
        }
        expectEveryCutFails (folder, "a.hdr", hdr.data);

        test::Bytes sgi;
        sgi.u16be (474).u8 (1).u8 (1).u16be (3).u16be (3).u16be (2).u16be (1).u32be (0).u32be (255).fill (4 + 80, 0).u32be (0).fill (512 - 108, 0);
        sgi.u32be (528).u32be (532).u32be (4).u32be (3);
        sgi.u8 (0x83).u8 (1).u8 (2).u8 (3);    // three literal bytes, then the row ends
        sgi.u8 (0x03).u8 (9).u8 (0);           // a run of three
        expectEveryCutFails (folder, "a.sgi", sgi.data);
    }

    TEST (ImageFileHostile, IndicesRunsAndSizes)
    {
        test::TempFolder folder;
        test::LogCapture log;
        auto loadFails = [&] (const std::string& name, const std::vector<unsigned char>& bytes, const std::string& message)
        {
            test::writeBytes (folder.path (name), bytes);
            Image image;
            EXPECT_EQ (image.load (folder.path (name).c_str()), 0) << name;
            EXPECT_EQ (image.isLoaded(), 0) << name;
            ASSERT_FALSE (log.errors.empty()) << name;
            EXPECT_NE (log.errors.back().find (message), std::string::npos) << name << ": " << log.errors.back();
        };
        auto tgaHeader = [] (unsigned type, unsigned mapLength, unsigned mapBits, unsigned width, unsigned height, unsigned depth)
        {
            test::Bytes b;
            b.u8 (0).u8 (mapLength ? 1 : 0).u8 (type).u16 (0).u16 (mapLength).u8 (mapBits).u16 (0).u16 (0).u16 (width).u16 (height).u8 (depth).u8 (0x20);
            return b;
        };

        test::Bytes mapped = tgaHeader (1, 2, 24, 2, 1, 8);
        mapped.fill (6, 50).u8 (1).u8 (2);
        loadFails ("index.tga", mapped.data, "ImageFileTGA::load(): colour index past the colour map in");

        test::Bytes run = tgaHeader (10, 0, 0, 2, 2, 24);
        run.u8 (0x80 | 4).fill (3, 1);
        loadFails ("run.tga", run.data, "ImageFileTGA::load(): run past the image in");

        loadFails ("huge.tga", tgaHeader (2, 0, 0, 65535, 65535, 32).fill (16, 0).data, "ImageFileTGA::load(): bad size 65535x65535 in");
        loadFails ("depth.tga", tgaHeader (2, 0, 0, 2, 2, 16).fill (8, 0).data, "ImageFileTGA::load(): unsupported pixel size 16 in");

        test::Bytes dds;
        dds.text ("DDS ").u32 (124).u32 (0x1007).u32 (100000).u32 (100000).u32 (0).u32 (0).u32 (0).fill (44, 0);
        dds.u32 (32).u32 (0x41).u32 (0).u32 (32).u32 (0xff0000).u32 (0xff00).u32 (0xff).u32 (0xff000000).u32 (0x1000).fill (16, 0);
        loadFails ("huge.dds", dds.data, "ImageFileDDS::load(): bad size 100000x100000 in");

        test::Bytes psd;
        psd.text ("8BPS").u16be (1).fill (6, 0).u16be (3).u32be (30000).u32be (30000).u16be (8).u16be (3).u32be (0).u32be (0).u32be (0).u16be (1);
        loadFails ("huge.psd", psd.data, "ImageFilePSD::load(): ");
        test::Bytes packbits;
        packbits.text ("8BPS").u16be (1).fill (6, 0).u16be (1).u32be (1).u32be (4).u16be (8).u16be (1).u32be (0).u32be (0).u32be (0).u16be (1);
        packbits.u16be (3).u8 ((unsigned char) -6).u8 (7);
        loadFails ("run.psd", packbits.data, "ImageFilePSD::load(): run past the channel in");

        loadFails ("huge.ppm", test::Bytes().text ("P6 100000 100000 255\n").fill (10, 0).data, "ImageFilePPM::load(): bad size 100000x100000 in");
        loadFails ("zero.pgm", test::Bytes().text ("P2 2 2 0 0 0 0 0").data, "ImageFilePPM::load(): wrong parameters 2x2 0 in");
        loadFails ("bitmap.pgm", test::Bytes().text ("P1 2 2 0 1 1 0").data, "ImageFilePPM::load(): wrong header \"P1\" in");

        loadFails ("huge.hdr", test::Bytes().text ("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n-Y 100000 +X 100000\n").data, "ImageFileHDR::load(): bad size");
        loadFails ("order.hdr", test::Bytes().text ("#?RADIANCE\n-Y 1 +X 1\nFORMAT=32-bit_rle_rgbe\n").fill (4, 1).data, "ImageFileHDR::load(): wrong format in");
        test::Bytes hdrRun;
        hdrRun.text ("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n-Y 1 +X 8\n").u8 (2).u8 (2).u8 (0).u8 (8).u8 (128 + 9).u8 (1);
        loadFails ("run.hdr", hdrRun.data, "ImageFileHDR::load(): run past the scanline in");

        test::Bytes sgi;
        sgi.u16be (474).u8 (1).u8 (1).u16be (3).u16be (2).u16be (1).u16be (1).u32be (0).u32be (255).fill (84, 0).u32be (0).fill (404, 0);
        sgi.u32be (520).u32be (4).u8 (0x05).u8 (1).u8 (0).u8 (0);
        loadFails ("run.sgi", sgi.data, "ImageFileSGI::load(): run past the scanline in");
        test::Bytes sgiHuge;
        sgiHuge.u16be (474).u8 (0).u8 (2).u16be (3).u16be (65535).u16be (65535).u16be (4).u32be (0).u32be (255).fill (84, 0).u32be (0).fill (404, 0);
        loadFails ("huge.sgi", sgiHuge.data, "ImageFileSGI::load(): bad size 65535x65535 in");

        test::Bytes png;
        png.u8 (0x89).text ("PNG").u8 (13).u8 (10).u8 (26).u8 (10).u32be (13).text ("IHDR").u32be (1000000).u32be (1000000).u8 (8).u8 (6).u8 (0).u8 (0).u8 (0).u32be (0);
        loadFails ("huge.png", png.data, "ImageFilePNG::load(): ");
        loadFails ("fake.png", test::Bytes().text ("GIF89a and more").data, "ImageFilePNG::load(): wrong signature in");
    }

    TEST (ImageFileHostile, FailingWritesReturnZeroAndKeepTheOldFile)
    {
        test::TempFolder folder;
        const Image rgb = pattern (IMAGE_FORMAT_RGB8, 40, 30);
        const Image r16 = pattern (IMAGE_FORMAT_R16, 40, 30);
        for (const char* name : { "w.tga", "w.png", "w.jpg", "w.dds", "w.psd" })
        {
            const std::string target = folder.path (name);
            test::writeBytes (target, { 'o', 'l', 'd' });
            for (std::size_t limit : { (std::size_t) 0, (std::size_t) 10, (std::size_t) 200, (std::size_t) 3000 })
            {
                test::LogCapture log;
                FailingFileSystem fileSystem (limit);
                EXPECT_EQ ((std::strcmp (name, "w.psd") == 0 ? r16 : rgb).save (target.c_str()), 0) << name << " " << limit;
                EXPECT_FALSE (log.errors.empty()) << name;
            }
            EXPECT_EQ (test::readBytes (target), (std::vector<unsigned char> { 'o', 'l', 'd' })) << name;
            ASSERT_EQ (rgb.save (target.c_str()), 1);
            Image back;
            ASSERT_EQ (back.load (target.c_str()), 1) << name;
        }
    }

    TEST (ImageFileHostile, DispatchAndSoundNames)
    {
        test::LogCapture log;
        Image image;
        for (const char* name : { "picture.Tga", "picture.jpeg", "picture", "maps.old/picture" })
        {
            EXPECT_EQ (image.load (name), 0);
            EXPECT_EQ (log.errors.back(), std::string ("ImageFile::load(): unknown format of \"") + name + "\" file\n");
        }
        const std::size_t before = log.errors.size();
        EXPECT_EQ (image.load ("picture.png", 1), 0);
        EXPECT_EQ (image.info ("picture.png"), 0);
        EXPECT_EQ (log.errors.size(), before);
        EXPECT_EQ (image.save ("picture.tga"), 0);
        EXPECT_EQ (log.errors.back(), "ImageFile::save(): image is not loaded\n");

        Image cube;
        cube.createCube (2, 2, IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (cube.save ("cube.tga"), 0);
        EXPECT_EQ (log.errors.back(), "ImageFileTGA::save(): bad image type Cube\n");
        Image deep;
        deep.create2D (2, 2, IMAGE_FORMAT_RGBA16);
        EXPECT_EQ (deep.save ("deep.tga"), 0);
        EXPECT_EQ (log.errors.back(), "ImageFileTGA::save(): can't save RGBA16 format into the \"deep.tga\" file\n");
        EXPECT_EQ (deep.save ("deep.jpg"), 0);
        EXPECT_EQ (log.errors.back(), "ImageFileJPEG::save(): can't save RGBA16 format into the \"deep.jpg\" file\n");

        EXPECT_EQ (SoundFile::load ("sound.Wav"), nullptr);
        EXPECT_EQ (log.errors.back(), "SoundFile::load(): unknown type of \"sound.Wav\" file\n");
        EXPECT_EQ (VideoFile::load ("clip.avi"), nullptr);
        EXPECT_EQ (log.errors.back(), "VideoFile::load(): unknown type of \"clip.avi\" file\n");
    }
}
