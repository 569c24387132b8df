#pragma once

#include "engine/core/Vector.h"
#include "engine/core/math/MathTypes.h"

namespace kvn
{
    class BoundBox;
    class BoundSphere;

    /** The visibility volume of a camera: the six planes of its view, its position, the eight
        corners of the view volume, and a stack of portals that narrow the volume while the world
        is traversed from sector to sector.

        Planes are vec4 (unit normal a, b, c and d); the signed distance of p is a px + b py + c pz + d
        and the inside is the side of non-negative distance. The plane forms of the tests check the
        six planes, the portal forms only the portals; a bound is visible when both accept it.
        Sixteen portals are stored inline, so copying a frustum during traversal does not allocate.
    */
    class BoundFrustum
    {
    public:
        /** An empty frustum; its geometry is undefined until clear or a set. */
        BoundFrustum() noexcept;
        BoundFrustum (const mat4& projection, const mat4& modelview)  { set (projection, modelview); }
        BoundFrustum (const BoundFrustum& bf)                         { set (bf); }
        BoundFrustum (const BoundFrustum& bf, const mat4& transform)  { set (bf, transform); }
        BoundFrustum& operator= (const BoundFrustum& bf)              { set (bf); return *this; }
        ~BoundFrustum() = default;

        //==============================================================================
        /** Zero camera, planes and corners, no portals (their storage is kept). */
        void clear() noexcept;

        /** The frustum of a camera. */
        void set (const mat4& projection, const mat4& modelview);
        void set (const BoundFrustum& bf);
        void set (const BoundFrustum& bf, const mat4& transform);

        /** Re-expresses the frustum in the local space whose world transform is transform. */
        void setTransform (const mat4& transform) noexcept;

        /** Moves the six planes outward by distance; camera, corners and portals stay. */
        void expand (float distance) noexcept;

        /** 1 when valid, camera, portal counts, planes and portal planes agree within 1e-6. */
        int compare (const BoundFrustum& bf) const noexcept;

        /** Pushes the portal of four points under transform if it is visible and not degenerate;
            returns 1 when pushed. */
        int addPortal (const vec3* points, int num, const mat4& transform);

        /** Pops the innermost portal; nothing on an empty stack. */
        void removePortal() noexcept;

        int getNumPortals() const noexcept              { return portals.size(); }

        //==============================================================================
        // The six planes.
        int inside (const vec3& point) const noexcept;
        int inside (const vec3& center, float radius) const noexcept;
        int inside (const vec3& min, const vec3& max) const noexcept;
        int inside (const vec3* points, int num) const noexcept;

        /** Both the portal form and the plane form of the box test. */
        int inside (const BoundBox& bb) const noexcept;

        // The portals.
        int insidePortals (const vec3& point) const noexcept;
        int insidePortals (const vec3& center, float radius) const noexcept;
        int insidePortals (const vec3& min, const vec3& max) const noexcept;
        int insidePortals (const vec3* points, int num) const noexcept;
        int insidePortals (const BoundBox& bb) const noexcept;

        /** Whether the shadow that object casts from a light at position, reaching as far as the
            sphere light, can be seen (omni and projected lights). */
        int insideShadow (const BoundSphere& light, const vec3& position, const BoundSphere& object) const noexcept;

        /** Whether the object swept along a directional light's direction can be seen. */
        int insideShadow (const vec3& direction, const BoundSphere& object) const noexcept;

        /** 0 when no point lies strictly in front of the plane (num 0 or less answers 0). */
        static int inside (const vec4& plane, const vec3* points, int num) noexcept;

        /** 0 when all eight corners of the box lie behind the plane. */
        static int inside (const vec4& plane, const vec3& min, const vec3& max) noexcept;

        //==============================================================================
        bool isValid() const noexcept                   { return valid != 0; }
        const vec3& getCamera() const noexcept          { return camera; }

        /** Planes 0 to 5: left, right, bottom, top, near, far. */
        const vec4& getPlane (int i) const noexcept     { return planes[i]; }

        /** Corners 0 to 7 numbered like a box's (bit 0 right, bit 1 top, bit 2 far). */
        const vec3& getPoint (int i) const noexcept     { return points[i]; }

    private:
        struct Portal
        {
            vec4 plane;         // oriented away from the camera: what lies beyond is inside
            vec4 planes[4];     // through the camera and one edge each, pointing inward
            vec4 tplanes[4];    // the edge planes transposed
            vec3 points[4];
        };

        void updateTransposed() noexcept;
        int insideSphere (const vec3& center, float radius) const noexcept;

        int valid = 0;
        vec3 camera;
        vec4 planes[6];
        vec4 tplanes[8];
        vec3 points[8];
        VectorStack<Portal, 16> portals;
    };
}
