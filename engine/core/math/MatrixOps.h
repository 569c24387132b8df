#pragma once

#include "engine/core/math/MathTypes.h"

/*  The algebra of the math types: products of matrices, vectors and quaternions, transposes,
    determinants, inverses, orthonormalisation, the rotation, scale, translation and cross-product
    builders, quaternion interpolation and twist angles, transforms as position, rotation and
    scale, and the eigen decomposition of a symmetric 3 x 3 matrix.

    Unless a function says otherwise, the destination must not be one of the sources, and the
    spare elements of the destination are left untouched.
*/
namespace kvn
{
    //==============================================================================
    // Products of single-precision matrices and vectors.

    /** a * b, full 4 x 4. */
    mat4& mul (mat4& ret, const mat4& a, const mat4& b) noexcept;

    /** The affine product: b's bottom row taken as (0, 0, 0, 1). */
    mat4& mul4 (mat4& ret, const mat4& a, const mat4& b) noexcept;

    /** a * b on whole four-float columns. */
    mat3& mul (mat3& ret, const mat3& a, const mat3& b) noexcept;

    /** m * v, full. */
    vec4& mul (vec4& ret, const mat4& m, const vec4& v) noexcept;

    /** m * (v, 1) in rows 0 to 2; the fourth float becomes v.w (m30 + m31 + m32) + m33. */
    vec3& mul (vec3& ret, const mat4& m, const vec3& v) noexcept;

    /** m * v; the fourth float becomes v.w times the sum of the columns' fourth floats. */
    vec3& mul (vec3& ret, const mat3& m, const vec3& v) noexcept;

    /** Row vector v * m: (dot (v, c0), dot (v, c1), dot (v, c2)). */
    vec3& mul (vec3& ret, const vec3& v, const mat3& m) noexcept;

    /** Row vector v * m over four elements. */
    vec4& mul (vec4& ret, const vec4& v, const mat4& m) noexcept;

    /** Row vector (v, 1) * m, x, y, z. */
    vec3& mul (vec3& ret, const vec3& v, const mat4& m) noexcept;

    /** v * m and m * v with the float elements widened, in double. */
    dvec4& mul (dvec4& ret, const dvec4& v, const mat4& m) noexcept;
    dvec4& mul (dvec4& ret, const mat4& m, const dvec4& v) noexcept;

    /** (v, 1) * m and m * (v, 1), x, y, z in double; spare 0. */
    dvec3& mul (dvec3& ret, const dvec3& v, const mat4& m) noexcept;
    dvec3& mul (dvec3& ret, const mat4& m, const dvec3& v) noexcept;

    /** p = m * v, then all four components divided by p.w. */
    vec4& project (vec4& ret, const mat4& m, const vec4& v) noexcept;
    vec4& project (vec4& ret, const mat4& m, const vec3& v) noexcept;

    //==============================================================================
    // Products with double-precision affine transforms.

    /** Affine product: R = Ra Rb, t = Ra tb + ta. */
    dmat4& mul (dmat4& ret, const dmat4& a, const dmat4& b) noexcept;

    /** R v + t; spare 0. */
    dvec3& mul (dvec3& ret, const dmat4& m, const dvec3& v) noexcept;

    /** R v (translation ignored); spare 0. */
    dvec3& mul3 (dvec3& ret, const dmat4& m, const dvec3& v) noexcept;

    /** v R: (dot (v, c0), dot (v, c1), dot (v, c2)); spare 0. */
    dvec3& mul3 (dvec3& ret, const dvec3& v, const dmat4& m) noexcept;

    /** (R xyz + t w, w). */
    dvec4& mul (dvec4& ret, const dmat4& m, const dvec4& v) noexcept;

    /** The row vector times the implied 4 x 4. */
    dvec4& mul (dvec4& ret, const dvec4& v, const dmat4& m) noexcept;

    //==============================================================================
    // Quaternion products and rotations.

    /** The Hamilton product a * b (rotation b first, then a). */
    quat& mul (quat& ret, const quat& a, const quat& b) noexcept;

    /** R (q) v; a non-unit q scales as well. */
    vec3& mul (vec3& ret, const quat& q, const vec3& v) noexcept;

    /** v R (q) = transpose (R (q)) v: the rotation by the inverse of a unit q. */
    vec3& mul (vec3& ret, const vec3& v, const quat& q) noexcept;

    dvec3& mul (dvec3& ret, const quat& q, const dvec3& v) noexcept;
    dvec3& mul (dvec3& ret, const dvec3& v, const quat& q) noexcept;

    /** q times its floored inverse length over four components. */
    quat& normalize (quat& ret, const quat& q) noexcept;

    /** Spherical interpolation along the shorter arc; k at or beyond the ends copies q0 or q1. */
    quat& slerp (quat& ret, const quat& q0, const quat& q1, float k) noexcept;

    /** The signed twist angle of q about axis, in degrees, in (-180, 180]. */
    float getAngle (const quat& q, const vec3& axis) noexcept;

    //==============================================================================
    // Transposes and determinants.
    mat3& transpose (mat3& ret, const mat3& m) noexcept;
    mat4& transpose (mat4& ret, const mat4& m) noexcept;

    /** The upper 3 x 3 transposed; elements 3, 7, 11 and 12 to 15 copied. */
    mat4& transpose3 (mat4& ret, const mat4& m) noexcept;

    float determinant (const mat3& m) noexcept;
    float determinant3 (const mat4& m) noexcept;
    double determinant (const dmat4& m) noexcept;

    //==============================================================================
    // Inverses. None tests the determinant: a singular matrix gives infinities and NaNs.

    /** Adjugate times 1 / determinant (or 1 / det given by the caller). */
    mat3& inverse (mat3& ret, const mat3& m) noexcept;
    mat3& inverse (mat3& ret, const mat3& m, float det) noexcept;

    /** The general 4 x 4 inverse by cofactors, four lanes at a time. ret may be m. */
    mat4& inverse (mat4& ret, const mat4& m) noexcept;

    /** The inverse of an affine transform: R' = adj (R) / det (R), t' = -R' t, bottom row (0, 0, 0, 1). */
    mat4& inverse4 (mat4& ret, const mat4& m) noexcept;

    /** Affine inverse in double. */
    dmat4& inverse (dmat4& ret, const dmat4& m) noexcept;

    //==============================================================================
    /** Gram-Schmidt from the first two columns: x = c0, z = c0 x c1, y = z x c0, each normalised.
        The single-precision forms use the refined reciprocal-square-root estimate without a floor. */
    mat3& orthonormalize (mat3& ret, const mat3& m) noexcept;
    mat4& orthonormalize (mat4& ret, const mat4& m) noexcept;
    dmat4& orthonormalize (dmat4& ret, const dmat4& m) noexcept;

    //==============================================================================
    // Builders (angles in degrees).
    mat4& rotateX (mat4& ret, float angle) noexcept;
    mat4& rotateY (mat4& ret, float angle) noexcept;
    mat4& rotateZ (mat4& ret, float angle) noexcept;
    mat3& rotateX (mat3& ret, float angle) noexcept;
    mat3& rotateY (mat3& ret, float angle) noexcept;

    /** The rotation about axis (normalised first; a zero axis leaves cos (angle) times the identity). */
    mat4& rotate (mat4& ret, const vec3& axis, float angle) noexcept;
    mat3& rotate (mat3& ret, const vec3& axis, float angle) noexcept;

    mat4& scale (mat4& ret, const vec3& v) noexcept;
    mat3& scale (mat3& ret, const vec3& v) noexcept;
    mat4& translate (mat4& ret, const vec3& v) noexcept;
    dmat4& translate (dmat4& ret, const dvec3& v) noexcept;
    dmat4& translate (dmat4& ret, double x, double y, double z) noexcept;

    /** The 3 x 3 part of m with translation 0. */
    dmat4& rotation (dmat4& ret, const dmat4& m) noexcept;

    /** The cross-product matrix [v], so that [v] u = v x u. */
    mat3& skew (mat3& ret, const vec3& v) noexcept;

    /** [v] m: each column is v x (that column of m). */
    mat3& cross (mat3& ret, const vec3& v, const mat3& m) noexcept;

    /** m [v]. */
    mat3& cross (mat3& ret, const mat3& m, const vec3& v) noexcept;

    //==============================================================================
    // Transforms as position, rotation and scale.

    /** Splits an affine transform; a mirrored matrix gives a negative z scale and a proper rotation. */
    void decompose (const dmat4& m, dvec3& position, quat& rotation, vec3& scale) noexcept;

    /** R (rotation) diag (scale) in float, widened; translation = position. */
    dmat4& compose (dmat4& ret, const dvec3& position, const quat& rotation, const vec3& scale) noexcept;

    /** Interpolates position, rotation (slerp) and scale of two transforms. */
    dmat4& lerp (dmat4& ret, const dmat4& m0, const dmat4& m1, double k) noexcept;
    mat4& lerp (mat4& ret, const mat4& m0, const mat4& m1, float k) noexcept;

    /** Diagonalises a symmetric m by Jacobi rotations: m = v ret transpose (v), the eigenvalues on
        ret's diagonal in the order of v's columns. */
    mat3& jacobi (mat3& ret, const mat3& m, mat3& v) noexcept;

    //==============================================================================
    // Value-returning forms.
    inline mat4 operator* (const mat4& a, const mat4& b) noexcept      { mat4 r; return mul (r, a, b); }
    inline mat3 operator* (const mat3& a, const mat3& b) noexcept      { mat3 r; return mul (r, a, b); }
    inline vec4 operator* (const mat4& m, const vec4& v) noexcept      { vec4 r; return mul (r, m, v); }
    inline vec3 operator* (const mat4& m, const vec3& v) noexcept      { vec3 r; return mul (r, m, v); }
    inline vec3 operator* (const mat3& m, const vec3& v) noexcept      { vec3 r; return mul (r, m, v); }
    inline vec4 operator* (const vec4& v, const mat4& m) noexcept      { vec4 r; return mul (r, v, m); }
    inline quat operator* (const quat& a, const quat& b) noexcept      { quat r; return mul (r, a, b); }
    inline vec3 operator* (const quat& q, const vec3& v) noexcept      { vec3 r; return mul (r, q, v); }
    inline dvec3 operator* (const dmat4& m, const dvec3& v) noexcept   { dvec3 r; return mul (r, m, v); }
    inline dvec4 operator* (const dmat4& m, const dvec4& v) noexcept   { dvec4 r; return mul (r, m, v); }

    /** The affine product computed into a temporary, so the destination may be an operand. */
    inline dmat4 operator* (const dmat4& a, const dmat4& b) noexcept   { dmat4 r; return mul (r, a, b); }

    inline mat4& operator*= (mat4& a, const mat4& b) noexcept          { a = a * b; return a; }
    inline dmat4& operator*= (dmat4& a, const dmat4& b) noexcept       { a = a * b; return a; }

    inline mat4 inverse (const mat4& m) noexcept                       { mat4 r; return inverse (r, m); }
    inline mat3 inverse (const mat3& m) noexcept                       { mat3 r; return inverse (r, m); }
    inline dmat4 inverse (const dmat4& m) noexcept                     { dmat4 r; return inverse (r, m); }
    inline mat4 inverse4 (const mat4& m) noexcept                      { mat4 r; return inverse4 (r, m); }
    inline mat4 transpose (const mat4& m) noexcept                     { mat4 r; return transpose (r, m); }
    inline mat3 transpose (const mat3& m) noexcept                     { mat3 r; return transpose (r, m); }
    inline quat normalize (const quat& q) noexcept                     { quat r; return normalize (r, q); }
    inline quat slerp (const quat& q0, const quat& q1, float k) noexcept   { quat r; return slerp (r, q0, q1, k); }
    inline mat4 rotate (const vec3& axis, float angle) noexcept        { mat4 r; return rotate (r, axis, angle); }
    inline mat4 rotate (float x, float y, float z, float angle) noexcept   { mat4 r; return rotate (r, vec3 (x, y, z), angle); }
    inline mat4 rotateX (float angle) noexcept                         { mat4 r; return rotateX (r, angle); }
    inline mat4 rotateY (float angle) noexcept                         { mat4 r; return rotateY (r, angle); }
    inline mat4 rotateZ (float angle) noexcept                         { mat4 r; return rotateZ (r, angle); }
    inline mat4 scale (const vec3& v) noexcept                         { mat4 r; return scale (r, v); }
    inline mat4 translate (const vec3& v) noexcept                     { mat4 r; return translate (r, v); }
}
