#include "engine/core/math/BoundBox.h"
#include "engine/core/math/BoundFrustum.h"
#include "engine/core/math/BoundSphere.h"
#include "engine/core/math/Transforms.h"

#include <gtest/gtest.h>

#include <random>

using namespace kvn;

namespace
{
    BoundFrustum identityFrustum()
    {
        return BoundFrustum (mat4_identity, mat4_identity);
    }

    /** A camera at (1, 2, 10) looking at the origin with a 60-degree perspective. */
    struct Camera
    {
        Camera()
        {
            perspective (projection, 60.0f, 1.5f, 0.5f, 50.0f);
            lookAt (view, vec3 (1.0f, 2.0f, 10.0f), vec3 (0.0f), vec3 (0.0f, 1.0f, 0.0f));
        }

        /** Whether p lies inside the view volume, with its smallest margin in clip space. */
        bool contains (const vec3& p, float& margin) const
        {
            vec4 c;
            mul (c, projection * view, vec4 (p, 1.0f));
            margin = std::min ({ c.w - c.x, c.w + c.x, c.w - c.y, c.w + c.y, c.w - c.z, c.w + c.z });
            return margin >= 0.0f;
        }

        mat4 projection, view;
    };

    //==============================================================================
    TEST (BoundFrustum, IdentityFrustum)
    {
        const BoundFrustum f = identityFrustum();
        EXPECT_TRUE (f.isValid());
        EXPECT_TRUE (f.getPlane (0) == vec4 (1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_TRUE (f.getPlane (1) == vec4 (-1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_TRUE (f.getPlane (2) == vec4 (0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_TRUE (f.getPlane (3) == vec4 (0.0f, -1.0f, 0.0f, 1.0f));
        EXPECT_TRUE (f.getPlane (4) == vec4 (0.0f, 0.0f, 1.0f, 1.0f));
        EXPECT_TRUE (f.getPlane (5) == vec4 (0.0f, 0.0f, -1.0f, 1.0f));
        EXPECT_EQ (f.getCamera().x, 0.0f);
        EXPECT_TRUE (vec4 (f.getPoint (0), 0.0f) == vec4 (-1.0f, -1.0f, -1.0f, 0.0f));
        EXPECT_TRUE (vec4 (f.getPoint (7), 0.0f) == vec4 (1.0f, 1.0f, 1.0f, 0.0f));
        EXPECT_TRUE (vec4 (f.getPoint (1), 0.0f) == vec4 (1.0f, -1.0f, -1.0f, 0.0f));
    }

    TEST (BoundFrustum, BordersAndBoxes)
    {
        BoundFrustum f = identityFrustum();
        EXPECT_EQ (f.inside (vec3 (1.0f, 0.0f, 0.0f)), 1);
        EXPECT_EQ (f.inside (vec3 (1.0001f, 0.0f, 0.0f)), 0);
        EXPECT_EQ (f.inside (vec3 (2.0f, 0.0f, 0.0f), 1.0f), 1);
        EXPECT_EQ (f.inside (vec3 (2.0f, 0.0f, 0.0f), 0.999f), 0);

        EXPECT_EQ (f.inside (vec3 (0.5f, -5.0f, -5.0f), vec3 (3.0f, 5.0f, 5.0f)), 1);
        EXPECT_EQ (f.inside (vec3 (1.5f, -5.0f, -5.0f), vec3 (3.0f, 5.0f, 5.0f)), 0);
        EXPECT_EQ (f.inside (BoundBox (vec3 (-0.5f), vec3 (0.5f))), 1);
        EXPECT_EQ (f.inside (BoundBox()), 0);

        const vec3 onPlane[] = { vec3 (1.0f, 0.0f, 0.0f), vec3 (1.0f, 0.5f, 0.0f) };
        EXPECT_EQ (f.inside (onPlane, 2), 0);
        EXPECT_EQ (f.inside (onPlane, 0), 0);
        const vec3 mixed[] = { vec3 (1.0f, 0.0f, 0.0f), vec3 (0.5f, 0.5f, 0.0f) };
        EXPECT_EQ (f.inside (mixed, 2), 1);

        EXPECT_EQ (BoundFrustum::inside (vec4 (1.0f, 0.0f, 0.0f, 0.0f), onPlane, 2), 1);
        EXPECT_EQ (BoundFrustum::inside (vec4 (-1.0f, 0.0f, 0.0f, 1.0f), onPlane, 2), 0);
        EXPECT_EQ (BoundFrustum::inside (vec4 (1.0f, 0.0f, 0.0f, 0.0f), vec3 (-2.0f), vec3 (-1.0f)), 0);

        f.expand (1.0f);
        EXPECT_EQ (f.inside (vec3 (1.5f, 0.0f, 0.0f)), 1);
    }

    TEST (BoundFrustum, PointsAgainstClipSpace)
    {
        const Camera camera;
        const BoundFrustum f (camera.projection, camera.view);

        EXPECT_NEAR (f.getCamera().x, 1.0f, 1e-5f);
        EXPECT_NEAR (f.getCamera().z, 10.0f, 1e-5f);

        std::mt19937 rng (8);
        std::uniform_real_distribution<float> u (-30.0f, 30.0f);
        int inside = 0;

        for (int i = 0; i < 20000; ++i)
        {
            const vec3 p (u (rng), u (rng), u (rng) - 20.0f);
            float margin;
            const bool expected = camera.contains (p, margin);

            if (std::fabs (margin) < 1e-3f)
                continue;

            ASSERT_EQ (f.inside (p), expected ? 1 : 0) << "point " << i;
            inside += expected;

            // A box around the point is inside whenever the point is, and a sphere likewise.
            if (expected)
            {
                ASSERT_EQ (f.inside (p - vec3 (0.5f), p + vec3 (0.5f)), 1);
                ASSERT_EQ (f.inside (p, 0.1f), 1);
            }
        }

        EXPECT_GT (inside, 500);

        // The corners map back to the corners of clip space.
        for (int k = 0; k < 8; ++k)
        {
            vec4 c;
            mul (c, camera.projection * camera.view, vec4 (f.getPoint (k), 1.0f));
            EXPECT_NEAR (c.x / c.w, (k & 1) ? 1.0f : -1.0f, 1e-3f);
            EXPECT_NEAR (c.z / c.w, (k & 4) ? 1.0f : -1.0f, 1e-3f);
        }
    }

    TEST (BoundFrustum, TransformedFrustumAgreesInLocalSpace)
    {
        const Camera camera;
        const BoundFrustum world (camera.projection, camera.view);
        const mat4 local = mat4 (quat (vec3 (1.0f, 1.0f, 0.0f), 40.0f), vec3 (3.0f, -1.0f, 2.0f)) * scale (vec3 (2.0f));
        const BoundFrustum moved (world, local);

        std::mt19937 rng (9);
        std::uniform_real_distribution<float> u (-10.0f, 10.0f);

        for (int i = 0; i < 5000; ++i)
        {
            const vec3 p (u (rng), u (rng), u (rng) - 5.0f);
            float margin;
            camera.contains (local * p, margin);

            if (std::fabs (margin) < 1e-2f)
                continue;

            ASSERT_EQ (moved.inside (p), world.inside (local * p)) << "point " << i;
        }

        EXPECT_NEAR (length (local * moved.getCamera() - world.getCamera()), 0.0f, 1e-4f);
    }

    TEST (BoundFrustum, CompareAndCopies)
    {
        const Camera camera;
        const BoundFrustum f (camera.projection, camera.view);
        BoundFrustum copy = f;
        EXPECT_EQ (f.compare (copy), 1);
        copy.expand (1e-7f);
        EXPECT_EQ (f.compare (copy), 1);
        copy.expand (1e-5f);
        EXPECT_EQ (f.compare (copy), 0);

        BoundFrustum cleared = f;
        cleared.clear();
        EXPECT_FALSE (cleared.isValid());
        EXPECT_EQ (f.compare (cleared), 0);
    }

    TEST (BoundFrustum, Portals)
    {
        const Camera camera;
        BoundFrustum f (camera.projection, camera.view);

        EXPECT_EQ (f.insidePortals (vec3 (100.0f)), 1);
        EXPECT_EQ (f.insidePortals (static_cast<const vec3*> (nullptr), 0), 1);
        EXPECT_EQ (f.insidePortals (BoundBox (vec3 (100.0f), vec3 (101.0f))), 1);

        // A doorway of 2 x 2 units in the plane z = 0, seen from the camera at z = 10.
        const vec3 door[] = { vec3 (-1.0f, -1.0f, 0.0f), vec3 (1.0f, -1.0f, 0.0f), vec3 (1.0f, 1.0f, 0.0f), vec3 (-1.0f, 1.0f, 0.0f) };
        ASSERT_EQ (f.addPortal (door, 4, mat4_identity), 1);
        EXPECT_EQ (f.getNumPortals(), 1);

        EXPECT_EQ (f.insidePortals (static_cast<const vec3*> (nullptr), 0), 0);

        // Beyond the door and in its shadow: visible. Beside it or in front of it: not.
        const vec3 behindDoor = vec3 (1.0f, 2.0f, 10.0f) + (vec3 (0.2f, 0.1f, 0.0f) - vec3 (1.0f, 2.0f, 10.0f)) * 1.5f;
        EXPECT_EQ (f.insidePortals (behindDoor), 1);
        EXPECT_EQ (f.insidePortals (vec3 (8.0f, 0.0f, -5.0f)), 0);
        EXPECT_EQ (f.insidePortals (vec3 (0.2f, 0.1f, 3.0f)), 0);
        EXPECT_EQ (f.insidePortals (vec3 (8.0f, 0.0f, -5.0f), 20.0f), 1);
        EXPECT_EQ (f.insidePortals (behindDoor - vec3 (0.3f), behindDoor + vec3 (0.3f)), 1);
        EXPECT_EQ (f.insidePortals (vec3 (7.0f, -1.0f, -6.0f), vec3 (9.0f, 1.0f, -4.0f)), 0);

        // A degenerate portal is refused and leaves the stack alone.
        const vec3 line[] = { vec3 (0.0f), vec3 (1.0f, 0.0f, 0.0f), vec3 (2.0f, 0.0f, 0.0f), vec3 (3.0f, 1.0f, 0.0f) };
        EXPECT_EQ (f.addPortal (line, 4, mat4_identity), 0);
        EXPECT_EQ (f.getNumPortals(), 1);

        // A portal hidden by the first one is refused too.
        mat4 aside;
        translate (aside, vec3 (20.0f, 0.0f, -5.0f));
        EXPECT_EQ (f.addPortal (door, 4, aside), 0);

        // The stack grows past its inline storage and shrinks back.
        BoundFrustum deep (camera.projection, camera.view);
        for (int i = 0; i < 20; ++i)
        {
            mat4 t;
            translate (t, vec3 (0.0f, 0.0f, -0.1f * (float) i));
            ASSERT_EQ (deep.addPortal (door, 4, t), 1) << i;
        }
        EXPECT_EQ (deep.getNumPortals(), 20);
        const BoundFrustum deepCopy = deep;
        EXPECT_EQ (deepCopy.compare (deep), 1);
        for (int i = 0; i < 20; ++i)
            deep.removePortal();
        EXPECT_EQ (deep.getNumPortals(), 0);
        deep.removePortal();
        EXPECT_EQ (deep.getNumPortals(), 0);

        f.removePortal();
        EXPECT_EQ (f.getNumPortals(), 0);
    }

    TEST (BoundFrustum, ShadowCasters)
    {
        const Camera camera;
        const BoundFrustum f (camera.projection, camera.view);

        // An object outside the view whose shadow from a light above falls into the view.
        const BoundSphere object (vec3 (0.0f, 30.0f, 0.0f), 1.0f);
        ASSERT_EQ (f.inside (vec3 (object.getCenter()), 1.0f), 0);
        const BoundSphere light (vec3 (0.0f, 40.0f, 0.0f), 60.0f);
        EXPECT_EQ (f.insideShadow (light, vec3 (0.0f, 40.0f, 0.0f), object), 1);

        // The same object lit from the side away from the view casts its shadow away from it.
        const BoundSphere sideLight (vec3 (0.0f, 20.0f, 0.0f), 11.5f);
        EXPECT_EQ (f.insideShadow (sideLight, vec3 (0.0f, 20.0f, 0.0f), BoundSphere (vec3 (0.0f, 30.0f, 0.0f), 1.0f)), 0);

        // Out of the light's reach.
        EXPECT_EQ (f.insideShadow (BoundSphere (vec3 (0.0f, 100.0f, 0.0f), 5.0f), vec3 (0.0f, 100.0f, 0.0f), object), 0);

        // The light inside the object.
        EXPECT_EQ (f.insideShadow (BoundSphere (vec3 (0.0f, 30.0f, 0.0f), 5.0f), vec3 (0.0f, 30.2f, 0.0f), object), 1);

        // A directional light, given as the direction towards the light: from above, the object's
        // shadow sweeps down into the view; from below, away from it.
        mat4 straightView;
        lookAt (straightView, vec3 (0.0f, 0.0f, 10.0f), vec3 (0.0f), vec3 (0.0f, 1.0f, 0.0f));
        const BoundFrustum straight (camera.projection, straightView);
        EXPECT_EQ (straight.insideShadow (vec3 (0.0f, 1.0f, 0.0f), object), 1);
        EXPECT_EQ (straight.insideShadow (vec3 (0.0f, -1.0f, 0.0f), object), 0);
        EXPECT_EQ (straight.insideShadow (vec3 (0.0f, 1.0f, 0.0f), BoundSphere()), 0);
        EXPECT_EQ (straight.insideShadow (vec3 (0.0f, 1.0f, 0.0f), BoundSphere (vec3 (0.0f), 1.0f)), 1);
    }
}
