#include "engine/core/math/RenderScissor.h"
#include "engine/core/math/MathSse.h"
#include "engine/core/math/MatrixOps.h"
#include "engine/core/math/ProjectionConvert.h"

#include <initializer_list>

namespace kvn
{
    namespace
    {
        /** Points this close to parallel count as the same direction when building silhouettes. */
        constexpr float parallelDot = 0.999999f;

        /** Two semi-axes this close in squared length make a silhouette a circle. */
        constexpr float circleTolerance = 0.01f;

        /** The tangent search samples [-1, 1] in steps of this size. */
        constexpr int searchSteps = 10;
        constexpr float searchStep = 0.2f;
        constexpr int maxSearchEvaluations = 10;
        constexpr float searchResolution = 1e-5f;

        vec3 column3 (const mat4& m, int c) noexcept    { return m.getColumn3 (c); }
    }

    RenderScissor::RenderScissor() noexcept
    {
        clear();
    }

    void RenderScissor::clear() noexcept
    {
        x0 = 0.0f; x1 = 1.0f;
        y0 = 0.0f; y1 = 1.0f;
        z0 = 0.0f; z1 = 1.0f;
    }

    void RenderScissor::setProjection (const mat4& p) noexcept
    {
        clear();
        projection = p;
        modelview = mat4_identity;
        mul (modelviewprojection, projection, modelview);
        getProjectionRange (p, znear, zfar);
    }

    void RenderScissor::setRect (float newX0, float newX1, float newY0, float newY1) noexcept
    {
        x0 = newX0;
        x1 = newX1;
        y0 = newY0;
        y1 = newY1;
    }

    //==============================================================================
    int RenderScissor::intersect (const vec3& min, const vec3& max) noexcept
    {
        if (min.x > 1.0f || max.x < -1.0f || min.y > 1.0f || max.y < -1.0f || min.z > 1.0f || max.z < -1.0f)
            return 0;

        const float a = maxOf (0.0f, min.x * 0.5f + 0.5f), b = minOf (1.0f, max.x * 0.5f + 0.5f);
        const float c = maxOf (0.0f, min.y * 0.5f + 0.5f), d = minOf (1.0f, max.y * 0.5f + 0.5f);
        const float e = maxOf (0.0f, min.z * 0.5f + 0.5f), f = minOf (1.0f, max.z * 0.5f + 0.5f);

        if (x1 < a || b < x0 || c > y1 || d < y0 || e > z1 || f < z0)
            return 0;

        x0 = maxOf (x0, a); x1 = minOf (x1, b);
        y0 = maxOf (y0, c); y1 = minOf (y1, d);
        z0 = maxOf (z0, e); z1 = minOf (z1, f);
        return 1;
    }

    int RenderScissor::intersectPoints (const vec3* points, int numPoints, const mat4& transform) noexcept
    {
        mat4 m;
        mul (m, modelviewprojection, transform);
        vec3 mn (mathInfinity, mathInfinity, -1.0f), mx (-mathInfinity, -mathInfinity, 1.0f);

        for (int i = 0; i < numPoints; ++i)
        {
            vec4 c;
            mul (c, m, vec4 (points[i], 1.0f));
            const float w = std::fabs (c.w);
            mn.x = minOf (mn.x, c.x / w);
            mn.y = minOf (mn.y, c.y / w);
            mx.x = maxOf (mx.x, c.x / w);
            mx.y = maxOf (mx.y, c.y / w);
        }

        return intersect (mn, mx);
    }

    //==============================================================================
    vec3 RenderScissor::projectPoint (const vec3& p) const noexcept
    {
        vec4 c;
        mul (c, projection, vec4 (p, 1.0f));
        const float w = std::fabs (c.w);
        return vec3 (c.x / w, c.y / w, c.z / w);
    }

    float RenderScissor::projectDepth (const vec3& p) const noexcept
    {
        vec4 c;
        mul (c, projection, vec4 (p, 1.0f));
        return c.z / maxOf (std::fabs (c.w), mathEpsilon);
    }

    void RenderScissor::widenDepth (Bounds& b, const vec3& p, bool first) const noexcept
    {
        const float depth = projectDepth (p);

        if (first)
        {
            if (! (depth > mathInfinity))
                b.min.z = depth;
            if (! (depth < -mathInfinity))
                b.max.z = depth;
        }
        else
        {
            b.min.z = minOf (b.min.z, depth);
            b.max.z = maxOf (b.max.z, depth);
        }
    }

    void RenderScissor::assignTangent (Bounds& b, int axis, float normalSide, float x, bool first) const noexcept
    {
        if (normalSide > 0.0f && x >= (first ? -1.0f : b.min[axis]))
            b.min[axis] = x;

        if (normalSide < 0.0f && x <= (first ? 1.0f : b.max[axis]))
            b.max[axis] = x;
    }

    void RenderScissor::sphereBound (Bounds& b, const vec3& centre, float r, int axis) const noexcept
    {
        // The tangent planes through the eye that contain the other screen axis.
        const float ca = centre[axis], cz = centre.z;
        const float e = r * r - cz * cz, f = ca * ca + cz * cz, c = -ca * r;
        const float g = c * c - e * f;

        if (! (g > 0.0f && std::fabs (cz) > r * 1e-4f))
            return;

        const float root = std::sqrt (g);
        const float normals[2] = { (root - c) / f, (-c - root) / f };

        for (int k = 0; k < 2; ++k)
        {
            const float n = normals[k];
            const float z = (r - ca * n) / cz;
            vec3 tangent (0.0f, 0.0f, -znear);
            tangent[axis] = z * znear / n;
            assignTangent (b, axis, n, projectPoint (tangent)[axis], k == 0);
        }
    }

    void RenderScissor::ellipseBound (Bounds& b, const vec3& centre, const Ellipse& e, int axis) const noexcept
    {
        const float l1 = length2 (e.u1), l2 = length2 (e.u2);

        if (std::fabs (l1 - l2) < (l1 + l2 + 1.0f) * circleTolerance)
        {
            sphereBound (b, centre, std::sqrt (maxOf (l1, l2)), axis);
            return;
        }

        const vec3 u1 = e.u1 * rsqrt (l1);

        const auto normalFor = [axis] (float s, float sign)
        {
            vec3 n (0.0f, 0.0f, sign * std::sqrt (maxOf (0.0f, 1.0f - s * s)));
            n[axis] = s;
            return n;
        };

        const auto f = [&] (float s, float sign)
        {
            const vec3 n = normalFor (s, sign);
            const float along = dot (n, u1);
            return dot (n, centre) - std::sqrt (maxOf (0.0f, (1.0f - along * along) * l2 + along * along * l1));
        };

        vec3 found[2 * searchSteps];
        int numFound = 0;

        for (const float sign : { 1.0f, -1.0f })
        {
            float t = -1.0f, ft = f (t, sign);
            int roots = 0;

            for (int step = 0; step < searchSteps && roots < searchSteps; ++step)
            {
                const float u = minOf (1.0f, -1.0f + searchStep * (float) (step + 1));
                const float fu = f (u, sign);

                if ((ft > 0.0f) != (fu > 0.0f))
                {
                    // False position inside the sampled step.
                    float a = t, fa = ft, c = u, fc = fu, root = t;

                    for (int evaluation = 0; evaluation < maxSearchEvaluations; ++evaluation)
                    {
                        root = a - (c - a) * fa / (fc - fa);
                        if (root - a < searchResolution || c - root < searchResolution)
                            break;

                        const float fr = f (root, sign);
                        if ((fr > 0.0f) == (fa > 0.0f))
                        {
                            a = root;
                            fa = fr;
                        }
                        else
                        {
                            c = root;
                            fc = fr;
                        }
                    }

                    found[numFound++] = normalFor (root, sign);
                    ++roots;
                }

                t = u;
                ft = fu;
            }
        }

        if (numFound != 2)
            return;

        for (int k = 0; k < 2; ++k)
        {
            const vec3& n = found[k];
            vec3 tangent (0.0f, 0.0f, -znear);
            tangent[axis] = znear * n.z / n[axis];
            assignTangent (b, axis, n[axis], projectPoint (tangent)[axis], k == 0);
        }
    }

    //==============================================================================
    int RenderScissor::intersectSphere (float radius, const mat4& transform) noexcept
    {
        vec3 centre;
        mul (centre, modelview, transform.getColumn3 (3));

        Bounds b { vec3 (-1.0f, -1.0f, mathInfinity), vec3 (1.0f, 1.0f, -mathInfinity) };
        widenDepth (b, vec3 (centre.x, centre.y, centre.z - radius), true);
        widenDepth (b, vec3 (centre.x, centre.y, centre.z + radius), false);

        if (b.min.z > 1.0f || b.max.z < -1.0f)
            return 0;

        sphereBound (b, centre, radius, 0);
        sphereBound (b, centre, radius, 1);
        return intersect (b.min, b.max);
    }

    namespace
    {
        /** The ellipse an ellipsoid shows seen along the unit direction d, as two perpendicular semi-axes. */
        void silhouette (const vec3* axes, const float* radii, const vec3& d, vec3& u1, vec3& u2) noexcept
        {
            const auto next = [] (int i) { return (i + 1) % 3; };
            const auto previous = [] (int i) { return (i + 2) % 3; };

            for (int i = 0; i < 3; ++i)
            {
                if (length2 (cross (axes[i], d)) < mathEpsilon)
                {
                    u1 = axes[next (i)] * radii[next (i)];
                    u2 = axes[previous (i)] * radii[previous (i)];
                    return;
                }
            }

            vec3 t[3];
            float s[3];

            for (int i = 0; i < 3; ++i)
            {
                const vec3 c = cross (axes[i], d);
                t[i] = normalize (cross (c, d));
                const vec3 e = normalize (cross (c, axes[i]));
                const float l = dot (e, t[i]), m = dot (e, axes[previous (i)]), n = dot (e, axes[next (i)]);
                const float rn = radii[next (i)], rp = radii[previous (i)], ri = radii[i];
                s[i] = std::sqrt ((rn * rn * rp * rp / (rn * rn * m * m + rp * rp * n * n)) * l * l + (1.0f - l * l) * ri * ri);
            }

            if (std::fabs (dot (t[0], t[1])) > parallelDot)
            {
                u1 = t[0] * s[0];
                u2 = t[2] * s[2];
                return;
            }

            if (std::fabs (dot (t[2], t[1])) > parallelDot)
            {
                u1 = t[0] * s[0];
                u2 = t[1] * s[1];
                return;
            }

            if (std::fabs (dot (t[2], t[0])) > parallelDot)
            {
                u1 = t[1] * s[1];
                u2 = t[2] * s[2];
                return;
            }

            // The centred conic a x^2 + b x y + c y^2 = 1 through the three points, then its principal axes.
            const vec3 e = t[0], f = normalize (cross (t[0], d));
            mat3 rows;
            for (int i = 0; i < 3; ++i)
            {
                const vec3 p = t[i] * s[i];
                const float x = dot (p, e), y = dot (p, f);
                rows.setRow (i, vec3 (x * x, x * y, y * y));
            }

            mat3 inverseRows;
            inverse (inverseRows, rows);
            const vec3 conic = inverseRows * vec3 (1.0f, 1.0f, 1.0f);
            const float a = conic.x, b = conic.y, c = conic.z;

            const float theta = std::fabs (a - c) <= mathEpsilon ? 45.0f : std::atan2 (b, a - c) * radToDeg * 0.5f;

            mat3 rotation;
            if (d.x == 1.0f && d.y == 0.0f && d.z == 0.0f)
                rotateX (rotation, -theta);
            else if (d.x == 0.0f && d.y == 1.0f && d.z == 0.0f)
                rotateY (rotation, -theta);
            else
                rotate (rotation, d, -theta);

            const vec3 e2 = rotation * e, f2 = rotation * f;
            const auto radiusAlong = [&] (const vec3& v)
            {
                const float x = dot (v, e), y = dot (v, f);
                return sse::rsqrtEstimate (a * x * x + b * x * y + c * y * y);
            };

            u1 = e2 * radiusAlong (e2);
            u2 = f2 * radiusAlong (f2);
        }

        /** The half extent in depth of a silhouette ellipse. */
        float depthExtent (const vec3& u1, const vec3& u2) noexcept
        {
            const float l1 = length2 (u1);
            return std::sqrt ((1.0f - u1.z * u1.z / l1) * length2 (u2) + u1.z * u1.z);
        }
    }

    int RenderScissor::intersectEllipsoid (const vec3& radius, const mat4& transform) noexcept
    {
        const bool isSphere = std::fabs (radius.x - radius.y) < mathEpsilon && std::fabs (radius.y - radius.z) < mathEpsilon;

        if (isSphere)
            return intersectSphere (radius.x, transform);

        mat4 m;
        mul (m, modelview, transform);
        const vec3 axes[3] = { normalize (column3 (m, 0)), normalize (column3 (m, 1)), normalize (column3 (m, 2)) };
        const float radii[3] = { radius.x, radius.y, radius.z };
        const vec3 centre = column3 (m, 3);

        Ellipse alongY, alongX;
        silhouette (axes, radii, vec3 (0.0f, 1.0f, 0.0f), alongY.u1, alongY.u2);
        silhouette (axes, radii, vec3 (1.0f, 0.0f, 0.0f), alongX.u1, alongX.u2);
        const float hzY = depthExtent (alongY.u1, alongY.u2), hzX = depthExtent (alongX.u1, alongX.u2);

        Bounds b { vec3 (-1.0f, -1.0f, mathInfinity), vec3 (1.0f, 1.0f, -mathInfinity) };
        widenDepth (b, vec3 (centre.x, centre.y, centre.z - hzY), true);
        widenDepth (b, vec3 (centre.x, centre.y, centre.z + hzY), false);
        widenDepth (b, vec3 (centre.x, centre.y, centre.z - hzX), false);
        widenDepth (b, vec3 (centre.x, centre.y, centre.z + hzX), false);

        if (b.min.z > 1.0f || b.max.z < -1.0f)
            return 0;

        ellipseBound (b, centre, alongY, 0);
        ellipseBound (b, centre, alongX, 1);
        return intersect (b.min, b.max);
    }

    int RenderScissor::intersectFrustum (const mat4& volume) noexcept
    {
        constexpr int edges[12][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
                                       { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };
        constexpr float signs[8][3] = { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 },
                                        { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 }, { -1, 1, 1 } };

        mat4 v;
        mul (v, modelview, inverse (volume));

        vec4 corners[8];
        for (int k = 0; k < 8; ++k)
        {
            vec4 c;
            mul (c, v, vec4 (signs[k][0], signs[k][1], signs[k][2], 1.0f));
            const float w = std::fabs (c.w);
            corners[k] = vec4 (c.x / w, c.y / w, c.z / w, c.w / w);
        }

        vec3 mn (mathInfinity), mx (-mathInfinity);
        const auto widen = [&] (const vec4& corner)
        {
            const vec3 p = projectPoint (vec3 (corner));
            mn = min (mn, p);
            mx = max (mx, p);
        };

        for (const auto& corner : corners)
            if (corner.z <= -znear)
                widen (corner);

        for (const auto& edge : edges)
        {
            const vec4& a = corners[edge[0]];
            const vec4& b = corners[edge[1]];

            if ((a.z > -znear) != (b.z > -znear))
                widen (lerp (a, b, (-znear - a.z) / (b.z - a.z)));
        }

        return intersect (mn, mx);
    }
}
