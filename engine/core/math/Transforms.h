#pragma once

#include "engine/core/math/MatrixOps.h"

/*  Building and taking apart 4 x 4 transforms: projections (clip depth -1 at the near plane to +1
    at the far plane), the view matrix of a camera looking along its -Z axis, the placement of an
    object that looks at a target, the cube-map face rotations, the decomposition of a transform
    into position, rotation and scale, and the cubic easing curve.
*/
namespace kvn
{
    //==============================================================================
    /** A perspective projection: fov is the full vertical field of view in degrees, aspect is
        width over height. */
    mat4& perspective (mat4& ret, float fov, float aspect, float znear, float zfar) noexcept;

    mat4& ortho (mat4& ret, float left, float right, float bottom, float top, float znear, float zfar) noexcept;

    mat4& frustum (mat4& ret, float left, float right, float bottom, float top, float znear, float zfar) noexcept;

    //==============================================================================
    /** The view matrix (world to camera) of an eye looking at target. */
    mat4& lookAt (mat4& ret, const vec3& eye, const vec3& target, const vec3& up) noexcept;
    dmat4& lookAt (dmat4& ret, const dvec3& eye, const dvec3& target, const vec3& up) noexcept;

    /** The placement (object to world) of an object at position whose -Z axis points at target:
        the inverse of lookAt for the same arguments. */
    mat4& setTo (mat4& ret, const vec3& position, const vec3& target, const vec3& up) noexcept;
    dmat4& setTo (dmat4& ret, const dvec3& position, const dvec3& target, const vec3& up) noexcept;

    /** The view rotation of cube-map face 0 to 5 (+X, -X, +Y, -Y, +Z, -Z); other faces give the identity. */
    mat4 cubeTransform (int face) noexcept;

    //==============================================================================
    /** The identity with column 3 = (x, y, z, 1). */
    mat4& translate (mat4& ret, float x, float y, float z) noexcept;

    /** m moved along its own axes: m times the translation of v. */
    mat4& translate (mat4& ret, const mat4& m, const vec3& v) noexcept;

    /** The diagonal matrix (x, y, z, 1). */
    mat4& scale (mat4& ret, float x, float y, float z) noexcept;

    /** The upper-left 3 x 3 of m with translation 0 and bottom row (0, 0, 0, 1). */
    mat4& rotation (mat4& ret, const mat4& m) noexcept;

    //==============================================================================
    /** Splits a transform into position, rotation and per-axis scale; a mirrored transform gives a
        negative z scale with an unmirrored rotation. */
    void decomposeTransform (const mat4& m, vec3& position, quat& rotation, vec3& scale) noexcept;

    /** The same with one uniform scale (the mean of the three) in position.w. */
    void decomposeTransform (const mat4& m, vec4& position, quat& rotation) noexcept;

    /** The inverses of the two decompositions. */
    mat4& composeTransform (mat4& ret, const vec3& position, const quat& rotation, const vec3& scale) noexcept;
    mat4& composeTransform (mat4& ret, const vec4& position, const quat& rotation) noexcept;

    /** The transform as a dual quaternion, with a uniform scale in the length of the real part. */
    void decomposeDualQuat (const mat4& m, quat& real, vec4& dual) noexcept;

    //==============================================================================
    /** The y of the point of a cubic curve (control values xs and ys) whose x equals x: an easing
        curve lookup by bisection. */
    float bezier (const vec4& xs, const vec4& ys, float x) noexcept;
    double bezier (const vec4& xs, const dvec4& ys, float x) noexcept;

    //==============================================================================
    inline mat4 perspective (float fov, float aspect, float znear, float zfar) noexcept
    {
        mat4 r;
        return perspective (r, fov, aspect, znear, zfar);
    }

    inline mat4 lookAt (const vec3& eye, const vec3& target, const vec3& up) noexcept
    {
        mat4 r;
        return lookAt (r, eye, target, up);
    }
}
