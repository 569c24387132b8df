#pragma once

#include "engine/core/math/MathTypes.h"

/*  Small geometric questions about points, segments, rays and triangles that need no bounding
    volume: convex-polygon containment, the closest point of a segment, an orthonormal basis
    around a normal, triangle normals and area weights, a division-free segment-box slab test and
    a line-through-triangle test.
*/
namespace kvn
{
    /** 1 when point lies inside or on the border of the convex polygon vertices[indices[0..num - 1]],
        looking along the polygon's normal (either winding); at least three indices are needed. */
    int pointInsidePolygon (const vec3& point, const vec3* vertices, const unsigned short* indices, int numIndices) noexcept;

    /** The point of the segment p0-p1 nearest to point; a segment shorter than 0.001 gives p0. */
    vec3& getClosestPoint (const vec3& point, const vec3& p0, const vec3& p1, vec3& ret) noexcept;

    /** Columns t, b, n: two unit vectors perpendicular to the unit normal n and to each other. */
    mat3& orthoBasis (const vec3& n, mat3& ret) noexcept;

    /** The unit normal of a counter-clockwise triangle. */
    vec3& getTriangleNormal (vec3& ret, const vec3& c0, const vec3& c1, const vec3& c2) noexcept;

    /** 1 when the segment from p to p + direction overlaps the box, given the inverse direction
        per component (callers clamp it to +-1e9 for axes the segment does not move along). */
    int rayBoundBoxIntersectionInv (const vec3& p, const vec3& idirection, const vec3& min, const vec3& max) noexcept;

    /** 1 when the infinite line through p along direction passes through the triangle (either
        winding, borders included, hits behind p included). */
    int rayTriangleIntersection (const vec3& p, const vec3& direction, const vec3& c0, const vec3& c1, const vec3& c2) noexcept;

    /** The area weights w1 and w2 of c1 and c2 for a point in the triangle's plane; returns w2. */
    float getTriangleWeights (const vec3& p, const vec3& c0, const vec3& c1, const vec3& c2, float& w1, float& w2) noexcept;
}
