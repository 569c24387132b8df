#include "engine/core/math/Convex.h"
#include "engine/core/math/Simd.h"
#include "engine/core/math/ToleranceSort.h"
#include "engine/core/Log.h"

namespace kvn
{
    namespace
    {
        /** The library's 1e-6, widened from single precision. */
        constexpr double tolerance = mathEpsilonD;

        /** A point this far below a triangle's plane still counts as seeing it. */
        constexpr double visibleDistance = -1e-12;

        /** Passes of the expansion loop; at most one fewer expansions can succeed. */
        constexpr int maxPasses = 1000;

        /** Orders with coordinates within the tolerance counting as equal. */
        inline bool lessWithin (double a, double b) noexcept    { return a < b - tolerance; }
        inline bool equalWithin (double a, double b) noexcept   { return std::fabs (a - b) <= tolerance; }
    }

    Convex_t::Convex_t()
    {
        clear();
    }

    Convex_t::~Convex_t()
    {
        clear();
        vertices.destroy();
        edges.destroy();
        triangles.destroy();
        faces.destroy();
    }

    Convex_t& Convex_t::operator= (const Convex_t& other)
    {
        if (&other != this)
        {
            clear();
            volume = other.volume;
            distance = other.distance;
            vertices = other.vertices;
            faces = other.faces;
        }

        return *this;
    }

    void Convex_t::clear()
    {
        volume = 0.0;
        distance = 0.0;
        vertices.clear();
        edges.clear();
        faces.clear();

        for (auto* t : triangles)
            delete t;

        triangles.clear();
    }

    //==============================================================================
    int Convex_t::create (const vec3* points, int numPoints, float distanceFraction)
    {
        Vector<dvec3> converted;
        converted.resize (maxOf (numPoints, 0));

        for (int i = 0; i < numPoints; ++i)
            converted[i] = dvec3 (points[i]);

        return create (converted.get(), numPoints, distanceFraction);
    }

    int Convex_t::create (const dvec3* points, int numPoints, float distanceFraction)
    {
        clear();

        if (numPoints <= 3)
            return 0;

        vertices.resize (numPoints);
        for (int i = 0; i < numPoints; ++i)
            vertices[i] = dvec3 (points[i].x, points[i].y, points[i].z);

        detail::toleranceSort (vertices.get(), numPoints, [] (const dvec3& a, const dvec3& b)
        {
            if (! equalWithin (a.x, b.x))
                return lessWithin (a.x, b.x);
            if (! equalWithin (a.y, b.y))
                return lessWithin (a.y, b.y);
            return lessWithin (a.z, b.z);
        });

        int kept = 1;
        for (int i = 1; i < numPoints; ++i)
        {
            const dvec3& last = vertices[kept - 1];
            const dvec3& p = vertices[i];

            if (! (equalWithin (p.x, last.x) && equalWithin (p.y, last.y) && equalWithin (p.z, last.z)))
                vertices[kept++] = p;
        }

        vertices.resize (kept);

        if (kept < 3)
        {
            vertices.clear();
            return 0;
        }

        dvec3 mn, mx;
        getBounds (mn, mx);
        const double diagonal = length (mx - mn);
        distance = maxOf (0.0, diagonal * 0.5 * (double) clampOf (distanceFraction, 0.0f, 1.0f)) + tolerance;

        const double ex = mx.x - mn.x, ey = mx.y - mn.y, ez = mx.z - mn.z;
        const int axis = ex > ey ? (ex > ez ? 0 : 2) : (ey > ez ? 1 : 2);

        int a = 0;
        for (int k = 1; k < kept; ++k)
            if (vertices[k][axis] > vertices[a][axis])
                a = k;

        int b = 1;
        for (int k = 0; k < kept; ++k)
            if (vertices[k][axis] < vertices[b][axis])
                b = k;

        int c = 0;
        double largest = -1e9;
        for (int k = 0; k < kept; ++k)
        {
            const double area = length2 (cross (vertices[b] - vertices[k], vertices[a] - vertices[k]));
            if (area > largest)
            {
                largest = area;
                c = k;
            }
        }

        Triangle* front = add_triangle (a, b, c);
        Triangle* back = add_triangle (a, c, b);

        for (int k = 0; k < kept; ++k)
        {
            add_point (front, k);
            add_point (back, k);
        }

        if (! create_convex() || ! remove_vertices() || ! create_faces())
        {
            clear();
            return 0;
        }

        double sum = 0.0;
        for (const auto& f : faces)
        {
            for (int j = 2; j < f.size(); ++j)
            {
                const dvec3& p0 = vertices[f[0]];
                const dvec3& p1 = vertices[f[j - 1]];
                const dvec3& p2 = vertices[f[j]];
                sum += cross (p1 - p0, p2 - p0).x * (p0.x + p1.x + p2.x);
            }
        }

        volume = sum / 6.0;
        return 1;
    }

    //==============================================================================
    Convex_t::Triangle* Convex_t::add_triangle (int i0, int i1, int i2)
    {
        auto* t = new Triangle();
        t->i0 = i0;
        t->i1 = i1;
        t->i2 = i2;
        t->e0 = t->e1 = t->e2 = -1;

        const dvec3& p0 = vertices[i0];
        dvec3 n = cross (vertices[i1] - p0, vertices[i2] - p0);
        const double l2 = dot (n, n);
        n = l2 < 1e-18 ? n * 1e9 : n * (1.0 / std::sqrt (l2));
        t->plane = dvec4 (n, -dot (n, p0));

        triangles.append (t);
        return t;
    }

    void Convex_t::add_point (Triangle* triangle, int index)
    {
        const double d = dot (triangle->plane, vertices[index]);

        if (d > -tolerance)
            triangle->points.append (Point { d, index });
    }

    void Convex_t::removeTriangle (int i)
    {
        triangles[i] = triangles.last();
        triangles.resize (triangles.size() - 1);
    }

    int Convex_t::create_convex()
    {
        Vector<Triangle*> visible;
        Vector<int> candidates;
        Vector<char> isCandidate;
        isCandidate.resize (vertices.size());

        for (int passesLeft = maxPasses - 1; ; --passesLeft)
        {
            int owner = -1, eye = -1;
            double eyeDistance = -1e9;

            for (int t = 0; t < triangles.size(); ++t)
            {
                for (const auto& p : triangles[t]->points)
                {
                    if (p.distance > eyeDistance)
                    {
                        eyeDistance = p.distance;
                        eye = p.index;
                        owner = t;
                    }
                }
            }

            if (eye < 0 || (triangles.size() > 2 && eyeDistance < distance))
                return 1;

            candidates.clear();
            for (int i = 0; i < isCandidate.size(); ++i)
                isCandidate[i] = 0;

            for (const auto* t : triangles)
            {
                for (const auto& p : t->points)
                {
                    if (! isCandidate[p.index])
                    {
                        isCandidate[p.index] = 1;
                        candidates.append (p.index);
                    }
                }
            }

            visible.clear();
            visible.append (triangles[owner]);
            removeTriangle (owner);

            for (int t = 0; t < triangles.size();)
            {
                if (dot (triangles[t]->plane, vertices[eye]) > visibleDistance)
                {
                    visible.append (triangles[t]);
                    removeTriangle (t);
                }
                else
                {
                    ++t;
                }
            }

            create_edges (visible.get(), visible.size());

            for (auto* t : visible)
                delete t;

            const int numEdges = edges.size();
            for (int e = 0; e < numEdges; ++e)
            {
                if (edges[e].count != 1)
                    continue;

                Triangle* t = add_triangle (edges[e].i0, edges[e].i1, eye);
                for (int index : candidates)
                    add_point (t, index);
            }

            if (passesLeft == 0)
            {
                Log::error ("Convex_t::create_convex(): can't create convex\n");
                return 0;
            }
        }
    }

    void Convex_t::create_edges (Triangle* const* set, int num)
    {
        edges.clear();

        const auto findOrAdd = [this] (int a, int b)
        {
            for (int e = 0; e < edges.size(); ++e)
                if ((edges[e].i0 == a && edges[e].i1 == b) || (edges[e].i0 == b && edges[e].i1 == a))
                    return e;

            edges.append (Edge { a, b, 0 });
            return edges.size() - 1;
        };

        for (int i = 0; i < num; ++i)
        {
            Triangle* t = set[i];
            t->e0 = findOrAdd (t->i0, t->i1);
            t->e1 = findOrAdd (t->i1, t->i2);
            t->e2 = findOrAdd (t->i2, t->i0);
        }

        for (auto& e : edges)
            e.count = 0;

        for (int i = 0; i < num; ++i)
        {
            ++edges[set[i]->e0].count;
            ++edges[set[i]->e1].count;
            ++edges[set[i]->e2].count;
        }
    }

    int Convex_t::remove_vertices()
    {
        Vector<int> renumbered;
        renumbered.resize (vertices.size());
        for (int i = 0; i < renumbered.size(); ++i)
            renumbered[i] = -1;

        Vector<dvec3> used;
        const auto number = [&] (int& index)
        {
            if (renumbered[index] < 0)
            {
                renumbered[index] = used.size();
                used.append (vertices[index]);
            }

            index = renumbered[index];
        };

        for (auto* t : triangles)
        {
            number (t->i0);
            number (t->i1);
            number (t->i2);

            for (auto& p : t->points)
                p.index = renumbered[p.index];
        }

        vertices = used;
        return 1;
    }

    int Convex_t::create_faces()
    {
        detail::toleranceSort (triangles.get(), triangles.size(), [] (const Triangle* a, const Triangle* b)
        {
            for (int i = 0; i < 4; ++i)
                if (! equalWithin (a->plane[i], b->plane[i]))
                    return lessWithin (a->plane[i], b->plane[i]);
            return false;
        });

        faces.clear();
        Vector<int> loop;

        for (int first = 0; first < triangles.size();)
        {
            const Triangle* head = triangles[first];
            int end = first + 1;

            while (end < triangles.size()
                   && equalWithin (triangles[end]->plane.x, head->plane.x) && equalWithin (triangles[end]->plane.y, head->plane.y)
                   && equalWithin (triangles[end]->plane.z, head->plane.z) && equalWithin (triangles[end]->plane.w, head->plane.w))
                ++end;

            create_edges (triangles.get() + first, end - first);

            for (int e = edges.size(); --e >= 0;)
                if (edges[e].count != 1)
                    edges.remove (e);

            const dvec3 n (head->plane.x, head->plane.y, head->plane.z);
            bool convex = true;

            for (const auto& edge : edges)
            {
                const dvec3& a = vertices[edge.i0];
                const dvec3 outward = cross (vertices[edge.i1] - a, n);

                for (const auto& other : edges)
                    if (dot (outward, vertices[other.i0] - a) > tolerance)
                        convex = false;
            }

            loop.clear();
            if (! edges.isEmpty())
            {
                loop.append (edges[0].i0);
                loop.append (edges[0].i1);
                edges.remove (0);

                for (bool added = true; added && ! edges.isEmpty();)
                {
                    added = false;

                    for (int e = 0; e < edges.size();)
                    {
                        if (edges[e].i1 == loop[0])
                        {
                            edges.remove (e);
                        }
                        else if (edges[e].i0 == loop.last())
                        {
                            loop.append (edges[e].i1);
                            edges.remove (e);
                            added = true;
                        }
                        else
                        {
                            ++e;
                        }
                    }
                }
            }

            if (! edges.isEmpty() || ! convex)
            {
                for (int t = first; t < end; ++t)
                {
                    Face face;
                    face.append (triangles[t]->i0);
                    face.append (triangles[t]->i1);
                    face.append (triangles[t]->i2);
                    faces.append (face);
                }
            }
            else if (loop.size() > 2)
            {
                Face face;
                for (int index : loop)
                    face.append (index);
                faces.append (face);
            }

            first = end;
        }

        edges.clear();
        return 1;
    }

    //==============================================================================
    void Convex_t::getTriangle (int i, int& i0, int& i1, int& i2) const noexcept
    {
        i0 = triangles[i]->i0;
        i1 = triangles[i]->i1;
        i2 = triangles[i]->i2;
    }

    void Convex_t::getIntegrals (double* integrals) const noexcept
    {
        for (int i = 0; i < 10; ++i)
            integrals[i] = 0.0;

        // Sub-expressions of the polyhedral integrals by the divergence theorem, per coordinate.
        const auto subexpressions = [] (double w0, double w1, double w2, double& f1, double& f2, double& f3,
                                        double& g0, double& g1, double& g2)
        {
            const double temp0 = w0 + w1;
            f1 = temp0 + w2;
            const double temp1 = w0 * w0;
            const double temp2 = temp1 + w1 * temp0;
            f2 = temp2 + w2 * f1;
            f3 = w0 * temp1 + w1 * temp2 + w2 * f2;
            g0 = f2 + w0 * (f1 + w0);
            g1 = f2 + w1 * (f1 + w1);
            g2 = f2 + w2 * (f1 + w2);
        };

        for (const auto& f : faces)
        {
            for (int j = 2; j < f.size(); ++j)
            {
                const dvec3& p0 = vertices[f[0]];
                const dvec3& p1 = vertices[f[j - 1]];
                const dvec3& p2 = vertices[f[j]];
                const dvec3 d = cross (p1 - p0, p2 - p0);

                double f1x, f2x, f3x, g0x, g1x, g2x;
                double f1y, f2y, f3y, g0y, g1y, g2y;
                double f1z, f2z, f3z, g0z, g1z, g2z;
                subexpressions (p0.x, p1.x, p2.x, f1x, f2x, f3x, g0x, g1x, g2x);
                subexpressions (p0.y, p1.y, p2.y, f1y, f2y, f3y, g0y, g1y, g2y);
                subexpressions (p0.z, p1.z, p2.z, f1z, f2z, f3z, g0z, g1z, g2z);

                integrals[0] += d.x * f1x;
                integrals[1] += d.x * f2x;
                integrals[2] += d.y * f2y;
                integrals[3] += d.z * f2z;
                integrals[4] += d.x * f3x;
                integrals[5] += d.y * f3y;
                integrals[6] += d.z * f3z;
                integrals[7] += d.x * (p0.y * g0x + p1.y * g1x + p2.y * g2x);
                integrals[8] += d.y * (p0.z * g0y + p1.z * g1y + p2.z * g2y);
                integrals[9] += d.z * (p0.x * g0z + p1.x * g1z + p2.x * g2z);
            }
        }

        integrals[0] /= 6.0;
        for (int i = 1; i <= 3; ++i)
            integrals[i] /= 24.0;
        for (int i = 4; i <= 6; ++i)
            integrals[i] /= 60.0;
        for (int i = 7; i <= 9; ++i)
            integrals[i] /= 120.0;
    }

    void Convex_t::getCenter (dvec3& ret) const noexcept
    {
        double integrals[10];
        getIntegrals (integrals);
        ret = dvec3 (integrals[1] / volume, integrals[2] / volume, integrals[3] / volume);
    }

    void Convex_t::getInertia (mat3& ret) const noexcept
    {
        double integrals[10];
        getIntegrals (integrals);
        const double xx = integrals[4] / volume, yy = integrals[5] / volume, zz = integrals[6] / volume;
        const double xy = integrals[7] / volume, yz = integrals[8] / volume, zx = integrals[9] / volume;

        ret.m00 = (float) (yy + zz);
        ret.m11 = (float) (xx + zz);
        ret.m22 = (float) (xx + yy);
        ret.m01 = ret.m10 = (float) -xy;
        ret.m12 = ret.m21 = (float) -yz;
        ret.m02 = ret.m20 = (float) -zx;
    }

    void Convex_t::getBounds (dvec3& min, dvec3& max) const noexcept
    {
        minMaxDVec3 (min, max, vertices.get(), vertices.size());
    }
}
