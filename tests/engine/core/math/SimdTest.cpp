#include "engine/core/math/BlockMemory.h"
#include "engine/core/math/MatrixOps.h"
#include "engine/core/math/Simd.h"
#include "engine/core/math/SimdSSE2.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using namespace kvn;

namespace
{
    /** Runs the same operation on both processors over copies of the same random data. */
    class SimdAgreement : public ::testing::Test
    {
    protected:
        SimdGeneric generic;
        SimdSSE2 sse2;
        std::mt19937 rng { 1234 };

        float uniform (float lo = -1.0f, float hi = 1.0f)  { return std::uniform_real_distribution<float> (lo, hi) (rng); }

        std::vector<float> floats (int n, float lo = -1.0f, float hi = 1.0f)
        {
            std::vector<float> v ((size_t) n + 4);
            for (auto& f : v)
                f = uniform (lo, hi);
            return v;
        }

        mat4 matrix()
        {
            mat4 m;
            for (auto& e : m.m)
                e = uniform (-2.0f, 2.0f);
            return m;
        }

        dmat4 dmatrix()     { return dmat4 (matrix()); }

        static void expectClose (double a, double b, const char* what, int index)
        {
            const double scale = std::max ({ 1.0, std::fabs (a), std::fabs (b) });
            EXPECT_LE (std::fabs (a - b), 1e-5 * scale) << what << " at " << index << ": " << a << " vs " << b;
        }

        static void expectCloseFloats (const float* a, const float* b, int n, const char* what)
        {
            for (int i = 0; i < n; ++i)
                expectClose (a[i], b[i], what, i);
        }
    };

    //==============================================================================
    TEST_F (SimdAgreement, PlainFloatArrays)
    {
        for (int num : { 0, 1, 3, 4, 5, 7, 8, 63, 200 })
        {
            const auto a = floats (num), b = floats (num);
            const float s = uniform();

            float d0, d1;
            generic.dot (d0, a.data(), b.data(), num);
            sse2.dot (d1, a.data(), b.data(), num);
            expectClose (d0, d1, "dot", num);

            using Binary = void (SimdGeneric::*) (float*, const float*, const float*, int) const;
            for (Binary op : { (Binary) &SimdGeneric::mul, (Binary) &SimdGeneric::add, (Binary) &SimdGeneric::sub })
            {
                alignas (16) float r0[256], r1[256];
                (generic.*op) (r0, a.data(), b.data(), num);
                (sse2.*op) (r1, a.data(), b.data(), num);
                expectCloseFloats (r0, r1, num, "binary");
            }

            alignas (16) float r0[256], r1[256];
            generic.scale (r0, a.data(), s, num);
            sse2.scale (r1, a.data(), s, num);
            expectCloseFloats (r0, r1, num, "scale");

            generic.mad (r0, a.data(), s, b.data(), num);
            sse2.mad (r1, a.data(), s, b.data(), num);
            expectCloseFloats (r0, r1, num, "mad");

            // Unaligned operands take the unaligned path.
            generic.mad (r0 + 1, a.data() + 1, s, b.data() + 3, num);
            sse2.mad (r1 + 1, a.data() + 1, s, b.data() + 3, num);
            expectCloseFloats (r0 + 1, r1 + 1, num, "mad unaligned");
        }
    }

    TEST_F (SimdAgreement, InPlaceArithmetic)
    {
        alignas (16) float a0[37], a1[37], b[37];
        for (int i = 0; i < 37; ++i)
        {
            a0[i] = a1[i] = uniform();
            b[i] = uniform();
        }

        generic.add (a0, a0, b, 37);
        sse2.add (a1, a1, b, 37);
        expectCloseFloats (a0, a1, 37, "add in place");
    }

    TEST_F (SimdAgreement, Bounds)
    {
        for (int stride : { 16, 32, 48 })
        {
            for (int num : { 0, 1, 5, 100 })
            {
                const auto data = floats (num * stride / 4 + 4, -100.0f, 100.0f);

                vec3 mn0, mx0, mn1, mx1;
                generic.minMaxVec3 (mn0, mx0, data.data(), stride, num);
                sse2.minMaxVec3 (mn1, mx1, data.data(), stride, num);
                expectCloseFloats (mn0.get(), mn1.get(), 3, "minMaxVec3 min");
                expectCloseFloats (mx0.get(), mx1.get(), 3, "minMaxVec3 max");

                vec4 n0, x0, n1, x1;
                generic.minMaxVec4 (n0, x0, data.data(), stride, num);
                sse2.minMaxVec4 (n1, x1, data.data(), stride, num);
                expectCloseFloats (n0.get(), n1.get(), 4, "minMaxVec4 min");
                expectCloseFloats (x0.get(), x1.get(), 4, "minMaxVec4 max");

                const mat4 m = matrix();
                generic.minMaxMulVec3 (mn0, mx0, m, data.data(), stride, num);
                sse2.minMaxMulVec3 (mn1, mx1, m, data.data(), stride, num);
                expectCloseFloats (mn0.get(), mn1.get(), 3, "minMaxMulVec3 min");
                expectCloseFloats (mx0.get(), mx1.get(), 3, "minMaxMulVec3 max");

                generic.minMaxMulVec4 (n0, x0, m, data.data(), stride, num);
                sse2.minMaxMulVec4 (n1, x1, m, data.data(), stride, num);
                expectCloseFloats (n0.get(), n1.get(), 4, "minMaxMulVec4 min");
                expectCloseFloats (x0.get(), x1.get(), 4, "minMaxMulVec4 max");
            }
        }

        for (int stride : { 32, 64 })
        {
            std::vector<double> data ((size_t) 50 * stride / 8 + 4);
            for (auto& d : data)
                d = uniform (-1e6f, 1e6f);

            dvec3 a0, b0, a1, b1;
            generic.minMaxDVec3 (a0, b0, data.data(), stride, 50);
            sse2.minMaxDVec3 (a1, b1, data.data(), stride, 50);
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ (a0[i], a1[i]);
                EXPECT_EQ (b0[i], b1[i]);
            }

            dvec4 c0, d0, c1, d1;
            generic.minMaxDVec4 (c0, d0, data.data(), stride, 50);
            sse2.minMaxDVec4 (c1, d1, data.data(), stride, 50);
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ (c0[i], c1[i]);
                EXPECT_EQ (d0[i], d1[i]);
            }
        }
    }

    TEST_F (SimdAgreement, DotsAndNormalisation)
    {
        const int num = 37;
        for (int stride : { 16, 32 })
        {
            const auto data = floats (num * stride / 4, -10.0f, 10.0f);
            const vec4 v (uniform(), uniform(), uniform(), uniform());

            float r0[num * 2], r1[num * 2];
            generic.dotVec3 (r0, 8, vec3 (v), data.data(), stride, num);
            sse2.dotVec3 (r1, 8, vec3 (v), data.data(), stride, num);
            for (int k = 0; k < num; ++k)
                expectClose (r0[2 * k], r1[2 * k], "dotVec3", k);

            generic.dotVec4 (r0, 4, v, data.data(), stride, num);
            sse2.dotVec4 (r1, 4, v, data.data(), stride, num);
            expectCloseFloats (r0, r1, num, "dotVec4");

            auto n0 = data, n1 = data;
            generic.normalizeVec3 (n0.data(), stride, num);
            sse2.normalizeVec3 (n1.data(), stride, num);
            for (int k = 0; k < num; ++k)
                expectCloseFloats (n0.data() + k * stride / 4, n1.data() + k * stride / 4, 3, "normalizeVec3");

            n0 = data;
            n1 = data;
            generic.normalizeVec4 (n0.data(), stride, num);
            sse2.normalizeVec4 (n1.data(), stride, num);
            for (int k = 0; k < num; ++k)
                expectCloseFloats (n0.data() + k * stride / 4, n1.data() + k * stride / 4, 4, "normalizeVec4");
        }
    }

    TEST_F (SimdAgreement, MatrixTimesVectorArrays)
    {
        const int num = 41;
        const auto src = floats (num * 8);
        const mat4 m = matrix();
        mat3 m3 (m);
        const dmat4 dm = dmatrix();

        std::vector<dvec4> dsrc (num);
        for (auto& d : dsrc)
            d = dvec4 (uniform (-50.0f, 50.0f), uniform (-50.0f, 50.0f), uniform (-50.0f, 50.0f), uniform());

        for (int srcStride : { 16, 32 })
        {
            std::vector<vec4> r0 (num), r1 (num);

            using Op = void (SimdGeneric::*) (void*, int, const mat4&, const void*, int, int) const;
            const std::pair<Op, const char*> ops[] = {
                { &SimdGeneric::mul4Vec3, "mul4Vec3" }, { &SimdGeneric::mulVec4, "mulVec4" },
                { &SimdGeneric::projVec3, "projVec3" }, { &SimdGeneric::projVec4, "projVec4" },
            };

            for (const auto& [op, name] : ops)
            {
                (generic.*op) (r0.data(), 16, m, src.data(), srcStride, num);
                (sse2.*op) (r1.data(), 16, m, src.data(), srcStride, num);
                for (int k = 0; k < num; ++k)
                    expectCloseFloats (r0[(size_t) k].get(), r1[(size_t) k].get(), 4, name);
            }

            generic.mul3Vec3 (r0.data(), 16, m3, src.data(), srcStride, num);
            sse2.mul3Vec3 (r1.data(), 16, m3, src.data(), srcStride, num);
            for (int k = 0; k < num; ++k)
                expectCloseFloats (r0[(size_t) k].get(), r1[(size_t) k].get(), 4, "mul3Vec3");

            std::vector<dvec4> d0 (num), d1 (num);
            using DOp = void (SimdGeneric::*) (void*, int, const dmat4&, const void*, int, int) const;
            for (DOp op : { (DOp) &SimdGeneric::mul3DVec3, (DOp) &SimdGeneric::mul4DVec3, (DOp) &SimdGeneric::mul4DVec4 })
            {
                (generic.*op) (d0.data(), 32, dm, dsrc.data(), 32, num);
                (sse2.*op) (d1.data(), 32, dm, dsrc.data(), 32, num);
                for (int k = 0; k < num; ++k)
                    for (int i = 0; i < 3; ++i)
                        expectClose (d0[(size_t) k][i], d1[(size_t) k][i], "double transform", k);
            }
        }
    }

    TEST_F (SimdAgreement, RowsBlendsAndElimination)
    {
        const int num = 9;
        std::vector<mat4> mats (num);
        std::vector<mat3> mats3 (num);
        std::vector<dmat4> dmats (num);
        std::vector<const mat4*> pointers;
        std::vector<const mat3*> pointers3;
        std::vector<const dmat4*> dpointers;
        std::vector<float> weights;

        for (int i = 0; i < num; ++i)
        {
            mats[(size_t) i] = matrix();
            mats3[(size_t) i] = mat3 (matrix());
            dmats[(size_t) i] = dmatrix();
            pointers.push_back (&mats[(size_t) i]);
            pointers3.push_back (&mats3[(size_t) i]);
            dpointers.push_back (&dmats[(size_t) i]);
            weights.push_back (uniform (0.0f, 1.0f));
        }

        const mat4 m = matrix();
        std::vector<float> r0 ((size_t) num * 12), r1 ((size_t) num * 12);
        generic.mulRowsMat4 (r0.data(), m, pointers.data(), num);
        sse2.mulRowsMat4 (r1.data(), m, pointers.data(), num);
        expectCloseFloats (r0.data(), r1.data(), num * 12, "mulRowsMat4");

        generic.mulRowsDMat4 (r0.data(), dmat4 (m), dpointers.data(), num);
        sse2.mulRowsDMat4 (r1.data(), dmat4 (m), dpointers.data(), num);
        expectCloseFloats (r0.data(), r1.data(), num * 12, "mulRowsDMat4");

        const vec3 v (uniform(), uniform(), uniform());
        for (int count = 1; count <= num; ++count)
        {
            vec3 b0, b1;
            generic.blendMul4Vec3 (b0, pointers.data(), weights.data(), count, v);
            sse2.blendMul4Vec3 (b1, pointers.data(), weights.data(), count, v);
            expectCloseFloats (b0.get(), b1.get(), 3, "blendMul4Vec3");

            generic.blendMul3Vec3 (b0, pointers3.data(), weights.data(), count, v);
            sse2.blendMul3Vec3 (b1, pointers3.data(), weights.data(), count, v);
            expectCloseFloats (b0.get(), b1.get(), 3, "blendMul3Vec3");
        }

        for (int cols : { 1, 2, 3, 4, 6, 9, 13, 20 })
        {
            const int stride = 24;
            const auto block = floats (stride * 5);
            auto e0 = block, e1 = block;
            const auto row = floats (cols);
            generic.eliminateRows (e0.data() + 1, row.data(), e0.data(), stride, cols);
            sse2.eliminateRows (e1.data() + 1, row.data(), e1.data(), stride, cols);
            expectCloseFloats (e0.data(), e1.data(), (int) block.size(), "eliminateRows");
        }
    }

    TEST_F (SimdAgreement, LargeArraysTakeTheStreamingPath)
    {
        // Outputs of the streaming threshold and more bypass the caches; the results are the same.
        const int num = (int) (kvn::streamingThreshold / sizeof (vec4)) + 3;
        std::vector<vec4> src ((size_t) num), r0 ((size_t) num), r1 ((size_t) num);
        for (auto& v : src)
            v = vec4 (uniform(), uniform(), uniform(), 1.0f);

        const mat4 m = matrix();
        generic.mul4Vec3 (r0.data(), 16, m, src.data(), 16, num);
        sse2.mul4Vec3 (r1.data(), 16, m, src.data(), 16, num);
        for (int k = 0; k < num; k += 997)
            expectCloseFloats (r0[(size_t) k].get(), r1[(size_t) k].get(), 4, "streamed mul4Vec3");
        expectCloseFloats (r0.back().get(), r1.back().get(), 4, "streamed mul4Vec3");

        const int floats = num * 4;
        generic.add (r0.data()->get(), src.data()->get(), r1.data()->get(), floats);
        sse2.add (r1.data()->get(), src.data()->get(), r1.data()->get(), floats);
        for (int k = 0; k < num; k += 997)
            expectCloseFloats (r0[(size_t) k].get(), r1[(size_t) k].get(), 4, "streamed add");

        const int numDouble = (int) (kvn::streamingThreshold / sizeof (dvec4)) + 1;
        std::vector<dvec4> dsrc ((size_t) numDouble), d0 ((size_t) numDouble), d1 ((size_t) numDouble);
        for (auto& d : dsrc)
            d = dvec4 (uniform(), uniform(), uniform(), 1.0);
        const dmat4 dm = dmatrix();
        generic.mul4DVec3 (d0.data(), 32, dm, dsrc.data(), 32, numDouble);
        sse2.mul4DVec3 (d1.data(), 32, dm, dsrc.data(), 32, numDouble);
        for (int k = 0; k < numDouble; k += 991)
            for (int i = 0; i < 3; ++i)
                expectClose (d0[(size_t) k][i], d1[(size_t) k][i], "streamed mul4DVec3", k);
    }

    //==============================================================================
    class SimdBehaviour : public ::testing::TestWithParam<bool>
    {
    protected:
        SimdGeneric generic;
        SimdSSE2 sse2;

        const SimdGeneric& processor() const    { return GetParam() ? (const SimdGeneric&) sse2 : generic; }
    };

    TEST_P (SimdBehaviour, EmptyAndSmallBounds)
    {
        vec3 mn, mx;
        processor().minMaxVec3 (mn, mx, nullptr, 16, 0);
        EXPECT_EQ (mn.x, 1e9f);
        EXPECT_EQ (mx.z, -1e9f);

        vec4 mn4, mx4;
        processor().minMaxVec4 (mn4, mx4, nullptr, 16, 0);
        EXPECT_EQ (mn4.w, 1e9f);
        EXPECT_EQ (mx4.w, -1e9f);

        const vec3 points[] = { vec3 (1.0f, 2.0f, 3.0f), vec3 (-1.0f, 5.0f, 0.0f) };
        processor().minMaxVec3 (mn, mx, points, 16, 2);
        EXPECT_EQ (mn.x, -1.0f);
        EXPECT_EQ (mn.y, 2.0f);
        EXPECT_EQ (mn.z, 0.0f);
        EXPECT_EQ (mx.x, 1.0f);
        EXPECT_EQ (mx.y, 5.0f);
        EXPECT_EQ (mx.z, 3.0f);
    }

    TEST_P (SimdBehaviour, DotSumsLanesThenTheTail)
    {
        const float a[] = { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f }, b[] = { 1.0f, 1.0f, 1.0f, 1.0f, 2.0f };
        float r = 99.0f;
        processor().dot (r, a, b, 0);
        EXPECT_EQ (r, 0.0f);
        processor().dot (r, a, b, 5);
        EXPECT_EQ (r, 20.0f);
    }

    TEST_P (SimdBehaviour, EliminationTouchesTheLeadingBlockOnly)
    {
        for (int num : { 2, 6 })
        {
            float rows[6 * 8], before[6 * 8];
            for (int i = 0; i < 48; ++i)
                rows[i] = before[i] = 1.0f;
            const float row[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
            const float column[6 * 8] = { 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,
                                          5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 7 };
            processor().eliminateRows (rows, row, column, 8, num);

            int changed = 0;
            for (int i = 0; i < 48; ++i)
                changed += rows[i] != before[i];

            EXPECT_EQ (changed, num == 2 ? 4 : 24);
            EXPECT_EQ (rows[0], -1.0f);
            EXPECT_EQ (rows[8 + 1], -2.0f);
        }
    }

    TEST_P (SimdBehaviour, BlendWithOneMatrixScalesThePoint)
    {
        mat4 m;
        translate (m, vec3 (2.0f, 4.0f, 6.0f));
        const mat4* mats[] = { &m };
        const float weight = 0.5f;
        vec3 r;
        processor().blendMul4Vec3 (r, mats, &weight, 1, vec3 (2.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ (r.x, 2.0f);
        EXPECT_FLOAT_EQ (r.y, 2.0f);
        EXPECT_FLOAT_EQ (r.z, 3.0f);
    }

    TEST_P (SimdBehaviour, ProjectionLeavesWAtOneAndRowsAreWrittenInOrder)
    {
        mat4 p;
        p = mat4_zero;
        p.m00 = 1.0f; p.m11 = 1.0f; p.m22 = -1.0f; p.m23 = -0.2f; p.m32 = -1.0f;
        const vec3 src[] = { vec3 (1.0f, 2.0f, -3.0f), vec3 (0.5f, -1.0f, -7.0f) };
        vec3 dst[2];
        processor().projVec3 (dst, 16, p, src, 16, 2);
        EXPECT_EQ (dst[0].w, 1.0f);
        EXPECT_FLOAT_EQ (dst[0].x, 1.0f / 3.0f);
        EXPECT_EQ (dst[1].w, 1.0f);

        mat4 a = mat4_identity, b;
        for (int i = 0; i < 16; ++i)
            b.m[i] = (float) i;
        const mat4* mats[] = { &b, &a };
        float rows[24];
        processor().mulRowsMat4 (rows, mat4_identity, mats, 2);
        EXPECT_EQ (rows[0], 0.0f);
        EXPECT_EQ (rows[1], 4.0f);
        EXPECT_EQ (rows[3], 12.0f);
        EXPECT_EQ (rows[4], 1.0f);
        EXPECT_EQ (rows[11], 14.0f);
        EXPECT_EQ (rows[12], 1.0f);
        EXPECT_EQ (rows[17], 1.0f);
    }

    INSTANTIATE_TEST_SUITE_P (Processors, SimdBehaviour, ::testing::Values (false, true),
                              [] (const auto& info) { return info.param ? "SSE2" : "Generic"; });

    TEST (SimdProcessors, NormalisationGuardsDifferByProcessor)
    {
        SimdGeneric generic;
        SimdSSE2 sse2;
        vec3 v[3] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (1e-10f, 0.0f, 0.0f), vec3 (3.0f, 0.0f, 4.0f) };
        vec3 g[3] = { v[0], v[1], v[2] }, s[3] = { v[0], v[1], v[2] };
        generic.normalizeVec3 (g, 16, 3);
        sse2.normalizeVec3 (s, 16, 3);

        EXPECT_EQ (g[0].x, 0.0f);
        EXPECT_FLOAT_EQ (g[1].x, 0.1f);
        EXPECT_FLOAT_EQ (g[2].x, 0.6f);
        EXPECT_FLOAT_EQ (g[2].z, 0.8f);

        EXPECT_TRUE (std::isnan (s[0].x));
        EXPECT_NEAR (s[1].x, 1.0f, 1e-5f);
        EXPECT_NEAR (s[2].x, 0.6f, 1e-6f);
        EXPECT_NEAR (s[2].z, 0.8f, 1e-6f);
    }

    TEST (SimdProcessors, SelectionSwitchesEveryCaller)
    {
        ASSERT_EQ (simd, &simd_generic);
        EXPECT_STREQ (simd->getName(), "Generic");

        test::LogCapture log;
        setSimdSSE2();
        EXPECT_STREQ (simd->getName(), "SSE2");
        setSimdSSE2();
        EXPECT_STREQ (simd->getName(), "SSE2");
        ASSERT_EQ (log.others.size(), 2u);
        EXPECT_EQ (log.others[0], "Set SSE2 simd processor\n");

        vec3 mn, mx;
        const vec3 pts[] = { vec3 (1.0f, 2.0f, 3.0f), vec3 (4.0f, 5.0f, 6.0f) };
        minMaxVec3 (mn, mx, pts, 16, 2);
        EXPECT_EQ (mx.y, 5.0f);

        setSimdGeneric();
        EXPECT_EQ (simd, &simd_generic);
        setSimdGeneric();
        EXPECT_EQ (simd, &simd_generic);
        EXPECT_EQ (log.others.size(), 2u);
    }
}
