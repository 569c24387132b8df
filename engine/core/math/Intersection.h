#pragma once

#include "engine/core/math/MathTypes.h"

/*  Intersection and distance tests between segments, lines, triangles and polygons: segment
    against box, line against triangle, closest points, triangle area, and the planes through
    points and polygons. All tolerances are absolute: 1e-6 for comparisons, 1e-18 for squared
    lengths treated as zero.
*/
namespace kvn
{
    /** 1 when the segment from point to point + direction crosses the box (only 0 < t < 1 counts). */
    int rayBoundBoxIntersection (const vec3& point, const vec3& direction, const vec3& min, const vec3& max) noexcept;

    /** 1 when the infinite line through point along direction crosses the triangle (borders count). */
    int lineTriangleIntersection (const vec3& point, const vec3& c0, const vec3& c1, const vec3& c2, const vec3& direction) noexcept;

    /** 1 when point, moved along the triangle's normal, falls into the triangle. */
    int pointTriangleInside (const vec3& point, const vec3& c0, const vec3& c1, const vec3& c2) noexcept;

    /** ret = the point of the triangle closest to point; 1 when it lies inside the triangle, 0 on an edge. */
    int getClosestPoint (const vec3& point, const vec3& c0, const vec3& c1, const vec3& c2, vec3& ret) noexcept;

    /** The closest pair of points of the segments p0-p1 and q0-q1; 1 only when both lie strictly
        inside their segments by the general formula. */
    int getClosestPoints (const vec3& p0, const vec3& p1, const vec3& q0, const vec3& q1, vec3& ret0, vec3& ret1) noexcept;

    /** The triangle's area by Heron's formula. */
    float getTriangleArea (const vec3& c0, const vec3& c1, const vec3& c2) noexcept;

    /** The plane through three points: unit normal of (c1 - c0) x (c2 - c0) and d = -dot (n, c0). */
    vec4& getPlane (vec4& ret, const vec3& c0, const vec3& c1, const vec3& c2) noexcept;
    dvec4& getPlane (dvec4& ret, const dvec3& c0, const dvec3& c1, const dvec3& c2) noexcept;

    /** The plane of the polygon vertices[indices[0..num - 1]], from its largest run of three
        consecutive corners; the zero plane for fewer than three corners. */
    vec4& getPolygonPlane (vec4& ret, const vec3* vertices, const unsigned short* indices, int num) noexcept;

    /** 1 when point lies inside or on the border of the polygon seen along normal (counter-clockwise
        around normal). */
    int pointPolygonInside (const vec3& point, const vec3* vertices, const unsigned short* indices, int num, const vec3& normal) noexcept;
}
