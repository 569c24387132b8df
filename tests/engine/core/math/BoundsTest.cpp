#include "engine/core/math/BoundBox.h"
#include "engine/core/math/BoundSphere.h"
#include "engine/core/math/MatrixOps.h"
#include "engine/core/math/Simd.h"

#include <gtest/gtest.h>

#include <random>

using namespace kvn;

namespace
{
    void expectVec (const vec3& v, float x, float y, float z, float tolerance = 1e-6f)
    {
        EXPECT_NEAR (v.x, x, tolerance);
        EXPECT_NEAR (v.y, y, tolerance);
        EXPECT_NEAR (v.z, z, tolerance);
    }

    class RandomBounds : public ::testing::Test
    {
    protected:
        std::mt19937 rng { 77 };
        float uniform (float lo, float hi)      { return std::uniform_real_distribution<float> (lo, hi) (rng); }
        vec3 point (float r = 5.0f)             { return vec3 (uniform (-r, r), uniform (-r, r), uniform (-r, r)); }

        mat4 transform()
        {
            mat4 s;
            scale (s, vec3 (uniform (0.5f, 2.0f), uniform (0.5f, 2.0f), uniform (0.5f, 2.0f)));
            return mat4 (quat (point (1.0f) + vec3 (0.1f), uniform (-180.0f, 180.0f)), point()) * s;
        }
    };

    //==============================================================================
    TEST (BoundSphere, ExpandingByPoints)
    {
        BoundSphere s;
        EXPECT_FALSE (s.isValid());
        EXPECT_EQ (s.getRadius(), -1.0f);

        s.expand (vec3 (1.0f, 2.0f, 3.0f));
        expectVec (s.getCenter(), 1.0f, 2.0f, 3.0f);
        EXPECT_EQ (s.getRadius(), 1e-4f);

        s.expand (vec3 (3.0f, 2.0f, 3.0f));
        expectVec (s.getCenter(), 1.99995f, 2.0f, 3.0f);
        EXPECT_FLOAT_EQ (s.getRadius(), 1.00005f);

        // A point inside changes nothing.
        const BoundSphere before = s;
        s.expand (vec3 (2.0f, 2.5f, 3.0f));
        EXPECT_EQ (s.compare (before), 1);
    }

    TEST (BoundSphere, ExpandingBySpheres)
    {
        const BoundSphere unit (vec3 (0.0f, 0.0f, 0.0f), 1.0f);

        BoundSphere s = unit;
        s.expand (BoundSphere (vec3 (4.0f, 0.0f, 0.0f), 1.0f));
        expectVec (s.getCenter(), 2.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ (s.getRadius(), 3.0f);

        s = unit;
        s.expand (BoundSphere (vec3 (1.0f, 0.0f, 0.0f), 5.0f));
        expectVec (s.getCenter(), 1.0f, 0.0f, 0.0f);
        EXPECT_EQ (s.getRadius(), 5.0f);

        s = unit;
        s.expand (BoundSphere (vec3 (0.0f, 0.0f, 0.0f), 2.0f));
        EXPECT_EQ (s.getRadius(), 2.0f);

        for (float invalid : { 0.0f, -1.0f })
        {
            s = unit;
            s.expand (BoundSphere (vec3 (9.0f, 0.0f, 0.0f), invalid));
            EXPECT_EQ (s.compare (unit), 1);

            BoundBox b (vec3 (0.0f), vec3 (1.0f));
            b.expand (BoundSphere (vec3 (9.0f, 0.0f, 0.0f), invalid));
            EXPECT_EQ (b.getMax().x, 1.0f);
        }
    }

    TEST (BoundSphere, FromEightPoints)
    {
        vec3 same[8];
        for (auto& p : same)
            p = vec3 (1.0f, 1.0f, 1.0f);
        EXPECT_EQ (BoundSphere (same).getRadius(), -1.0f);

        vec3 corners[8];
        BoundBox (vec3 (-1.0f), vec3 (1.0f)).getPoints (corners);
        const BoundSphere s (corners);
        expectVec (s.getCenter(), 0.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ (s.getRadius(), std::sqrt (3.0f));

        BoundSphere grown;
        grown.expand (corners);
        EXPECT_FLOAT_EQ (grown.getRadius(), std::sqrt (3.0f));
    }

    TEST_F (RandomBounds, SpheresContainWhatTheyWereExpandedBy)
    {
        for (int i = 0; i < 200; ++i)
        {
            BoundSphere s;
            vec3 pts[8];
            for (auto& p : pts)
            {
                p = point();
                s.expand (p);
            }

            for (const auto& p : pts)
                EXPECT_LE (length (p - vec3 (s.getCenter())), s.getRadius() * (1.0f + 1e-5f) + 1e-5f);

            const BoundSphere fromPoints (pts);
            for (const auto& p : pts)
                EXPECT_LE (length (p - vec3 (fromPoints.getCenter())), fromPoints.getRadius() * (1.0f + 1e-5f));

            BoundSphere other (point(), uniform (0.1f, 3.0f));
            BoundSphere both = s;
            both.expand (other);
            EXPECT_LE (length (vec3 (s.getCenter()) - vec3 (both.getCenter())) + s.getRadius(), both.getRadius() * (1.0f + 1e-5f) + 1e-5f);
            EXPECT_LE (length (vec3 (other.getCenter()) - vec3 (both.getCenter())) + other.getRadius(), both.getRadius() * (1.0f + 1e-5f) + 1e-5f);
        }
    }

    TEST_F (RandomBounds, SphereTestsAgainstBruteForce)
    {
        for (int i = 0; i < 2000; ++i)
        {
            const BoundSphere s (point(), uniform (0.1f, 2.0f));
            const vec3 p0 = point(), p1 = point();
            const vec3 c (s.getCenter());

            // The segment's closest approach, sampled.
            float best = 1e9f;
            for (int k = 0; k <= 2000; ++k)
                best = std::min (best, length (p0 + (p1 - p0) * ((float) k / 2000.0f) - c));

            if (std::fabs (best - s.getRadius()) > 0.02f)
            {
                EXPECT_EQ (s.rayIntersection (p0, p1), best < s.getRadius() ? 1 : 0) << "case " << i;
            }

            const float distance = s.getDistance (p0);
            EXPECT_NEAR (distance, length (p0 - c) - s.getRadius(), 1e-3f * (length (p0 - c) + 1.0f));

            const BoundSphere other (point(), uniform (0.1f, 2.0f));
            const float gap = length (c - vec3 (other.getCenter())) - s.getRadius() - other.getRadius();
            if (std::fabs (gap) > 1e-4f)
            {
                EXPECT_EQ (s.inside (other), gap < 0.0f ? 1 : 0);
            }
        }
    }

    TEST (BoundSphere, TransformsAndEdgeAnswers)
    {
        BoundSphere s (vec3 (1.0f, 0.0f, 0.0f), 1.5f);
        mat4 m;
        scale (m, vec3 (2.0f));
        s.setTransform (rotateZ (90.0f) * m);
        expectVec (s.getCenter(), 0.0f, 2.0f, 0.0f, 1e-6f);
        EXPECT_NEAR (s.getRadius(), 3.0f, 3.0f * 1e-3f);

        BoundSphere other;
        mul (other, m, BoundSphere (vec3 (0.0f), 1.0f));
        EXPECT_NEAR (other.getRadius(), 2.0f, 2e-3f);

        EXPECT_EQ (BoundSphere().getDistance (vec3 (0.0f)), 1e9f);
        EXPECT_EQ (BoundSphere (vec3 (0.0f), 1.0f).getDistance (vec3 (0.0f)), -1.0f);
        EXPECT_EQ (BoundSphere (vec3 (0.0f), 1.0f).rayIntersection (vec3 (3.0f, 0.0f, 0.0f), vec3 (2.0f, 0.0f, 0.0f)), 0);
        EXPECT_EQ (BoundSphere (vec3 (0.0f), 1.0f).rayIntersection (vec3 (0.5f, 0.0f, 0.0f), vec3 (5.0f, 0.0f, 0.0f)), 1);
        EXPECT_EQ (BoundSphere (vec3 (0.0f), 1.0f).rayIntersection (vec3 (0.5f, 0.0f, 0.0f), vec3 (0.5f, 0.0f, 0.0f)), 1);
        EXPECT_EQ (BoundSphere().inside (BoundSphere (vec3 (0.0f), 1.0f)), 0);

        const BoundSphere fromBox (BoundBox (vec3 (0.0f), vec3 (2.0f, 2.0f, 0.0f)));
        expectVec (fromBox.getCenter(), 1.0f, 1.0f, 0.0f);
        EXPECT_FLOAT_EQ (fromBox.getRadius(), std::sqrt (2.0f));
        EXPECT_EQ (fromBox.inside (BoundBox (vec3 (2.5f, 0.0f, 0.0f), vec3 (3.0f, 1.0f, 1.0f))), 0);
        EXPECT_EQ (fromBox.inside (BoundBox (vec3 (2.3f, 0.0f, 0.0f), vec3 (3.0f, 1.0f, 1.0f))), 1);
    }

    //==============================================================================
    TEST (BoundBox, ExpandingAndValidity)
    {
        BoundBox b;
        EXPECT_FALSE (b.isValid());
        EXPECT_EQ (b.getMin().x, 1e9f);
        EXPECT_EQ (b.getMax().z, -1e9f);

        b.expand (vec3 (1.0f, 2.0f, 3.0f));
        expectVec (b.getMin(), 0.9999f, 1.9999f, 2.9999f);
        expectVec (b.getMax(), 1.0001f, 2.0001f, 3.0001f);

        const BoundBox oddButValid (vec3 (0.0f, 5.0f, 0.0f), vec3 (1.0f, 0.0f, 1.0f));
        EXPECT_TRUE (oddButValid.isValid());

        BoundBox c;
        c.expand (BoundBox());
        EXPECT_FALSE (c.isValid());
        c.expand (BoundBox (vec3 (0.0f), vec3 (1.0f)));
        EXPECT_EQ (c.compare (BoundBox (vec3 (0.0f), vec3 (1.0f))), 1);

        BoundBox d (vec3 (0.0f), vec3 (1.0f));
        d.expand (static_cast<const vec3*> (nullptr), 0);
        EXPECT_EQ (d.compare (BoundBox (vec3 (0.0f), vec3 (1.0f))), 1);
    }

    TEST_F (RandomBounds, BoxOfPointsIsTheirExactBounds)
    {
        for (bool sse : { false, true })
        {
            if (sse)
                setSimdSSE2();

            std::vector<vec3> pts (37);
            vec3 mn (1e9f), mx (-1e9f);
            for (auto& p : pts)
            {
                p = point();
                mn = min (mn, p);
                mx = max (mx, p);
            }

            const BoundBox b (pts.data(), (int) pts.size());
            expectVec (b.getMin(), mn.x, mn.y, mn.z, 0.0f);
            expectVec (b.getMax(), mx.x, mx.y, mx.z, 0.0f);
        }

        setSimdGeneric();
    }

    TEST_F (RandomBounds, TransformedBoxesHoldTheTransformedCorners)
    {
        for (int i = 0; i < 500; ++i)
        {
            const vec3 a = point(), c = point();
            const BoundBox box (min (a, c), max (a, c));
            const mat4 m = transform();
            const BoundBox moved (box, m);

            vec3 corners[8];
            box.getPoints (corners);
            vec3 mn (1e9f), mx (-1e9f);
            for (const auto& corner : corners)
            {
                const vec3 q = m * corner;
                mn = min (mn, q);
                mx = max (mx, q);
            }

            // The centre-and-extent form gives exactly the box of the corners, up to rounding.
            expectVec (moved.getMin(), mn.x, mn.y, mn.z, 1e-4f);
            expectVec (moved.getMax(), mx.x, mx.y, mx.z, 1e-4f);

            // Clipping by the transformed sphere only tightens, and still holds every point of both.
            const BoundSphere sphere (box);
            BoundBox clipped = box;
            clipped.setTransform (sphere, m);
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_GE (clipped.getMin()[k], moved.getMin()[k] - 1e-5f);
                EXPECT_LE (clipped.getMax()[k], moved.getMax()[k] + 1e-5f);
            }
        }

        BoundBox cleared;
        cleared.setTransform (rotateZ (30.0f));
        EXPECT_FALSE (cleared.isValid());

        BoundBox cube (vec3 (-1.0f), vec3 (1.0f));
        cube.setTransform (rotateZ (45.0f));
        EXPECT_NEAR (cube.getMax().x, std::sqrt (2.0f), 1e-5f);
        EXPECT_NEAR (cube.getMax().y, std::sqrt (2.0f), 1e-5f);
        EXPECT_NEAR (cube.getMax().z, 1.0f, 1e-6f);
    }

    TEST_F (RandomBounds, BoxTestsAgainstBruteForce)
    {
        for (int i = 0; i < 3000; ++i)
        {
            const vec3 a = point(), c = point();
            const BoundBox box (min (a, c), max (a, c));
            const vec3 d = point(), e = point();
            const BoundBox other (min (d, e), max (d, e));

            bool overlap = true;
            for (int k = 0; k < 3; ++k)
                overlap = overlap && other.getMax()[k] >= box.getMin()[k] && box.getMax()[k] >= other.getMin()[k];
            EXPECT_EQ (box.inside (other), overlap ? 1 : 0);

            // Segment against box: sampled along the open segment.
            const vec3 p0 = point(), p1 = point();
            int sampled = 0;
            for (int k = 1; k < 4000 && ! sampled; ++k)
            {
                const vec3 q = p0 + (p1 - p0) * ((float) k / 4000.0f);
                sampled = q.x > box.getMin().x && q.x < box.getMax().x && q.y > box.getMin().y && q.y < box.getMax().y
                       && q.z > box.getMin().z && q.z < box.getMax().z;
            }

            if (sampled)
            {
                EXPECT_EQ (box.rayIntersection (p0, p1), 1) << "case " << i;
            }
        }
    }

    TEST (BoundBox, EdgeAnswers)
    {
        const BoundBox a (vec3 (0.0f), vec3 (1.0f)), b (vec3 (1.0f, 0.0f, 0.0f), vec3 (2.0f, 1.0f, 1.0f));
        EXPECT_EQ (a.inside (b), 1);
        EXPECT_EQ (a.inside (BoundBox()), 0);
        EXPECT_EQ (a.inside (vec3 (1.5f, 0.5f, 0.5f), 0.5f), 1);
        EXPECT_EQ (a.inside (vec3 (1.6f, 0.5f, 0.5f), 0.5f), 0);
        EXPECT_EQ (BoundBox().rayIntersection (vec3 (-1.0f), vec3 (1.0f)), 0);

        for (int face = 0; face < 6; ++face)
            EXPECT_EQ (a.insideCube (face, vec3 (0.5f)), 1);
        EXPECT_EQ (a.insideCube (6, vec3 (0.5f)), 0);
        EXPECT_EQ (a.insideCube (0, vec3 (5.0f, 0.5f, 0.5f)), 0);   // the box lies behind the +X face
        EXPECT_EQ (a.insideCube (1, vec3 (5.0f, 0.5f, 0.5f)), 1);
        EXPECT_EQ (a.insideCube (2, vec3 (5.0f, 0.5f, 0.5f)), 0);
        EXPECT_EQ (BoundBox().insideCube (0, vec3 (0.0f)), 0);

        const BoundBox fromSphere (BoundSphere (vec3 (1.0f, 2.0f, 3.0f), 0.5f));
        expectVec (fromSphere.getMin(), 0.5f, 1.5f, 2.5f);
        expectVec (fromSphere.getMax(), 1.5f, 2.5f, 3.5f);
    }
}
