#include "engine/core/math/ProjectionConvert.h"
#include "engine/core/math/Transforms.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace kvn;

namespace
{
    void expectEqualToGlm (const mat4& ours, const glm::mat4& theirs, float tolerance)
    {
        // Both store by columns: glm's m[c][r] is element (r, c).
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR (ours (r, c), theirs[c][r], tolerance) << "element (" << r << ", " << c << ")";
    }

    void expectNear (const vec3& a, const vec3& b, float tolerance)
    {
        EXPECT_NEAR (a.x, b.x, tolerance);
        EXPECT_NEAR (a.y, b.y, tolerance);
        EXPECT_NEAR (a.z, b.z, tolerance);
    }

    //==============================================================================
    TEST (Transforms, ProjectionsEqualTheRightHandedMinusOneToOneForms)
    {
        struct Perspective { float fov, aspect, znear, zfar; };
        const Perspective perspectives[] = {
            { 90.0f, 1.0f, 0.1f, 100.0f }, { 60.0f, 16.0f / 9.0f, 0.5f, 1000.0f }, { 45.0f, 0.5f, 1.0f, 10.0f },
            { 120.0f, 2.0f, 0.01f, 50.0f }, { 10.0f, 1.25f, 3.0f, 4.0f },
        };

        for (const auto& p : perspectives)
        {
            mat4 m;
            perspective (m, p.fov, p.aspect, p.znear, p.zfar);
            expectEqualToGlm (m, glm::perspectiveRH_NO (glm::radians (p.fov), p.aspect, p.znear, p.zfar), 1e-6f);
        }

        struct Box { float l, r, b, t, n, f; };
        const Box boxes[] = {
            { -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f }, { 0.0f, 800.0f, 0.0f, 600.0f, -10.0f, 10.0f },
            { -0.3f, 0.5f, -0.2f, 0.4f, 0.5f, 20.0f }, { -2.0f, -1.0f, 3.0f, 5.0f, 1.0f, 2.0f },
        };

        for (const auto& b : boxes)
        {
            mat4 o, f;
            ortho (o, b.l, b.r, b.b, b.t, b.n, b.f);
            expectEqualToGlm (o, glm::orthoRH_NO (b.l, b.r, b.b, b.t, b.n, b.f), 1e-6f);

            if (b.n > 0.0f)
            {
                frustum (f, b.l, b.r, b.b, b.t, b.n, b.f);
                expectEqualToGlm (f, glm::frustumRH_NO (b.l, b.r, b.b, b.t, b.n, b.f), 1e-6f);
            }
        }
    }

    TEST (Transforms, ViewMatricesEqualTheRightHandedLookAt)
    {
        struct View { vec3 eye, target, up; };
        const View views[] = {
            { vec3 (5.0f, 0.0f, 0.0f), vec3 (0.0f, 0.0f, 0.0f), vec3 (0.0f, 0.0f, 1.0f) },
            { vec3 (1.0f, 2.0f, 3.0f), vec3 (-4.0f, 0.5f, 2.0f), vec3 (0.0f, 1.0f, 0.0f) },
            { vec3 (-10.0f, 3.0f, 7.0f), vec3 (2.0f, -1.0f, 0.0f), vec3 (0.3f, 1.0f, -0.2f) },
            { vec3 (0.0f, 0.0f, 1.0f), vec3 (0.0f, 0.0f, 0.0f), vec3 (0.0f, 1.0f, 0.0f) },
        };

        for (const auto& v : views)
        {
            mat4 m;
            lookAt (m, v.eye, v.target, v.up);
            const glm::mat4 g = glm::lookAtRH (glm::vec3 (v.eye.x, v.eye.y, v.eye.z), glm::vec3 (v.target.x, v.target.y, v.target.z),
                                               glm::vec3 (v.up.x, v.up.y, v.up.z));
            expectEqualToGlm (m, g, 1e-6f);

            // setTo is the placement whose inverse is the view.
            mat4 placement;
            setTo (placement, v.eye, v.target, v.up);
            const mat4 product = m * placement;
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR (product.m[i], mat4_identity.m[i], 1e-5f);

            dmat4 dm;
            lookAt (dm, dvec3 (v.eye), dvec3 (v.target), v.up);
            const mat4 narrowed (dm);
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR (narrowed.m[i], m.m[i], 1e-5f);

            dmat4 dp;
            setTo (dp, dvec3 (v.eye), dvec3 (v.target), v.up);
            EXPECT_EQ (dp.m03, (double) v.eye.x);
        }
    }

    TEST (Transforms, PerspectiveEdgeValues)
    {
        mat4 m;
        perspective (m, 90.0f, 2.0f, 1.0f, 100.0f);
        EXPECT_EQ (m.m00, 0.5f);
        EXPECT_EQ (m.m11, 1.0f);
        EXPECT_FLOAT_EQ (m.m22, -101.0f / 99.0f);
        EXPECT_FLOAT_EQ (m.m23, -200.0f / 99.0f);
        EXPECT_EQ (m.m32, -1.0f);
        EXPECT_EQ (m.m33, 0.0f);

        vec4 nearPoint, farPoint;
        project (nearPoint, m, vec3 (0.0f, 0.0f, -1.0f));
        project (farPoint, m, vec3 (0.0f, 0.0f, -100.0f));
        EXPECT_NEAR (nearPoint.z, -1.0f, 1e-6f);
        EXPECT_NEAR (farPoint.z, 1.0f, 1e-6f);

        perspective (m, 60.0f, 1.0f, 1.0f, 100.0f);
        EXPECT_FLOAT_EQ (m.m11, 1.0f / std::tan (30.0f * degToRad));
    }

    TEST (Transforms, DegenerateLookAt)
    {
        mat4 m;
        lookAt (m, vec3 (1.0f, 2.0f, 3.0f), vec3 (1.0f, 2.0f, 3.0f), vec3 (0.0f, 1.0f, 0.0f));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ (m (r, c), 0.0f);
        EXPECT_EQ (m.m33, 1.0f);

        lookAt (m, vec3 (0.0f, 5.0f, 0.0f), vec3 (0.0f, 0.0f, 0.0f), vec3 (0.0f, 1.0f, 0.0f));
        EXPECT_EQ (m.m00, 0.0f);
        EXPECT_EQ (m.m11, 0.0f);
        EXPECT_FLOAT_EQ (m.m21, 1.0f);
    }

    TEST (Transforms, CubeFacesKeepTheirSinglePrecisionResidues)
    {
        const int rows[6][3][3] = {
            { { 0, 0, -1 }, { 0, -1, 0 }, { -1, 0, 0 } }, { { 0, 0, 1 }, { 0, -1, 0 }, { 1, 0, 0 } },
            { { 1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 } },   { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
            { { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } },  { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 } },
        };

        for (int face = 0; face < 6; ++face)
        {
            const mat4 m = cubeTransform (face);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR (m (r, c), (float) rows[face][r][c], 1e-6f) << "face " << face;
            EXPECT_EQ (m.m33, 1.0f);
            EXPECT_EQ (m.m03, 0.0f);
        }

        const mat4 f4 = cubeTransform (4);
        EXPECT_EQ (f4.m12, 8.742278e-8f);
        EXPECT_EQ (f4.m21, -8.742278e-8f);
    }

    TEST (Transforms, BuildersAndRotationPart)
    {
        mat4 m = rotateZ (30.0f);
        m.setTranslate (vec3 (1.0f, 2.0f, 3.0f));
        mat4 moved;
        translate (moved, m, vec3 (1.0f, 0.0f, 0.0f));
        mat4 t;
        translate (t, 1.0f, 0.0f, 0.0f);
        const mat4 expected = m * t;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR (moved.m[i], expected.m[i], 1e-6f);

        m.m30 = 0.5f;
        mat4 r;
        rotation (r, m);
        EXPECT_EQ (r.m30, 0.0f);
        EXPECT_EQ (r.m03, 0.0f);
        EXPECT_EQ (r.m33, 1.0f);
        EXPECT_EQ (r.m01, m.m01);

        mat4 s;
        scale (s, 2.0f, 3.0f, 4.0f);
        EXPECT_EQ (s.m22, 4.0f);
        EXPECT_EQ (s.m33, 1.0f);
    }

    TEST (Transforms, DecomposeComposeAndDualQuaternion)
    {
        mat4 t, sc;
        translate (t, vec3 (1.0f, 2.0f, 3.0f));
        scale (sc, vec3 (1.0f, 2.0f, 3.0f));
        const mat4 m = t * rotateZ (90.0f) * sc;

        vec3 position, s;
        quat r;
        decomposeTransform (m, position, r, s);
        expectNear (position, vec3 (1.0f, 2.0f, 3.0f), 1e-6f);
        expectNear (s, vec3 (1.0f, 2.0f, 3.0f), 1e-5f);
        EXPECT_NEAR (r.z, 0.70711f, 1e-5f);
        EXPECT_NEAR (r.w, 0.70711f, 1e-5f);

        vec4 p4;
        decomposeTransform (m, p4, r);
        EXPECT_NEAR (p4.w, 2.0f, 1e-5f);

        scale (sc, vec3 (1.0f, 1.0f, -1.0f));
        decomposeTransform (t * rotateZ (90.0f) * sc, position, r, s);
        expectNear (s, vec3 (1.0f, 1.0f, -1.0f), 1e-5f);
        EXPECT_NEAR (r.z, 0.70711f, 1e-5f);
        decomposeTransform (t * rotateZ (90.0f) * sc, p4, r);
        EXPECT_NEAR (p4.w, 0.33333f, 1e-5f);

        mat4 back;
        composeTransform (back, vec3 (1.0f, 2.0f, 3.0f), quat (0.0f, 0.0f, 1.0f, 90.0f), vec3 (1.0f, 2.0f, 3.0f));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR (back.m[i], m.m[i], 1e-5f);

        composeTransform (back, vec4 (1.0f, 2.0f, 3.0f, 2.0f), quat (0.0f, 0.0f, 1.0f, 90.0f));
        const mat4 expected (0, 2, 0, 0,  -2, 0, 0, 0,  0, 0, 2, 0,  1, 2, 3, 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR (back.m[i], expected.m[i], 1e-5f);

        scale (sc, vec3 (2.0f));
        quat real;
        vec4 dual;
        decomposeDualQuat (t * rotateZ (90.0f) * sc, real, dual);
        EXPECT_NEAR (real.z, 1.41421f, 1e-5f);
        EXPECT_NEAR (real.w, 1.41421f, 1e-5f);
        EXPECT_NEAR (dual.x, 1.06066f, 1e-5f);
        EXPECT_NEAR (dual.y, 0.35355f, 1e-5f);
        EXPECT_NEAR (dual.z, 1.06066f, 1e-5f);
        EXPECT_NEAR (dual.w, 1.06066f, 1e-5f);
    }

    TEST (Transforms, MatrixLerpBlendsThroughTheDecomposition)
    {
        mat4 a, b;
        composeTransform (a, vec3 (0.0f), quat (0.0f, 1.0f, 0.0f, 0.0f), vec3 (1.0f));
        composeTransform (b, vec3 (4.0f, 0.0f, 0.0f), quat (0.0f, 1.0f, 0.0f, 80.0f), vec3 (3.0f));
        mat4 h;
        lerp (h, a, b, 0.5f);

        mat4 expected;
        composeTransform (expected, vec3 (2.0f, 0.0f, 0.0f), quat (0.0f, 1.0f, 0.0f, 40.0f), vec3 (2.0f));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR (h.m[i], expected.m[i], 1e-5f);
    }

    TEST (Transforms, EasingCurveLookup)
    {
        const vec4 xs (0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f), ys (0.0f, 0.0f, 1.0f, 1.0f);
        EXPECT_NEAR (bezier (xs, ys, 0.5f), 0.5f, 1e-6f);
        EXPECT_NEAR (bezier (xs, ys, 0.25f), 0.15625f, 1e-5f);
        EXPECT_EQ (bezier (xs, ys, 1.0f), 1.0f);
        EXPECT_EQ (bezier (xs, ys, 2.0f), 0.0f);
        EXPECT_EQ (bezier (xs, ys, -1.0f), 0.0f);

        const vec4 decreasing (1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f);
        EXPECT_NEAR (bezier (decreasing, ys, 0.5f), 0.5f, 1e-6f);

        EXPECT_NEAR (bezier (xs, dvec4 (0.0, 0.0, 1.0, 1.0), 0.25f), 0.15625, 1e-5);
    }

    //==============================================================================
    TEST (ProjectionConvert, DepthRangeConversion)
    {
        mat4 p;
        perspective (p, 70.0f, 1.5f, 0.5f, 200.0f);

        EXPECT_EQ (&convertProjection (p, 800, 600), &p);

        const mat4 d = projectionDepth01 (p, 800, 600);
        vec4 nearClip, farClip;
        mul (nearClip, d, vec4 (0.0f, 0.0f, -0.5f, 1.0f));
        mul (farClip, d, vec4 (0.0f, 0.0f, -200.0f, 1.0f));
        EXPECT_NEAR (nearClip.z, 0.0f, 1e-5f);
        EXPECT_NEAR (farClip.z / farClip.w, 1.0f, 1e-5f);

        const mat4 h = projectionDepth01HalfPixel (p, 800, 600);
        vec4 a, b;
        mul (a, d, vec4 (1.0f, 2.0f, -3.0f, 1.0f));
        mul (b, h, vec4 (1.0f, 2.0f, -3.0f, 1.0f));
        EXPECT_NEAR (b.x, a.x - a.w / 800.0f, 1e-5f);
        EXPECT_NEAR (b.y, a.y + a.w / 600.0f, 1e-5f);

        setDepth01Projection();
        EXPECT_EQ (convertProjection, &projectionDepth01);
        convertProjection = projectionIdentity;
    }

    TEST (ProjectionConvert, RangesSymmetryAndReflection)
    {
        mat4 p;
        float n, f;
        perspective (p, 60.0f, 1.0f, 0.1f, 1000.0f);
        getProjectionRange (p, n, f);
        EXPECT_NEAR (n, 0.1f, 1e-6f);
        EXPECT_NEAR (f, 1000.0f, 1.0f);

        ortho (p, -5.0f, 5.0f, -5.0f, 5.0f, -10.0f, 10.0f);
        getProjectionRange (p, n, f);
        EXPECT_NEAR (n, -10.0f, 1e-5f);
        EXPECT_NEAR (f, 10.0f, 1e-5f);

        perspective (p, 60.0f, 1.3f, 0.5f, 50.0f);
        mat4 s;
        getSymmetricProjection (s, p);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR (s.m[i], p.m[i], 1e-6f);

        // An off-centre frustum is enclosed: the symmetric one reaches the farther edge.
        frustum (p, -0.1f, 0.3f, -0.2f, 0.1f, 0.5f, 50.0f);
        getSymmetricProjection (s, p);
        EXPECT_NEAR (s.m00, 0.5f / 0.3f, 1e-5f);
        EXPECT_NEAR (s.m11, 0.5f / 0.2f, 1e-5f);
        EXPECT_EQ (s.m02, 0.0f);

        mat4 r;
        reflection (r, vec4 (0.0f, 1.0f, 0.0f, 0.0f));
        expectNear (r * vec3 (1.0f, 2.0f, 3.0f), vec3 (1.0f, -2.0f, 3.0f), 1e-6f);
        reflection (r, vec4 (0.0f, 1.0f, 0.0f, -5.0f));
        expectNear (r * vec3 (0.0f, 0.0f, 0.0f), vec3 (0.0f, 10.0f, 0.0f), 1e-6f);
    }

    TEST (ProjectionConvert, ClippedProjectionPutsTheNearPlaneOnThePlane)
    {
        mat4 p;
        perspective (p, 60.0f, 1.0f, 1.0f, 100.0f);

        // A plane in view space, facing the camera's view direction, 5 units ahead and tilted.
        const vec4 plane = normalize (vec4 (0.0f, 0.3f, -1.0f, -5.0f));
        mat4 c;
        clipProjection (c, p, plane);

        // Rows 0, 1 and 3 are unchanged; row 2 is the plane minus row 3.
        for (int col = 0; col < 4; ++col)
        {
            EXPECT_EQ (c (0, col), p (0, col));
            EXPECT_EQ (c (3, col), p (3, col));
        }

        // Points on the plane land on the clip-space near plane z = -w.
        const vec3 onPlane[] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (2.0f, 1.0f, 0.0f), vec3 (-1.0f, -3.0f, 0.0f) };
        for (auto q : onPlane)
        {
            q.z = (plane.x * q.x + plane.y * q.y + plane.w) / -plane.z;
            vec4 clip;
            mul (clip, c, vec4 (q, 1.0f));
            EXPECT_NEAR (clip.z / clip.w, -1.0f, 1e-4f);
        }
    }
}
