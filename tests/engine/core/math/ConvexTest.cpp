#include "engine/core/math/Concave.h"
#include "engine/core/math/Convex.h"
#include "engine/core/math/ConvexPolygon.h"
#include "engine/core/LogCapture.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

using namespace kvn;

namespace
{
    std::vector<vec3> cubeCorners (float size = 1.0f)
    {
        std::vector<vec3> corners;
        for (int k = 0; k < 8; ++k)
            corners.emplace_back ((k & 1) ? size : 0.0f, (k & 2) ? size : 0.0f, (k & 4) ? size : 0.0f);
        return corners;
    }

    /** The twelve outward triangles of an axis-aligned box, as a triangle soup. */
    std::vector<vec3> boxMesh (const vec3& mn, const vec3& mx)
    {
        const vec3 c[8] = { vec3 (mn.x, mn.y, mn.z), vec3 (mx.x, mn.y, mn.z), vec3 (mn.x, mx.y, mn.z), vec3 (mx.x, mx.y, mn.z),
                            vec3 (mn.x, mn.y, mx.z), vec3 (mx.x, mn.y, mx.z), vec3 (mn.x, mx.y, mx.z), vec3 (mx.x, mx.y, mx.z) };
        const int quads[6][4] = { { 0, 2, 3, 1 }, { 4, 5, 7, 6 }, { 0, 1, 5, 4 }, { 2, 6, 7, 3 }, { 0, 4, 6, 2 }, { 1, 3, 7, 5 } };

        std::vector<vec3> mesh;
        for (const auto& q : quads)
            for (int t : { 0, 1, 2, 0, 2, 3 })
                mesh.push_back (c[q[t]]);
        return mesh;
    }

    /** The volume of the hull of the points by qconvex, in full precision. */
    double qhullVolume (const std::vector<dvec3>& points)
    {
        std::ostringstream input;
        input.imbue (std::locale::classic());
        input.precision (17);
        input << "3\n" << points.size() << "\n";
        for (const auto& p : points)
            input << p.x << " " << p.y << " " << p.z << "\n";

        const auto result = test::runProgram ({ "qconvex", "FS" }, input.str());
        EXPECT_TRUE (result.started) << "qconvex (Debian package qhull-bin) is needed";
        EXPECT_EQ (result.exitCode, 0);

        // "FS" prints a line "0" and then "2 area volume".
        std::istringstream output (result.output);
        output.imbue (std::locale::classic());
        int zero = -1, two = -1;
        double area = 0.0, volume = -1.0;
        output >> zero >> two >> area >> volume;
        EXPECT_EQ (two, 2) << result.output;
        return volume;
    }

    //==============================================================================
    TEST (ConvexHull, UnitCube)
    {
        const auto corners = cubeCorners();
        Convex_t hull;
        ASSERT_EQ (hull.create (corners.data(), 8, 0.0f), 1);
        EXPECT_EQ (hull.getNumVertices(), 8);
        ASSERT_EQ (hull.getNumFaces(), 6);
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ (hull.getFace (f).size(), 4);
        EXPECT_NEAR (hull.getVolume(), 1.0, 1e-12);

        dvec3 centre;
        hull.getCenter (centre);
        EXPECT_NEAR (centre.x, 0.5, 1e-12);
        EXPECT_NEAR (centre.y, 0.5, 1e-12);
        EXPECT_NEAR (centre.z, 0.5, 1e-12);
        EXPECT_EQ (centre.w, 0.0);

        mat3 inertia;
        hull.getInertia (inertia);
        EXPECT_NEAR (inertia.m00, 2.0f / 3.0f, 1e-6f);
        EXPECT_NEAR (inertia.m11, 2.0f / 3.0f, 1e-6f);
        EXPECT_NEAR (inertia.m22, 2.0f / 3.0f, 1e-6f);
        EXPECT_NEAR (inertia.m01, -0.25f, 1e-6f);
        EXPECT_NEAR (inertia.m12, -0.25f, 1e-6f);
        EXPECT_NEAR (inertia.m20, -0.25f, 1e-6f);

        dvec3 mn, mx;
        hull.getBounds (mn, mx);
        EXPECT_EQ (mn.x, 0.0);
        EXPECT_EQ (mx.z, 1.0);

        // Every face runs counter-clockwise seen from outside.
        for (int f = 0; f < hull.getNumFaces(); ++f)
        {
            const auto& face = hull.getFace (f);
            const dvec3 n = cross (hull.getVertex (face[1]) - hull.getVertex (face[0]), hull.getVertex (face[2]) - hull.getVertex (face[0]));
            const dvec3 outward = hull.getVertex (face[0]) - centre;
            EXPECT_GT (dot (n, outward), 0.0);
        }
    }

    TEST (ConvexHull, TetrahedronAndInteriorPoints)
    {
        const dvec3 tetra[] = { dvec3 (0.0, 0.0, 0.0), dvec3 (2.0, 0.0, 0.0), dvec3 (0.0, 3.0, 0.0), dvec3 (0.5, 0.5, 4.0) };
        Convex_t hull;
        ASSERT_EQ (hull.create (tetra, 4, 0.0f), 1);
        EXPECT_EQ (hull.getNumFaces(), 4);
        EXPECT_NEAR (hull.getVolume(), 2.0 * 3.0 * 4.0 / 6.0, 1e-12);

        auto corners = cubeCorners();
        corners.emplace_back (0.5f, 0.5f, 0.5f);
        ASSERT_EQ (hull.create (corners.data(), 9, 0.0f), 1);
        EXPECT_EQ (hull.getNumVertices(), 8);
        EXPECT_EQ (hull.getNumFaces(), 6);
        EXPECT_NEAR (hull.getVolume(), 1.0, 1e-12);
        for (int v = 0; v < hull.getNumVertices(); ++v)
            EXPECT_NE (hull.getVertex (v).x, 0.5);
    }

    TEST (ConvexHull, TooFewPointsAreRefused)
    {
        Convex_t hull;
        const auto corners = cubeCorners();
        EXPECT_EQ (hull.create (corners.data(), 3, 0.0f), 0);

        const vec3 twoDistinct[] = { vec3 (0.0f), vec3 (0.0f), vec3 (1.0f), vec3 (1.0f) };
        EXPECT_EQ (hull.create (twoDistinct, 4, 0.0f), 0);
        EXPECT_EQ (hull.getNumVertices(), 0);
        EXPECT_EQ (hull.getVolume(), 0.0);
    }

    TEST (ConvexHull, TheDistanceArgumentIgnoresNearbyPoints)
    {
        // A 2 x 1 x 1 box with a slight bulge in the middle of its top face.
        std::vector<vec3> points;
        for (const auto& c : cubeCorners())
            points.emplace_back (c.x * 2.0f, c.y, c.z);
        points.emplace_back (1.0f, 0.5f, 1.05f);

        Convex_t exact, coarse;
        ASSERT_EQ (exact.create (points.data(), 9, 0.0f), 1);
        ASSERT_EQ (coarse.create (points.data(), 9, 0.2f), 1);
        EXPECT_EQ (exact.getNumVertices(), 9);
        EXPECT_EQ (coarse.getNumVertices(), 8);
        EXPECT_NEAR (exact.getVolume(), 2.0 + 2.0 * 0.05 / 3.0, 1e-6);
        EXPECT_NEAR (coarse.getVolume(), 2.0, 1e-6);

        // With the whole half-diagonal as tolerance, corners can be missed.
        const auto cube = cubeCorners();
        Convex_t rough;
        ASSERT_EQ (rough.create (cube.data(), 8, 1.0f), 1);
        EXPECT_LT (rough.getVolume(), 1.0);

        Convex_t copy;
        copy = exact;
        EXPECT_EQ (copy.getVolume(), exact.getVolume());
        EXPECT_EQ (copy.getNumFaces(), exact.getNumFaces());
        EXPECT_EQ (copy.getNumVertices(), exact.getNumVertices());
    }

    TEST (ConvexHull, VolumesEqualThoseOfQhull)
    {
        std::mt19937 rng (2024);
        std::uniform_real_distribution<double> u (-100.0, 100.0);
        std::normal_distribution<double> g (0.0, 50.0);

        for (int cloud = 0; cloud < 12; ++cloud)
        {
            std::vector<dvec3> points;
            const int n = 20 + cloud * 30;
            for (int i = 0; i < n; ++i)
                points.push_back (cloud % 2 == 0 ? dvec3 (u (rng), u (rng), u (rng)) : dvec3 (g (rng), g (rng), g (rng) * 0.3));

            Convex_t hull;
            ASSERT_EQ (hull.create (points.data(), n, 0.0f), 1) << "cloud " << cloud;
            const double reference = qhullVolume (points);
            EXPECT_NEAR (hull.getVolume() / reference, 1.0, 1e-9) << "cloud " << cloud << " of " << n << " points";

            // Every input point lies inside the hull.
            for (const auto& p : points)
            {
                for (int f = 0; f < hull.getNumFaces(); ++f)
                {
                    const auto& face = hull.getFace (f);
                    const dvec3& a = hull.getVertex (face[0]);
                    dvec3 normal = normalize (cross (hull.getVertex (face[1]) - a, hull.getVertex (face[2]) - a));
                    ASSERT_LE (dot (normal, p - a), 1e-6);
                }
            }
        }
    }

    TEST (ConvexHull, FailedExpansionIsReported)
    {
        // More than a thousand points on a sphere need more expansions than the build allows.
        std::vector<dvec3> points;
        for (int i = 0; i < 1500; ++i)
        {
            const double z = -1.0 + 2.0 * (i + 0.5) / 1500.0, r = std::sqrt (1.0 - z * z), phi = i * 2.399963229728653;
            points.emplace_back (r * std::cos (phi), r * std::sin (phi), z);
        }

        test::LogCapture log;
        Convex_t hull;
        EXPECT_EQ (hull.create (points.data(), (int) points.size(), 0.0f), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Convex_t::create_convex(): can't create convex\n");
        EXPECT_EQ (hull.getNumVertices(), 0);
    }

    //==============================================================================
    TEST (Concave, ConvexMeshesStayOnePiece)
    {
        const auto cube = boxMesh (vec3 (0.0f), vec3 (1.0f));
        Concave concave;

        for (int depth : { 0, 1, 4 })
        {
            ASSERT_EQ (concave.create (cube.data(), (int) cube.size(), depth, 0.0f, 0.01f), 1);
            ASSERT_EQ (concave.getNumConvexes(), 1) << "depth " << depth;
            EXPECT_NEAR (concave.getConvex (0).getVolume(), 1.0, 1e-9);
        }

        Convex_t hull;
        hull.create (cube.data(), (int) cube.size(), 0.0f);
        EXPECT_NEAR (concave.get_error (cube.data(), (int) cube.size(), &hull), 0.0, 1e-9);
    }

    TEST (Concave, AnLShapeSplitsAcrossItsLongerExtent)
    {
        // An L of two boxes: a long bar along x and an upright at its end.
        auto mesh = boxMesh (vec3 (0.0f, 0.0f, 0.0f), vec3 (4.0f, 1.0f, 1.0f));
        const auto upright = boxMesh (vec3 (0.0f, 1.0f, 0.0f), vec3 (1.0f, 4.0f, 1.0f));
        mesh.insert (mesh.end(), upright.begin(), upright.end());

        Concave concave;
        ASSERT_EQ (concave.create (mesh.data(), (int) mesh.size(), 0, 0.0f, 0.01f), 1);
        ASSERT_EQ (concave.getNumConvexes(), 1);
        const double hullVolume = concave.getConvex (0).getVolume();

        Convex_t whole;
        whole.create (mesh.data(), (int) mesh.size(), 0.0f);
        EXPECT_GT (concave.get_error (mesh.data(), (int) mesh.size(), &whole), 0.01 * hullVolume);

        test::LogCapture log;
        ASSERT_EQ (concave.create (mesh.data(), (int) mesh.size(), 3, 0.0f, 0.01f), 1);
        EXPECT_GE (concave.getNumConvexes(), 2);

        // The pieces together cover the L's volume of 7 without the concave corner's hull volume.
        double total = 0.0;
        for (int i = 0; i < concave.getNumConvexes(); ++i)
            total += concave.getConvex (i).getVolume();
        EXPECT_LT (total, hullVolume);
        EXPECT_GE (total, 7.0 - 1e-6);

        vec4 plane;
        concave.get_plane (plane, &whole);
        EXPECT_NEAR (length (vec3 (plane)), 1.0f, 1e-5f);
    }

    TEST (Concave, ErrorIsClampedAndFailuresReported)
    {
        const auto cube = boxMesh (vec3 (0.0f), vec3 (1.0f));
        Concave concave;
        EXPECT_EQ (concave.create (cube.data(), (int) cube.size(), 2, 0.0f, 0.0f), 1);
        EXPECT_EQ (concave.create (cube.data(), (int) cube.size(), 2, 0.0f, -3.0f), 1);
        EXPECT_EQ (concave.create (cube.data(), (int) cube.size(), 2, 0.0f, 5.0f), 1);

        test::LogCapture log;
        EXPECT_EQ (concave.create (cube.data(), 3, 2, 0.0f, 0.1f), 0);
        EXPECT_EQ (concave.getNumConvexes(), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Concave::create(): can't create convex\n");
    }

    TEST (Concave, SplittingCutsTrianglesThroughTheirVertexOnThePlane)
    {
        const vec3 triangle[] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (1.0f, -1.0f, 0.0f), vec3 (-1.0f, 1.0f, 0.0f) };
        const vec4 plane (1.0f, 0.0f, 0.0f, 0.0f);   // the first vertex lies on it

        Concave concave;
        VectorStack<vec3, 128> negative, positive;
        concave.split_mesh (triangle, 3, plane, negative, positive);
        ASSERT_GE (negative.size(), 3);
        ASSERT_GE (positive.size(), 3);
        EXPECT_EQ (negative.size() % 3, 0);
        EXPECT_EQ (positive.size() % 3, 0);
        for (const auto& v : negative)
            EXPECT_LE (v.x, 0.0f);
        for (const auto& v : positive)
            EXPECT_GE (v.x, 0.0f);

        const auto contains = [] (const Vector<vec3>& half, const vec3& p)
        {
            for (const auto& v : half)
                if (length (v - p) < 1e-6f)
                    return true;
            return false;
        };

        EXPECT_TRUE (contains (negative, triangle[0]));
        EXPECT_TRUE (contains (positive, triangle[0]));
        EXPECT_TRUE (contains (negative, vec3 (-1.0f, 1.0f, 0.0f)));
        EXPECT_TRUE (contains (positive, vec3 (1.0f, -1.0f, 0.0f)));

        // A triangle in the plane goes to the negative half.
        const vec3 flat[] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (0.0f, 1.0f, 0.0f), vec3 (0.0f, 0.0f, 1.0f) };
        negative.clear();
        positive.clear();
        concave.split_mesh (flat, 3, plane, negative, positive);
        EXPECT_EQ (negative.size(), 3);
        EXPECT_EQ (positive.size(), 0);
    }

    //==============================================================================
    TEST (ConvexPolygon, SquareAndItsFan)
    {
        const vec3 square[] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (1.0f, 0.0f, 0.0f), vec3 (1.0f, 1.0f, 0.0f), vec3 (0.0f, 1.0f, 0.0f) };
        ConvexPolygon polygon;
        ASSERT_EQ (polygon.create (square, 4, vec3 (0.0f, 0.0f, 1.0f)), 1);
        ASSERT_EQ (polygon.getNumVertices(), 4);

        const vec3 expected[] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (0.0f, 1.0f, 0.0f), vec3 (1.0f, 1.0f, 0.0f), vec3 (1.0f, 0.0f, 0.0f) };
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (vec4 (polygon.getVertex (i), 0.0f) == vec4 (expected[i], 0.0f)) << i;

        const unsigned short indices[] = { 0, 1, 2, 0, 2, 3 };
        ASSERT_EQ (polygon.getNumIndices(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (polygon.getIndex (i), indices[i]);
    }

    TEST (ConvexPolygon, InteriorCollinearAndTooFew)
    {
        const vec3 withCentre[] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (1.0f, 0.0f, 0.0f), vec3 (1.0f, 1.0f, 0.0f), vec3 (0.0f, 1.0f, 0.0f),
                                    vec3 (0.5f, 0.5f, 0.0f) };
        ConvexPolygon polygon;
        ASSERT_EQ (polygon.create (withCentre, 5, vec3 (0.0f, 0.0f, 1.0f)), 1);
        EXPECT_EQ (polygon.getNumVertices(), 4);
        for (int i = 0; i < polygon.getNumVertices(); ++i)
            EXPECT_NE (polygon.getVertex (i).x, 0.5f);

        const vec3 line[] = { vec3 (0.0f, 0.0f, 0.0f), vec3 (1.0f, 0.0f, 0.0f), vec3 (2.0f, 0.0f, 0.0f) };
        ASSERT_EQ (polygon.create (line, 3, vec3 (0.0f, 0.0f, 1.0f)), 1);
        ASSERT_EQ (polygon.getNumVertices(), 3);
        EXPECT_EQ (polygon.getVertex (1).x, 2.0f);
        EXPECT_EQ (polygon.getVertex (2).x, 1.0f);
        EXPECT_EQ (polygon.getNumIndices(), 3);

        EXPECT_EQ (polygon.create (line, 2, vec3 (0.0f, 0.0f, 1.0f)), 0);
        EXPECT_EQ (polygon.getNumVertices(), 0);
        EXPECT_EQ (polygon.getNumIndices(), 0);
    }

    TEST (ConvexPolygon, RandomCloudsGiveTheirHull)
    {
        std::mt19937 rng (12);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);

        for (int cloud = 0; cloud < 50; ++cloud)
        {
            std::vector<vec3> points;
            const int n = 5 + cloud * 2;    // up to 103 points: beyond the inline storage
            for (int i = 0; i < n; ++i)
                points.emplace_back (u (rng), u (rng), 0.0f);

            ConvexPolygon polygon;
            ASSERT_EQ (polygon.create (points.data(), n, vec3 (0.0f, 0.0f, 1.0f)), 1);

            // Every point lies on the non-negative side of every edge, walking clockwise.
            const int m = polygon.getNumVertices();
            ASSERT_GE (m, 3);
            for (int k = 0; k < m; ++k)
            {
                const vec3 a = polygon.getVertex (k), b = polygon.getVertex ((k + 1) % m);
                const vec3 side = cross (b - a, vec3 (0.0f, 0.0f, 1.0f));
                for (const auto& p : points)
                    ASSERT_GE (dot (side, p - a), -1e-5f) << "cloud " << cloud;
            }

            EXPECT_EQ (polygon.getNumIndices(), 3 * (m - 2));
        }
    }
}
