#pragma once

#include "engine/core/math/MathTypes.h"

namespace kvn
{
    class BoundBox;

    /** A bounding sphere: centre and radius, valid while the radius is above 0.

        A cleared sphere (radius -1) is invalid; expanding an invalid sphere by something makes it
        exactly that something, so bounds are accumulated by clearing and expanding by every part.
        Tests involving an invalid sphere answer 0.
    */
    class BoundSphere
    {
    public:
        /** A cleared sphere. */
        BoundSphere() noexcept                                  { clear(); }
        BoundSphere (const vec3& center, float radius) noexcept { set (center, radius); }
        BoundSphere (const BoundSphere& bs, const mat4& transform) noexcept  { set (bs, transform); }
        explicit BoundSphere (const BoundBox& bb) noexcept      { set (bb); }

        /** The sphere around exactly eight points. */
        explicit BoundSphere (const vec3* points) noexcept      { set (points); }

        BoundSphere (const BoundSphere&) noexcept = default;
        BoundSphere& operator= (const BoundSphere&) noexcept = default;
        ~BoundSphere() = default;

        //==============================================================================
        /** Centre (0, 0, 0), radius -1. */
        void clear() noexcept;

        void set (const vec3& center, float radius) noexcept;
        void set (const BoundSphere& bs) noexcept               { *this = bs; }
        void set (const BoundSphere& bs, const mat4& transform) noexcept;
        void set (const BoundBox& bb) noexcept;

        /** The smallest sphere centred on the midpoint of two of the eight points that holds all eight. */
        void set (const vec3* points) noexcept;

        /** Grows to touch the point and the far side of the old sphere. */
        void expand (const vec3& point) noexcept;

        /** Grows by exactly eight points. */
        void expand (const vec3* points) noexcept;

        void expand (const BoundSphere& bs) noexcept;
        void expand (const BoundBox& bb) noexcept;

        /** Transforms the centre as a point and scales the radius by the largest column length
            (from the reciprocal-square-root estimate). */
        void setTransform (const mat4& transform) noexcept;

        //==============================================================================
        /** 1 when centre and radius each differ by less than 1e-6. */
        int compare (const BoundSphere& bs) const noexcept;

        /** 1 when both are valid and they touch or overlap. */
        int inside (const BoundSphere& bs) const noexcept;

        /** 1 when this sphere's enclosing cube touches the valid box. */
        int inside (const BoundBox& bb) const noexcept;

        /** 1 when the segment from p0 to p1 reaches the sphere. */
        int rayIntersection (const vec3& p0, const vec3& p1) const noexcept;

        /** The distance of point from the surface (negative inside), with about 12 bits of
            precision; 1e9 for an invalid sphere. */
        float getDistance (const vec3& point) const noexcept;

        //==============================================================================
        /** The centre; its spare float holds the radius. */
        const vec3& getCenter() const noexcept  { return center; }
        float getRadius() const noexcept        { return center.w; }
        bool isValid() const noexcept           { return center.w > 0.0f; }

    private:
        vec3 center;    // w is the radius
    };

    /** ret = bs transformed by m. */
    BoundSphere& mul (BoundSphere& ret, const mat4& m, const BoundSphere& bs) noexcept;
}
