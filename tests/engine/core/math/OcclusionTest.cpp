#include "engine/core/math/BoundBox.h"
#include "engine/core/math/Occluder.h"
#include "engine/core/math/RenderScissor.h"
#include "engine/core/math/Transforms.h"

#include <gtest/gtest.h>

#include <random>

using namespace kvn;

namespace
{
    /** A camera at the origin looking down -z. */
    mat4 cameraProjection()
    {
        mat4 p;
        return perspective (p, 60.0f, 2.0f, 0.5f, 100.0f);
    }

    /** A quad of half-size h at depth z, facing the camera, as two triangles. */
    void addQuad (Occluder& o, float h, float z)
    {
        const vec3 corners[] = { vec3 (-h, -h, z), vec3 (h, -h, z), vec3 (h, h, z), vec3 (-h, h, z) };
        const unsigned short indices[] = { 0, 1, 2, 0, 2, 3 };
        o.addTriangles (corners, indices, 6);
    }

    //==============================================================================
    TEST (Occluder, AQuadHidesWhatIsBehindIt)
    {
        Occluder o;
        o.setProjection (cameraProjection());
        EXPECT_FALSE (o.isEnabled());
        EXPECT_EQ (o.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f)), 1);

        addQuad (o, 100.0f, -10.0f);
        ASSERT_TRUE (o.isEnabled());

        const BoundBox behind (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f));
        const BoundBox inFront (vec3 (-1.0f, -1.0f, -6.0f), vec3 (1.0f, 1.0f, -4.0f));
        const BoundBox straddling (vec3 (-1.0f, -1.0f, -12.0f), vec3 (1.0f, 1.0f, -8.0f));
        EXPECT_EQ (o.inside (behind), 0);
        EXPECT_EQ (o.insideAll (behind), 0);
        EXPECT_EQ (o.inside (inFront), 1);
        EXPECT_EQ (o.insideAll (inFront), 1);
        EXPECT_EQ (o.inside (straddling), 1);
        EXPECT_EQ (o.insideAll (straddling), 1);

        // A box reaching behind the camera counts as visible.
        EXPECT_EQ (o.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, 5.0f)), 1);

        // Boxes under their own transform.
        mat4 far;
        translate (far, vec3 (0.0f, 0.0f, -40.0f));
        o.setTransform (far);
        EXPECT_EQ (o.inside (vec3 (-1.0f), vec3 (1.0f)), 0);
        o.setTransform (mat4_identity);
        EXPECT_EQ (o.inside (vec3 (-1.0f), vec3 (1.0f)), 1);
    }

    TEST (Occluder, ASmallOccluderHidesOnlyWhatItCovers)
    {
        Occluder o;
        o.setProjection (cameraProjection());
        addQuad (o, 2.0f, -10.0f);

        EXPECT_EQ (o.inside (vec3 (-0.5f, -0.5f, -30.0f), vec3 (0.5f, 0.5f, -29.0f)), 0);
        EXPECT_EQ (o.inside (vec3 (20.0f, -0.5f, -30.0f), vec3 (21.0f, 0.5f, -29.0f)), 1);

        // Partly covered: visible for both tests; fully covered but partly farther: hidden.
        EXPECT_EQ (o.inside (vec3 (1.0f, -0.5f, -30.0f), vec3 (6.0f, 0.5f, -29.0f)), 1);
    }

    TEST (Occluder, NothingDrawnMeansEverythingVisible)
    {
        Occluder o;
        o.setProjection (cameraProjection());

        // Behind the camera and beside the view: nothing rises.
        addQuad (o, 1.0f, 20.0f);
        const vec3 aside[] = { vec3 (500.0f, 0.0f, -10.0f), vec3 (501.0f, 0.0f, -10.0f), vec3 (500.0f, 1.0f, -10.0f) };
        EXPECT_EQ (o.addTriangle (aside[0], aside[1], aside[2], 0), 0);
        EXPECT_FALSE (o.isEnabled());
        EXPECT_EQ (o.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f)), 1);

        // A triangle whose truncated rows coincide draws nothing.
        const vec3 sliver[] = { vec3 (-5.0f, 0.001f, -10.0f), vec3 (5.0f, 0.002f, -10.0f), vec3 (0.0f, 0.0015f, -10.0f) };
        EXPECT_EQ (o.addTriangle (sliver[0], sliver[1], sliver[2], 0), 0);

        o.enable();
        EXPECT_TRUE (o.isEnabled());
        EXPECT_EQ (o.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f)), 1);
        EXPECT_EQ (o.getDepth()[0], 0.0f);
    }

    TEST (Occluder, TrianglesCrossingTheNearPlaneAreClipped)
    {
        Occluder o;
        o.setProjection (cameraProjection());

        // A floor-like triangle from behind the camera to far ahead, below the eye.
        const vec3 a (-50.0f, -1.0f, 5.0f), b (50.0f, -1.0f, 5.0f), c (0.0f, -1.0f, -80.0f);
        EXPECT_EQ (o.addTriangle (a, b, c, 0), 1);

        // One vertex beside the view: drawn as two triangles, still raising cells.
        Occluder side;
        side.setProjection (cameraProjection());
        EXPECT_EQ (side.addTriangle (vec3 (-1.0f, -1.0f, -10.0f), vec3 (200.0f, 0.0f, -10.0f), vec3 (-1.0f, 1.0f, -10.0f), 0), 1);

        int raised = 0;
        for (int i = 0; i < Occluder::width * Occluder::height; ++i)
            raised += side.getDepth()[i] > 0.0f;
        EXPECT_GT (raised, 10);
    }

    TEST (Occluder, CopiesAndSwaps)
    {
        Occluder o;
        o.setProjection (cameraProjection());
        addQuad (o, 100.0f, -10.0f);

        const Occluder copy (o);
        EXPECT_TRUE (copy.isEnabled());
        EXPECT_EQ (copy.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f)), 0);

        Occluder empty;
        empty.setProjection (cameraProjection());
        empty.swap (o);
        EXPECT_FALSE (o.isEnabled());
        EXPECT_EQ (empty.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f)), 0);

        Occluder assigned;
        assigned = empty;
        assigned = assigned;
        EXPECT_EQ (assigned.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f)), 0);

        // A new projection empties the buffer.
        assigned.setProjection (cameraProjection());
        EXPECT_EQ (assigned.inside (vec3 (-1.0f, -1.0f, -30.0f), vec3 (1.0f, 1.0f, -28.0f)), 1);
    }

    //==============================================================================
    class Scissor : public ::testing::Test
    {
    protected:
        RenderScissor scissor;
        mat4 projection = cameraProjection();

        void SetUp() override      { scissor.setProjection (projection); }

        /** Expects the current rectangle to hold the screen position of p (when p is in front of the
            near plane), within tolerance of the screen size. */
        void expectCovers (const vec3& p, float tolerance = 1e-4f)
        {
            vec4 c;
            mul (c, projection, vec4 (p, 1.0f));
            if (c.w < 0.5f)
                return;

            const float x = c.x / c.w * 0.5f + 0.5f, y = c.y / c.w * 0.5f + 0.5f;
            if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f)
                return;

            EXPECT_GE (x, scissor.getX() - tolerance);
            EXPECT_LE (x, scissor.getX() + scissor.getWidth() + tolerance);
            EXPECT_GE (y, scissor.getY() - tolerance);
            EXPECT_LE (y, scissor.getY() + scissor.getHeight() + tolerance);
        }
    };

    TEST_F (Scissor, RectangleAccessAndBoxes)
    {
        scissor.setRect (0.25f, 0.75f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ (scissor.getWidth(), 0.5f);
        EXPECT_FLOAT_EQ (scissor.getX(), 0.25f);

        scissor.clear();
        EXPECT_EQ (scissor.intersect (vec3 (-0.5f, -0.5f, -1.0f), vec3 (0.5f, 0.5f, 1.0f)), 1);
        EXPECT_FLOAT_EQ (scissor.getX(), 0.25f);
        EXPECT_FLOAT_EQ (scissor.getWidth(), 0.5f);
        EXPECT_EQ (scissor.intersect (vec3 (1.5f, -0.5f, -1.0f), vec3 (2.0f, 0.5f, 1.0f)), 0);
        EXPECT_EQ (scissor.intersect (vec3 (0.8f, -0.5f, -1.0f), vec3 (0.9f, 0.5f, 1.0f)), 0);
        EXPECT_FLOAT_EQ (scissor.getX(), 0.25f);
    }

    TEST_F (Scissor, PortalOutlines)
    {
        const vec3 outside[] = { vec3 (50.0f, 0.0f, -10.0f), vec3 (51.0f, 0.0f, -10.0f), vec3 (51.0f, 1.0f, -10.0f), vec3 (50.0f, 1.0f, -10.0f) };
        EXPECT_EQ (scissor.intersectPoints (outside, 4, mat4_identity), 0);
        EXPECT_EQ (scissor.getWidth(), 1.0f);

        const vec3 door[] = { vec3 (-1.0f, -1.0f, -10.0f), vec3 (1.0f, -1.0f, -10.0f), vec3 (1.0f, 1.0f, -10.0f), vec3 (-1.0f, 1.0f, -10.0f) };
        EXPECT_EQ (scissor.intersectPoints (door, 4, mat4_identity), 1);
        EXPECT_NEAR (scissor.getX() + scissor.getWidth() * 0.5f, 0.5f, 1e-5f);
        EXPECT_LT (scissor.getWidth(), 0.2f);
        EXPECT_EQ (scissor.intersectPoints (nullptr, 0, mat4_identity), 0);
    }

    TEST_F (Scissor, SpheresAreBoundedConservativelyAndTightly)
    {
        mat4 behind;
        translate (behind, vec3 (0.0f, 0.0f, 5.0f));
        EXPECT_EQ (scissor.intersectSphere (2.0f, behind), 0);

        // A sphere containing the eye keeps the whole screen.
        EXPECT_EQ (scissor.intersectSphere (3.0f, mat4_identity), 1);
        EXPECT_EQ (scissor.getWidth(), 1.0f);
        EXPECT_EQ (scissor.getHeight(), 1.0f);

        // Each intersection narrows the depth range as well: start afresh.
        scissor.clear();
        mat4 ahead;
        translate (ahead, vec3 (0.0f, 0.0f, -10.0f));
        ASSERT_EQ (scissor.intersectSphere (1.0f, ahead), 1);
        EXPECT_NEAR (scissor.getX() + scissor.getWidth() * 0.5f, 0.5f, 1e-5f);
        EXPECT_NEAR (scissor.getY() + scissor.getHeight() * 0.5f, 0.5f, 1e-5f);

        const float x = scissor.getX(), w = scissor.getWidth();
        EXPECT_EQ (scissor.intersectSphere (1.0f, ahead), 1);
        EXPECT_FLOAT_EQ (scissor.getX(), x);
        EXPECT_FLOAT_EQ (scissor.getWidth(), w);

        std::mt19937 rng (4);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);

        for (int i = 0; i < 100; ++i)
        {
            scissor.clear();
            const vec3 centre (u (rng) * 8.0f, u (rng) * 4.0f, -6.0f - 10.0f * std::fabs (u (rng)));
            const float r = 0.5f + std::fabs (u (rng)) * 2.0f;
            mat4 t;
            translate (t, centre);

            if (! scissor.intersectSphere (r, t))
                continue;

            for (int k = 0; k < 400; ++k)
                expectCovers (centre + normalize (vec3 (u (rng), u (rng), u (rng))) * r);

            // Tight: the bound is not much wider than the sphere's angular size.
            vec4 c;
            mul (c, projection, vec4 (centre, 1.0f));
            EXPECT_LT (scissor.getWidth(), 4.0f * r / -centre.z * projection.m00 * 0.5f * 1.5f + 0.01f);
        }
    }

    TEST_F (Scissor, EllipsoidsAreBoundedConservatively)
    {
        mat4 ahead;
        translate (ahead, vec3 (1.0f, -0.5f, -10.0f));

        RenderScissor sphereScissor;
        sphereScissor.setProjection (projection);
        ASSERT_EQ (sphereScissor.intersectSphere (1.5f, ahead), 1);
        ASSERT_EQ (scissor.intersectEllipsoid (vec3 (1.5f), ahead), 1);
        EXPECT_EQ (scissor.getX(), sphereScissor.getX());
        EXPECT_EQ (scissor.getWidth(), sphereScissor.getWidth());
        EXPECT_EQ (scissor.getHeight(), sphereScissor.getHeight());

        std::mt19937 rng (6);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);
        int bounded = 0;

        for (int i = 0; i < 100; ++i)
        {
            scissor.clear();
            const vec3 radius (0.3f + std::fabs (u (rng)) * 2.0f, 0.3f + std::fabs (u (rng)) * 2.0f, 0.3f + std::fabs (u (rng)) * 2.0f);
            const vec3 centre (u (rng) * 6.0f, u (rng) * 3.0f, -8.0f - 8.0f * std::fabs (u (rng)));
            const mat4 t (quat (vec3 (u (rng), u (rng), u (rng) + 2.0f), u (rng) * 180.0f), centre);

            if (! scissor.intersectEllipsoid (radius, t))
                continue;

            ++bounded;
            for (int k = 0; k < 400; ++k)
            {
                const vec3 n = normalize (vec3 (u (rng), u (rng), u (rng)));
                const vec3 local (n.x * radius.x, n.y * radius.y, n.z * radius.z);

                // The tangent search stops at steps of 1e-5 and the semi-axes come from the 12-bit
                // reciprocal-square-root estimate: the bound may fall a few thousandths short.
                expectCovers (t * local, 3e-3f);
            }
        }

        EXPECT_GT (bounded, 50);
    }

    TEST_F (Scissor, ProjectedLightFrustums)
    {
        // A spot light 10 units ahead, looking further ahead: its cone lies in the middle of the view.
        mat4 lightProjection, lightView;
        perspective (lightProjection, 30.0f, 1.0f, 0.5f, 20.0f);
        lookAt (lightView, vec3 (0.0f, 0.0f, -10.0f), vec3 (0.0f, 0.0f, -30.0f), vec3 (0.0f, 1.0f, 0.0f));
        const mat4 volume = lightProjection * lightView;

        ASSERT_EQ (scissor.intersectFrustum (volume), 1);
        EXPECT_NEAR (scissor.getX() + scissor.getWidth() * 0.5f, 0.5f, 1e-4f);
        EXPECT_LT (scissor.getWidth(), 0.5f);

        // Every point of the light's volume is covered.
        std::mt19937 rng (2);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);
        const mat4 back = inverse (volume);
        for (int k = 0; k < 500; ++k)
        {
            vec4 p;
            mul (p, back, vec4 (u (rng), u (rng), u (rng), 1.0f));
            expectCovers (vec3 (p.x / p.w, p.y / p.w, p.z / p.w));
        }

        // A light volume entirely behind the camera leaves nothing.
        RenderScissor other;
        other.setProjection (projection);
        lookAt (lightView, vec3 (0.0f, 0.0f, 30.0f), vec3 (0.0f, 0.0f, 60.0f), vec3 (0.0f, 1.0f, 0.0f));
        EXPECT_EQ (other.intersectFrustum (lightProjection * lightView), 0);
    }
}
