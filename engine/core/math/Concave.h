#pragma once

#include "engine/core/Vector.h"
#include "engine/core/math/MathTypes.h"

namespace kvn
{
    class Convex_t;

    /** Turns a concave triangle mesh into a small set of convex hulls that together approximate it.

        The hull of the whole mesh is split recursively by the plane through its centre of mass
        across its longest principal extent, as long as the mesh lies too far inside the hull and
        depth remains; afterwards pieces whose union is nearly convex are merged again. Meshes are
        triangle soups: every three consecutive vertices (16 bytes apart) form one triangle.
    */
    class Concave
    {
    public:
        Concave();
        ~Concave();

        Concave (const Concave&) = delete;
        Concave& operator= (const Concave&) = delete;

        /** Destroys every piece. */
        void clear();

        /** Builds the pieces; error (the tolerated concavity and merge error relative to a hull's
            volume) is clamped to [1e-6, 1]. Returns 0 when the whole mesh has no hull. */
        int create (const vec3* vertices, int numVertices, int depth, float distance, float error);

        int getNumConvexes() const noexcept                 { return convexes.size(); }
        const Convex_t& getConvex (int i) const noexcept    { return *convexes[i]; }

        //==============================================================================
        /** The concavity measure of a mesh against its hull: the area-weighted depth of the
            triangles' centroids below the hull's faces. */
        double get_error (const vec3* vertices, int numVertices, const Convex_t* convex) const;

        /** The split plane of a hull: through its centre of mass, across its longest principal extent. */
        void get_plane (vec4& plane, const Convex_t* convex) const;

        /** Cuts the triangles by the plane into the halves behind and in front of it. */
        void split_mesh (const vec3* vertices, int numVertices, const vec4& plane, Vector<vec3>& negative, Vector<vec3>& positive) const;

    private:
        int decompose (const vec3* vertices, int numVertices, Convex_t* convex, int depth);
        int merge_convex();

        float distance = 0.0f;
        float error = 0.0f;
        Vector<Convex_t*> convexes;
    };
}
