// Writes the seed files of the image and sound fuzz targets, made with the engine's own writers
// and small byte builders: engine_image_seeds <folder>; one subfolder per target.

#include "engine/image/Image.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    void writeFile (const std::string& path, const std::string& bytes)
    {
        std::ofstream out (path, std::ios::binary);
        out.write (bytes.data(), (std::streamsize) bytes.size());
    }

    std::string le32 (std::uint32_t v)
    {
        return std::string { (char) v, (char) (v >> 8), (char) (v >> 16), (char) (v >> 24) };
    }

    std::string le16 (unsigned v)
    {
        return std::string { (char) v, (char) (v >> 8) };
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: engine_image_seeds <folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    for (const char* target : { "engine_image_tga", "engine_image_dds", "engine_image_png", "engine_image_jpeg", "engine_image_psd",
                                "engine_image_hdr", "engine_image_sgi", "engine_image_ppm", "engine_sound_wav" })
        std::filesystem::create_directories (root + "/" + target);

    const int formats[] = { kvn::IMAGE_FORMAT_R8, kvn::IMAGE_FORMAT_RG8, kvn::IMAGE_FORMAT_RGB8, kvn::IMAGE_FORMAT_RGBA8,
                            kvn::IMAGE_FORMAT_R16, kvn::IMAGE_FORMAT_RGBA16, kvn::IMAGE_FORMAT_RGBA16F, kvn::IMAGE_FORMAT_R5G6B5 };
    int index = 0;
    for (int format : formats)
    {
        kvn::Image image;
        image.create2D (9, 6, format, 2);
        for (std::size_t i = 0; i < image.getSize(); ++i)
            image.getData()[i] = (unsigned char) (i * 37 + 5);
        const std::string n = std::to_string (index++);
        image.save ((root + "/engine_image_tga/" + n + ".tga").c_str());
        image.save ((root + "/engine_image_png/" + n + ".png").c_str());
        image.save ((root + "/engine_image_jpeg/" + n + ".jpg").c_str());
        image.save ((root + "/engine_image_dds/" + n + ".dds").c_str());
        image.save ((root + "/engine_image_psd/" + n + ".psd").c_str());
    }
    kvn::Image cube;
    cube.createCube (4, 4, kvn::IMAGE_FORMAT_DXT5, 3);
    cube.save ((root + "/engine_image_dds/cube.dds").c_str());

    writeFile (root + "/engine_image_hdr/flat.hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n" + std::string (24, '\x80'));
    std::string rle = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n\x02\x02";
    rle += std::string ("\x00\x08", 2);
    for (int c = 0; c < 4; ++c)
        rle += std::string ("\x84\x40\x04\x01\x02\x03\x04", 7);
    writeFile (root + "/engine_image_hdr/rle.hdr", rle);

    std::string sgi (512, '\0');
    sgi[0] = 0x01; sgi[1] = (char) 0xda; sgi[2] = 1; sgi[3] = 1; sgi[5] = 3; sgi[7] = 3; sgi[9] = 1; sgi[11] = 1;
    sgi += std::string ("\x00\x00\x02\x08\x00\x00\x00\x04", 8) + std::string ("\x83\x01\x02\x03", 4);
    writeFile (root + "/engine_image_sgi/rle.sgi", sgi);

    writeFile (root + "/engine_image_ppm/a.ppm", "P6\n# seed\n2 2\n255\n" + std::string (12, 'x'));
    writeFile (root + "/engine_image_ppm/b.pgm", "P2 3 1 1023 0 512 1023\n");
    writeFile (root + "/engine_image_ppm/c.ppm", "P3 1 1 15 1 2 3\n");

    const std::string fmt = "fmt " + le32 (16) + le16 (1) + le16 (2) + le32 (44100) + le32 (176400) + le16 (4) + le16 (16);
    const std::string body = "WAVE" + fmt + "LIST" + le32 (4) + "INFO" + "data" + le32 (16) + std::string (16, '\x01');
    writeFile (root + "/engine_sound_wav/a.wav", "RIFF" + le32 ((std::uint32_t) body.size()) + body);
    return 0;
}
