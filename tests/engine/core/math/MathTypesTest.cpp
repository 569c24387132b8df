#include "engine/core/math/MatrixOps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace kvn;

namespace
{
    //==============================================================================
    TEST (MathTypes, LayoutFillsWholeLanes)
    {
        static_assert (sizeof (vec3) == 16 && alignof (vec3) == 16);
        static_assert (sizeof (dvec3) == 32 && alignof (dvec3) == 16);
        static_assert (sizeof (ivec3) == 16);
        static_assert (sizeof (mat3) == 48 && sizeof (mat4) == 64 && sizeof (dmat4) == 96);
        static_assert (sizeof (quat) == 16);

        mat4 m;
        m (1, 2) = 7.0f;
        EXPECT_EQ (m.m[9], 7.0f);   // element (row 1, column 2) at 4 * 2 + 1
        EXPECT_EQ (m.m12, 7.0f);

        dmat4 d;
        d (2, 3) = 5.0;
        EXPECT_EQ (d.m[11], 5.0);   // translation z
    }

    TEST (MathTypes, ConstantsHoldTheirValues)
    {
        EXPECT_EQ (vec3_infinity.x, 1e9f);
        EXPECT_EQ (vec3_infinity.w, 0.0f);
        EXPECT_EQ (dvec3_epsilon.x, 9.999999974752427e-7);
        EXPECT_EQ (dvec4_epsilon.w, 9.999999974752427e-7);
        EXPECT_EQ (quat_identity.w, 1.0f);
        EXPECT_EQ (quat_identity.x, 0.0f);
        EXPECT_TRUE (mat4 (quat_identity) == mat4_identity);
        EXPECT_EQ (mat4::identity().m33, 1.0f);

        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (mat4_one.m[i], 1.0f);
    }

    TEST (MathTypes, NormalisingATinyVectorMultipliesByTheFloor)
    {
        EXPECT_EQ (rsqrt (0.0f), 1e9f);
        EXPECT_EQ (rsqrt (-4.0f), 1e9f);
        EXPECT_EQ (rsqrt (1e-19), 1e9);

        const vec3 zero = normalize (vec3 (0.0f, 0.0f, 0.0f));
        EXPECT_EQ (zero.x, 0.0f);
        EXPECT_FALSE (std::isnan (zero.y));

        const vec3 tiny = normalize (vec3 (1e-10f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ (tiny.x, 1e-10f * 1e9f);

        vec3 withSpare (3.0f, 0.0f, 4.0f);
        withSpare.w = 42.0f;
        const vec3 n = normalize (withSpare);
        EXPECT_FLOAT_EQ (n.x, 0.6f);
        EXPECT_FLOAT_EQ (n.z, 0.8f);
        EXPECT_EQ (n.w, 42.0f);
    }

    TEST (MathTypes, ComparisonsAreStrictAndRelativeWhereAsked)
    {
        const vec4 a (1.0f, 2.0f, 3.0f, 4.0f);
        vec4 b = a;
        EXPECT_TRUE (a == b);
        b.z = 3.0f + 2e-6f;
        EXPECT_FALSE (a == b);

        // Exactly 1e-6 apart is not equal.
        const vec4 z0 (0.0f), z1 (0.0f, 0.0f, 1e-6f, 0.0f);
        EXPECT_EQ (compare (z0, z1), 0);

        mat4 m0 = mat4_identity, m1 = mat4_identity;
        m1.m00 = 1.0000015f;
        EXPECT_EQ (compare (m0, m1, 1e-6f), 1);
        m1 = mat4_identity;
        m1.m01 = 1.5e-6f;
        EXPECT_EQ (compare (m0, m1, 1e-6f), 0);

        dmat4 d0 = dmat4_identity, d1 = dmat4_identity;
        d1.m00 = 1.0 + 1.5e-6;
        EXPECT_EQ (compare (d0, d1, 1e-6), 1);
        d1 = dmat4_identity;
        d1.m01 = 1.5e-6;
        EXPECT_EQ (compare (d0, d1, 1e-6), 0);
        EXPECT_TRUE (d0 != d1);
    }

    TEST (MathTypes, ClampFollowsItsOwnRuleWhenBoundsCross)
    {
        ivec3 ri;
        clamp (ri, ivec3 (5), ivec3 (10), ivec3 (0));
        EXPECT_EQ (ri.x, 10);
        EXPECT_EQ (ri.z, 10);

        vec3 rf;
        clamp (rf, vec3 (5.0f), vec3 (10.0f), vec3 (0.0f));
        EXPECT_EQ (rf.x, 0.0f);

        vec4 r4;
        clamp (r4, vec4 (0.5f), vec4_one, vec4_zero);
        EXPECT_TRUE (r4 == vec4_zero);

        vec3 s (2.0f, -1.0f, 0.5f);
        s.w = 7.0f;
        saturate (s, s);
        EXPECT_EQ (s.x, 1.0f);
        EXPECT_EQ (s.y, 0.0f);
        EXPECT_EQ (s.z, 0.5f);
        EXPECT_EQ (s.w, 0.0f);   // the spare lane is clamped between the constants' spares
    }

    TEST (MathTypes, IntegerLerpIsFixedPointWithAnArithmeticShift)
    {
        ivec4 r;
        lerp (r, ivec4 (0), ivec4 (1), 32768);
        EXPECT_EQ (r.x, 0);
        lerp (r, ivec4 (0), ivec4 (-1), 32768);
        EXPECT_EQ (r.x, -1);

        const ivec4 a (-100, 7, 32000, -32000), b (200, -9, 100, -100);
        lerp (r, a, b, 65536);
        EXPECT_EQ (r.x, b.x);
        EXPECT_EQ (r.y, b.y);
        EXPECT_EQ (r.z, b.z);
        EXPECT_EQ (r.w, b.w);
        lerp (r, a, b, 0);
        EXPECT_EQ (r.x, a.x);
        EXPECT_EQ (r.w, a.w);
    }

    TEST (MathTypes, DoubleTransformsDropTheBottomRow)
    {
        mat4 m;
        translate (m, vec3 (1.0f, 2.0f, 3.0f));
        m = m * rotateZ (30.0f);
        EXPECT_TRUE (mat4 (dmat4 (m)) == m);

        m.m30 = 0.5f;
        m.m33 = 2.0f;
        const mat4 back { dmat4 (m) };
        EXPECT_EQ (back.m30, 0.0f);
        EXPECT_EQ (back.m33, 1.0f);
        EXPECT_EQ (back.m03, 1.0f);
    }

    TEST (MathTypes, RowAccessKeepsTheSpareZero)
    {
        mat3 m (9.0f);
        m.setRow (1, vec3 (1.0f, 2.0f, 3.0f));
        const vec3 row = m.getRow (1);
        EXPECT_EQ (row.x, 1.0f);
        EXPECT_EQ (row.z, 3.0f);
        EXPECT_EQ (row.w, 0.0f);
        EXPECT_EQ (m.m31, 0.0f);
    }

    TEST (MathTypes, FastLogAndPowerStayCloseToTheLibrary)
    {
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> logs (0.001f, 1000.0f), pows (-20.0f, 20.0f);

        for (int i = 0; i < 1000; ++i)
        {
            const float x = logs (rng);
            EXPECT_NEAR (log2Fast (x), std::log2 (x), 1e-4f);
            const float p = pows (rng);
            EXPECT_NEAR (exp2Fast (p) / std::exp2 (p), 1.0f, 3e-4f);
        }

        EXPECT_NEAR (log2Fast (8.0f), 3.0f, 1e-5f);
    }

    TEST (MathTypes, BezierWeightsSumTheControlValues)
    {
        EXPECT_FLOAT_EQ (bezier (vec4 (1.0f, 2.0f, 3.0f, 4.0f), 0.0f), 1.0f);
        EXPECT_FLOAT_EQ (bezier (vec4 (1.0f, 2.0f, 3.0f, 4.0f), 1.0f), 4.0f);
        EXPECT_FLOAT_EQ (bezier (vec4 (0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f), 0.3f), 0.3f);
        EXPECT_NEAR (bezier (dvec4 (1e9, 1e9, 1e9, 1e9), 0.25f), 1e9, 1.0);
    }

    //==============================================================================
    TEST (FurtherOps, ScalarsMatchTheirDefinitions)
    {
        EXPECT_NEAR (acosFast (0.0f), 1.5707963f, 2e-7f);
        EXPECT_NEAR (acosFast (1.0f), 0.0f, 2e-7f);
        EXPECT_NEAR (acosFast (0.5f), 1.0471975f, 2e-7f);

        float s, c;
        sincos (0.5f, s, c);
        EXPECT_FLOAT_EQ (s, std::sin (0.5f));
        EXPECT_FLOAT_EQ (c, std::cos (0.5f));
    }

    TEST (FurtherOps, AxisAngleOfQuaternions)
    {
        struct Case { quat q; vec3 axis; float angle; };
        const Case cases[] = {
            { quat (vec4 (0.0f, 0.0f, 0.70711f, 0.70711f)), vec3 (0.0f, 0.0f, 1.0f), 90.0f },
            { quat (vec4 (0.0f, 0.0f, 1.0f, 0.0f)), vec3 (0.0f, 0.0f, 1.0f), 180.0f },
            { quat (vec4 (0.0f, 0.0f, -0.5f, -0.8660254f)), vec3 (0.0f, 0.0f, -1.0f), -60.0f },
            { quat_identity, vec3 (0.0f, 0.0f, 0.0f), 0.0f },
        };

        for (const auto& c : cases)
        {
            vec3 axis;
            float angle;
            c.q.getAxisAngle (axis, angle);
            EXPECT_NEAR (axis.x, c.axis.x, 1e-5f);
            EXPECT_NEAR (axis.y, c.axis.y, 1e-5f);
            EXPECT_NEAR (axis.z, c.axis.z, 1e-5f);
            EXPECT_NEAR (angle, c.angle, 1e-3f);
        }
    }

    TEST (FurtherOps, QuaternionNormalisation)
    {
        const quat n = normalize (quat (vec4 (0.0f, 0.0f, 3.0f, 4.0f)));
        EXPECT_FLOAT_EQ (n.z, 0.6f);
        EXPECT_FLOAT_EQ (n.w, 0.8f);

        const quat z = normalize (quat (vec4 (0.0f, 0.0f, 0.0f, 0.0f)));
        EXPECT_EQ (z.w, 0.0f);

        const quat t = normalize (quat (vec4 (0.0f, 0.0f, 0.0f, 1e-10f)));
        EXPECT_FLOAT_EQ (t.w, 1e-10f * 1e9f);
    }

    TEST (FurtherOps, AffineInverse)
    {
        mat4 t;
        translate (t, vec3 (1.0f, 2.0f, 3.0f));
        const mat4 ti = inverse4 (t);
        EXPECT_FLOAT_EQ (ti.m03, -1.0f);
        EXPECT_FLOAT_EQ (ti.m13, -2.0f);
        EXPECT_FLOAT_EQ (ti.m23, -3.0f);

        const mat4 si = inverse4 (scale (vec3 (2.0f, 4.0f, 8.0f)));
        EXPECT_FLOAT_EQ (si.m00, 0.5f);
        EXPECT_FLOAT_EQ (si.m11, 0.25f);
        EXPECT_FLOAT_EQ (si.m22, 0.125f);
        EXPECT_EQ (si.m33, 1.0f);
    }

    TEST (FurtherOps, AffineProductEqualsTheFullOneForAffineMatrices)
    {
        std::mt19937 rng (3);
        std::uniform_real_distribution<float> u (-2.0f, 2.0f);

        for (int i = 0; i < 100; ++i)
        {
            mat4 a, b;
            for (int k = 0; k < 16; ++k)
            {
                a.m[k] = u (rng);
                b.m[k] = u (rng);
            }
            b.m30 = b.m31 = b.m32 = 0.0f;
            b.m33 = 1.0f;

            mat4 full, affine;
            mul (full, a, b);
            mul4 (affine, a, b);
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ (full.m[k], affine.m[k]);
        }

        vec3 p (1.0f, 2.0f, 3.0f);
        p.w = 123.0f;
        const vec3 q = mat4_identity * p;
        EXPECT_EQ (q.w, 1.0f);
    }

    TEST (FurtherOps, Vec4ComponentOperations)
    {
        const vec4 a (1.0f, 5.0f, -3.0f, 0.0f), b (2.0f, 4.0f, -4.0f, 1.0f);
        EXPECT_TRUE (min (a, b) == vec4 (1.0f, 4.0f, -4.0f, 0.0f));
        EXPECT_TRUE (max (a, b) == vec4 (2.0f, 5.0f, -3.0f, 1.0f));
        EXPECT_TRUE (lerp (a, b, 0.5f) == vec4 (1.5f, 4.5f, -3.5f, 0.5f));

        vec4 s;
        saturate (s, vec4 (-1.0f, 0.25f, 2.0f, 1.0f));
        EXPECT_TRUE (s == vec4 (0.0f, 0.25f, 1.0f, 1.0f));

        const vec4 n = -vec4 (0.0f, 1.0f, -2.0f, 3.0f);
        EXPECT_TRUE (std::signbit (n.x));
        EXPECT_EQ (n.z, 2.0f);
    }

    TEST (FurtherOps, MatrixAccessors)
    {
        mat4 m = mat4_zero;
        m.setTranslate (vec3 (1.0f, 2.0f, 3.0f));
        EXPECT_EQ (m.m33, 0.0f);
        EXPECT_EQ (m.getColumn3 (3).y, 2.0f);
        EXPECT_EQ (m.getColumn3 (3).w, 0.0f);

        m.setRow2 (vec4 (4.0f, 5.0f, 6.0f, 7.0f));
        EXPECT_EQ (m.m20, 4.0f);
        EXPECT_EQ (m.m23, 7.0f);
        EXPECT_EQ (m.getRow3 (2).z, 6.0f);

        m.setIdentity();
        EXPECT_TRUE (m == mat4_identity);
        m *= 2.0f;
        EXPECT_EQ (m.m22, 2.0f);
    }
}
