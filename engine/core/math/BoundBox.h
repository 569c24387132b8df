#pragma once

#include "engine/core/math/MathTypes.h"

namespace kvn
{
    class BoundSphere;

    /** An axis-aligned bounding box, valid while max.x >= min.x.

        A cleared box (min 1e9, max -1e9) is invalid; expanding an invalid box by something makes
        it exactly that something. Tests involving an invalid box answer 0. Corner k takes x from
        max when bit 0 of k is set, y by bit 1 and z by bit 2.
    */
    class BoundBox
    {
    public:
        /** A cleared box. */
        BoundBox() noexcept                                     { clear(); }
        BoundBox (const vec3& min, const vec3& max) noexcept    { set (min, max); }
        BoundBox (const BoundBox& bb, const mat4& transform) noexcept   { set (bb, transform); }
        explicit BoundBox (const BoundSphere& bs) noexcept      { set (bs); }
        BoundBox (const vec3* points, int num) noexcept         { set (points, num); }

        BoundBox (const BoundBox&) noexcept = default;
        BoundBox& operator= (const BoundBox&) noexcept = default;
        ~BoundBox() = default;

        //==============================================================================
        /** min (1e9, 1e9, 1e9), max (-1e9, -1e9, -1e9). */
        void clear() noexcept;

        /** Copies both corners as they are (no ordering, no validity check). */
        void set (const vec3& min, const vec3& max) noexcept;
        void set (const BoundBox& bb) noexcept                  { *this = bb; }
        void set (const BoundBox& bb, const mat4& transform) noexcept;
        void set (const BoundSphere& bs) noexcept;
        void set (const vec3* points, int num) noexcept;

        /** An invalid box becomes the point widened by 1e-4. */
        void expand (const vec3& point) noexcept;

        /** The bounds of num points (stride 16) through the current SIMD processor. */
        void expand (const vec3* points, int num) noexcept;

        void expand (const BoundSphere& bs) noexcept;
        void expand (const BoundBox& bb) noexcept;

        /** The axis-aligned box of the transformed box, from its centre and extent. */
        void setTransform (const mat4& transform) noexcept;

        /** The transformed box clipped to the box around the transformed sphere. */
        void setTransform (const BoundSphere& bs, const mat4& transform) noexcept;

        /** Writes the eight corners in corner order (x, y, z of each). */
        void getPoints (vec3* points) const noexcept;

        //==============================================================================
        /** 1 when the six corner components each differ by less than 1e-6. */
        int compare (const BoundBox& bb) const noexcept;

        /** 1 when the valid box touches the cube around point of half-size radius. */
        int inside (const vec3& point, float radius) const noexcept;

        /** 1 when both boxes are valid and touch or overlap. */
        int inside (const BoundBox& bb) const noexcept;

        /** 1 when the box can reach into the 90-degree pyramid of cube-map face 0 to 5 seen from position. */
        int insideCube (int face, const vec3& position) const noexcept;

        /** 1 when the segment from p0 to p1 crosses the box. */
        int rayIntersection (const vec3& p0, const vec3& p1) const noexcept;

        //==============================================================================
        const vec3& getMin() const noexcept     { return min; }
        const vec3& getMax() const noexcept     { return max; }
        vec3 getCenter() const noexcept         { return (min + max) * 0.5f; }
        bool isValid() const noexcept           { return max.x >= min.x; }

    private:
        vec3 min, max;
    };

    /** ret = bb transformed by m. */
    BoundBox& mul (BoundBox& ret, const mat4& m, const BoundBox& bb) noexcept;
}
