#include "engine/core/math/BoundFrustum.h"
#include "engine/core/math/BoundBox.h"
#include "engine/core/math/BoundSphere.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/MatrixOps.h"
#include "engine/core/math/Simd.h"

#include <algorithm>
#include <xmmintrin.h>

namespace kvn
{
    namespace
    {
        /** The signed distances of p to four planes held as transposed rows a, b, c, d. The sign bit
            decides, so a distance of -0 counts as behind. */
        inline __m128 distances4 (const vec4* rows, const vec3& p) noexcept
        {
            __m128 d = _mm_mul_ps (_mm_load_ps (rows[0].get()), _mm_set1_ps (p.x));
            d = _mm_add_ps (d, _mm_mul_ps (_mm_load_ps (rows[1].get()), _mm_set1_ps (p.y)));
            d = _mm_add_ps (d, _mm_mul_ps (_mm_load_ps (rows[2].get()), _mm_set1_ps (p.z)));
            return _mm_add_ps (d, _mm_load_ps (rows[3].get()));
        }

        /** Lanes of four planes that have p (moved out by radius) behind them. */
        inline int behind4 (const vec4* rows, const vec3& p, float radius) noexcept
        {
            return _mm_movemask_ps (_mm_add_ps (distances4 (rows, p), _mm_set1_ps (radius)));
        }

        /** True when all eight corners of the box lie behind the plane (sign bits set). */
        inline bool boxBehind (const vec4& plane, const vec3& mn, const vec3& mx) noexcept
        {
            const __m128 xs = _mm_setr_ps (mn.x, mx.x, mn.x, mx.x);
            const __m128 ys = _mm_setr_ps (mn.y, mn.y, mx.y, mx.y);
            const __m128 xy = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (plane.x), xs), _mm_mul_ps (_mm_set1_ps (plane.y), ys));
            const __m128 nearHalf = _mm_add_ps (_mm_add_ps (xy, _mm_set1_ps (plane.z * mn.z)), _mm_set1_ps (plane.w));
            const __m128 farHalf = _mm_add_ps (_mm_add_ps (xy, _mm_set1_ps (plane.z * mx.z)), _mm_set1_ps (plane.w));
            return (_mm_movemask_ps (nearHalf) & _mm_movemask_ps (farHalf)) == 15;
        }

        /** True when some point lies strictly in front of the plane. */
        inline bool anyInFront (const vec4& plane, const vec3* points, int num) noexcept
        {
            for (int i = 0; i < num; ++i)
                if (dot (plane, points[i]) > 0.0f)
                    return true;

            return false;
        }

        inline vec4 normalizePlane (const vec4& p) noexcept
        {
            const float l = std::sqrt (p.x * p.x + p.y * p.y + p.z * p.z);
            return vec4 (p.x / l, p.y / l, p.z / l, p.w / l);
        }

        /** A plane moved by a transform: the plane as a row vector times the matrix, renormalised. */
        inline vec4 transformPlane (const vec4& p, const mat4& m) noexcept
        {
            return normalizePlane (vec4 (dot (p, m.getColumn (0)), dot (p, m.getColumn (1)),
                                         dot (p, m.getColumn (2)), dot (p, m.getColumn (3))));
        }

        inline vec3 transformPoint (const mat4& m, const vec3& p) noexcept
        {
            vec3 r;
            mul (r, m, vec3 (p.x, p.y, p.z));
            r.w = 0.0f;
            return r;
        }

        inline bool near (float a, float b) noexcept       { return std::fabs (a - b) < mathEpsilon; }

        void transposePlanes (vec4* rows, const vec4* planes, int num) noexcept
        {
            for (int k = 0; k < num; ++k)
            {
                rows[0][k] = planes[k].x;
                rows[1][k] = planes[k].y;
                rows[2][k] = planes[k].z;
                rows[3][k] = planes[k].w;
            }
        }
    }

    BoundFrustum::BoundFrustum() noexcept = default;

    void BoundFrustum::clear() noexcept
    {
        valid = 0;
        camera = vec3_zero;

        for (auto& p : planes)
            p = vec4_zero;

        for (auto& t : tplanes)
            t = vec4_zero;

        for (auto& p : points)
            p = vec3_zero;

        portals.clear();
    }

    void BoundFrustum::set (const mat4& projection, const mat4& modelview)
    {
        valid = 1;
        const mat4 c = projection * modelview;
        const vec4 r0 = c.getRow (0), r1 = c.getRow (1), r2 = c.getRow (2), r3 = c.getRow (3);
        planes[0] = normalizePlane (r3 + r0);
        planes[1] = normalizePlane (r3 - r0);
        planes[2] = normalizePlane (r3 + r1);
        planes[3] = normalizePlane (r3 - r1);
        planes[4] = normalizePlane (r3 + r2);
        planes[5] = normalizePlane (r3 - r2);

        camera = inverse (modelview).getColumn3 (3);

        vec3 clip[8];
        for (int k = 0; k < 8; ++k)
            clip[k] = vec3 ((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f);

        projVec3 (points, inverse (c), clip);

        for (auto& p : points)
            p.w = 0.0f;

        updateTransposed();
        portals.clear();
    }

    void BoundFrustum::set (const BoundFrustum& bf)
    {
        if (&bf == this)
            return;

        valid = bf.valid;
        camera = bf.camera;
        std::copy (bf.planes, bf.planes + 6, planes);
        std::copy (bf.tplanes, bf.tplanes + 8, tplanes);
        std::copy (bf.points, bf.points + 8, points);
        portals = bf.portals;
    }

    void BoundFrustum::set (const BoundFrustum& bf, const mat4& transform)
    {
        set (bf);
        setTransform (transform);
    }

    void BoundFrustum::updateTransposed() noexcept
    {
        transposePlanes (tplanes, planes, 4);
        transposePlanes (tplanes + 4, planes + 4, 2);
    }

    void BoundFrustum::setTransform (const mat4& transform) noexcept
    {
        const mat4 i = inverse (transform);
        camera = transformPoint (i, camera);

        vec3 moved[8];
        mul4Vec3 (moved, i, points, (int) sizeof (vec3), 8);
        for (int k = 0; k < 8; ++k)
            points[k] = vec3 (moved[k].x, moved[k].y, moved[k].z);

        for (auto& p : planes)
            p = transformPlane (p, transform);

        updateTransposed();

        for (auto& portal : portals)
        {
            portal.plane = transformPlane (portal.plane, transform);

            for (auto& p : portal.planes)
                p = transformPlane (p, transform);

            transposePlanes (portal.tplanes, portal.planes, 4);

            for (auto& p : portal.points)
                p = transformPoint (i, p);
        }
    }

    void BoundFrustum::expand (float distance) noexcept
    {
        for (auto& p : planes)
            p.w += distance;

        updateTransposed();
    }

    int BoundFrustum::compare (const BoundFrustum& bf) const noexcept
    {
        if (valid != bf.valid || ! near (camera.x, bf.camera.x) || ! near (camera.y, bf.camera.y) || ! near (camera.z, bf.camera.z))
            return 0;

        if (portals.size() != bf.portals.size())
            return 0;

        for (int i = 0; i < 6; ++i)
            if (! kvn::compare (planes[i], bf.planes[i]))
                return 0;

        for (int p = 0; p < portals.size(); ++p)
        {
            if (! kvn::compare (portals[p].plane, bf.portals[p].plane))
                return 0;

            for (int k = 0; k < 4; ++k)
                if (! kvn::compare (portals[p].planes[k], bf.portals[p].planes[k]))
                    return 0;
        }

        return 1;
    }

    //==============================================================================
    int BoundFrustum::addPortal (const vec3* portalPoints, int num, const mat4& transform)
    {
        // The portal record keeps four corners; every portal of the world is a quad.
        constexpr int numCorners = 4;

        if (num != numCorners)
            return 0;

        vec3 p[numCorners];
        for (int i = 0; i < numCorners; ++i)
            p[i] = transformPoint (transform, portalPoints[i]);

        if (! insidePortals (p, numCorners) || ! inside (p, numCorners))
            return 0;

        vec3 n = cross (p[1] - p[0], p[2] - p[0]);
        const float l = length (n);

        if (l < mathEpsilon)
            return 0;

        n = n / l;
        const bool negated = dot (camera - p[0], n) > 0.0f;

        if (negated)
            n = -n;

        Portal portal;
        portal.plane = vec4 (n, -dot (n, p[0]));

        for (int k = 0; k < numCorners; ++k)
        {
            const vec3& q = p[negated ? (k + numCorners - 1) % numCorners : (k + 1) % numCorners];
            const vec3 e = cross (p[k] - camera, q - camera);
            const vec3 en = e * rsqrt (dot (e, e));
            portal.planes[k] = vec4 (en, -dot (en, camera));
            portal.points[k] = p[k];
        }

        transposePlanes (portal.tplanes, portal.planes, 4);
        portals.append (portal);
        return 1;
    }

    void BoundFrustum::removePortal() noexcept
    {
        if (! portals.isEmpty())
            portals.resize (portals.size() - 1);
    }

    //==============================================================================
    int BoundFrustum::inside (const vec3& point) const noexcept
    {
        return behind4 (tplanes, point, 0.0f) == 0 && (behind4 (tplanes + 4, point, 0.0f) & 3) == 0;
    }

    int BoundFrustum::insideSphere (const vec3& center, float radius) const noexcept
    {
        return behind4 (tplanes, center, radius) == 0 && (behind4 (tplanes + 4, center, radius) & 3) == 0;
    }

    int BoundFrustum::inside (const vec3& center, float radius) const noexcept
    {
        return insideSphere (center, radius);
    }

    int BoundFrustum::inside (const vec3& min, const vec3& max) const noexcept
    {
        for (const auto& p : planes)
            if (boxBehind (p, min, max))
                return 0;

        return 1;
    }

    int BoundFrustum::inside (const vec3* pts, int num) const noexcept
    {
        if (num <= 0)
            return 0;

        for (const auto& p : planes)
            if (! anyInFront (p, pts, num))
                return 0;

        return 1;
    }

    int BoundFrustum::inside (const BoundBox& bb) const noexcept
    {
        if (! bb.isValid())
            return 0;

        return insidePortals (bb.getMin(), bb.getMax()) && inside (bb.getMin(), bb.getMax());
    }

    int BoundFrustum::insidePortals (const vec3& point) const noexcept
    {
        for (const auto& portal : portals)
            if (dot (portal.plane, point) < 0.0f || behind4 (portal.tplanes, point, 0.0f) != 0)
                return 0;

        return 1;
    }

    int BoundFrustum::insidePortals (const vec3& center, float radius) const noexcept
    {
        for (const auto& portal : portals)
            if (dot (portal.plane, center) < -radius || behind4 (portal.tplanes, center, radius) != 0)
                return 0;

        return 1;
    }

    int BoundFrustum::insidePortals (const vec3& min, const vec3& max) const noexcept
    {
        for (const auto& portal : portals)
        {
            if (boxBehind (portal.plane, min, max))
                return 0;

            for (const auto& p : portal.planes)
                if (boxBehind (p, min, max))
                    return 0;
        }

        return 1;
    }

    int BoundFrustum::insidePortals (const vec3* pts, int num) const noexcept
    {
        if (portals.isEmpty())
            return 1;

        if (num <= 0)
            return 0;

        for (const auto& portal : portals)
        {
            if (! anyInFront (portal.plane, pts, num))
                return 0;

            for (const auto& p : portal.planes)
                if (! anyInFront (p, pts, num))
                    return 0;
        }

        return 1;
    }

    int BoundFrustum::insidePortals (const BoundBox& bb) const noexcept
    {
        return bb.isValid() && insidePortals (bb.getMin(), bb.getMax());
    }

    int BoundFrustum::inside (const vec4& plane, const vec3* pts, int num) noexcept
    {
        return num > 0 && anyInFront (plane, pts, num);
    }

    int BoundFrustum::inside (const vec4& plane, const vec3& min, const vec3& max) noexcept
    {
        return ! boxBehind (plane, min, max);
    }

    //==============================================================================
    int BoundFrustum::insideShadow (const BoundSphere& light, const vec3& position, const BoundSphere& object) const noexcept
    {
        if (! light.isValid() || ! object.isValid())
            return 0;

        const vec3 lightCentre (light.getCenter().x, light.getCenter().y, light.getCenter().z);
        const vec3 objectCentre (object.getCenter().x, object.getCenter().y, object.getCenter().z);
        const float lr = light.getRadius(), r = object.getRadius();

        if ((lr + r) * (lr + r) < length2 (lightCentre - objectCentre))
            return 0;

        if (insideSphere (objectCentre, r))
            return 1;

        vec3 dir = objectCentre - position;
        const float u = length (dir);
        dir = dir / u;

        if (r + mathEpsilon > u)
            return 1;

        mat3 basis;
        orthoBasis (dir, basis);
        const vec3 t = basis.getColumn (0), s = basis.getColumn (1);

        const float nearDistance = u - r;
        const float farDistance = dot (lightCentre - position, dir) + lr;
        const float farHalf = r * farDistance / nearDistance;
        const vec3 n0 = position + dir * nearDistance, f0 = position + dir * farDistance;

        const vec3 corners[8] = {
            n0 + s * r + t * r, n0 - s * r + t * r, n0 - s * r - t * r, n0 + s * r - t * r,
            f0 + s * farHalf + t * farHalf, f0 - s * farHalf + t * farHalf, f0 - s * farHalf - t * farHalf, f0 + s * farHalf - t * farHalf,
        };

        return inside (corners, 8);
    }

    int BoundFrustum::insideShadow (const vec3& direction, const BoundSphere& object) const noexcept
    {
        if (! object.isValid())
            return 0;

        const vec3 centre (object.getCenter().x, object.getCenter().y, object.getCenter().z);
        const float r = object.getRadius();

        if (insideSphere (centre, r))
            return 1;

        for (const auto& plane : planes)
        {
            const float c = dot (vec3 (plane), direction);
            if (std::fabs (c) < mathEpsilon)
                continue;

            const float t = -dot (plane, centre) / c;
            if (t > r)
                continue;

            if (insideSphere (centre + direction * t, r))
                return 1;
        }

        return 0;
    }
}
