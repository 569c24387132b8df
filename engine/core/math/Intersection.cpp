#include "engine/core/math/Intersection.h"
#include "engine/core/math/Geometry.h"

namespace kvn
{
    int rayBoundBoxIntersection (const vec3& point, const vec3& direction, const vec3& min, const vec3& max) noexcept
    {
        // A zero component gives an infinite reciprocal, which the slab test handles.
        const vec3 inverse (1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
        return rayBoundBoxIntersectionInv (point, inverse, min, max);
    }

    int lineTriangleIntersection (const vec3& point, const vec3& c0, const vec3& c1, const vec3& c2, const vec3& direction) noexcept
    {
        return rayTriangleIntersection (point, direction, c0, c1, c2);
    }

    int pointTriangleInside (const vec3& point, const vec3& c0, const vec3& c1, const vec3& c2) noexcept
    {
        return rayTriangleIntersection (point, cross (c1 - c0, c2 - c0), c0, c1, c2);
    }

    int getClosestPoint (const vec3& point, const vec3& c0, const vec3& c1, const vec3& c2, vec3& ret) noexcept
    {
        const vec3 n = cross (c1 - c0, c2 - c0);

        if (rayTriangleIntersection (point, n, c0, c1, c2))
        {
            const vec3 projected = point + n * (dot (n, c0 - point) / dot (n, n));
            ret.x = projected.x;
            ret.y = projected.y;
            ret.z = projected.z;
            return 1;
        }

        const auto onEdge = [&point] (const vec3& a, const vec3& b)
        {
            vec3 closest;
            getClosestPoint (point, a, b, closest);
            return closest;
        };

        const vec3 a = onEdge (c0, c1), b = onEdge (c0, c2), c = onEdge (c1, c2);
        const float da = length2 (a - point), db = length2 (b - point), dc = length2 (c - point);

        vec3 best = c;
        if (db > da)
        {
            if (da < dc)
                best = a;
        }
        else if (db < dc)
        {
            best = b;
        }

        ret.x = best.x;
        ret.y = best.y;
        ret.z = best.z;
        return 0;
    }

    int getClosestPoints (const vec3& p0, const vec3& p1, const vec3& q0, const vec3& q1, vec3& ret0, vec3& ret1) noexcept
    {
        constexpr float eps = mathEpsilon;

        const auto same = [] (const vec3& a, const vec3& b)
        {
            return std::fabs (a.x - b.x) < eps && std::fabs (a.y - b.y) < eps && std::fabs (a.z - b.z) < eps;
        };

        const auto set = [] (vec3& ret, const vec3& v)
        {
            ret.x = v.x;
            ret.y = v.y;
            ret.z = v.z;
        };

        if (same (p0, p1))
        {
            ret0 = p0;
            getClosestPoint (p0, q0, q1, ret1);
            return 0;
        }

        if (same (q0, q1))
        {
            ret1 = q0;
            getClosestPoint (q0, p0, p1, ret0);
            return 0;
        }

        const vec3 dA = p1 - p0, dB = q1 - q0, r = q0 - p0;

        const float a = dot (r, dA), b = dot (r, dB);
        if (a < eps && b > -eps)
        {
            ret0 = p0;
            ret1 = q0;
            return 0;
        }

        const vec3 q1p1 = q1 - p1;
        const float g = dot (q1p1, dA), h = dot (q1p1, dB);
        if (g > -eps && h < eps)
        {
            ret0 = p1;
            ret1 = q1;
            return 0;
        }

        const vec3 q1p0 = q1 - p0;
        const float i = dot (q1p0, dA), j = dot (q1p0, dB);
        if (i < eps && j < eps)
        {
            ret0 = p0;
            ret1 = q1;
            return 0;
        }

        const vec3 q0p1 = q0 - p1;
        const float k = dot (q0p1, dA), l = dot (q0p1, dB);
        if (k > -eps && l > -eps)
        {
            ret0 = p1;
            ret1 = q0;
            return 0;
        }

        const float m = dot (dA, dA);
        if (a > -eps && k < eps)
        {
            const float s = a / m;
            if (dot (r - dA * s, dB) > -eps)
            {
                set (ret0, p0 + dA * s);
                ret1 = q0;
                return 0;
            }
        }

        if (i > -eps && g < eps)
        {
            const float s = i / m;
            if (dot (q1p0 - dA * s, dB) < eps)
            {
                set (ret0, p0 + dA * s);
                ret1 = q1;
                return 0;
            }
        }

        const float o = dot (dB, dB);
        if (b < eps && j > -eps)
        {
            const float t = -b / o;
            if (dot (r + dB * t, dA) < eps)
            {
                ret0 = p0;
                set (ret1, q0 + dB * t);
                return 0;
            }
        }

        if (l < eps && h > -eps)
        {
            const float t = -l / o;
            if (dot (q0p1 + dB * t, dA) > -eps)
            {
                ret0 = p1;
                set (ret1, q0 + dB * t);
                return 0;
            }
        }

        const float e = dot (dA, dB);
        const float v = e * e - o * m;

        if (std::fabs (v) < eps)
        {
            const vec3* pairs[4][2] = { { &p0, &q0 }, { &p1, &q1 }, { &p0, &q1 }, { &p1, &q0 } };
            float best = mathInfinity;

            for (const auto& pair : pairs)
            {
                const float d = length2 (*pair[1] - *pair[0]);
                if (d < best)
                {
                    best = d;
                    ret0 = *pair[0];
                    ret1 = *pair[1];
                }
            }

            return 0;
        }

        const float s = clampOf ((e * b - o * a) / v, 0.0f, 1.0f);
        const float t = clampOf ((m * b - e * a) / v, 0.0f, 1.0f);
        set (ret0, p0 + dA * s);
        set (ret1, q0 + dB * t);
        return 1;
    }

    float getTriangleArea (const vec3& c0, const vec3& c1, const vec3& c2) noexcept
    {
        const float a = length (c2 - c0), b = length (c1 - c2), c = length (c0 - c1);
        const float s = (a + b + c) * 0.5f;
        return std::sqrt ((s - b) * s * (s - a) * (s - c));
    }

    vec4& getPlane (vec4& ret, const vec3& c0, const vec3& c1, const vec3& c2) noexcept
    {
        vec3 n = cross (c1 - c0, c2 - c0);
        const float l2 = dot (n, n);
        n = l2 < mathTinySquared ? n * mathInfinity : n / std::sqrt (l2);
        ret = vec4 (n, -dot (n, c0));
        return ret;
    }

    dvec4& getPlane (dvec4& ret, const dvec3& c0, const dvec3& c1, const dvec3& c2) noexcept
    {
        dvec3 n = cross (c1 - c0, c2 - c0);
        const double l2 = dot (n, n);
        n = l2 < 1e-18 ? n * 1e9 : dvec3 (n.x / std::sqrt (l2), n.y / std::sqrt (l2), n.z / std::sqrt (l2));
        ret = dvec4 (n, -dot (n, c0));
        return ret;
    }

    vec4& getPolygonPlane (vec4& ret, const vec3* vertices, const unsigned short* indices, int num) noexcept
    {
        ret = vec4_zero;
        float largest = 0.0f;

        for (int k = 2; k < num; ++k)
        {
            const vec3& a = vertices[indices[k - 2]];
            const vec3 c = cross (vertices[indices[k - 1]] - a, vertices[indices[k]] - a);
            const float l = length (c);

            if (l > largest)
            {
                largest = l;
                const vec3 n = c / l;
                ret = vec4 (n, -dot (n, a));
            }
        }

        return ret;
    }

    int pointPolygonInside (const vec3& point, const vec3* vertices, const unsigned short* indices, int num, const vec3& normal) noexcept
    {
        for (int i = 0; i < num; ++i)
        {
            const vec3& a = vertices[indices[i]];
            const vec3& b = vertices[indices[(i + 1) % num]];

            if (dot (cross (b - a, normal), point - a) > 0.0f)
                return 0;
        }

        return 1;
    }
}
