#include "engine/core/math/Transforms.h"

#include <array>

namespace kvn
{
    mat4& perspective (mat4& ret, float fov, float aspect, float znear, float zfar) noexcept
    {
        // A right angle is common enough (cube maps, shadow faces) to skip the tangent and its rounding.
        const float t = std::fabs (fov - 90.0f) < mathEpsilon ? 1.0f : std::tan (fov * degToRad * 0.5f);
        ret = mat4_zero;
        ret.m00 = 1.0f / (t * aspect);
        ret.m11 = 1.0f / t;
        ret.m22 = -(zfar + znear) / (zfar - znear);
        ret.m23 = -2.0f * zfar * znear / (zfar - znear);
        ret.m32 = -1.0f;
        return ret;
    }

    mat4& ortho (mat4& ret, float left, float right, float bottom, float top, float znear, float zfar) noexcept
    {
        ret = mat4_zero;
        ret.m00 = 2.0f / (right - left);
        ret.m11 = 2.0f / (top - bottom);
        ret.m22 = -2.0f / (zfar - znear);
        ret.m03 = -(right + left) / (right - left);
        ret.m13 = -(top + bottom) / (top - bottom);
        ret.m23 = -(zfar + znear) / (zfar - znear);
        ret.m33 = 1.0f;
        return ret;
    }

    mat4& frustum (mat4& ret, float left, float right, float bottom, float top, float znear, float zfar) noexcept
    {
        ret = mat4_zero;
        ret.m00 = 2.0f * znear / (right - left);
        ret.m11 = 2.0f * znear / (top - bottom);
        ret.m02 = (right + left) / (right - left);
        ret.m12 = (top + bottom) / (top - bottom);
        ret.m22 = -(zfar + znear) / (zfar - znear);
        ret.m23 = -2.0f * zfar * znear / (zfar - znear);
        ret.m32 = -1.0f;
        return ret;
    }

    //==============================================================================
    namespace
    {
        /** The camera axes for a view direction: z = back (eye - target), x = up x z, y = z x x. */
        void cameraAxes (const vec3& back, const vec3& up, vec3& x, vec3& y, vec3& z) noexcept
        {
            normalize (z, back);
            normalize (x, cross (up, z));
            normalize (y, cross (z, x));
        }
    }

    mat4& lookAt (mat4& ret, const vec3& eye, const vec3& target, const vec3& up) noexcept
    {
        vec3 x, y, z;
        cameraAxes (eye - target, up, x, y, z);
        ret.setRow (0, vec4 (x, -dot (x, eye)));
        ret.setRow (1, vec4 (y, -dot (y, eye)));
        ret.setRow (2, vec4 (z, -dot (z, eye)));
        ret.setRow (3, vec4 (0.0f, 0.0f, 0.0f, 1.0f));
        return ret;
    }

    dmat4& lookAt (dmat4& ret, const dvec3& eye, const dvec3& target, const vec3& up) noexcept
    {
        vec3 x, y, z;
        cameraAxes (vec3 (eye - target), up, x, y, z);
        const dvec3 dx (x), dy (y), dz (z);
        ret.m00 = dx.x; ret.m01 = dx.y; ret.m02 = dx.z;
        ret.m10 = dy.x; ret.m11 = dy.y; ret.m12 = dy.z;
        ret.m20 = dz.x; ret.m21 = dz.y; ret.m22 = dz.z;
        ret.m03 = -dot (dx, eye);
        ret.m13 = -dot (dy, eye);
        ret.m23 = -dot (dz, eye);
        return ret;
    }

    mat4& setTo (mat4& ret, const vec3& position, const vec3& target, const vec3& up) noexcept
    {
        vec3 x, y, z;
        cameraAxes (position - target, up, x, y, z);
        ret.setColumn (0, vec4 (x, 0.0f));
        ret.setColumn (1, vec4 (y, 0.0f));
        ret.setColumn (2, vec4 (z, 0.0f));
        ret.setColumn (3, vec4 (position, 1.0f));
        return ret;
    }

    dmat4& setTo (dmat4& ret, const dvec3& position, const dvec3& target, const vec3& up) noexcept
    {
        vec3 x, y, z;
        cameraAxes (vec3 (position - target), up, x, y, z);
        ret.m00 = x.x; ret.m10 = x.y; ret.m20 = x.z;
        ret.m01 = y.x; ret.m11 = y.y; ret.m21 = y.z;
        ret.m02 = z.x; ret.m12 = z.y; ret.m22 = z.z;
        ret.setTranslate (position);
        return ret;
    }

    mat4 cubeTransform (int face) noexcept
    {
        // Built from the single-precision axis rotations, so the entries that are zero in exact
        // arithmetic keep the residues of sin and cos; renderers rely on exactly these matrices.
        static const std::array<mat4, 6> faces = []
        {
            std::array<mat4, 6> f;
            f[0] = rotateY (90.0f) * rotateX (180.0f);
            f[1] = rotateY (-90.0f) * rotateX (180.0f);
            f[2] = rotateX (-90.0f);
            f[3] = rotateX (90.0f);
            f[4] = rotateX (180.0f);
            f[5] = rotateZ (180.0f);
            return f;
        }();

        if (face < 0 || face >= (int) faces.size())
            return mat4_identity;

        return faces[(size_t) face];
    }

    //==============================================================================
    mat4& translate (mat4& ret, float x, float y, float z) noexcept
    {
        return translate (ret, vec3 (x, y, z));
    }

    mat4& translate (mat4& ret, const mat4& m, const vec3& v) noexcept
    {
        const vec4 c3 = m * vec4 (v, 1.0f);
        ret = m;
        ret.setColumn (3, c3);
        return ret;
    }

    mat4& scale (mat4& ret, float x, float y, float z) noexcept
    {
        return scale (ret, vec3 (x, y, z));
    }

    mat4& rotation (mat4& ret, const mat4& m) noexcept
    {
        ret = m;
        ret.m30 = 0.0f;
        ret.m31 = 0.0f;
        ret.m32 = 0.0f;
        ret.setColumn (3, vec4 (0.0f, 0.0f, 0.0f, 1.0f));
        return ret;
    }

    //==============================================================================
    namespace
    {
        /** The rotation basis of a transform (X = c0, Z = c0 x c1, Y = Z x c0, normalised from the
            refined estimate) and its quaternion. */
        quat rotationBasis (const mat4& m, vec3& x, vec3& y, vec3& z) noexcept
        {
            mat3 r;
            orthonormalize (r, mat3 (m));
            x = r.getColumn (0);
            y = r.getColumn (1);
            z = r.getColumn (2);
            return r.getQuat();
        }
    }

    void decomposeTransform (const mat4& m, vec3& position, quat& rotation, vec3& scale) noexcept
    {
        vec3 x, y, z;
        rotation = rotationBasis (m, x, y, z);
        position = m.getColumn3 (3);
        scale = vec3 (dot (m.getColumn3 (0), x), dot (m.getColumn3 (1), y), dot (m.getColumn3 (2), z));
    }

    void decomposeTransform (const mat4& m, vec4& position, quat& rotation) noexcept
    {
        vec3 p, s;
        decomposeTransform (m, p, rotation, s);
        position = vec4 (p, (s.x + s.y + s.z) * 0.33333334f);
    }

    mat4& composeTransform (mat4& ret, const vec3& position, const quat& rotation, const vec3& scale) noexcept
    {
        const mat3 r = rotation.getMat3();
        ret.setColumn (0, vec4 (r.getColumn (0) * scale.x, 0.0f));
        ret.setColumn (1, vec4 (r.getColumn (1) * scale.y, 0.0f));
        ret.setColumn (2, vec4 (r.getColumn (2) * scale.z, 0.0f));
        ret.setColumn (3, vec4 (position, 1.0f));
        return ret;
    }

    mat4& composeTransform (mat4& ret, const vec4& position, const quat& rotation) noexcept
    {
        const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w, s = position.w;
        ret.m00 = s * (1.0f - 2.0f * y * y - 2.0f * z * z);
        ret.m10 = s * (2.0f * x * y + 2.0f * w * z);
        ret.m20 = s * (2.0f * x * z - 2.0f * w * y);
        ret.m01 = s * (2.0f * x * y - 2.0f * w * z);
        ret.m11 = s * (1.0f - 2.0f * x * x - 2.0f * z * z);
        ret.m21 = s * (2.0f * y * z + 2.0f * w * x);
        ret.m02 = s * (2.0f * x * z + 2.0f * w * y);
        ret.m12 = s * (2.0f * y * z - 2.0f * w * x);
        ret.m22 = s * (1.0f - 2.0f * x * x - 2.0f * y * y);
        ret.m30 = 0.0f;
        ret.m31 = 0.0f;
        ret.m32 = 0.0f;
        ret.setColumn (3, vec4 (position.x, position.y, position.z, 1.0f));
        return ret;
    }

    void decomposeDualQuat (const mat4& m, quat& real, vec4& dual) noexcept
    {
        vec3 x, y, z;
        const quat q = rotationBasis (m, x, y, z);
        const vec3 t = m.getColumn3 (3);
        dual.x = 0.5f * (t.x * q.w + t.y * q.z - t.z * q.y);
        dual.y = 0.5f * (t.y * q.w - t.x * q.z + t.z * q.x);
        dual.z = 0.5f * (t.x * q.y - t.y * q.x + t.z * q.w);
        dual.w = 0.5f * (t.x * q.x + t.y * q.y + t.z * q.z);

        const float s = std::sqrt (m.m00 * m.m00 + m.m01 * m.m01 + m.m02 * m.m02);
        real = quat (vec4 (q.x * s, q.y * s, q.z * s, q.w * s));
    }

    //==============================================================================
    namespace
    {
        /** The curve parameter whose x is x, by bisection; answers false when an end applies. */
        template <typename Result, typename Ys>
        Result curveLookup (const vec4& xs, const Ys& ys, float x, Result y0, Result y3) noexcept
        {
            constexpr int maxSteps = 20;

            const float d1 = xs.w - x;
            if (std::fabs (d1) < mathEpsilon)
                return y3;

            float d0 = xs.x - x;
            if (std::fabs (d0) < mathEpsilon || d0 * d1 > 0.0f)
                return y0;

            float lo = 0.0f, hi = 1.0f;

            for (int step = 0; step < maxSteps; ++step)
            {
                const float t = (lo + hi) * 0.5f;
                const float f = bezier (xs, t) - x;
                const float side = f * d0;

                if (side < 0.0f)
                {
                    hi = t;
                }
                else if (side > 0.0f)
                {
                    lo = t;
                    d0 = f;
                }
                else
                {
                    return bezier (ys, t);
                }
            }

            return bezier (ys, lo);
        }
    }

    float bezier (const vec4& xs, const vec4& ys, float x) noexcept
    {
        return curveLookup<float> (xs, ys, x, ys.x, ys.w);
    }

    double bezier (const vec4& xs, const dvec4& ys, float x) noexcept
    {
        return curveLookup<double> (xs, ys, x, ys.x, ys.w);
    }
}
