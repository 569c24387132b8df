#include "engine/core/math/BoundSphere.h"
#include "engine/core/math/BoundBox.h"
#include "engine/core/math/MathSse.h"
#include "engine/core/math/Simd.h"

namespace kvn
{
    namespace
    {
        /** The centre of a sphere after the transform, as a point. */
        vec3 transformSpherePoint (const mat4& m, const vec3& p) noexcept
        {
            return vec3 (m.m00 * p.x + m.m01 * p.y + m.m02 * p.z + m.m03,
                         m.m10 * p.x + m.m11 * p.y + m.m12 * p.z + m.m13,
                         m.m20 * p.x + m.m21 * p.y + m.m22 * p.z + m.m23);
        }

        /** The radius scale of a transform: the square root of the largest squared column length
            (over all four elements), from the reciprocal-square-root estimate. */
        float radiusScale (const mat4& m) noexcept
        {
            float s = 0.0f;
            for (int c = 0; c < 3; ++c)
                s = maxOf (s, length2 (m.getColumn (c)));

            return s * sse::rsqrtEstimate (s);
        }

        /** The largest squared distance from centre to the eight points. */
        float farthest2 (const vec3& centre, const vec3* points) noexcept
        {
            float value = 0.0f;
            for (int k = 0; k < 8; ++k)
                value = maxOf (value, length2 (points[k] - centre));
            return value;
        }
    }

    void BoundSphere::clear() noexcept
    {
        center = vec3 (0.0f, 0.0f, 0.0f);
        center.w = -1.0f;
    }

    void BoundSphere::set (const vec3& c, float radius) noexcept
    {
        center = vec3 (c.x, c.y, c.z);
        center.w = radius;
    }

    void BoundSphere::set (const BoundSphere& bs, const mat4& transform) noexcept
    {
        *this = bs;
        setTransform (transform);
    }

    void BoundSphere::set (const BoundBox& bb) noexcept
    {
        clear();
        expand (bb);
    }

    void BoundSphere::set (const vec3* points) noexcept
    {
        vec3 best (0.0f, 0.0f, 0.0f);
        float bestValue = mathInfinity;

        for (int i = 0; i < 8; ++i)
        {
            for (int j = i + 1; j < 8; ++j)
            {
                const vec3 candidate = (points[i] + points[j]) * 0.5f;
                const float value = farthest2 (candidate, points);

                if (value < bestValue)
                {
                    best = candidate;
                    bestValue = value;
                }
            }
        }

        set (best, bestValue > 0.0f ? std::sqrt (bestValue) : -1.0f);
    }

    //==============================================================================
    void BoundSphere::expand (const vec3& point) noexcept
    {
        if (! (center.w > 0.0f))
        {
            center = point;
            center.w = 1e-4f;
            return;
        }

        const vec3 v = point - vec3 (center.x, center.y, center.z);
        const float d = length (v);

        if (d > center.w)
        {
            const float e = (d - center.w) * 0.5f;
            const float k = e / d;
            center.x += v.x * k;
            center.y += v.y * k;
            center.z += v.z * k;
            center.w += e;
        }
    }

    void BoundSphere::expand (const vec3* points) noexcept
    {
        if (center.w > 0.0f)
        {
            for (int k = 0; k < 8; ++k)
                expand (points[k]);
            return;
        }

        vec3 mn, mx;
        minMaxVec3 (mn, mx, points, (int) sizeof (vec3), 8);
        const vec3 c = (mn + mx) * 0.5f;
        const float value = farthest2 (c, points);
        set (c, value > 0.0f ? std::sqrt (value) : -1.0f);
    }

    void BoundSphere::expand (const BoundSphere& bs) noexcept
    {
        const float r = bs.center.w;

        if (! (r > 0.0f))
            return;

        if (! (center.w > 0.0f))
        {
            *this = bs;
            return;
        }

        const vec3 c (center.x, center.y, center.z), other (bs.center.x, bs.center.y, bs.center.z);
        const vec3 v = other - c;
        const float d = length (v);

        if (d > mathEpsilon)
        {
            if (r > center.w + d)
            {
                *this = bs;
            }
            else if (center.w < r + d)
            {
                const vec3 a = c - v * (center.w / d);
                const vec3 b = other + v * (r / d);
                const vec3 mid = (a + b) * 0.5f;
                set (mid, length (b - mid));
            }
        }
        else if (r > center.w)
        {
            center.w = r;
        }
    }

    void BoundSphere::expand (const BoundBox& bb) noexcept
    {
        if (! bb.isValid())
            return;

        if (center.w > 0.0f)
        {
            vec3 corners[8];
            bb.getPoints (corners);
            for (const auto& corner : corners)
                expand (corner);
            return;
        }

        const vec3 c = (bb.getMin() + bb.getMax()) * 0.5f;
        set (c, length (bb.getMax() - c));
    }

    void BoundSphere::setTransform (const mat4& transform) noexcept
    {
        const float radius = center.w * radiusScale (transform);
        center = transformSpherePoint (transform, center);
        center.w = radius;
    }

    //==============================================================================
    int BoundSphere::compare (const BoundSphere& bs) const noexcept
    {
        return std::fabs (center.x - bs.center.x) < mathEpsilon && std::fabs (center.y - bs.center.y) < mathEpsilon
            && std::fabs (center.z - bs.center.z) < mathEpsilon && std::fabs (center.w - bs.center.w) < mathEpsilon;
    }

    int BoundSphere::inside (const BoundSphere& bs) const noexcept
    {
        if (! (center.w > 0.0f) || ! (bs.center.w > 0.0f))
            return 0;

        const float r = center.w + bs.center.w;
        return r * r >= length2 (vec3 (center.x - bs.center.x, center.y - bs.center.y, center.z - bs.center.z));
    }

    int BoundSphere::inside (const BoundBox& bb) const noexcept
    {
        if (! (center.w > 0.0f) || ! bb.isValid())
            return 0;

        for (int a = 0; a < 3; ++a)
            if (bb.getMax()[a] < center[a] - center.w || center[a] + center.w < bb.getMin()[a])
                return 0;

        return 1;
    }

    int BoundSphere::rayIntersection (const vec3& p0, const vec3& p1) const noexcept
    {
        if (! (center.w > 0.0f))
            return 0;

        const vec3 c (center.x, center.y, center.z);
        const vec3 d = p1 - p0;
        const float l2 = dot (d, d);

        // A zero-length segment is tested as its start point.
        const float t = l2 > 0.0f ? clampOf (dot (c - p0, d) / l2, 0.0f, 1.0f) : 0.0f;
        return center.w * center.w >= length2 (c - (p0 + d * t));
    }

    float BoundSphere::getDistance (const vec3& point) const noexcept
    {
        if (! (center.w > 0.0f))
            return mathInfinity;

        const float l2 = length2 (point - vec3 (center.x, center.y, center.z));
        return sse::rcpEstimate (sse::rsqrtEstimate (l2)) - center.w;
    }

    BoundSphere& mul (BoundSphere& ret, const mat4& m, const BoundSphere& bs) noexcept
    {
        ret.set (bs, m);
        return ret;
    }
}
