#pragma once

#include "engine/core/math/MathTypes.h"

#include <memory>

namespace kvn
{
    class BoundBox;

    /** A small software depth buffer for occlusion culling: occluder triangles are clipped,
        projected and rasterised on the CPU, keeping per cell the nearest occluder depth, and boxes
        are tested against it before anything is sent to the graphics card.

        It is conservative: while nothing has been drawn, or when a box reaches behind the camera,
        a box counts as visible. Depth is 100 (1 - z / w): larger is nearer, the cleared 0 farthest.
        Tests only read, so several threads may test at once while nobody writes; setTransform
        changes the object, so code that tests under its own transform works on a copy.
    */
    class Occluder
    {
    public:
        /** The size of the buffer in cells; row 0 is the bottom of the view. */
        static constexpr int width = 128;
        static constexpr int height = 64;

        Occluder();
        ~Occluder();

        /** Copies planes, matrices and flags; the depth cells only when the source is enabled. */
        Occluder (const Occluder& other);
        Occluder& operator= (const Occluder& other);

        /** Exchanges everything, the depth arrays by pointer. */
        void swap (Occluder& other) noexcept;

        //==============================================================================
        /** Zero planes, identity matrices, disabled, a clear pending; the cells are not touched. */
        void clear() noexcept;

        /** Empties the buffer and builds the clip planes and the screen mapping of a projection. */
        void setProjection (const mat4& projection) noexcept;

        /** The model-view matrix under which the following triangles and boxes are given. */
        void setTransform (const mat4& modelview) noexcept;

        /** Performs a pending clear and enables the tests; for writers that fill cells themselves. */
        void enable() noexcept;

        bool isEnabled() const noexcept            { return enabled != 0; }

        /** The cells, index y * width + x, for writers that fill them directly. */
        float* getDepth() noexcept                  { return depth.get(); }
        const float* getDepth() const noexcept      { return depth.get(); }

        //==============================================================================
        /** Draws an indexed triangle list (vertices 16 bytes apart); enables the tests when a cell rose. */
        void addTriangles (const vec3* vertices, const unsigned short* indices, int numIndices) noexcept;

        /** Clips against the planes from index plane on and rasterises; 1 when a cell rose. Performs
            no pending clear and does not enable the tests. */
        int addTriangle (const vec3& p0, const vec3& p1, const vec3& p2, int plane) noexcept;

        //==============================================================================
        /** 1 when the box may be visible, 0 when every cell it covers is nearer than its nearest point. */
        int inside (const vec3& min, const vec3& max) const noexcept;
        int inside (const BoundBox& bb) const noexcept;

        /** 1 when no cell under the box is nearer than the box's nearest point. */
        int insideAll (const vec3& min, const vec3& max) const noexcept;
        int insideAll (const BoundBox& bb) const noexcept;

    private:
        static constexpr int numPlanes = 5;

        int rasterize (const vec3& a, const vec3& b, const vec3& c) noexcept;
        void zeroCells() noexcept;

        /** The screen rectangle and nearest depth of a box; false when it reaches behind the camera. */
        bool getScreenBounds (const vec3& min, const vec3& max, int& x0, int& y0, int& x1, int& y1, float& nearest) const noexcept;

        vec4 planes[numPlanes];
        vec4 transformedPlanes[numPlanes];
        mat4 projection;
        mat4 transform;
        int enabled = 0;
        int clearPending = 1;
        std::unique_ptr<float[]> depth;
    };
}
