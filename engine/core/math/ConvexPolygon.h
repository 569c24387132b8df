#pragma once

#include "engine/core/Vector.h"
#include "engine/core/math/MathTypes.h"

namespace kvn
{
    /** The convex polygon around points that lie in (or are seen along) one plane, and a fan of
        triangles over it. Up to 64 points and 128 indices need no heap storage.
    */
    class ConvexPolygon
    {
    public:
        ConvexPolygon() = default;
        ~ConvexPolygon() = default;

        /** Empties both lists. */
        void clear() noexcept;

        /** Walks the outline clockwise seen from the side normal points to; points on an edge's
            line count as inside. Returns 0 (with empty lists) for fewer than three points. */
        int create (const vec3* points, int numPoints, const vec3& normal);

        int getNumVertices() const noexcept                 { return vertices.size(); }
        const vec3& getVertex (int i) const noexcept        { return vertices[i]; }
        int getNumIndices() const noexcept                  { return indices.size(); }
        unsigned short getIndex (int i) const noexcept      { return indices[i]; }

    private:
        VectorStack<vec3, 64> vertices;
        VectorStack<unsigned short, 128> indices;
    };
}
