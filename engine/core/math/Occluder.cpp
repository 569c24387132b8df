#include "engine/core/math/Occluder.h"
#include "engine/core/math/BoundBox.h"
#include "engine/core/math/MatrixOps.h"

#include <algorithm>
#include <utility>

namespace kvn
{
    namespace
    {
        constexpr int numCells = Occluder::width * Occluder::height;

        /** Clip coordinates to screen cells and depth: x 64 (x / w + 1), y 32 (y / w + 1), depth 100 (1 - z / w). */
        constexpr mat4 screenMapping (64, 0, 0, 0,  0, 32, 0, 0,  0, 0, -100, 0,  64, 32, 100, 1);

        inline float distance (const vec4& plane, const vec3& p) noexcept
        {
            return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w;
        }

        /** The point on the edge a-b where the plane distance is zero. */
        inline vec3 crossing (const vec3& a, const vec3& b, float da, float db) noexcept
        {
            return a + (a - b) * (da / (db - da));
        }

        inline vec4 planeThroughRows (const vec4& a, const vec4& b, float sign) noexcept
        {
            vec4 p (a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w);
            const float l = std::sqrt (p.x * p.x + p.y * p.y + p.z * p.z);
            return vec4 (p.x / l, p.y / l, p.z / l, p.w / l);
        }

        /** Truncation toward zero of a screen coordinate, bounded so that the conversion is defined. */
        inline int truncateCoordinate (float v) noexcept
        {
            return (int) clampOf (v, -1e6f, 1e6f);
        }

        inline int clampRow (int v) noexcept        { return clampOf (v, 0, Occluder::height); }
        inline int clampColumn (int v) noexcept     { return clampOf (v, 0, Occluder::width); }
    }

    Occluder::Occluder() : depth (new float[numCells]())
    {
        clear();
    }

    Occluder::~Occluder() = default;

    Occluder::Occluder (const Occluder& other) : depth (new float[numCells]())
    {
        *this = other;
    }

    Occluder& Occluder::operator= (const Occluder& other)
    {
        if (&other == this)
            return *this;

        std::copy (other.planes, other.planes + numPlanes, planes);
        std::copy (other.transformedPlanes, other.transformedPlanes + numPlanes, transformedPlanes);
        projection = other.projection;
        transform = other.transform;
        enabled = other.enabled;
        clearPending = other.clearPending;

        if (other.enabled)
            std::copy (other.depth.get(), other.depth.get() + numCells, depth.get());

        return *this;
    }

    void Occluder::swap (Occluder& other) noexcept
    {
        std::swap (planes, other.planes);
        std::swap (transformedPlanes, other.transformedPlanes);
        std::swap (projection, other.projection);
        std::swap (transform, other.transform);
        std::swap (enabled, other.enabled);
        std::swap (clearPending, other.clearPending);
        depth.swap (other.depth);
    }

    //==============================================================================
    void Occluder::clear() noexcept
    {
        for (int i = 0; i < numPlanes; ++i)
            planes[i] = transformedPlanes[i] = vec4_zero;

        projection = mat4_identity;
        transform = mat4_identity;
        enabled = 0;
        clearPending = 1;
    }

    void Occluder::setProjection (const mat4& p) noexcept
    {
        clear();

        const vec4 r0 = p.getRow (0), r1 = p.getRow (1), r2 = p.getRow (2), r3 = p.getRow (3);
        planes[0] = planeThroughRows (r3, r0, 1.0f);    // left
        planes[1] = planeThroughRows (r3, r0, -1.0f);   // right
        planes[2] = planeThroughRows (r3, r1, -1.0f);   // top
        planes[3] = planeThroughRows (r3, r1, 1.0f);    // bottom
        planes[4] = planeThroughRows (r3, r2, 1.0f);    // near

        const float nearDistance = std::fabs (p.m32 + 1.0f) < mathEpsilon ? p.m23 / (p.m22 - 1.0f)
                                                                           : (p.m23 + 1.0f) / p.m22;

        // The sides move out by the near distance; the near plane moves to twice the near distance.
        for (int i = 0; i < 4; ++i)
            planes[i].w += nearDistance;

        planes[4].w -= nearDistance;

        std::copy (planes, planes + numPlanes, transformedPlanes);
        mul (projection, screenMapping, p);
        transform = projection;
    }

    void Occluder::setTransform (const mat4& modelview) noexcept
    {
        for (int i = 0; i < numPlanes; ++i)
            mul (transformedPlanes[i], planes[i], modelview);

        mul (transform, projection, modelview);
    }

    void Occluder::zeroCells() noexcept
    {
        std::fill (depth.get(), depth.get() + numCells, 0.0f);
    }

    void Occluder::enable() noexcept
    {
        if (clearPending)
        {
            zeroCells();
            clearPending = 0;
        }

        enabled = 1;
    }

    //==============================================================================
    void Occluder::addTriangles (const vec3* vertices, const unsigned short* indices, int numIndices) noexcept
    {
        if (clearPending)
        {
            zeroCells();
            clearPending = 0;
        }

        for (int i = 0; i + 2 < numIndices; i += 3)
            enabled |= addTriangle (vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], 0);
    }

    int Occluder::addTriangle (const vec3& p0, const vec3& p1, const vec3& p2, int plane) noexcept
    {
        const vec3* v[3] = { &p0, &p1, &p2 };

        for (int p = plane; p < numPlanes; ++p)
        {
            const float d[3] = { distance (transformedPlanes[p], p0), distance (transformedPlanes[p], p1),
                                 distance (transformedPlanes[p], p2) };
            const int inside = (d[0] > 0.0f) + (d[1] > 0.0f) + (d[2] > 0.0f);

            if (inside == 3)
                continue;

            if (inside == 0)
                return 0;

            if (inside == 2)
            {
                const int o = d[0] > 0.0f ? (d[1] > 0.0f ? 2 : 1) : 0;
                const int next = (o + 1) % 3, previous = (o + 2) % 3;
                const vec3 ip = crossing (*v[o], *v[next], d[o], d[next]);
                const vec3 iq = crossing (*v[o], *v[previous], d[o], d[previous]);

                // Both halves are drawn: the results are combined without short-circuiting.
                return addTriangle (*v[previous], iq, ip, p + 1) | addTriangle (ip, *v[next], *v[previous], p + 1);
            }

            const int i = d[0] > 0.0f ? 0 : (d[1] > 0.0f ? 1 : 2);
            const int next = (i + 1) % 3, previous = (i + 2) % 3;
            return addTriangle (*v[i], crossing (*v[i], *v[next], d[i], d[next]),
                                crossing (*v[i], *v[previous], d[i], d[previous]), p + 1);
        }

        vec3 screen[3];
        for (int k = 0; k < 3; ++k)
        {
            vec4 q;
            mul (q, transform, vec4 (*v[k], 1.0f));
            screen[k] = vec3 (q.x / q.w, q.y / q.w, q.z / q.w);
        }

        return rasterize (screen[0], screen[1], screen[2]);
    }

    int Occluder::rasterize (const vec3& a, const vec3& b, const vec3& c) noexcept
    {
        const vec3* sorted[3] = { &a, &b, &c };
        std::sort (sorted, sorted + 3, [] (const vec3* l, const vec3* r) { return l->y < r->y; });

        const int xt = truncateCoordinate (sorted[0]->x), yt = truncateCoordinate (sorted[0]->y);
        const int xm = truncateCoordinate (sorted[1]->x), ym = truncateCoordinate (sorted[1]->y);
        const int xb = truncateCoordinate (sorted[2]->x), yb = truncateCoordinate (sorted[2]->y);
        const float zt = sorted[0]->z, zm = sorted[1]->z, zb = sorted[2]->z;

        const float area = (float) (ym - yt) * (float) (xb - xt) - (float) (yb - yt) * (float) (xm - xt);
        if (std::fabs (area) < mathEpsilon)
            return 0;

        const float inv = 1.0f / area;
        int changed = 0;

        const auto drawRow = [&] (int y, float xl, float xs)
        {
            const int c0 = clampColumn ((int) clampOf (std::ceil (xl), -1.0f, (float) width + 1.0f));
            const int c1 = clampColumn ((int) clampOf (std::ceil (xs), -1.0f, (float) width + 1.0f));
            float* row = depth.get() + y * width;

            for (int x = std::min (c0, c1); x < std::max (c0, c1); ++x)
            {
                const float z = zt + ((float) (y - yt) * (float) (xb - xt) - (float) (x - xt) * (float) (yb - yt)) * inv * (zm - zt)
                                   + ((float) (x - xt) * (float) (ym - yt) - (float) (y - yt) * (float) (xm - xt)) * inv * (zb - zt);

                if (! (row[x] >= z))
                {
                    row[x] = z;
                    changed = 1;
                }
            }
        };

        const int upperEnd = clampRow (ym), lowerEnd = clampRow (yb);

        for (int y = clampRow (yt); y < upperEnd; ++y)
        {
            const float xl = (float) (y - yt) * (float) (xb - xt) * (1.0f / (float) (yb - yt)) + (float) xt;
            const float xs = (float) (y - yt) * (float) (xm - xt) * (1.0f / (float) (ym - yt)) + (float) xt;
            drawRow (y, xl, xs);
        }

        for (int y = clampRow (ym); y < lowerEnd; ++y)
        {
            const float xl = (float) (y - yt) * (float) (xb - xt) * (1.0f / (float) (yb - yt)) + (float) xt;
            const float xs = (float) (y - ym) * (float) (xb - xm) * (1.0f / (float) (yb - ym)) + (float) xm;
            drawRow (y, xl, xs);
        }

        return changed;
    }

    //==============================================================================
    bool Occluder::getScreenBounds (const vec3& min, const vec3& max, int& x0, int& y0, int& x1, int& y1, float& nearest) const noexcept
    {
        float lowX = mathInfinity, lowY = mathInfinity, highX = -mathInfinity, highY = -mathInfinity;
        nearest = -mathInfinity;

        for (int k = 0; k < 8; ++k)
        {
            const vec4 corner ((k & 1) ? max.x : min.x, (k & 2) ? max.y : min.y, (k & 4) ? max.z : min.z, 1.0f);
            vec4 q;
            mul (q, transform, corner);

            if (std::signbit (q.w))
                return false;

            const float x = q.x / q.w, y = q.y / q.w, z = q.z / q.w;
            lowX = minOf (lowX, x);
            lowY = minOf (lowY, y);
            highX = maxOf (highX, x);
            highY = maxOf (highY, y);
            nearest = maxOf (nearest, z);
        }

        x0 = (int) clampOf (std::floor (lowX), 0.0f, (float) (width - 1));
        y0 = (int) clampOf (std::floor (lowY), 0.0f, (float) (height - 1));
        x1 = (int) clampOf (std::ceil (highX), 0.0f, (float) (width - 1));
        y1 = (int) clampOf (std::ceil (highY), 0.0f, (float) (height - 1));
        return true;
    }

    int Occluder::inside (const vec3& min, const vec3& max) const noexcept
    {
        if (! enabled)
            return 1;

        int x0, y0, x1, y1;
        float nearest;
        if (! getScreenBounds (min, max, x0, y0, x1, y1, nearest))
            return 1;

        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (nearest > depth[(size_t) (y * width + x)])
                    return 1;

        return 0;
    }

    int Occluder::insideAll (const vec3& min, const vec3& max) const noexcept
    {
        if (! enabled)
            return 1;

        int x0, y0, x1, y1;
        float nearest;
        if (! getScreenBounds (min, max, x0, y0, x1, y1, nearest))
            return 1;

        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (depth[(size_t) (y * width + x)] > nearest)
                    return 0;

        return 1;
    }

    int Occluder::inside (const BoundBox& bb) const noexcept       { return inside (bb.getMin(), bb.getMax()); }
    int Occluder::insideAll (const BoundBox& bb) const noexcept    { return insideAll (bb.getMin(), bb.getMax()); }
}
