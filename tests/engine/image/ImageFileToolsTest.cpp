#include "engine/image/Image.h"
#include "engine/image/ImageFile.h"
#include "engine/image/SoundFile.h"
#include "engine/image/SoundFileWav.h"

#include "ImageTestSupport.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace kvn
{
    namespace reference_files
    {
        /** Makes image, sound and expected-pixel files with ImageMagick, PIL, netpbm, djpeg and
            the wave module; writes cases.txt: file, format, expected bytes, kind of check. */
        const char* const fixtureGenerator = R"PY(
import os, struct, subprocess, sys, wave
import numpy as np
from PIL import Image

d = sys.argv[1]
rng = np.random.default_rng(27)
W, H = 7, 5
rgba = rng.integers(0, 256, (H, W, 4), dtype=np.uint8)
rgb = np.ascontiguousarray(rgba[..., :3])
gray = np.ascontiguousarray(rgba[..., 0])
rgb16 = rng.integers(0, 65536, (H, W, 3), dtype=np.uint16)
wide = rng.integers(0, 256, (9, 33, 3), dtype=np.uint8)
cases = []

def p(name):
    return os.path.join(d, name)

def case(name, fmt, expected, kind='exact'):
    exp = name + '.expected'
    np.ascontiguousarray(expected).tofile(p(exp))
    cases.append((name, fmt, exp, kind))

def im(*args):
    subprocess.run(['/usr/bin/convert'] + list(args), check=True)

def raw_in(name, array, mode, depth=8):
    path = p(name)
    (array.astype('>u2') if depth == 16 else array).tofile(path)
    return '-size', '%dx%d' % (array.shape[1], array.shape[0]), '-depth', str(depth), '-endian', 'MSB', mode + ':' + path

# PNG
Image.fromarray(rgb).save(p('rgb8.png')); case('rgb8.png', 'RGB8', rgb)
Image.fromarray(rgba).save(p('rgba8.png')); case('rgba8.png', 'RGBA8', rgba)
Image.fromarray(gray).save(p('gray8.png')); case('gray8.png', 'R8', gray)
la = np.dstack([gray, rgba[..., 3]])
Image.fromarray(la, 'LA').save(p('graya8.png')); case('graya8.png', 'RG8', la)
pal = Image.fromarray(rgb).quantize(6)
pal.save(p('palette.png'), transparency=bytes([0, 255, 128, 255, 0, 40]))
case('palette.png', 'RGBA8', np.array(Image.open(p('palette.png')).convert('RGBA')))
t = int(gray[0, 0])
Image.fromarray(gray).save(p('graytrns.png'), transparency=t)
case('graytrns.png', 'RG8', np.dstack([gray, np.where(gray == t, 0, 255).astype(np.uint8)]))
im(*raw_in('g2.raw', gray, 'gray'), '-depth', '2', '-define', 'png:bit-depth=2', '-define', 'png:color-type=0', 'PNG:' + p('gray2.png'))
subprocess.run(['/usr/bin/convert', p('gray2.png'), '-depth', '8', 'gray:' + p('gray2.dump')], check=True)
case('gray2.png', 'R8', np.fromfile(p('gray2.dump'), dtype=np.uint8))
im(*raw_in('rgb16.raw', rgb16, 'rgb', 16), 'PNG48:' + p('rgb16.png')); case('rgb16.png', 'RGB16', rgb16.astype('<u2'))
im(*raw_in('rgbi.raw', rgb, 'rgb'), '-interlace', 'PNG', 'PNG24:' + p('interlaced.png')); case('interlaced.png', 'RGB8', rgb)

# TGA: bottom-up, colour-mapped, run-length encoded
Image.fromarray(rgb).save(p('rgb.tga')); case('rgb.tga', 'RGB8', rgb)
Image.fromarray(rgba).save(p('rgba_rle.tga'), compression='tga_rle'); case('rgba_rle.tga', 'RGBA8', rgba)
Image.fromarray(gray).save(p('gray.tga')); case('gray.tga', 'R8', gray)
pal.convert('RGB').quantize(6).save(p('mapped.tga'))
case('mapped.tga', 'RGB8', np.array(Image.open(p('mapped.tga')).convert('RGB')))

# DDS
square = rng.integers(0, 256, (8, 8, 4), dtype=np.uint8)
im(*raw_in('dds.raw', square, 'rgba'), '-define', 'dds:compression=none', '-define', 'dds:mipmaps=3', 'DDS:' + p('mips.dds'))
case('mips.dds', 'RGBA8', square, 'level0')
blocks = rng.integers(0, 256, (8, 8, 4), dtype=np.uint8)
for comp in ('dxt1', 'dxt5'):
    im(*raw_in('blk.raw', blocks, 'rgba'), '-define', 'dds:compression=' + comp, '-define', 'dds:mipmaps=0', 'DDS:' + p(comp + '.dds'))
    data = open(p(comp + '.dds'), 'rb').read()[128:]
    case(comp + '.dds', comp.upper(), np.frombuffer(data, dtype=np.uint8))

# PSD
im(*raw_in('psd.raw', rgba, 'rgba'), '-compress', 'RLE', 'PSD:' + p('rgba_rle.psd')); case('rgba_rle.psd', 'RGBA8', rgba)
im(*raw_in('psd3.raw', rgb, 'rgb'), '-compress', 'none', 'PSD:' + p('rgb_raw.psd')); case('rgb_raw.psd', 'RGB8', rgb)
im(*raw_in('psd16.raw', rgb16, 'rgb', 16), '-compress', 'none', 'PSD:' + p('rgb16.psd')); case('rgb16.psd', 'RGB16', rgb16.astype('<u2'))

# SGI
im(*raw_in('sgi.raw', rgba, 'rgba'), '-compress', 'RLE', 'SGI:' + p('rgba_rle.sgi')); case('rgba_rle.sgi', 'RGBA8', rgba)
im(*raw_in('sgi3.raw', rgb, 'rgb'), '-compress', 'none', 'SGI:' + p('rgb.rgb')); case('rgb.rgb', 'RGB8', rgb)
im(*raw_in('sgi16.raw', rgb16, 'rgb', 16), '-compress', 'none', 'SGI:' + p('rgb16.sgi')); case('rgb16.sgi', 'RGB16', rgb16.astype('<u2'))

# PPM / PGM through netpbm
Image.fromarray(rgb).save(p('rgb.ppm')); Image.fromarray(gray).save(p('gray.pgm'))
def netpbm(cmd, src, dst):
    with open(p(dst), 'wb') as out:
        subprocess.run(cmd + [p(src)], stdout=out, check=True)
def samples(path):
    data = open(path, 'rb').read()
    tokens, pos = [], 0
    while len(tokens) < 4:
        while data[pos:pos + 1].isspace(): pos += 1
        start = pos
        while not data[pos:pos + 1].isspace(): pos += 1
        tokens.append(data[start:pos].decode())
    magic, maximum = tokens[0], int(tokens[3])
    body = data[pos + 1:]
    if magic in ('P5', 'P6'):
        return np.frombuffer(body, dtype='>u2' if maximum > 255 else np.uint8), maximum, False
    return np.array([int(x) for x in body.split()]), maximum, True
for maximum in (15, 255, 1023):
    for src, stem, channels in (('rgb.ppm', 'rgb', 'RGB'), ('gray.pgm', 'gray', 'R')):
        ext = '.ppm' if channels == 'RGB' else '.pgm'
        netpbm(['pamdepth', str(maximum)], src, '%s%d_bin%s' % (stem, maximum, ext))
        netpbm(['pnmtoplainpnm'], '%s%d_bin%s' % (stem, maximum, ext), '%s%d_txt%s' % (stem, maximum, ext))
        for form in ('bin', 'txt'):
            name = '%s%d_%s%s' % (stem, maximum, form, ext)
            values, m, text = samples(p(name))
            fmt = channels + ('16' if m > 255 else '8')
            if text:
                values = values * (65535 if m > 255 else 255) // m
            case(name, fmt, values.astype('<u2' if m > 255 else np.uint8))

# HDR: flat (7 wide) and run-length (33 wide), compared within RGBE precision
for name, array in (('flat.hdr', rgb), ('rle.hdr', wide)):
    im(*raw_in(name + '.raw', array, 'rgb'), 'HDR:' + p(name))
    subprocess.run(['/usr/bin/convert', p(name), '-set', 'colorspace', 'sRGB', '-depth', '32', '-define', 'quantum:format=floating-point', '-endian', 'LSB',
                    'rgb:' + p(name + '.dump')], check=True)
    case(name, 'RGB32F', np.fromfile(p(name + '.dump'), dtype='<f4'), 'hdr')

# JPEG: decoded as djpeg decodes
for name, image in (('rgb.jpg', Image.fromarray(wide)), ('gray.jpg', Image.fromarray(np.ascontiguousarray(wide[..., 0])))):
    image.save(p(name), quality=90)
    netpbm(['djpeg', '-pnm'], name, name + '.pnm')
    values, m, text = samples(p(name + '.pnm'))
    case(name, 'RGB8' if name == 'rgb.jpg' else 'R8', values.astype(np.uint8))

# WAV: stereo 44.1 kHz 16-bit from the wave module
with wave.open(p('stereo.wav'), 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
    w.writeframes(rng.integers(-30000, 30000, 44100 * 2 * 2 // 2, dtype=np.int16).tobytes())
with wave.open(p('eight.wav'), 'wb') as w:
    w.setnchannels(1); w.setsampwidth(1); w.setframerate(8000); w.writeframes(bytes(100))

with open(p('cases.txt'), 'w') as m:
    for c in cases:
        m.write(' '.join(c) + '\n')
)PY";

        bool haveReferenceTools()
        {
            return test::havePython ({ "numpy", "PIL" }) && test::haveTool ("/usr/bin/convert") && test::haveTool ("pamdepth")
                   && test::haveTool ("djpeg");
        }

        /** One folder of fixtures shared by the tests of this file. */
        class ReferenceFiles : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                if (! haveReferenceTools())
                    return;
                folder = std::make_unique<test::TempFolder>();
                generated = test::runTool ({ "/usr/bin/python3", "-c", fixtureGenerator, folder->path ("") });
            }

            static void TearDownTestSuite()
            {
                folder.reset();
            }

            void SetUp() override
            {
                if (! haveReferenceTools())
                    GTEST_SKIP() << "ImageMagick, netpbm, djpeg or python3-pil is not installed";
                ASSERT_TRUE (generated);
            }

            static std::string path (const std::string& name)   { return folder->path (name); }

            static std::unique_ptr<test::TempFolder> folder;
            static bool generated;
        };

        std::unique_ptr<test::TempFolder> ReferenceFiles::folder;
        bool ReferenceFiles::generated = false;
    }

    using reference_files::ReferenceFiles;

    TEST_F (ReferenceFiles, LoadWithTheToolsPixels)
    {
        std::ifstream manifest (path ("cases.txt"));
        std::string line;
        int count = 0;
        while (std::getline (manifest, line))
        {
            std::istringstream fields (line);
            std::string name, format, expectedName, kind;
            fields >> name >> format >> expectedName >> kind;
            SCOPED_TRACE (name);
            ++count;

            Image image;
            ASSERT_EQ (image.load (path (name).c_str()), 1);
            EXPECT_EQ (image.getFormatName(), format);
            EXPECT_EQ (image.getType(), IMAGE_2D);
            const std::vector<unsigned char> expected = test::readBytes (path (expectedName));
            if (kind == "level0")
            {
                EXPECT_GT (image.getNumMipmaps(), 1);
                EXPECT_EQ (test::level0 (image), expected);
            }
            else if (kind == "hdr")
            {
                ASSERT_EQ (expected.size(), image.getSize());
                const float* ours = reinterpret_cast<const float*> (image.getData());
                const float* theirs = reinterpret_cast<const float*> (expected.data());
                // RGBE keeps 8 bits of the largest component of a pixel.
                for (std::size_t i = 0; i < expected.size() / 4; i += 3)
                {
                    const float largest = std::max ({ theirs[i], theirs[i + 1], theirs[i + 2] });
                    for (std::size_t c = i; c < i + 3; ++c)
                        ASSERT_NEAR (ours[c], theirs[c], largest / 100.0f + 1e-6f) << c;
                }
            }
            else
            {
                ASSERT_EQ (image.getSize(), expected.size());
                EXPECT_EQ (std::vector<unsigned char> (image.getData(), image.getData() + image.getSize()), expected);
            }
        }
        EXPECT_GT (count, 30);
    }

    TEST_F (ReferenceFiles, BlocksPassThroughLoadAndSave)
    {
        for (const char* name : { "dxt1.dds", "dxt5.dds" })
        {
            Image image;
            ASSERT_EQ (image.load (path (name).c_str()), 1);
            const std::string copy = path (std::string ("copy_") + name);
            ASSERT_EQ (image.save (copy.c_str()), 1);
            const std::vector<unsigned char> original = test::readBytes (path (name)), written = test::readBytes (copy);
            ASSERT_GE (written.size(), 128u);
            EXPECT_EQ (std::vector<unsigned char> (written.begin() + 128, written.end()),
                       std::vector<unsigned char> (original.begin() + 128, original.end()));
        }
    }

    TEST_F (ReferenceFiles, CMYKJpegIsRefused)
    {
        test::LogCapture log;
        const std::string cmyk = path ("cmyk.jpg");
        ASSERT_TRUE (test::runTool ({ "/usr/bin/python3", "-c", "import sys\nfrom PIL import Image\nImage.new('CMYK', (8, 8), (10, 20, 30, 40)).save(sys.argv[1])", cmyk }));
        Image image;
        EXPECT_EQ (image.load (cmyk.c_str()), 0);
        EXPECT_EQ (image.isLoaded(), 0);
        EXPECT_EQ (log.errors.back(), "ImageFileJPEG::load(): unsupported format in \"" + cmyk + "\" file\n");
    }

    TEST_F (ReferenceFiles, ToolsReadWhatWeWrite)
    {
        Image rgba;
        ASSERT_EQ (rgba.load (path ("rgba8.png").c_str()), 1);
        Image rgb16;
        ASSERT_EQ (rgb16.load (path ("rgb16.png").c_str()), 1);
        Image rgb;
        ASSERT_EQ (rgb.load (path ("rle.hdr").c_str()), 1);
        ASSERT_EQ (rgb.load (path ("rgb.jpg").c_str()), 1);

        const std::string files[] = { "ours.tga", "ours.png", "ours16.png", "ours.dds", "ours.psd", "ours.jpg", "ours_q100.jpg", "ours.PNG" };
        ASSERT_EQ (rgba.save (path (files[0]).c_str()), 1);
        ASSERT_EQ (rgba.save (path (files[1]).c_str()), 1);
        ASSERT_EQ (rgb16.save (path (files[2]).c_str()), 1);
        ASSERT_EQ (rgba.save (path (files[3]).c_str()), 1);
        ASSERT_EQ (rgba.save (path (files[4]).c_str()), 1);
        ASSERT_EQ (rgb.save (path (files[5]).c_str(), 0.85f), 1);
        ASSERT_EQ (rgb.save (path (files[6]).c_str(), 1.0f), 1);

        for (const char* png : { "ours.png", "ours16.png" })
            EXPECT_TRUE (test::runTool ({ "pngcheck", "-q", path (png) })) << png;

        const char* reader = R"PY(
import sys, subprocess
import numpy as np
from PIL import Image
d = sys.argv[1]
def dump(name, mode, depth=8):
    subprocess.run(['/usr/bin/convert', d + name, '-depth', str(depth), '-endian', 'LSB', mode + ':' + d + name + '.im'], check=True)
for name in ('ours.tga', 'ours.png', 'ours.dds', 'ours.psd'):
    dump(name, 'rgba')
    np.array(Image.open(d + name).convert('RGBA')).tofile(d + name + '.pil') if name != 'ours.dds' else None
dump('ours16.png', 'rgb', 16)
ours = Image.open(d + 'ours.jpg')
ref = d + 'pil85.jpg'
ours.convert('RGB').save(ref, quality=85)
same = ours.quantization == Image.open(ref).quantization
ones = all(all(v == 1 for v in table) for table in Image.open(d + 'ours_q100.jpg').quantization.values())
open(d + 'tables.txt', 'w').write('%d %d' % (same, ones))
)PY";
        ASSERT_TRUE (test::runTool ({ "/usr/bin/python3", "-c", reader, path ("") }));

        const std::vector<unsigned char> pixels = test::level0 (rgba);
        for (const char* name : { "ours.tga", "ours.png", "ours.dds", "ours.psd" })
        {
            std::vector<unsigned char> magick = test::readBytes (path (std::string (name) + ".im"));
            std::vector<unsigned char> expected = pixels;
            // ImageMagick takes the fourth channel of a PSD without layers for colour, not alpha.
            if (std::strcmp (name, "ours.psd") == 0)
                for (std::size_t i = 3; i < expected.size() && i < magick.size(); i += 4)
                    magick[i] = expected[i];
            EXPECT_EQ (magick, expected) << name << " through ImageMagick";
            if (std::strcmp (name, "ours.dds") != 0)
            {
                EXPECT_EQ (test::readBytes (path (std::string (name) + ".pil")), pixels) << name << " through PIL";
            }
        }
        EXPECT_EQ (test::readBytes (path ("ours16.png.im")), test::level0 (rgb16));

        const std::vector<unsigned char> tables = test::readBytes (path ("tables.txt"));
        EXPECT_EQ (std::string (tables.begin(), tables.end()), "1 1");

        // The TGA header says top-down, 32 bits.
        const std::vector<unsigned char> tga = test::readBytes (path ("ours.tga"));
        ASSERT_GE (tga.size(), 18u);
        EXPECT_EQ (tga[16], 32);
        EXPECT_EQ (tga[17], 0x28);
    }

    TEST_F (ReferenceFiles, WaveFiles)
    {
        test::LogCapture log;
        std::unique_ptr<SoundFile> sound (SoundFile::load (path ("stereo.wav").c_str()));
        ASSERT_NE (sound, nullptr);
        EXPECT_EQ (sound->getChannels(), 2);
        EXPECT_EQ (sound->getFreq(), 44100);
        EXPECT_EQ (sound->getSize(), 44100u * 2 * 2 / 2 * 2);
        auto* wav = static_cast<SoundFileWav*> (sound.get());
        EXPECT_EQ (wav->getDataOffset(), 44u);
        sound->seek (1.0f);
        EXPECT_FLOAT_EQ (sound->tell(), 1.0f);
        sound->seek (0.00001f);
        EXPECT_FLOAT_EQ (sound->tell(), 0.0f);
        sound->seek (1.0f);
        std::vector<unsigned char> buffer (1000000);
        EXPECT_EQ (sound->read (buffer.data(), buffer.size()), sound->getSize() - 176400);
        EXPECT_EQ (sound->read (buffer.data(), buffer.size()), 0u);

        EXPECT_EQ (SoundFile::load (path ("eight.wav").c_str()), nullptr);
        EXPECT_EQ (log.errors.back(), "SoundFileWav::load(): can't open not 16 bits per sample format\n");
    }
}
