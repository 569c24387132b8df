#pragma once

#include "engine/core/Vector.h"
#include "engine/core/math/MathTypes.h"

namespace kvn
{
    /** The convex hull of a point cloud in double precision, kept as vertices, outward triangles
        and merged polygon faces, with its volume, centre of mass, inertia and bounds.

        The build is an incremental hull of the quickhull kind with a relative merge tolerance:
        points closer to the hull than a fraction of the cloud's half-diagonal are ignored, so
        nearly coplanar detail is flattened. One object can be rebuilt any number of times.
    */
    class Convex_t
    {
    public:
        /** A face: vertex indices counter-clockwise seen from outside. */
        using Face = VectorStack<int, 16>;

        Convex_t();
        ~Convex_t();

        /** Copies volume, distance, vertices and faces (not the build's triangles). */
        Convex_t& operator= (const Convex_t& other);
        Convex_t (const Convex_t&) = delete;

        /** Volume and distance 0, every list emptied and every triangle freed. */
        void clear();

        /** Builds the hull of points 16 bytes apart; distance in [0, 1] is the fraction of the half
            diagonal within which points are ignored. Returns 1 on success, 0 for three or fewer
            points, fewer than three distinct points, or an expansion that did not finish. */
        int create (const vec3* points, int numPoints, float distance);
        int create (const dvec3* points, int numPoints, float distance);

        //==============================================================================
        double getVolume() const noexcept                   { return volume; }
        int getNumVertices() const noexcept                 { return vertices.size(); }
        const dvec3& getVertex (int i) const noexcept       { return vertices[i]; }
        int getNumFaces() const noexcept                    { return faces.size(); }
        const Face& getFace (int i) const noexcept          { return faces[i]; }
        int getNumTriangles() const noexcept                { return triangles.size(); }

        /** The vertex indices of triangle i, counter-clockwise seen from outside. */
        void getTriangle (int i, int& i0, int& i1, int& i2) const noexcept;

        /** The centre of mass of the solid; the spare of ret is 0. */
        void getCenter (dvec3& ret) const noexcept;

        /** The inertia tensor per unit volume about the origin. */
        void getInertia (mat3& ret) const noexcept;

        /** The bounds of the vertices through the current SIMD processor. */
        void getBounds (dvec3& min, dvec3& max) const noexcept;

    private:
        struct Edge
        {
            int i0, i1, count;
        };

        struct Point
        {
            double distance;
            int index;
        };

        struct Triangle
        {
            int i0, i1, i2;
            int e0, e1, e2;
            dvec4 plane;
            VectorStack<Point, 16> points;
        };

        int create_convex();
        Triangle* add_triangle (int i0, int i1, int i2);
        void add_point (Triangle* triangle, int index);
        void create_edges (Triangle* const* set, int num);
        int remove_vertices();
        int create_faces();
        void removeTriangle (int i);

        /** The polyhedral integrals of the solid: volume, first moments, second moments, products. */
        void getIntegrals (double* integrals) const noexcept;

        double volume = 0.0;
        double distance = 0.0;
        Vector<dvec3> vertices;
        Vector<Edge> edges;
        Vector<Triangle*> triangles;
        Vector<Face> faces;
    };
}
