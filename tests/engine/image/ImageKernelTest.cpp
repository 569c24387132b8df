#include "engine/image/Image.h"

#include "ImageTestSupport.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

namespace kvn
{
    namespace
    {
        /** A float32 numpy model of the mipmap and resize kernels, step for step. */
        const char* const kernelModel = R"PY(
import ctypes, sys
import numpy as np
f32 = np.float32
# The C library's single-precision power, as the engine calls it.
libm = ctypes.CDLL('libm.so.6')
libm.powf.restype = ctypes.c_float
libm.powf.argtypes = [ctypes.c_float, ctypes.c_float]
_powf = np.vectorize(lambda a, b: libm.powf(float(a), float(b)), otypes=[np.float32])
def power(a, b):
    return _powf(np.asarray(a, dtype=f32), f32(b)).astype(f32)

def mip(src, w, h, d, n, is_float, flt, gamma):
    ow, oh, od = max(1, w // 2), max(1, h // 2), max(1, d // 2)
    dx, dy, dz = (1 if w > 1 else 0), (1 if h > 1 else 0), (1 if d > 1 else 0)
    s = src.reshape(d, h, w, n)
    zs, ys, xs = 2 * np.arange(od), 2 * np.arange(oh), 2 * np.arange(ow)
    def at(oz, oy, ox):
        return s[np.ix_(zs + oz, ys + oy, xs + ox)]
    offs = [(0, 0, 0), (0, 0, dx), (0, dy, 0), (0, dy, dx)]
    if d > 1 or is3d:
        offs = offs + [(dz, 0, 0), (dz, 0, dx), (dz, dy, 0), (dz, dy, dx)]
    v = [at(*o) for o in offs]
    if flt == 0:
        return v[0]
    scale = f32(0.25) if len(v) == 4 else f32(0.125)
    lin = gamma == f32(1.0)
    inv = f32(1.0) / gamma
    if is_float:
        if lin:
            acc = v[0]
            for x in v[1:]:
                acc = acc + x
            return acc * scale
        acc = power(v[0], gamma)
        for x in v[1:]:
            acc = acc + power(x, gamma)
        return power(acc * scale, inv)
    if lin:
        acc = v[0].astype(np.uint32)
        for x in v[1:]:
            acc = acc + x
        return (acc >> (2 if len(v) == 4 else 3)).astype(np.uint16)
    k = f32(1.0) / f32(65535.0)
    acc = power(v[0].astype(f32) * k, gamma)
    for x in v[1:]:
        acc = acc + power(x.astype(f32) * k, gamma)
    return np.trunc(power(acc * scale, inv) * f32(65535.0)).astype(np.int64).astype(np.uint16)

def resize(src, w, h, W, H, n, dtype):
    s = src.reshape(h, w, n)
    out = np.zeros((H, W, n), dtype=dtype)
    is_float = dtype == np.float32
    sx = f32(w - 1) / f32(W - 1) if W >= 2 else f32(w)
    sy = f32(h - 1) / f32(H - 1) if H >= 2 else f32(h)
    if sx > f32(1.0) and sy > f32(1.0):
        fy, y0 = f32(0), 0
        for i in range(H):
            fy = f32(fy + sy); rows = int(fy); fy = f32(fy - f32(rows))
            fx, x0 = f32(0), 0
            for j in range(W):
                fx = f32(fx + sx); cols = int(fx); fx = f32(fx - f32(cols))
                for c in range(n):
                    if is_float:
                        acc = f32(0); count = 0
                        for y in range(y0, min(y0 + rows, h)):
                            for x in range(x0, min(x0 + cols, w)):
                                acc = f32(acc + s[y, x, c]); count += 1
                        out[i, j, c] = f32(acc / f32(count)) if count else 0
                    else:
                        block = s[y0:min(y0 + rows, h), x0:min(x0 + cols, w), c].astype(np.int64)
                        out[i, j, c] = block.sum() // block.size if block.size else 0
                x0 += cols
            y0 += rows
        return out
    one = f32(1.0)
    for i in range(H):
        py = f32(sy * f32(i)); r = int(py); ty = f32(py - f32(r))
        if r >= h: r = h - 1
        for j in range(W):
            px = f32(sx * f32(j)); c = int(px); tx = f32(px - f32(c))
            if c >= w: c = w - 1
            for k in range(n):
                s00 = f32(s[r, c, k])
                if c < w - 1 and r < h - 1:
                    v = f32(f32((one - tx) * (one - ty)) * s00) + f32(f32(tx * (one - ty)) * f32(s[r, c + 1, k]))
                    v = f32(v + f32(f32((one - tx) * ty) * f32(s[r + 1, c, k])))
                    v = f32(v + f32(f32(tx * ty) * f32(s[r + 1, c + 1, k])))
                elif c < w - 1:
                    v = f32(f32((one - tx) * s00) + f32(tx * f32(s[r, c + 1, k])))
                elif r < h - 1:
                    v = f32(f32((one - ty) * s00) + f32(ty * f32(s[r + 1, c, k])))
                else:
                    out[i, j, k] = s[r, c, k]
                    continue
                out[i, j, k] = v if is_float else int(v)
    return out

for line in open(sys.argv[1]):
    f = line.split()
    op, dt, w, h, d, n, a, b, layers = f[0], f[1], *map(int, f[2:9])
    gamma = f32(float(f[9])); src, dst, ours = f[10], f[11], f[12]
    dtype = {'u8': np.uint8, 'u16': np.uint16, 'f32': np.float32}[dt]
    data = np.fromfile(src, dtype=dtype)
    per = data.size // layers
    ours_data = np.fromfile(ours, dtype=dtype)
    ours_per = ours_data.size // layers
    outs = []
    for layer in range(layers):
        level = data[layer * per:(layer + 1) * per]
        if op == 'mip':
            is3d = a == 1
            # 8-bit images are worked on in 16 bits and brought back at the end.
            chain = [level.astype(np.uint16) * np.uint16(257) if dt == 'u8' else level]
            # Gamma paths of 16-bit and float images build each level from the level we built,
            # so that one unit in the last place does not grow down the chain.
            chained = dt == 'u8' or gamma == f32(1.0) or b == 0
            mine = ours_data[layer * ours_per:(layer + 1) * ours_per]
            lw, lh, ld = w, h, d
            start = 0
            while lw > 1 or lh > 1 or ld > 1:
                size = lw * lh * ld * n
                source = chain[-1] if chained else mine[start:start + size]
                chain.append(mip(source, lw, lh, ld, n, dt == 'f32', b, gamma).reshape(-1))
                start += size
                lw, lh, ld = max(1, lw >> 1), max(1, lh >> 1), max(1, ld >> 1)
            whole = np.concatenate([c.reshape(-1) for c in chain])
            outs.append((whole // 257).astype(np.uint8) if dt == 'u8' else whole)
        else:
            outs.append(resize(level, w, h, a, b, n, dtype).reshape(-1))
    np.concatenate(outs).astype(dtype).tofile(dst)
)PY";

        struct KernelCase
        {
            std::string op;
            int type, format, width, height, depth, filter;
            float gamma;
            int newWidth, newHeight;
        };

        const char* dtypeOf (int format)
        {
            if (format <= IMAGE_FORMAT_RGBA8)
                return "u8";
            return format <= IMAGE_FORMAT_RGBA16 ? "u16" : "f32";
        }

        Image makeRandom (const KernelCase& c, std::mt19937& random)
        {
            Image image;
            if (c.type == IMAGE_CUBE)
                image.createCube (c.width, c.height, c.format);
            else if (c.type == IMAGE_3D)
                image.create3D (c.width, c.height, c.depth, c.format);
            else
                image.create2D (c.width, c.height, c.format);
            if (image.isFloatFormat())
            {
                std::uniform_real_distribution<float> values (0.0f, 4.0f);
                float* f = reinterpret_cast<float*> (image.getData());
                for (std::size_t i = 0; i < image.getSize() / 4; ++i)
                    f[i] = values (random);
            }
            else
            {
                for (std::size_t i = 0; i < image.getSize(); ++i)
                    image.getData()[i] = (unsigned char) random();
            }
            return image;
        }
    }

    namespace
    {
        /** Box mipmaps of one 2D level, a sample at a time: 8-bit samples are worked on as 16-bit
            ones (x 257) down the chain and each level narrowed by 257. Answers all levels. */
        template <typename T>
        std::vector<T> plainBoxMipmaps (const T* level0, int w, int h, int n)
        {
            constexpr bool bytes = sizeof (T) == 1;
            std::vector<T> out (level0, level0 + (std::size_t) (w * h * n));
            std::vector<std::uint32_t> chain (out.begin(), out.end());
            if (bytes)
                for (auto& v : chain)
                    v *= 257u;
            while (w > 1 || h > 1)
            {
                const int ow = std::max (1, w / 2), oh = std::max (1, h / 2), dx = w > 1 ? 1 : 0, dy = h > 1 ? 1 : 0;
                std::vector<std::uint32_t> next ((std::size_t) (ow * oh * n));
                for (int y = 0; y < oh; ++y)
                    for (int x = 0; x < ow; ++x)
                        for (int c = 0; c < n; ++c)
                        {
                            auto at = [&] (int sx, int sy) { return chain[(std::size_t) ((sy * w + sx) * n + c)]; };
                            next[(std::size_t) ((y * ow + x) * n + c)] = (at (2 * x, 2 * y) + at (2 * x + dx, 2 * y) + at (2 * x, 2 * y + dy) + at (2 * x + dx, 2 * y + dy)) >> 2;
                        }
                for (std::uint32_t v : next)
                    out.push_back ((T) (bytes ? v / 257u : v));
                chain = std::move (next);
                w = ow;
                h = oh;
            }
            return out;
        }

        /** The area resize, block by block, for shrinking in both directions. */
        template <typename T>
        std::vector<T> plainAreaResize (const T* src, int w, int h, int W, int H, int n)
        {
            std::vector<T> out ((std::size_t) (W * H * n));
            const float sx = (float) (w - 1) / (float) (W - 1), sy = (float) (h - 1) / (float) (H - 1);
            float fy = 0.0f;
            for (int i = 0, y0 = 0; i < H; ++i)
            {
                fy = fy + sy;
                const int rows = (int) fy;
                fy = fy - (float) rows;
                float fx = 0.0f;
                for (int j = 0, x0 = 0; j < W; ++j)
                {
                    fx = fx + sx;
                    const int cols = (int) fx;
                    fx = fx - (float) cols;
                    for (int c = 0; c < n; ++c)
                    {
                        std::int64_t sum = 0, count = 0;
                        for (int y = y0; y < std::min (y0 + rows, h); ++y)
                            for (int x = x0; x < std::min (x0 + cols, w); ++x, ++count)
                                sum += src[(std::size_t) ((y * w + x) * n + c)];
                        out[(std::size_t) ((i * W + j) * n + c)] = count == 0 ? T (0) : (T) (sum / count);
                    }
                    x0 += cols;
                }
                y0 += rows;
            }
            return out;
        }

        template <typename T>
        std::vector<T> samplesOf (const Image& image, std::size_t from, std::size_t count)
        {
            std::vector<T> values (count);
            std::memcpy (values.data(), image.getData() + from * sizeof (T), count * sizeof (T));
            return values;
        }
    }

    TEST (ImageKernels, WholeImagesMatchPlainLoops)
    {
        // Larger and thinner images than the model runs: odd widths, one-pixel rows and columns,
        // cube faces, a level 0 that already has mipmaps, and shrink ratios for every averaging path.
        std::mt19937 random (99);
        struct Mip { int type, format, width, height, levels; };
        const Mip mips[] = { { IMAGE_2D, IMAGE_FORMAT_RGBA8, 37, 23, 1 }, { IMAGE_2D, IMAGE_FORMAT_RGBA8, 130, 66, 1 },
                             { IMAGE_2D, IMAGE_FORMAT_RGBA8, 64, 1, 1 }, { IMAGE_2D, IMAGE_FORMAT_RGBA8, 1, 9, 1 },
                             { IMAGE_2D, IMAGE_FORMAT_RGBA8, 2, 64, 1 }, { IMAGE_2D, IMAGE_FORMAT_RGBA8, 36, 20, 3 },
                             { IMAGE_CUBE, IMAGE_FORMAT_RGBA8, 10, 10, 1 }, { IMAGE_2D, IMAGE_FORMAT_RGBA16, 37, 23, 1 },
                             { IMAGE_2D, IMAGE_FORMAT_RGB8, 37, 23, 1 } };
        for (const Mip& m : mips)
        {
            KernelCase c { "mip", m.type, m.format, m.width, m.height, 1, 1, 1.0f, 0, 0 };
            Image image = makeRandom (c, random);
            if (m.levels > 1)
                image.create2D (m.width, m.height, m.format, m.levels);
            for (std::size_t i = 0; i < image.getSize(); ++i)
                image.getData()[i] = (unsigned char) random();
            const Image before = image;
            ASSERT_EQ (image.createMipmaps(), 1);
            const int n = image.getPixelSize() / (image.isUShortFormat() ? 2 : 1);
            const std::string where = std::string (Image::getFormatName (m.format)) + " " + Image::getTypeName (m.type) + " "
                                      + std::to_string (m.width) + "x" + std::to_string (m.height);
            for (int layer = 0; layer < image.getNumLayers(); ++layer)
            {
                const std::size_t samples = image.getSize() / (image.isUShortFormat() ? 2 : 1) / (std::size_t) image.getNumLayers();
                const std::size_t oldSamples = before.getSize() / (before.isUShortFormat() ? 2 : 1) / (std::size_t) before.getNumLayers();
                if (image.isUShortFormat())
                    EXPECT_EQ (samplesOf<std::uint16_t> (image, (std::size_t) layer * samples, samples),
                               plainBoxMipmaps (samplesOf<std::uint16_t> (before, (std::size_t) layer * oldSamples, oldSamples).data(), m.width, m.height, n)) << where;
                else
                    EXPECT_EQ (samplesOf<unsigned char> (image, (std::size_t) layer * samples, samples),
                               plainBoxMipmaps (samplesOf<unsigned char> (before, (std::size_t) layer * oldSamples, oldSamples).data(), m.width, m.height, n)) << where;
            }
        }

        struct Shrink { int type, format, width, height, newWidth, newHeight; };
        const Shrink shrinks[] = { { IMAGE_2D, IMAGE_FORMAT_RGBA8, 205, 141, 100, 69 }, { IMAGE_2D, IMAGE_FORMAT_RGBA8, 205, 141, 101, 68 },
                                   { IMAGE_2D, IMAGE_FORMAT_RGBA8, 205, 141, 150, 100 }, { IMAGE_2D, IMAGE_FORMAT_RGBA8, 205, 141, 60, 40 },
                                   { IMAGE_2D, IMAGE_FORMAT_RGBA8, 205, 141, 3, 2 }, { IMAGE_2D, IMAGE_FORMAT_RGBA16, 205, 141, 100, 69 },
                                   { IMAGE_2D, IMAGE_FORMAT_RGB8, 205, 141, 100, 69 }, { IMAGE_CUBE, IMAGE_FORMAT_RGBA8, 40, 40, 19, 19 } };
        for (const Shrink& r : shrinks)
        {
            KernelCase c { "resize", r.type, r.format, r.width, r.height, 1, 0, 1.0f, r.newWidth, r.newHeight };
            Image image = makeRandom (c, random);
            const Image before = image;
            ASSERT_EQ (image.resize (r.newWidth, r.newHeight), 1);
            const int n = image.getPixelSize() / (image.isUShortFormat() ? 2 : 1);
            const std::size_t oldFace = (std::size_t) (r.width * r.height * n), newFace = (std::size_t) (r.newWidth * r.newHeight * n);
            const std::string where = std::string (Image::getFormatName (r.format)) + " " + std::to_string (r.width) + "x" + std::to_string (r.height)
                                      + " to " + std::to_string (r.newWidth) + "x" + std::to_string (r.newHeight);
            for (int face = 0; face < image.getNumLayers(); ++face)
            {
                if (image.isUShortFormat())
                    EXPECT_EQ (samplesOf<std::uint16_t> (image, (std::size_t) face * newFace, newFace),
                               plainAreaResize (samplesOf<std::uint16_t> (before, (std::size_t) face * oldFace, oldFace).data(), r.width, r.height, r.newWidth, r.newHeight, n)) << where;
                else
                    EXPECT_EQ (samplesOf<unsigned char> (image, (std::size_t) face * newFace, newFace),
                               plainAreaResize (samplesOf<unsigned char> (before, (std::size_t) face * oldFace, oldFace).data(), r.width, r.height, r.newWidth, r.newHeight, n)) << where;
            }
        }
    }

    TEST (ImageKernels, MipmapsAndResizeMatchNumpyModel)
    {
        if (! test::havePython ({ "numpy" }))
            GTEST_SKIP() << "python3-numpy is not installed";

        std::vector<KernelCase> cases;
        const int formats[] = { IMAGE_FORMAT_R16, IMAGE_FORMAT_RGB16, IMAGE_FORMAT_RGBA8, IMAGE_FORMAT_RGBA16, IMAGE_FORMAT_RG32F, IMAGE_FORMAT_RGBA32F };
        const int sizes[][2] = { { 1, 8 }, { 5, 3 }, { 33, 17 }, { 14, 6 } };
        for (int format : formats)
        {
            for (const auto& s : sizes)
            {
                cases.push_back ({ "mip", IMAGE_2D, format, s[0], s[1], 1, 1, 1.0f, 0, 0 });
                cases.push_back ({ "mip", IMAGE_2D, format, s[0], s[1], 1, 1, 2.2f, 0, 0 });
                cases.push_back ({ "mip", IMAGE_2D, format, s[0], s[1], 1, 0, 1.0f, 0, 0 });
            }
            cases.push_back ({ "mip", IMAGE_CUBE, format, 5, 5, 1, 1, 2.2f, 0, 0 });
            cases.push_back ({ "mip", IMAGE_3D, format, 5, 3, 7, 1, 1.0f, 0, 0 });
            cases.push_back ({ "mip", IMAGE_3D, format, 4, 1, 6, 1, 2.2f, 0, 0 });
        }
        const int resizeFormats[] = { IMAGE_FORMAT_R8, IMAGE_FORMAT_RGB8, IMAGE_FORMAT_RGBA8, IMAGE_FORMAT_RG16, IMAGE_FORMAT_RGBA16, IMAGE_FORMAT_R32F, IMAGE_FORMAT_RGB32F };
        const int targets[][2] = { { 7, 5 }, { 2, 8 }, { 1, 1 }, { 40, 9 }, { 16, 20 }, { 16, 8 }, { 15, 7 } };
        for (int format : resizeFormats)
        {
            for (const auto& s : sizes)
                for (const auto& t : targets)
                    cases.push_back ({ "resize", IMAGE_2D, format, s[0], s[1], 1, 0, 1.0f, t[0], t[1] });
            cases.push_back ({ "resize", IMAGE_CUBE, format, 9, 9, 1, 0, 1.0f, 4, 6 });
        }

        test::TempFolder folder;
        std::mt19937 random (2027);
        std::ofstream manifest (folder.path ("cases.txt"));
        std::vector<Image> results;
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            const KernelCase& c = cases[i];
            Image image = makeRandom (c, random);
            const std::string in = folder.path ("in" + std::to_string (i)), out = folder.path ("out" + std::to_string (i));
            test::writeBytes (in, std::vector<unsigned char> (image.getData(), image.getData() + image.getSize()));
            const int n = image.getPixelSize() / (image.isUCharFormat() ? 1 : image.isUShortFormat() ? 2 : 4);
            const bool mip = c.op == "mip";
            manifest << c.op << ' ' << dtypeOf (c.format) << ' ' << c.width << ' ' << c.height << ' ' << c.depth << ' ' << n << ' '
                     << (mip ? (c.type == IMAGE_3D ? 1 : 0) : c.newWidth) << ' ' << (mip ? c.filter : c.newHeight) << ' '
                     << image.getNumLayers() << ' ' << c.gamma << ' ' << in << ' ' << out << ' ' << folder.path ("ours" + std::to_string (i)) << '\n';
            ASSERT_EQ (mip ? image.createMipmaps (c.filter, c.gamma) : image.resize (c.newWidth, c.newHeight), 1);
            test::writeBytes (folder.path ("ours" + std::to_string (i)), std::vector<unsigned char> (image.getData(), image.getData() + image.getSize()));
            results.push_back (image);
        }
        manifest.close();
        ASSERT_TRUE (test::runTool ({ "/usr/bin/python3", "-c", kernelModel, folder.path ("cases.txt") }));

        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            const KernelCase& c = cases[i];
            const Image& image = results[i];
            const std::vector<unsigned char> expected = test::readBytes (folder.path ("out" + std::to_string (i)));
            ASSERT_EQ (expected.size(), image.getSize()) << i;
            const bool gamma = c.gamma != 1.0f && c.filter != 0 && c.op == "mip";
            const std::string where = c.op + " " + Image::getFormatName (c.format) + " " + Image::getTypeName (c.type) + " "
                                      + std::to_string (c.width) + "x" + std::to_string (c.height);
            if (! gamma)
            {
                EXPECT_EQ (0, std::memcmp (expected.data(), image.getData(), expected.size())) << where;
                continue;
            }
            // Gamma paths: within one unit in the last place.
            if (image.isFloatFormat())
            {
                for (std::size_t k = 0; k < expected.size(); k += 4)
                {
                    std::int32_t a, b;
                    std::memcpy (&a, expected.data() + k, 4);
                    std::memcpy (&b, image.getData() + k, 4);
                    float fa, fb;
                    std::memcpy (&fa, &a, 4);
                    std::memcpy (&fb, &b, 4);
                    ASSERT_LE (std::abs (a - b), 1) << where << " at " << k << ": " << fa << " " << fb;
                }
            }
            else
            {
                const std::size_t e = image.isUShortFormat() ? 2 : 1;
                for (std::size_t k = 0; k < expected.size(); k += e)
                {
                    int a = expected[k], b = image.getData()[k];
                    if (e == 2)
                    {
                        a |= expected[k + 1] << 8;
                        b |= image.getData()[k + 1] << 8;
                    }
                    ASSERT_LE (std::abs (a - b), 1) << where << " at " << k;
                }
            }
        }
    }

    TEST (ImageKernels, WorkedExamples)
    {
        std::uint16_t gammaOut[1];
        const std::uint16_t src[4] = { 0, 0, 65535, 65535 };
        Image::mipmapUShort2D (gammaOut, src, 2, 2, 1, 1, 1.0f);
        EXPECT_EQ (gammaOut[0], 32767);
        Image::mipmapUShort2D (gammaOut, src, 2, 2, 1, 1, 2.2f);
        EXPECT_EQ (gammaOut[0], 47823);

        Image rgba;
        rgba.create2D (2, 2, IMAGE_FORMAT_RGBA8);
        const unsigned char px[16] = { 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 0, 0, 0 };
        std::memcpy (rgba.getData(), px, 16);
        ASSERT_EQ (rgba.createMipmaps(), 1);
        EXPECT_EQ (rgba.getFormat(), IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (rgba.getNumMipmaps(), 2);
        EXPECT_EQ (rgba.getPixels (1)[0], 0);
        EXPECT_EQ (rgba.getPixels (1)[1], 191);

        Image square;
        square.create2D (4, 4, IMAGE_FORMAT_R8);
        for (int i = 0; i < 16; ++i)
            square.getData()[i] = (unsigned char) (i * 10);
        ASSERT_EQ (square.resize (2, 2), 1);
        EXPECT_EQ (test::level0 (square), (std::vector<unsigned char> { (0 + 10 + 20 + 40 + 50 + 60 + 80 + 90 + 100) / 9, (30 + 70 + 110) / 3,
                                                                        (120 + 130 + 140) / 3, 150 }));

        test::LogCapture log;
        Image dxt;
        dxt.create2D (64, 64, IMAGE_FORMAT_DXT1, 4);
        Image keep = dxt;
        ASSERT_EQ (keep.resize (16, 16), 1);
        EXPECT_EQ (keep.getNumMipmaps(), 2);
        EXPECT_EQ (keep.getSize(), 128u + 32u);
        EXPECT_EQ (dxt.resize (20, 20), 0);
        EXPECT_EQ (log.errors.back(), "Image::resize(): can't resize DXT1 image\n");
        EXPECT_EQ (dxt.createMipmaps(), 0);
        EXPECT_EQ (log.errors.back(), "Image::createMipmaps(): can't create mipmaps for DXT1 image\n");

        Image volume;
        volume.create3D (8, 8, 8, IMAGE_FORMAT_R8, 4);
        EXPECT_EQ (volume.resize (3, 3), 0);
        EXPECT_EQ (log.errors.back(), "Image::resize(): can't resize 3D image\n");
        EXPECT_EQ (volume.resize (2, 2), 1);
        EXPECT_EQ (volume.getDepth(), 2);

        Image tiny;
        tiny.create2D (4, 4, IMAGE_FORMAT_R8);
        EXPECT_EQ (tiny.resize (0, 4), 0);
        EXPECT_EQ (tiny.getWidth(), 4);

        // Large blocks sum in 64 bits: 1024x1024 16-bit samples of 65535 shrink to 65535.
        Image big;
        big.create2D (1024, 1024, IMAGE_FORMAT_R16);
        std::memset (big.getData(), 0xff, big.getSize());
        ASSERT_EQ (big.resize (1, 1), 1);
        EXPECT_EQ (big.getData()[0] | big.getData()[1] << 8, 65535);
    }
}
