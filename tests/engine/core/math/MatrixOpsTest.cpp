#include "engine/core/math/Transforms.h"

#include <gtest/gtest.h>

#include <random>

using namespace kvn;

namespace
{
    class RandomMath
    {
    public:
        explicit RandomMath (unsigned seed) : rng (seed) {}

        float uniform (float lo, float hi)  { return std::uniform_real_distribution<float> (lo, hi) (rng); }

        vec3 vector (float lo, float hi)    { return vec3 (uniform (lo, hi), uniform (lo, hi), uniform (lo, hi)); }

        quat rotation()
        {
            vec3 axis;
            do { axis = vector (-1.0f, 1.0f); } while (length2 (axis) < 0.01f);
            return quat (axis, uniform (-180.0f, 180.0f));
        }

        /** A transform built from rotation, moderate scale and translation. */
        mat4 affine()
        {
            mat4 s;
            scale (s, vector (0.5f, 2.0f));
            mat4 r (rotation(), vector (-5.0f, 5.0f));
            return r * s;
        }

        /** A general matrix dominated by its diagonal, far from singular. */
        mat4 dominant()
        {
            mat4 m;
            for (int i = 0; i < 16; ++i)
                m.m[i] = uniform (-1.0f, 1.0f);
            for (int i = 0; i < 4; ++i)
                m (i, i) += uniform (0.0f, 1.0f) < 0.5f ? -4.0f : 4.0f;
            return m;
        }

    private:
        std::mt19937 rng;
    };

    float maxDifference (const mat4& a, const mat4& b)
    {
        float d = 0.0f;
        for (int i = 0; i < 16; ++i)
            d = std::max (d, std::fabs (a.m[i] - b.m[i]));
        return d;
    }

    void expectQuatNear (const quat& a, const quat& b, float tolerance)
    {
        EXPECT_NEAR (a.x, b.x, tolerance);
        EXPECT_NEAR (a.y, b.y, tolerance);
        EXPECT_NEAR (a.z, b.z, tolerance);
        EXPECT_NEAR (a.w, b.w, tolerance);
    }

    //==============================================================================
    TEST (MatrixOps, GeneralInverseTimesMatrixIsTheIdentity)
    {
        RandomMath random (11);
        float worst = 0.0f;

        for (int i = 0; i < 10000; ++i)
        {
            const mat4 m = (i & 1) ? random.affine() : random.dominant();
            worst = std::max (worst, maxDifference (inverse (m) * m, mat4_identity));
        }

        EXPECT_LT (worst, 1e-5f);
    }

    TEST (MatrixOps, InverseMayOverwriteItsSource)
    {
        RandomMath random (5);
        const mat4 m = random.dominant();
        mat4 in = m;
        inverse (in, in);
        EXPECT_LT (maxDifference (in * m, mat4_identity), 1e-5f);
    }

    TEST (MatrixOps, SingularInverseGivesNonFiniteValuesWithoutComplaint)
    {
        const mat4 singular = mat4_zero;
        const mat4 r = inverse (singular);
        EXPECT_FALSE (std::isfinite (r.m00));
    }

    TEST (MatrixOps, AffineInversesMatchTheGeneralOne)
    {
        RandomMath random (17);

        for (int i = 0; i < 200; ++i)
        {
            const mat4 m = random.affine();
            EXPECT_LT (maxDifference (inverse4 (m), inverse (m)), 1e-5f);

            const dmat4 d (m);
            const mat4 back (inverse (d));
            EXPECT_LT (maxDifference (back, inverse (m)), 1e-5f);

            mat3 i3;
            inverse (i3, mat3 (m));
            EXPECT_LT (maxDifference (mat4 (i3 * mat3 (m)), mat4_identity), 1e-5f);
        }

        dmat4 t;
        translate (t, 1.0, 2.0, 3.0);
        const dmat4 ti = inverse (t);
        EXPECT_EQ (ti.m03, -1.0);
        EXPECT_EQ (ti.m13, -2.0);
        EXPECT_EQ (ti.m23, -3.0);
    }

    TEST (MatrixOps, QuaternionsAndMatricesRoundTrip)
    {
        RandomMath random (23);

        for (int i = 0; i < 2000; ++i)
        {
            const quat q = random.rotation();
            quat back { mat4 (q) };

            if (dot (back, q) < 0.0f)   // q and -q are the same rotation
                back = quat (vec4 (-back.x, -back.y, -back.z, -back.w));

            expectQuatNear (back, q, 2e-5f);

            const mat3 r = q.getMat3();
            const vec3 v = random.vector (-3.0f, 3.0f);
            const vec3 a = q * v, b = r * v;
            EXPECT_NEAR (a.x, b.x, 1e-5f);
            EXPECT_NEAR (a.y, b.y, 1e-5f);
            EXPECT_NEAR (a.z, b.z, 1e-5f);

            // v * q undoes q * v for unit quaternions.
            vec3 undone;
            mul (undone, a, q);
            EXPECT_NEAR (undone.x, v.x, 1e-4f);
            EXPECT_NEAR (undone.z, v.z, 1e-4f);
        }
    }

    TEST (MatrixOps, QuaternionOfMatrixTakesTheDocumentedBranches)
    {
        expectQuatNear (mat3_identity.getQuat(), quat_identity, 0.0f);

        mat3 turnY = mat3_identity;
        turnY.m00 = -1.0f;
        turnY.m22 = -1.0f;
        expectQuatNear (turnY.getQuat(), quat (vec4 (0.0f, 1.0f, 0.0f, 0.0f)), 0.0f);

        mat3 turnX = mat3_identity;
        turnX.m11 = -1.0f;
        turnX.m22 = -1.0f;
        expectQuatNear (turnX.getQuat(), quat (vec4 (1.0f, 0.0f, 0.0f, 0.0f)), 0.0f);

        mat3 turnZ = mat3_identity;
        turnZ.m00 = -1.0f;
        turnZ.m11 = -1.0f;
        expectQuatNear (turnZ.getQuat(), quat (vec4 (0.0f, 0.0f, 1.0f, 0.0f)), 0.0f);
    }

    TEST (MatrixOps, RotationBuildersAgree)
    {
        const vec3 x (1.0f, 0.0f, 0.0f);
        const vec3 byQuat = quat (0.0f, 0.0f, 1.0f, 90.0f) * x;
        EXPECT_NEAR (byQuat.x, 0.0f, 1e-6f);
        EXPECT_NEAR (byQuat.y, 1.0f, 1e-6f);

        const vec3 byMatrix = rotateZ (90.0f) * x;
        EXPECT_NEAR (byMatrix.x, 0.0f, 1e-6f);
        EXPECT_NEAR (byMatrix.y, 1.0f, 1e-6f);

        expectQuatNear (quat (90.0f, 0.0f, 0.0f), quat (1.0f, 0.0f, 0.0f, 90.0f), 1e-7f);

        // The Euler form turns about Z first, then Y, then X.
        const quat euler (30.0f, -50.0f, 70.0f);
        const quat product = quat (1.0f, 0.0f, 0.0f, 30.0f) * quat (0.0f, 1.0f, 0.0f, -50.0f) * quat (0.0f, 0.0f, 1.0f, 70.0f);
        expectQuatNear (euler, product, 1e-6f);

        // Axis rotations and the general rotation about the same axis.
        EXPECT_LT (maxDifference (rotate (vec3 (0.0f, 2.0f, 0.0f), 33.0f), rotateY (33.0f)), 1e-6f);
        EXPECT_LT (maxDifference (rotate (vec3 (3.0f, 0.0f, 0.0f), -71.0f), rotateX (-71.0f)), 1e-6f);
        EXPECT_LT (maxDifference (rotate (vec3 (0.0f, 0.0f, 1.0f), 12.0f), mat4 (quat (0.0f, 0.0f, 1.0f, 12.0f))), 1e-6f);

        mat3 zeroAxis;
        rotate (zeroAxis, vec3 (0.0f, 0.0f, 0.0f), 60.0f);
        EXPECT_FLOAT_EQ (zeroAxis.m00, std::cos (60.0f * degToRad));
        EXPECT_FLOAT_EQ (zeroAxis.m11, std::cos (60.0f * degToRad));
        EXPECT_EQ (zeroAxis.m01, 0.0f);
    }

    TEST (MatrixOps, SlerpEndsAndOppositeQuaternions)
    {
        const quat q (vec3 (1.0f, 2.0f, 3.0f), 40.0f), r (vec3 (-1.0f, 0.0f, 1.0f), 120.0f);
        const quat minusQ (vec4 (-q.x, -q.y, -q.z, -q.w));

        expectQuatNear (slerp (q, minusQ, 0.5f), q, 1e-6f);
        expectQuatNear (slerp (q, q, 0.5f), q, 1e-6f);

        const quat before = slerp (q, r, -0.5f), after = slerp (q, r, 1.5f);
        EXPECT_EQ (std::memcmp (&before, &q, sizeof (quat)), 0);
        EXPECT_EQ (std::memcmp (&after, &r, sizeof (quat)), 0);

        // Halfway on the arc equals the rotation by half the relative angle.
        const quat a (0.0f, 0.0f, 1.0f, 10.0f), b (0.0f, 0.0f, 1.0f, 110.0f);
        expectQuatNear (slerp (a, b, 0.5f), quat (0.0f, 0.0f, 1.0f, 60.0f), 1e-6f);
    }

    TEST (MatrixOps, TwistAngleAboutAnAxis)
    {
        const vec3 axis = normalize (vec3 (1.0f, -2.0f, 0.5f));
        EXPECT_NEAR (getAngle (quat (axis, 30.0f), axis), 30.0f, 1e-3f);
        EXPECT_NEAR (getAngle (quat (axis, 30.0f), -axis), -30.0f, 1e-3f);
        EXPECT_NEAR (getAngle (quat (axis, 200.0f), axis), -160.0f, 1e-3f);

        // A swing about a perpendicular axis adds no twist.
        const vec3 side = normalize (cross (axis, vec3 (0.0f, 0.0f, 1.0f)));
        const quat swingThenTwist = quat (side, 25.0f) * quat (axis, 40.0f);
        EXPECT_NEAR (getAngle (swingThenTwist, axis), 40.0f, 1e-2f);
    }

    TEST (MatrixOps, DecompositionOfDoubleTransforms)
    {
        dmat4 m;
        compose (m, dvec3 (1.0, 2.0, 3.0), quat_identity, vec3 (2.0f, 3.0f, -1.0f));

        dvec3 p;
        quat r;
        vec3 s;
        decompose (m, p, r, s);
        EXPECT_NEAR (s.x, 2.0f, 1e-5f);
        EXPECT_NEAR (s.y, 3.0f, 1e-5f);
        EXPECT_NEAR (s.z, -1.0f, 1e-5f);
        expectQuatNear (r, quat_identity, 1e-5f);
        EXPECT_EQ (p.z, 3.0);

        dmat4 rebuilt;
        compose (rebuilt, p, r, s);
        EXPECT_EQ (compare (rebuilt, m, 1e-5), 1);

        RandomMath random (31);
        for (int i = 0; i < 200; ++i)
        {
            const quat q = random.rotation();
            const vec3 sc = random.vector (0.5f, 2.0f);
            dmat4 t;
            compose (t, dvec3 (random.vector (-100.0f, 100.0f)), q, sc);
            decompose (t, p, r, s);
            dmat4 again;
            compose (again, p, r, s);
            EXPECT_EQ (compare (again, t, 1e-5), 1);
        }

        // Interpolating two transforms halfway.
        dmat4 a, b, h;
        compose (a, dvec3 (0.0, 0.0, 0.0), quat (0.0f, 0.0f, 1.0f, 0.0f), vec3 (1.0f));
        compose (b, dvec3 (10.0, 0.0, 0.0), quat (0.0f, 0.0f, 1.0f, 90.0f), vec3 (3.0f));
        lerp (h, a, b, 0.5);
        decompose (h, p, r, s);
        EXPECT_NEAR (p.x, 5.0, 1e-9);
        EXPECT_NEAR (s.x, 2.0f, 1e-5f);
        expectQuatNear (r, quat (0.0f, 0.0f, 1.0f, 45.0f), 1e-5f);
    }

    TEST (MatrixOps, Orthonormalisation)
    {
        mat4 m = rotateY (20.0f);
        m.setColumn (0, m.getColumn (0) * 3.0f);
        m.setColumn (1, m.getColumn (1) + m.getColumn (0) * 0.1f);
        m.setTranslate (vec3 (4.0f, 5.0f, 6.0f));

        mat4 o;
        orthonormalize (o, m);
        mat4 t;
        transpose3 (t, o);
        mat4 product = t;
        product.setTranslate (vec3 (0.0f));
        mat4 rotationOnly = o;
        rotationOnly.setTranslate (vec3 (0.0f));
        EXPECT_LT (maxDifference (product * rotationOnly, mat4_identity), 1e-5f);
        EXPECT_EQ (o.m03, 4.0f);
        EXPECT_NEAR (determinant3 (o), 1.0f, 1e-5f);

        dmat4 d (m), od;
        orthonormalize (od, d);
        EXPECT_NEAR (determinant (od), 1.0, 1e-12);
        EXPECT_NEAR (od.m00, o.m00, 1e-5);
    }

    TEST (MatrixOps, SkewMatricesCross)
    {
        const vec3 v (1.0f, -2.0f, 3.0f), u (0.5f, 4.0f, -1.0f);
        mat3 k;
        skew (k, v);
        const vec3 a = k * u, b = cross (v, u);
        EXPECT_FLOAT_EQ (a.x, b.x);
        EXPECT_FLOAT_EQ (a.y, b.y);
        EXPECT_FLOAT_EQ (a.z, b.z);

        const mat3 m = quat (vec3 (1.0f, 1.0f, 0.0f), 50.0f).getMat3();
        mat3 left, right;
        cross (left, v, m);
        cross (right, m, v);
        const mat3 expectLeft = k * m, expectRight = m * k;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                EXPECT_NEAR (left (i, j), expectLeft (i, j), 1e-5f);
                EXPECT_NEAR (right (i, j), expectRight (i, j), 1e-5f);
            }
    }

    TEST (MatrixOps, JacobiDiagonalises)
    {
        mat3 d = mat3_identity;
        d.m00 = 2.0f;
        d.m11 = -1.0f;
        d.m22 = 5.0f;
        mat3 ret, v;
        jacobi (ret, d, v);
        EXPECT_EQ (ret.m00, 2.0f);
        EXPECT_EQ (ret.m22, 5.0f);
        EXPECT_EQ (v.m00, 1.0f);
        EXPECT_EQ (v.m01, 0.0f);

        const mat3 s (2, 1, 0, 1, 2, 0, 0, 0, 3);
        jacobi (ret, s, v);
        EXPECT_NEAR (ret.m00, 1.0f, 1e-6f);
        EXPECT_NEAR (ret.m11, 3.0f, 1e-6f);
        EXPECT_NEAR (ret.m22, 3.0f, 1e-6f);

        // m = v ret transpose (v) on a random symmetric matrix.
        RandomMath random (41);
        for (int i = 0; i < 50; ++i)
        {
            mat3 a;
            for (int r = 0; r < 3; ++r)
                for (int c = r; c < 3; ++c)
                    a (r, c) = a (c, r) = random.uniform (-3.0f, 3.0f);

            jacobi (ret, a, v);
            const mat3 back = v * ret * transpose (v);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR (back (r, c), a (r, c), 1e-4f);

            EXPECT_NEAR (ret.m01, 0.0f, 1e-4f);
            EXPECT_NEAR (ret.m12, 0.0f, 1e-4f);
        }
    }

    TEST (MatrixOps, DoubleProductsMatchFloatOnes)
    {
        RandomMath random (51);
        const mat4 a = random.affine(), b = random.affine();
        const dmat4 da (a), db (b);
        const mat4 viaDouble (da * db);
        EXPECT_LT (maxDifference (viaDouble, a * b), 1e-4f);

        const vec3 p = random.vector (-1.0f, 1.0f);
        const dvec3 dp = da * dvec3 (p);
        const vec3 fp = a * p;
        EXPECT_NEAR (dp.x, fp.x, 1e-5);
        EXPECT_NEAR (dp.z, fp.z, 1e-5);
        EXPECT_EQ (dp.w, 0.0);

        // The row-vector forms are the transposes.
        const vec4 v (1.0f, 2.0f, 3.0f, 4.0f);
        const vec4 row = v * a, col = transpose (a) * v;
        EXPECT_NEAR (row.x, col.x, 1e-5f);
        EXPECT_NEAR (row.w, col.w, 1e-5f);

        dmat4 self = da;
        self = self * db;
        EXPECT_EQ (compare (self, da * db), 1);
    }
}
