#include "engine/core/math/Geometry.h"
#include "engine/core/math/Intersection.h"
#include "engine/core/math/MatrixOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace kvn;

namespace
{
    struct D3
    {
        double x, y, z;
    };

    D3 toD (const vec3& v)                               { return { v.x, v.y, v.z }; }
    D3 operator- (const D3& a, const D3& b)              { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
    D3 operator+ (const D3& a, const D3& b)              { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
    D3 operator* (const D3& a, double s)                 { return { a.x * s, a.y * s, a.z * s }; }
    double dotD (const D3& a, const D3& b)               { return a.x * b.x + a.y * b.y + a.z * b.z; }
    D3 crossD (const D3& a, const D3& b)                 { return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; }
    double distanceD (const D3& a, const D3& b)          { return std::sqrt (dotD (a - b, a - b)); }

    class RandomCases : public ::testing::Test
    {
    protected:
        std::mt19937 rng { 99 };

        float uniform (float lo, float hi)      { return std::uniform_real_distribution<float> (lo, hi) (rng); }
        vec3 point (float lo = -2.0f, float hi = 2.0f)  { return vec3 (uniform (lo, hi), uniform (lo, hi), uniform (lo, hi)); }

        /** The parameter interval where the line p + t d lies in the box, in double; empty when lo > hi. */
        static void slabInterval (const vec3& p, const vec3& d, const vec3& mn, const vec3& mx, double& lo, double& hi)
        {
            lo = -1e300;
            hi = 1e300;

            for (int a = 0; a < 3; ++a)
            {
                if (d[a] == 0.0f)
                {
                    if (p[a] < mn[a] || p[a] > mx[a])
                        lo = 1e300;
                    continue;
                }

                double t0 = ((double) mn[a] - p[a]) / d[a], t1 = ((double) mx[a] - p[a]) / d[a];
                if (t0 > t1)
                    std::swap (t0, t1);
                lo = std::max (lo, t0);
                hi = std::min (hi, t1);
            }
        }

        /** Barycentric coordinates of the line's hit with the triangle's plane, in double. */
        static bool lineHit (const vec3& p, const vec3& d, const vec3& c0, const vec3& c1, const vec3& c2, double bary[3])
        {
            const D3 e1 = toD (c1) - toD (c0), e2 = toD (c2) - toD (c0);
            const D3 n = crossD (e1, e2);
            const double denominator = dotD (n, toD (d));

            if (std::fabs (denominator) < 1e-3 * std::sqrt (dotD (n, n)) * std::sqrt (dotD (toD (d), toD (d))))
                return false;

            const double t = dotD (n, toD (c0) - toD (p)) / denominator;
            const D3 hit = toD (p) + toD (d) * t;
            const double area = dotD (n, n);
            const D3 h = hit - toD (c0);
            bary[1] = dotD (crossD (h, e2), n) / area;
            bary[2] = dotD (crossD (e1, h), n) / area;
            bary[0] = 1.0 - bary[1] - bary[2];
            return true;
        }
    };

    //==============================================================================
    TEST_F (RandomCases, SegmentAgainstBoxMatchesTheExactInterval)
    {
        int hits = 0, checked = 0;

        for (int i = 0; i < 20000; ++i)
        {
            vec3 mn = point (-1.0f, 1.0f), mx = point (-1.0f, 1.0f);
            for (int a = 0; a < 3; ++a)
                if (mn[a] > mx[a])
                    std::swap (mn[a], mx[a]);

            const vec3 p = point (-3.0f, 3.0f), d = point (-4.0f, 4.0f);
            double lo, hi;
            slabInterval (p, d, mn, mx, lo, hi);

            // Cases within rounding of a decision are not decided by either side.
            const double margin = 1e-4;
            if (std::fabs (hi - lo) < margin || std::fabs (hi) < margin || std::fabs (lo - 1.0) < margin)
                continue;

            const int expected = lo < hi && hi > 0.0 && lo < 1.0;
            ASSERT_EQ (rayBoundBoxIntersection (p, d, mn, mx), expected) << "case " << i;

            const vec3 inverseDirection (1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
            ASSERT_EQ (rayBoundBoxIntersectionInv (p, inverseDirection, mn, mx), expected) << "case " << i;

            hits += expected;
            ++checked;
        }

        EXPECT_GT (hits, 100);
        EXPECT_GT (checked, 19000);
    }

    TEST_F (RandomCases, LineAgainstTriangleMatchesBarycentricCoordinates)
    {
        int hits = 0;

        for (int i = 0; i < 20000; ++i)
        {
            const vec3 c0 = point(), c1 = point(), c2 = point(), p = point (-3.0f, 3.0f), d = point();
            double bary[3];

            if (length (cross (c1 - c0, c2 - c0)) < 0.1f || ! lineHit (p, d, c0, c1, c2, bary))
                continue;

            if (std::min ({ std::fabs (bary[0]), std::fabs (bary[1]), std::fabs (bary[2]) }) < 1e-4)
                continue;

            const int expected = bary[0] > 0.0 && bary[1] > 0.0 && bary[2] > 0.0;
            ASSERT_EQ (lineTriangleIntersection (p, c0, c1, c2, d), expected) << "case " << i;
            ASSERT_EQ (rayTriangleIntersection (p, d, c0, c1, c2), expected) << "case " << i;
            ASSERT_EQ (lineTriangleIntersection (p, c0, c1, c2, -d), expected);
            hits += expected;
        }

        EXPECT_GT (hits, 100);
    }

    TEST_F (RandomCases, ClosestPointOfATriangleIsNoFartherThanAnySample)
    {
        for (int i = 0; i < 300; ++i)
        {
            const vec3 c0 = point(), c1 = point(), c2 = point(), p = point (-3.0f, 3.0f);
            if (length (cross (c1 - c0, c2 - c0)) < 0.1f)
                continue;

            vec3 ret;
            const int onFace = getClosestPoint (p, c0, c1, c2, ret);

            double best = 1e300;
            const int steps = 150;
            for (int a = 0; a <= steps; ++a)
                for (int b = 0; a + b <= steps; ++b)
                {
                    const double u = (double) a / steps, v = (double) b / steps;
                    const D3 q = toD (c0) + (toD (c1) - toD (c0)) * u + (toD (c2) - toD (c0)) * v;
                    best = std::min (best, distanceD (q, toD (p)));
                }

            const double found = distanceD (toD (ret), toD (p));
            const double resolution = 4.0 * 8.0 / steps;
            EXPECT_LE (found, best + 1e-4) << "case " << i;
            EXPECT_GE (found, best - resolution) << "case " << i;

            // The answer lies in the triangle's plane.
            const D3 n = crossD (toD (c1) - toD (c0), toD (c2) - toD (c0));
            EXPECT_NEAR (dotD (n, toD (ret) - toD (c0)) / std::sqrt (dotD (n, n)), 0.0, 1e-4);
            (void) onFace;
        }
    }

    TEST_F (RandomCases, ClosestPointsOfTwoSegmentsAreNoFartherThanAnySample)
    {
        for (int i = 0; i < 300; ++i)
        {
            const vec3 p0 = point(), p1 = point(), q0 = point(), q1 = point();
            vec3 r0, r1;
            getClosestPoints (p0, p1, q0, q1, r0, r1);

            double best = 1e300;
            const int steps = 300;
            for (int a = 0; a <= steps; ++a)
            {
                const D3 pa = toD (p0) + (toD (p1) - toD (p0)) * ((double) a / steps);
                for (int b = 0; b <= steps; ++b)
                    best = std::min (best, distanceD (pa, toD (q0) + (toD (q1) - toD (q0)) * ((double) b / steps)));
            }

            EXPECT_LE (distanceD (toD (r0), toD (r1)), best + 1e-4) << "case " << i;

            // Both answers lie on their segments.
            const auto onSegment = [] (const vec3& r, const vec3& a, const vec3& b)
            {
                const D3 d = toD (b) - toD (a);
                const double t = std::clamp (dotD (toD (r) - toD (a), d) / dotD (d, d), 0.0, 1.0);
                return distanceD (toD (a) + d * t, toD (r));
            };

            EXPECT_LT (onSegment (r0, p0, p1), 1e-4);
            EXPECT_LT (onSegment (r1, q0, q1), 1e-4);
        }
    }

    TEST_F (RandomCases, PointInConvexPolygon)
    {
        for (int i = 0; i < 2000; ++i)
        {
            // A convex polygon: corners on a circle in the xy plane, counter-clockwise.
            const int n = 3 + (int) (uniform (0.0f, 1.0f) * 6.0f);
            std::vector<float> angles;
            for (int k = 0; k < n; ++k)
                angles.push_back (uniform (0.0f, 6.2831853f));
            std::sort (angles.begin(), angles.end());

            vec3 corners[16];
            unsigned short indices[16];
            for (int k = 0; k < n; ++k)
            {
                corners[k] = vec3 (std::cos (angles[(size_t) k]), std::sin (angles[(size_t) k]), 0.0f);
                indices[k] = (unsigned short) k;
            }

            const vec3 p (uniform (-1.2f, 1.2f), uniform (-1.2f, 1.2f), uniform (-5.0f, 5.0f));

            double nearest = 1e300;
            bool insideAll = true;
            for (int k = 0; k < n; ++k)
            {
                const D3 a = toD (corners[k]), b = toD (corners[(k + 1) % n]);
                const D3 e = b - a;
                const double side = (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / std::sqrt (dotD (e, e));
                nearest = std::min (nearest, std::fabs (side));
                insideAll = insideAll && side >= 0.0;
            }

            if (nearest < 1e-4 || length (cross (corners[1] - corners[0], corners[2] - corners[0])) < 1e-3f)
                continue;

            ASSERT_EQ (pointPolygonInside (p, corners, indices, n, vec3 (0.0f, 0.0f, 1.0f)), (int) insideAll);
            ASSERT_EQ (pointInsidePolygon (p, corners, indices, n), (int) insideAll);
        }
    }

    //==============================================================================
    TEST (Intersection, DocumentedCases)
    {
        const vec3 mn (0.0f, 0.0f, 0.0f), mx (1.0f, 1.0f, 1.0f);
        EXPECT_EQ (rayBoundBoxIntersection (vec3 (-1.0f, 0.5f, 0.5f), vec3 (3.0f, 0.0f, 0.0f), mn, mx), 1);
        EXPECT_EQ (rayBoundBoxIntersection (vec3 (-1.0f, 0.5f, 0.5f), vec3 (0.5f, 0.0f, 0.0f), mn, mx), 0);
        EXPECT_EQ (rayBoundBoxIntersection (vec3 (0.2f, 0.3f, 0.4f), vec3 (0.1f, 0.1f, 0.1f), mn, mx), 1);
        // A negative zero component still means "not moving along that axis".
        EXPECT_EQ (rayBoundBoxIntersection (vec3 (-1.0f, 0.5f, 0.5f), vec3 (3.0f, -0.0f, -0.0f), mn, mx), 1);

        const vec3 t0 (0.0f, 0.0f, 0.0f), t1 (1.0f, 0.0f, 0.0f), t2 (0.0f, 1.0f, 0.0f);
        EXPECT_EQ (lineTriangleIntersection (vec3 (0.25f, 0.25f, 5.0f), t0, t1, t2, vec3 (0.0f, 0.0f, -1.0f)), 1);
        EXPECT_EQ (lineTriangleIntersection (vec3 (0.25f, 0.25f, 5.0f), t0, t1, t2, vec3 (0.0f, 0.0f, 1.0f)), 1);
        EXPECT_EQ (lineTriangleIntersection (vec3 (0.25f, 0.25f, -5.0f), t0, t1, t2, vec3 (0.0f, 0.0f, 1.0f)), 1);
        EXPECT_EQ (lineTriangleIntersection (vec3 (0.0f, 0.0f, 1.0f), t0, t1, t2, vec3 (0.0f, 0.0f, 1.0f)), 1);
        EXPECT_EQ (lineTriangleIntersection (vec3 (0.5f, 0.5f, 1.0f), t0, t1, t2, vec3 (0.0f, 0.0f, 1.0f)), 1);
        EXPECT_EQ (lineTriangleIntersection (vec3 (0.25f, 0.25f, 1.0f), t0, t1, t2, vec3 (1.0f, 0.0f, 0.0f)), 0);
        EXPECT_EQ (pointTriangleInside (vec3 (0.2f, 0.2f, 9.0f), t0, t1, t2), 1);
        EXPECT_EQ (pointTriangleInside (vec3 (0.8f, 0.8f, 0.0f), t0, t1, t2), 0);

        vec3 ret;
        EXPECT_EQ (getClosestPoint (vec3 (0.25f, 0.25f, 3.0f), t0, t1, t2, ret), 1);
        EXPECT_NEAR (ret.x, 0.25f, 1e-6f);
        EXPECT_NEAR (ret.z, 0.0f, 1e-6f);
        EXPECT_EQ (getClosestPoint (vec3 (2.0f, 2.0f, 0.0f), t0, t1, t2, ret), 0);
        EXPECT_NEAR (ret.x, 0.5f, 1e-6f);
        EXPECT_NEAR (ret.y, 0.5f, 1e-6f);

        vec3 r0, r1;
        EXPECT_EQ (getClosestPoints (vec3 (-1.0f, 0.0f, 0.0f), vec3 (1.0f, 0.0f, 0.0f), vec3 (0.0f, -1.0f, 1.0f), vec3 (0.0f, 1.0f, 1.0f), r0, r1), 1);
        EXPECT_NEAR (r0.x, 0.0f, 1e-6f);
        EXPECT_NEAR (r1.z, 1.0f, 1e-6f);
        EXPECT_NEAR (r1.y, 0.0f, 1e-6f);

        EXPECT_EQ (getClosestPoints (vec3 (0.0f, 0.0f, 0.0f), vec3 (1.0f, 0.0f, 0.0f), vec3 (0.0f, 1.0f, 0.0f), vec3 (1.0f, 1.0f, 0.0f), r0, r1), 0);
        EXPECT_NEAR (distanceD (toD (r0), toD (r1)), 1.0, 1e-6);

        EXPECT_EQ (getClosestPoints (vec3 (0.5f, 2.0f, 0.0f), vec3 (0.5f, 2.0f, 0.0f), vec3 (0.0f, 0.0f, 0.0f), vec3 (1.0f, 0.0f, 0.0f), r0, r1), 0);
        EXPECT_EQ (r0.y, 2.0f);
        EXPECT_NEAR (r1.x, 0.5f, 1e-6f);
        EXPECT_EQ (r1.y, 0.0f);

        EXPECT_FLOAT_EQ (getTriangleArea (t0, t1, t2), 0.5f);

        vec4 plane;
        getPlane (plane, t0, t1, t2);
        EXPECT_TRUE (plane == vec4 (0.0f, 0.0f, 1.0f, 0.0f));
        getPlane (plane, t1, t1, t1);
        EXPECT_TRUE (plane == vec4 (0.0f, 0.0f, 0.0f, 0.0f));

        dvec4 dplane;
        getPlane (dplane, dvec3 (0.0, 0.0, 2.0), dvec3 (1.0, 0.0, 2.0), dvec3 (0.0, 1.0, 2.0));
        EXPECT_EQ (dplane.z, 1.0);
        EXPECT_EQ (dplane.w, -2.0);
    }

    TEST (Intersection, PolygonPlaneAndContainment)
    {
        const vec3 square[] = { vec3 (0.0f, 0.0f, 1.0f), vec3 (2.0f, 0.0f, 1.0f), vec3 (2.0f, 2.0f, 1.0f), vec3 (0.0f, 2.0f, 1.0f) };
        const unsigned short indices[] = { 0, 1, 2, 3 };

        vec4 plane;
        getPolygonPlane (plane, square, indices, 2);
        EXPECT_TRUE (plane == vec4_zero);
        getPolygonPlane (plane, square, indices, 4);
        EXPECT_TRUE (plane == vec4 (0.0f, 0.0f, 1.0f, -1.0f));

        const vec3 up (0.0f, 0.0f, 1.0f);
        EXPECT_EQ (pointPolygonInside (vec3 (1.0f, 0.0f, 7.0f), square, indices, 4, up), 1);
        EXPECT_EQ (pointPolygonInside (vec3 (3.0f, 1.0f, 1.0f), square, indices, 4, up), 0);
        EXPECT_EQ (pointPolygonInside (vec3 (1.0f, 1.0f, 1.0f), square, indices, 4, -up), 0);
        EXPECT_EQ (pointPolygonInside (vec3 (1.0f, 1.0f, 1.0f), square, indices, 0, up), 1);
    }

    //==============================================================================
    TEST (Geometry, ClosestPointOfASegment)
    {
        vec3 p0 (1.0f, 2.0f, 3.0f);
        p0.w = 9.0f;
        vec3 ret;
        getClosestPoint (vec3 (5.0f, 5.0f, 5.0f), p0, p0, ret);
        EXPECT_EQ (ret.w, 9.0f);
        EXPECT_EQ (ret.x, 1.0f);

        getClosestPoint (vec3 (0.0f, 0.0f, 0.0f), p0, p0 + vec3 (0.0005f, 0.0f, 0.0f), ret);
        EXPECT_EQ (ret.x, 1.0f);

        const vec3 a (0.0f, 0.0f, 0.0f), b (2.0f, 0.0f, 0.0f);
        EXPECT_EQ (getClosestPoint (vec3 (5.0f, 1.0f, 0.0f), a, b, ret).x, 2.0f);
        EXPECT_EQ (getClosestPoint (vec3 (-5.0f, 1.0f, 0.0f), a, b, ret).x, 0.0f);
        EXPECT_FLOAT_EQ (getClosestPoint (vec3 (0.5f, 1.0f, 0.0f), a, b, ret).x, 0.5f);
    }

    TEST (Geometry, OrthonormalBases)
    {
        mat3 m;
        orthoBasis (vec3 (0.0f, 0.0f, 1.0f), m);
        EXPECT_TRUE (vec4 (m.getColumn (0), 0.0f) == vec4 (0.0f, -1.0f, 0.0f, 0.0f));
        EXPECT_TRUE (vec4 (m.getColumn (1), 0.0f) == vec4 (1.0f, 0.0f, 0.0f, 0.0f));
        orthoBasis (vec3 (1.0f, 0.0f, 0.0f), m);
        EXPECT_TRUE (vec4 (m.getColumn (0), 0.0f) == vec4 (0.0f, 1.0f, 0.0f, 0.0f));
        EXPECT_TRUE (vec4 (m.getColumn (1), 0.0f) == vec4 (0.0f, 0.0f, 1.0f, 0.0f));

        std::mt19937 rng (5);
        std::normal_distribution<float> g;
        for (int i = 0; i < 500; ++i)
        {
            const vec3 n = normalize (vec3 (g (rng), g (rng), g (rng)));
            orthoBasis (n, m);
            const vec3 t = m.getColumn (0), b = m.getColumn (1);
            EXPECT_NEAR (dot (t, n), 0.0f, 1e-6f);
            EXPECT_NEAR (dot (b, n), 0.0f, 1e-6f);
            EXPECT_NEAR (dot (t, b), 0.0f, 1e-6f);
            EXPECT_NEAR (length (t), 1.0f, 1e-5f);
            EXPECT_NEAR (length (b), 1.0f, 1e-5f);
            const vec3 nt = cross (n, t);
            EXPECT_NEAR (nt.x, b.x, 1e-5f);
            EXPECT_NEAR (nt.z, b.z, 1e-5f);
        }
    }

    TEST (Geometry, TriangleNormalsAndWeights)
    {
        const vec3 c0 (0.0f, 0.0f, 0.0f), c1 (2.0f, 0.0f, 0.0f), c2 (0.0f, 2.0f, 0.0f);
        vec3 n;
        getTriangleNormal (n, c0, c1, c2);
        EXPECT_EQ (n.z, 1.0f);

        float w1, w2;
        getTriangleWeights (c1, c0, c1, c2, w1, w2);
        EXPECT_FLOAT_EQ (w1, 1.0f);
        EXPECT_FLOAT_EQ (w2, 0.0f);
        getTriangleWeights (c2, c0, c1, c2, w1, w2);
        EXPECT_FLOAT_EQ (w1, 0.0f);
        EXPECT_FLOAT_EQ (w2, 1.0f);
        EXPECT_FLOAT_EQ (getTriangleWeights ((c0 + c1 + c2) / 3.0f, c0, c1, c2, w1, w2), 1.0f / 3.0f);
        EXPECT_FLOAT_EQ (w1, 1.0f / 3.0f);
    }

    TEST (Geometry, SegmentBoxWithInverseDirection)
    {
        const vec3 mn (0.0f, 0.0f, 0.0f), mx (1.0f, 1.0f, 1.0f);
        const auto inverseOf = [] (const vec3& d)
        {
            vec3 r;
            for (int a = 0; a < 3; ++a)
                r[a] = clampOf (1.0f / d[a], -1e9f, 1e9f);
            return r;
        };

        EXPECT_EQ (rayBoundBoxIntersectionInv (vec3 (0.5f, 0.5f, -3.0f), inverseOf (vec3 (0.0f, 0.0f, -1.0f)), mn, mx), 0);
        EXPECT_EQ (rayBoundBoxIntersectionInv (vec3 (0.5f, 0.5f, -3.0f), inverseOf (vec3 (0.0f, 0.0f, 1.0f)), mn, mx), 0);
        EXPECT_EQ (rayBoundBoxIntersectionInv (vec3 (0.5f, 0.5f, -3.0f), inverseOf (vec3 (0.0f, 0.0f, 3.5f)), mn, mx), 1);
        EXPECT_EQ (rayBoundBoxIntersectionInv (vec3 (0.5f, 0.5f, 0.5f), inverseOf (vec3 (0.1f, 0.0f, 0.0f)), mn, mx), 1);
    }
}
