#pragma once

#include "engine/core/math/MathTypes.h"

namespace kvn
{
    /** The part of the screen and of the depth range that a light volume can touch, so that the
        light passes draw only inside that rectangle.

        It keeps the camera's projection and a current box in [0, 1] (screen x and y from the left
        and bottom edge, depth from the near to the far plane); each intersect operation narrows the
        box by the screen bound of one volume given in camera space, and answers whether anything is
        left. A miss leaves the box unchanged.
    */
    class RenderScissor
    {
    public:
        /** The whole screen and depth range. */
        RenderScissor() noexcept;
        ~RenderScissor() = default;

        /** Resets the box to the whole screen and depth range. */
        void clear() noexcept;

        /** Resets the box and takes the camera's projection (and its near and far distances). */
        void setProjection (const mat4& projection) noexcept;

        /** Sets the screen bounds; the depth bounds stay. */
        void setRect (float x0, float x1, float y0, float y1) noexcept;

        float getX() const noexcept         { return x0; }
        float getY() const noexcept         { return y0; }
        float getWidth() const noexcept     { return x1 - x0; }
        float getHeight() const noexcept    { return y1 - y0; }
        float getMinDepth() const noexcept  { return z0; }
        float getMaxDepth() const noexcept  { return z1; }

        //==============================================================================
        /** Narrows by a box in normalised device coordinates; 1 when something is left. */
        int intersect (const vec3& min, const vec3& max) noexcept;

        /** Narrows by the screen bound of points (16 bytes apart) under transform, such as a portal outline. */
        int intersectPoints (const vec3* points, int numPoints, const mat4& transform) noexcept;

        /** Narrows by a sphere of radius at the translation of transform. */
        int intersectSphere (float radius, const mat4& transform) noexcept;

        /** Narrows by an ellipsoid with semi-axes radius along the unit first three columns of
            transform (any scale in it is ignored), centred at its translation. */
        int intersectEllipsoid (const vec3& radius, const mat4& transform) noexcept;

        /** Narrows by the volume whose image under projection is the cube [-1, 1]^3. */
        int intersectFrustum (const mat4& projection) noexcept;

    private:
        struct Bounds
        {
            vec3 min, max;
        };

        struct Ellipse
        {
            vec3 u1, u2;
        };

        vec3 projectPoint (const vec3& p) const noexcept;
        float projectDepth (const vec3& p) const noexcept;
        void widenDepth (Bounds& b, const vec3& p, bool first) const noexcept;
        void sphereBound (Bounds& b, const vec3& centre, float radius, int axis) const noexcept;
        void assignTangent (Bounds& b, int axis, float normalSide, float x, bool first) const noexcept;
        void ellipseBound (Bounds& b, const vec3& centre, const Ellipse& e, int axis) const noexcept;

        mat4 projection, modelview, modelviewprojection;
        float znear = 0.0f, zfar = 0.0f;
        float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f, z0 = 0.0f, z1 = 1.0f;
    };
}
