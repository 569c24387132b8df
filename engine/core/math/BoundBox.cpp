#include "engine/core/math/BoundBox.h"
#include "engine/core/math/BoundSphere.h"
#include "engine/core/math/Intersection.h"
#include "engine/core/math/MathSse.h"
#include "engine/core/math/Simd.h"

namespace kvn
{
    namespace
    {
        /** The width by which a box around a single point is widened on each side. */
        constexpr float pointBoxHalfWidth = 1e-4f;

        vec3 componentMin (const vec3& a, const vec3& b) noexcept  { return vec3 (minOf (a.x, b.x), minOf (a.y, b.y), minOf (a.z, b.z)); }
        vec3 componentMax (const vec3& a, const vec3& b) noexcept  { return vec3 (maxOf (a.x, b.x), maxOf (a.y, b.y), maxOf (a.z, b.z)); }
    }

    void BoundBox::clear() noexcept
    {
        min = vec3_infinity;
        max = -vec3_infinity;
    }

    void BoundBox::set (const vec3& mn, const vec3& mx) noexcept
    {
        min = vec3 (mn.x, mn.y, mn.z);
        max = vec3 (mx.x, mx.y, mx.z);
    }

    void BoundBox::set (const BoundBox& bb, const mat4& transform) noexcept
    {
        *this = bb;
        setTransform (transform);
    }

    void BoundBox::set (const BoundSphere& bs) noexcept
    {
        clear();
        expand (bs);
    }

    void BoundBox::set (const vec3* points, int num) noexcept
    {
        clear();
        expand (points, num);
    }

    //==============================================================================
    void BoundBox::expand (const vec3& point) noexcept
    {
        if (isValid())
        {
            min = componentMin (min, point);
            max = componentMax (max, point);
            return;
        }

        const vec3 p (point.x, point.y, point.z);
        min = p - vec3 (pointBoxHalfWidth);
        max = p + vec3 (pointBoxHalfWidth);
    }

    void BoundBox::expand (const vec3* points, int num) noexcept
    {
        if (num <= 0)
            return;

        vec3 mn, mx;
        minMaxVec3 (mn, mx, points, (int) sizeof (vec3), num);

        if (isValid())
        {
            min = componentMin (min, mn);
            max = componentMax (max, mx);
        }
        else
        {
            set (mn, mx);
        }
    }

    void BoundBox::expand (const BoundSphere& bs) noexcept
    {
        if (! bs.isValid())
            return;

        const vec3 c (bs.getCenter().x, bs.getCenter().y, bs.getCenter().z);
        const vec3 r (bs.getRadius());

        if (isValid())
        {
            min = componentMin (min, c - r);
            max = componentMax (max, c + r);
        }
        else
        {
            min = c - r;
            max = c + r;
        }
    }

    void BoundBox::expand (const BoundBox& bb) noexcept
    {
        if (! bb.isValid())
            return;

        if (isValid())
        {
            min = componentMin (min, bb.min);
            max = componentMax (max, bb.max);
        }
        else
        {
            *this = bb;
        }
    }

    void BoundBox::setTransform (const mat4& m) noexcept
    {
        const vec3 c = (min + max) * 0.5f;
        const vec3 e = max - c;
        const vec3 tc (m.m00 * c.x + m.m01 * c.y + m.m02 * c.z + m.m03,
                       m.m10 * c.x + m.m11 * c.y + m.m12 * c.z + m.m13,
                       m.m20 * c.x + m.m21 * c.y + m.m22 * c.z + m.m23);
        const vec3 te (std::fabs (m.m00) * e.x + std::fabs (m.m01) * e.y + std::fabs (m.m02) * e.z,
                       std::fabs (m.m10) * e.x + std::fabs (m.m11) * e.y + std::fabs (m.m12) * e.z,
                       std::fabs (m.m20) * e.x + std::fabs (m.m21) * e.y + std::fabs (m.m22) * e.z);
        min = tc - te;
        max = tc + te;
    }

    void BoundBox::setTransform (const BoundSphere& bs, const mat4& transform) noexcept
    {
        setTransform (transform);

        const BoundSphere moved (bs, transform);
        const vec3 g (moved.getCenter().x, moved.getCenter().y, moved.getCenter().z);
        const vec3 h (moved.getRadius());
        min = componentMax (min, g - h);
        max = componentMin (max, g + h);
    }

    void BoundBox::getPoints (vec3* points) const noexcept
    {
        for (int k = 0; k < 8; ++k)
        {
            points[k].x = (k & 1) ? max.x : min.x;
            points[k].y = (k & 2) ? max.y : min.y;
            points[k].z = (k & 4) ? max.z : min.z;
        }
    }

    //==============================================================================
    int BoundBox::compare (const BoundBox& bb) const noexcept
    {
        for (int a = 0; a < 3; ++a)
            if (! (std::fabs (min[a] - bb.min[a]) < mathEpsilon) || ! (std::fabs (max[a] - bb.max[a]) < mathEpsilon))
                return 0;

        return 1;
    }

    int BoundBox::inside (const vec3& point, float radius) const noexcept
    {
        if (! isValid())
            return 0;

        for (int a = 0; a < 3; ++a)
            if (point[a] + radius < min[a] || max[a] < point[a] - radius)
                return 0;

        return 1;
    }

    int BoundBox::inside (const BoundBox& bb) const noexcept
    {
        if (! isValid() || ! bb.isValid())
            return 0;

        for (int a = 0; a < 3; ++a)
            if (bb.max[a] < min[a] || max[a] < bb.min[a])
                return 0;

        return 1;
    }

    int BoundBox::insideCube (int face, const vec3& position) const noexcept
    {
        if (! isValid())
            return 0;

        const vec3 a = min - position, b = max - position;

        switch (face)
        {
            case 0:  return b.x >= 0.0f && b.x >= a.y && b.y >= -b.x && b.x >= a.z && b.z >= -b.x;
            case 1:  return a.x <= 0.0f && a.y <= -a.x && b.y >= a.x && a.z <= -a.x && b.z >= a.x;
            case 2:  return b.y >= 0.0f && a.x <= b.y && b.x >= -b.y && a.z <= b.y && b.z >= -b.y;
            case 3:  return a.y <= 0.0f && a.x <= -a.y && b.x >= a.y && a.z <= -a.y && b.z >= a.y;
            case 4:  return b.z >= 0.0f && a.x <= b.z && b.x >= -b.z && a.y <= b.z && b.y >= -b.z;
            case 5:  return a.z <= 0.0f && a.x <= -a.z && b.x >= a.z && a.y <= -a.z && b.y >= a.z;
            default: return 0;
        }
    }

    int BoundBox::rayIntersection (const vec3& p0, const vec3& p1) const noexcept
    {
        if (! isValid())
            return 0;

        return rayBoundBoxIntersection (p0, p1 - p0, min, max);
    }

    BoundBox& mul (BoundBox& ret, const mat4& m, const BoundBox& bb) noexcept
    {
        ret.set (bb, m);
        return ret;
    }
}
