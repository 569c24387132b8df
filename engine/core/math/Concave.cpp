#include "engine/core/math/Concave.h"
#include "engine/core/math/BoundBox.h"
#include "engine/core/math/Convex.h"
#include "engine/core/math/MatrixOps.h"
#include "engine/core/math/Simd.h"
#include "engine/core/math/ToleranceSort.h"
#include "engine/core/Log.h"

#include <initializer_list>

namespace kvn
{
    namespace
    {
        /** The bounds of a hull's vertices narrowed to single precision. */
        BoundBox hullBox (const Convex_t& convex) noexcept
        {
            if (convex.getNumVertices() == 0)
                return BoundBox();

            dvec3 mn, mx;
            convex.getBounds (mn, mx);
            return BoundBox (vec3 (mn), vec3 (mx));
        }
    }

    Concave::Concave()
    {
        clear();
    }

    Concave::~Concave()
    {
        clear();
        convexes.destroy();
    }

    void Concave::clear()
    {
        distance = 0.0f;
        error = 0.0f;

        for (auto* c : convexes)
            delete c;

        convexes.clear();
    }

    int Concave::create (const vec3* vertices, int numVertices, int depth, float newDistance, float newError)
    {
        clear();
        distance = newDistance;
        error = newError < mathEpsilon ? mathEpsilon : minOf (newError, 1.0f);

        auto* hull = new Convex_t();

        if (! hull->create (vertices, numVertices, distance))
        {
            Log::error ("Concave::create(): can't create convex\n");
            delete hull;
            return 0;
        }

        decompose (vertices, numVertices, hull, depth);

        while (merge_convex())
        {
        }

        return 1;
    }

    //==============================================================================
    int Concave::decompose (const vec3* vertices, int numVertices, Convex_t* convex, int depth)
    {
        if (depth <= 0)
        {
            convexes.append (convex);
            return 1;
        }

        const double volume = convex->getVolume();

        if (volume < 0.0)
        {
            Log::error ("Concave::decompose(): bad convex volume %f\n", volume);
            delete convex;
            return 0;
        }

        if (get_error (vertices, numVertices, convex) < (double) error * volume)
        {
            convexes.append (convex);
            return 1;
        }

        vec4 plane;
        get_plane (plane, convex);

        VectorStack<vec3, 128> negative, positive;
        split_mesh (vertices, numVertices, plane, negative, positive);

        if (negative.size() >= 4 && positive.size() >= 4)
        {
            auto* negativeHull = new Convex_t();
            auto* positiveHull = new Convex_t();

            if (negativeHull->create (negative.get(), negative.size(), distance)
                && positiveHull->create (positive.get(), positive.size(), distance))
            {
                decompose (negative.get(), negative.size(), negativeHull, depth - 1);
                decompose (positive.get(), positive.size(), positiveHull, depth - 1);
                delete convex;
                return 1;
            }

            Log::error ("Concave::decompose(): can't create convex\n");
            delete negativeHull;
            delete positiveHull;
        }
        else
        {
            Log::error ("Concave::decompose(): can't split mesh\n");
        }

        convexes.append (convex);
        return 1;
    }

    int Concave::merge_convex()
    {
        if (convexes.size() >= 2)
            detail::toleranceSort (convexes.get(), convexes.size(), [] (const Convex_t* a, const Convex_t* b)
            {
                return a->getVolume() > b->getVolume();
            });

        VectorStack<double, 128> volumes;
        VectorStack<BoundBox, 128> boxes;

        for (const auto* c : convexes)
        {
            volumes.append (c->getVolume());
            boxes.append (hullBox (*c));
        }

        VectorStack<dvec3, 128> points;
        Convex_t* trial = nullptr;
        int merged = 0;

        for (int i = 0; i < convexes.size(); ++i)
        {
            for (int j = i + 1; j < convexes.size(); ++j)
            {
                if (! boxes[i].inside (boxes[j]))
                    continue;

                points.clear();
                for (int k = 0; k < convexes[i]->getNumVertices(); ++k)
                    points.append (convexes[i]->getVertex (k));
                for (int k = 0; k < convexes[j]->getNumVertices(); ++k)
                    points.append (convexes[j]->getVertex (k));

                if (trial == nullptr)
                    trial = new Convex_t();

                if (! trial->create (points.get(), points.size(), distance))
                    continue;

                const double unionVolume = trial->getVolume();

                if (std::fabs (unionVolume - volumes[i] - volumes[j]) > (double) error * unionVolume)
                    continue;

                delete convexes[j];
                delete convexes[i];

                for (int k : { j, i })
                {
                    convexes.remove (k);
                    volumes.remove (k);
                    boxes.remove (k);
                }

                convexes.append (trial);
                volumes.append (unionVolume);
                boxes.append (hullBox (*trial));
                trial = nullptr;
                merged = 1;
            }
        }

        delete trial;
        return merged;
    }

    //==============================================================================
    double Concave::get_error (const vec3* vertices, int numVertices, const Convex_t* convex) const
    {
        Vector<dvec4> planes;

        for (int f = 0; f < convex->getNumFaces(); ++f)
        {
            const auto& face = convex->getFace (f);
            if (face.size() < 3)
                continue;

            const dvec3& v0 = convex->getVertex (face[0]);
            dvec3 n = cross (convex->getVertex (face[1]) - v0, convex->getVertex (face[2]) - v0);
            const double l2 = dot (n, n);
            n = l2 < 1e-18 ? n * 1e9 : n * (1.0 / std::sqrt (l2));
            planes.append (dvec4 (n, -dot (n, v0)));
        }

        if (planes.isEmpty())
            return 0.0;

        double sum = 0.0;

        for (int t = 0; t + 2 < numVertices; t += 3)
        {
            const vec3& a = vertices[t];
            const vec3& b = vertices[t + 1];
            const vec3& c = vertices[t + 2];
            const vec3 centroid = (a + b + c) * 0.33333334f;
            const float area = 0.5f * length (cross (b - a, c - a));
            const dvec3 p (centroid);

            double largest = -1e9;
            for (const auto& plane : planes)
                largest = maxOf (largest, dot (plane, p));

            sum += -(double) area * largest;
        }

        return sum;
    }

    void Concave::get_plane (vec4& plane, const Convex_t* convex) const
    {
        mat3 inertia, diagonal, axes;
        convex->getInertia (inertia);
        jacobi (diagonal, inertia, axes);

        Vector<vec3> narrowed, turned;
        narrowed.resize (convex->getNumVertices());
        turned.resize (convex->getNumVertices());
        for (int i = 0; i < narrowed.size(); ++i)
            narrowed[i] = vec3 (convex->getVertex (i));

        mul4Vec3 (turned.get(), mat4 (axes), narrowed.get(), (int) sizeof (vec3), narrowed.size());

        vec3 mn, mx;
        minMaxVec3 (mn, mx, turned.get(), (int) sizeof (vec3), turned.size());
        const float ex = mx.x - mn.x, ey = mx.y - mn.y, ez = mx.z - mn.z;
        const int k = ex > ey ? (ex > ez ? 0 : 2) : (ey > ez ? 1 : 2);

        const vec3 normal = axes.getRow (k);
        dvec3 centre;
        convex->getCenter (centre);
        plane = vec4 (normal, -dot (normal, vec3 (centre)));
    }

    void Concave::split_mesh (const vec3* vertices, int numVertices, const vec4& plane, Vector<vec3>& negative, Vector<vec3>& positive) const
    {
        VectorStack<vec3, 8> below, above;

        const auto fan = [] (const Vector<vec3>& polygon, Vector<vec3>& half)
        {
            for (int j = 2; j < polygon.size(); ++j)
            {
                half.append (polygon[0]);
                half.append (polygon[j - 1]);
                half.append (polygon[j]);
            }
        };

        for (int t = 0; t + 2 < numVertices; t += 3)
        {
            const vec3* corners = vertices + t;
            const float d[3] = { dot (plane, corners[0]), dot (plane, corners[1]), dot (plane, corners[2]) };

            if (d[0] <= 0.0f && d[1] <= 0.0f && d[2] <= 0.0f)
            {
                for (int k = 0; k < 3; ++k)
                    negative.append (corners[k]);
                continue;
            }

            if (d[0] >= 0.0f && d[1] >= 0.0f && d[2] >= 0.0f)
            {
                for (int k = 0; k < 3; ++k)
                    positive.append (corners[k]);
                continue;
            }

            below.clear();
            above.clear();

            for (int k = 0; k < 3; ++k)
            {
                const vec3& p = corners[k];
                const vec3& q = corners[(k + 1) % 3];
                const float dp = d[k], dq = d[(k + 1) % 3];

                if (dp <= 0.0f)
                    below.append (p);
                if (dp >= 0.0f)
                    above.append (p);

                if ((dp > 0.0f) != (dq > 0.0f))
                {
                    const vec3 cut = p + (q - p) * (-dp / (dq - dp));
                    below.append (cut);
                    above.append (cut);
                }
            }

            fan (below, negative);
            fan (above, positive);
        }
    }
}
