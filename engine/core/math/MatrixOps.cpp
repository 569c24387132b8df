#include "engine/core/math/MatrixOps.h"
#include "engine/core/math/MathSse.h"
#include "engine/core/math/Transforms.h"

#include <emmintrin.h>

namespace kvn
{
    namespace
    {
        inline __m128 loadColumn (const float* p) noexcept        { return _mm_load_ps (p); }

        inline __m128 splat (__m128 v, int lane) noexcept
        {
            switch (lane)
            {
                case 0:  return _mm_shuffle_ps (v, v, _MM_SHUFFLE (0, 0, 0, 0));
                case 1:  return _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1));
                case 2:  return _mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 2, 2, 2));
                default: return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3));
            }
        }
    }

    //==============================================================================
    mat4& mul (mat4& ret, const mat4& a, const mat4& b) noexcept
    {
        const __m128 a0 = loadColumn (a.m), a1 = loadColumn (a.m + 4), a2 = loadColumn (a.m + 8), a3 = loadColumn (a.m + 12);
        __m128 columns[4];

        for (int j = 0; j < 4; ++j)
        {
            const __m128 bc = loadColumn (b.m + 4 * j);
            __m128 r = _mm_mul_ps (splat (bc, 0), a0);
            r = _mm_add_ps (r, _mm_mul_ps (splat (bc, 1), a1));
            r = _mm_add_ps (r, _mm_mul_ps (splat (bc, 2), a2));
            columns[j] = _mm_add_ps (r, _mm_mul_ps (splat (bc, 3), a3));
        }

        for (int j = 0; j < 4; ++j)
            _mm_store_ps (ret.m + 4 * j, columns[j]);

        return ret;
    }

    mat4& mul4 (mat4& ret, const mat4& a, const mat4& b) noexcept
    {
        const __m128 a0 = loadColumn (a.m), a1 = loadColumn (a.m + 4), a2 = loadColumn (a.m + 8), a3 = loadColumn (a.m + 12);
        __m128 columns[4];

        for (int j = 0; j < 4; ++j)
        {
            const __m128 bc = loadColumn (b.m + 4 * j);
            __m128 r = _mm_mul_ps (splat (bc, 0), a0);
            r = _mm_add_ps (r, _mm_mul_ps (splat (bc, 1), a1));
            r = _mm_add_ps (r, _mm_mul_ps (splat (bc, 2), a2));
            columns[j] = j == 3 ? _mm_add_ps (r, a3) : r;
        }

        for (int j = 0; j < 4; ++j)
            _mm_store_ps (ret.m + 4 * j, columns[j]);

        return ret;
    }

    mat3& mul (mat3& ret, const mat3& a, const mat3& b) noexcept
    {
        const __m128 a0 = loadColumn (a.m), a1 = loadColumn (a.m + 4), a2 = loadColumn (a.m + 8);
        __m128 columns[3];

        for (int j = 0; j < 3; ++j)
        {
            const __m128 bc = loadColumn (b.m + 4 * j);
            __m128 r = _mm_mul_ps (splat (bc, 0), a0);
            r = _mm_add_ps (r, _mm_mul_ps (splat (bc, 1), a1));
            columns[j] = _mm_add_ps (r, _mm_mul_ps (splat (bc, 2), a2));
        }

        for (int j = 0; j < 3; ++j)
            _mm_store_ps (ret.m + 4 * j, columns[j]);

        return ret;
    }

    vec4& mul (vec4& ret, const mat4& m, const vec4& v) noexcept
    {
        const float x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w;
        const float y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w;
        const float z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w;
        const float w = m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w;
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    vec3& mul (vec3& ret, const mat4& m, const vec3& v) noexcept
    {
        const float x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03;
        const float y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13;
        const float z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23;
        const float w = v.w * (m.m30 + m.m31 + m.m32) + m.m33;
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    vec3& mul (vec3& ret, const mat3& m, const vec3& v) noexcept
    {
        const float x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z;
        const float y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z;
        const float z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z;
        const float w = v.w * (m.m30 + m.m31 + m.m32);
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    vec3& mul (vec3& ret, const vec3& v, const mat3& m) noexcept
    {
        const float x = v.x * m.m00 + v.y * m.m10 + v.z * m.m20;
        const float y = v.x * m.m01 + v.y * m.m11 + v.z * m.m21;
        const float z = v.x * m.m02 + v.y * m.m12 + v.z * m.m22;
        ret.x = x; ret.y = y; ret.z = z;
        return ret;
    }

    vec4& mul (vec4& ret, const vec4& v, const mat4& m) noexcept
    {
        const float x = v.x * m.m00 + v.y * m.m10 + v.z * m.m20 + v.w * m.m30;
        const float y = v.x * m.m01 + v.y * m.m11 + v.z * m.m21 + v.w * m.m31;
        const float z = v.x * m.m02 + v.y * m.m12 + v.z * m.m22 + v.w * m.m32;
        const float w = v.x * m.m03 + v.y * m.m13 + v.z * m.m23 + v.w * m.m33;
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    vec3& mul (vec3& ret, const vec3& v, const mat4& m) noexcept
    {
        const float x = v.x * m.m00 + v.y * m.m10 + v.z * m.m20 + m.m30;
        const float y = v.x * m.m01 + v.y * m.m11 + v.z * m.m21 + m.m31;
        const float z = v.x * m.m02 + v.y * m.m12 + v.z * m.m22 + m.m32;
        ret.x = x; ret.y = y; ret.z = z;
        return ret;
    }

    dvec4& mul (dvec4& ret, const dvec4& v, const mat4& m) noexcept
    {
        const double x = v.x * m.m00 + v.y * m.m10 + v.z * m.m20 + v.w * m.m30;
        const double y = v.x * m.m01 + v.y * m.m11 + v.z * m.m21 + v.w * m.m31;
        const double z = v.x * m.m02 + v.y * m.m12 + v.z * m.m22 + v.w * m.m32;
        const double w = v.x * m.m03 + v.y * m.m13 + v.z * m.m23 + v.w * m.m33;
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    dvec4& mul (dvec4& ret, const mat4& m, const dvec4& v) noexcept
    {
        const double x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w;
        const double y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w;
        const double z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w;
        const double w = m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w;
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    dvec3& mul (dvec3& ret, const dvec3& v, const mat4& m) noexcept
    {
        const double x = v.x * m.m00 + v.y * m.m10 + v.z * m.m20 + m.m30;
        const double y = v.x * m.m01 + v.y * m.m11 + v.z * m.m21 + m.m31;
        const double z = v.x * m.m02 + v.y * m.m12 + v.z * m.m22 + m.m32;
        ret.x = x; ret.y = y; ret.z = z; ret.w = 0.0;
        return ret;
    }

    dvec3& mul (dvec3& ret, const mat4& m, const dvec3& v) noexcept
    {
        const double x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03;
        const double y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13;
        const double z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23;
        ret.x = x; ret.y = y; ret.z = z; ret.w = 0.0;
        return ret;
    }

    vec4& project (vec4& ret, const mat4& m, const vec4& v) noexcept
    {
        vec4 p;
        mul (p, m, v);
        ret.x = p.x / p.w;
        ret.y = p.y / p.w;
        ret.z = p.z / p.w;
        ret.w = p.w / p.w;
        return ret;
    }

    vec4& project (vec4& ret, const mat4& m, const vec3& v) noexcept
    {
        return project (ret, m, vec4 (v, 1.0f));
    }

    //==============================================================================
    dmat4& mul (dmat4& ret, const dmat4& a, const dmat4& b) noexcept
    {
        ret.m00 = a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20;
        ret.m10 = a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20;
        ret.m20 = a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20;
        ret.m01 = a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21;
        ret.m11 = a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21;
        ret.m21 = a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21;
        ret.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22;
        ret.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22;
        ret.m22 = a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22;
        ret.m03 = a.m00 * b.m03 + a.m01 * b.m13 + a.m02 * b.m23 + a.m03;
        ret.m13 = a.m10 * b.m03 + a.m11 * b.m13 + a.m12 * b.m23 + a.m13;
        ret.m23 = a.m20 * b.m03 + a.m21 * b.m13 + a.m22 * b.m23 + a.m23;
        return ret;
    }

    dvec3& mul (dvec3& ret, const dmat4& m, const dvec3& v) noexcept
    {
        const double x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03;
        const double y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13;
        const double z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23;
        ret.x = x; ret.y = y; ret.z = z; ret.w = 0.0;
        return ret;
    }

    dvec3& mul3 (dvec3& ret, const dmat4& m, const dvec3& v) noexcept
    {
        const double x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z;
        const double y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z;
        const double z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z;
        ret.x = x; ret.y = y; ret.z = z; ret.w = 0.0;
        return ret;
    }

    dvec3& mul3 (dvec3& ret, const dvec3& v, const dmat4& m) noexcept
    {
        const double x = v.x * m.m00 + v.y * m.m10 + v.z * m.m20;
        const double y = v.x * m.m01 + v.y * m.m11 + v.z * m.m21;
        const double z = v.x * m.m02 + v.y * m.m12 + v.z * m.m22;
        ret.x = x; ret.y = y; ret.z = z; ret.w = 0.0;
        return ret;
    }

    dvec4& mul (dvec4& ret, const dmat4& m, const dvec4& v) noexcept
    {
        const double x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w;
        const double y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w;
        const double z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w;
        ret.x = x; ret.y = y; ret.z = z; ret.w = v.w;
        return ret;
    }

    dvec4& mul (dvec4& ret, const dvec4& v, const dmat4& m) noexcept
    {
        const double x = v.x * m.m00 + v.y * m.m10 + v.z * m.m20;
        const double y = v.x * m.m01 + v.y * m.m11 + v.z * m.m21;
        const double z = v.x * m.m02 + v.y * m.m12 + v.z * m.m22;
        const double w = v.x * m.m03 + v.y * m.m13 + v.z * m.m23 + v.w;
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    //==============================================================================
    quat& mul (quat& ret, const quat& a, const quat& b) noexcept
    {
        const float x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
        const float y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
        const float z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
        const float w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
        ret.x = x; ret.y = y; ret.z = z; ret.w = w;
        return ret;
    }

    vec3& mul (vec3& ret, const quat& q, const vec3& v) noexcept
    {
        const mat3 r = q.getMat3();
        const float x = r.m00 * v.x + r.m01 * v.y + r.m02 * v.z;
        const float y = r.m10 * v.x + r.m11 * v.y + r.m12 * v.z;
        const float z = r.m20 * v.x + r.m21 * v.y + r.m22 * v.z;
        ret.x = x; ret.y = y; ret.z = z;
        return ret;
    }

    vec3& mul (vec3& ret, const vec3& v, const quat& q) noexcept
    {
        const mat3 r = q.getMat3();
        return mul (ret, v, r);
    }

    dvec3& mul (dvec3& ret, const quat& q, const dvec3& v) noexcept
    {
        const double x = q.x, y = q.y, z = q.z, w = q.w;
        const double m00 = 1.0 - 2.0 * (y * y + z * z), m01 = 2.0 * (x * y - w * z), m02 = 2.0 * (x * z + w * y);
        const double m10 = 2.0 * (x * y + w * z), m11 = 1.0 - 2.0 * (x * x + z * z), m12 = 2.0 * (y * z - w * x);
        const double m20 = 2.0 * (x * z - w * y), m21 = 2.0 * (y * z + w * x), m22 = 1.0 - 2.0 * (x * x + y * y);
        const double rx = m00 * v.x + m01 * v.y + m02 * v.z;
        const double ry = m10 * v.x + m11 * v.y + m12 * v.z;
        const double rz = m20 * v.x + m21 * v.y + m22 * v.z;
        ret.x = rx; ret.y = ry; ret.z = rz; ret.w = 0.0;
        return ret;
    }

    dvec3& mul (dvec3& ret, const dvec3& v, const quat& q) noexcept
    {
        const quat c = inverse (q);
        return mul (ret, c, v);
    }

    quat& normalize (quat& ret, const quat& q) noexcept
    {
        const float r = rsqrt (dot (q, q));
        ret.x = q.x * r; ret.y = q.y * r; ret.z = q.z * r; ret.w = q.w * r;
        return ret;
    }

    quat& slerp (quat& ret, const quat& q0, const quat& q1, float k) noexcept
    {
        if (k <= 0.0f)
        {
            ret = q0;
            return ret;
        }

        if (k >= 1.0f)
        {
            ret = q1;
            return ret;
        }

        const float c = dot (q0, q1);
        const float a = std::fabs (c);
        float w0, w1;

        if (a < 0.999999f)
        {
            const float theta = std::acos (a);
            const float s = std::sin (theta);
            w0 = std::sin ((1.0f - k) * theta) / s;
            w1 = std::sin (k * theta) / s;
        }
        else
        {
            w0 = 1.0f - k;
            w1 = k;
        }

        if (c < 0.0f)
            w1 = -w1;

        const quat a0 = q0, a1 = q1;
        ret.x = a0.x * w0 + a1.x * w1;
        ret.y = a0.y * w0 + a1.y * w1;
        ret.z = a0.z * w0 + a1.z * w1;
        ret.w = a0.w * w0 + a1.w * w1;
        return ret;
    }

    float getAngle (const quat& q, const vec3& axis) noexcept
    {
        const vec3& v = axis;
        vec3 u;
        mul (u, q, v);

        vec3 n;
        normalize (n, v + u);
        const float d = dot (n, v);

        vec3 axisPart;
        float w;

        if (std::fabs (d) > mathEpsilon)
        {
            vec3 c;
            cross (c, n, v);
            const quat p (vec4 (c.x, c.y, c.z, d));
            quat r;
            mul (r, p, q);
            normalize (r, r);
            normalize (axisPart, vec3 (r.x, r.y, r.z));
            w = clampOf (r.w, -1.0f, 1.0f);
        }
        else
        {
            normalize (axisPart, vec3 (q.x, q.y, q.z));
            w = clampOf (q.w, -1.0f, 1.0f);
        }

        float angle = 2.0f * std::acos (w) * radToDeg;

        if (angle > 180.0f)
            angle -= 360.0f;

        return dot (v, axisPart) < 0.0f ? -angle : angle;
    }

    //==============================================================================
    mat3& transpose (mat3& ret, const mat3& m) noexcept
    {
        const mat3 s = m;
        ret.m00 = s.m00; ret.m01 = s.m10; ret.m02 = s.m20;
        ret.m10 = s.m01; ret.m11 = s.m11; ret.m12 = s.m21;
        ret.m20 = s.m02; ret.m21 = s.m12; ret.m22 = s.m22;
        return ret;
    }

    mat4& transpose (mat4& ret, const mat4& m) noexcept
    {
        __m128 c0 = _mm_load_ps (m.m), c1 = _mm_load_ps (m.m + 4), c2 = _mm_load_ps (m.m + 8), c3 = _mm_load_ps (m.m + 12);
        _MM_TRANSPOSE4_PS (c0, c1, c2, c3);
        _mm_store_ps (ret.m, c0);
        _mm_store_ps (ret.m + 4, c1);
        _mm_store_ps (ret.m + 8, c2);
        _mm_store_ps (ret.m + 12, c3);
        return ret;
    }

    mat4& transpose3 (mat4& ret, const mat4& m) noexcept
    {
        const mat4 s = m;
        ret = s;
        ret.m01 = s.m10; ret.m02 = s.m20;
        ret.m10 = s.m01; ret.m12 = s.m21;
        ret.m20 = s.m02; ret.m21 = s.m12;
        return ret;
    }

    float determinant (const mat3& m) noexcept
    {
        return m.m00 * (m.m11 * m.m22 - m.m21 * m.m12) - m.m01 * (m.m10 * m.m22 - m.m20 * m.m12)
             + m.m02 * (m.m10 * m.m21 - m.m20 * m.m11);
    }

    float determinant3 (const mat4& m) noexcept
    {
        return m.m00 * (m.m11 * m.m22 - m.m21 * m.m12) - m.m01 * (m.m10 * m.m22 - m.m20 * m.m12)
             + m.m02 * (m.m10 * m.m21 - m.m20 * m.m11);
    }

    double determinant (const dmat4& m) noexcept
    {
        return m.m00 * (m.m11 * m.m22 - m.m21 * m.m12) - m.m01 * (m.m10 * m.m22 - m.m20 * m.m12)
             + m.m02 * (m.m10 * m.m21 - m.m20 * m.m11);
    }

    //==============================================================================
    namespace
    {
        /** The adjugate of a 3 x 3 part times d, element by element; T is float or double. */
        template <typename T, typename M, typename R>
        void adjugate3 (R& ret, const M& m, T d) noexcept
        {
            const T r00 = (m.m11 * m.m22 - m.m21 * m.m12) * d;
            const T r10 = -(m.m10 * m.m22 - m.m12 * m.m20) * d;
            const T r20 = (m.m10 * m.m21 - m.m20 * m.m11) * d;
            const T r01 = -(m.m22 * m.m01 - m.m02 * m.m21) * d;
            const T r11 = (m.m00 * m.m22 - m.m20 * m.m02) * d;
            const T r21 = -(m.m00 * m.m21 - m.m20 * m.m01) * d;
            const T r02 = (m.m12 * m.m01 - m.m02 * m.m11) * d;
            const T r12 = -(m.m12 * m.m00 - m.m10 * m.m02) * d;
            const T r22 = (m.m11 * m.m00 - m.m10 * m.m01) * d;
            ret.m00 = r00; ret.m10 = r10; ret.m20 = r20;
            ret.m01 = r01; ret.m11 = r11; ret.m21 = r21;
            ret.m02 = r02; ret.m12 = r12; ret.m22 = r22;
        }
    }

    mat3& inverse (mat3& ret, const mat3& m) noexcept
    {
        return inverse (ret, m, determinant (m));
    }

    mat3& inverse (mat3& ret, const mat3& m, float det) noexcept
    {
        adjugate3<float> (ret, m, 1.0f / det);
        return ret;
    }

    mat4& inverse (mat4& ret, const mat4& m) noexcept
    {
        // Cramer's rule on four-lane registers. The same steps invert a matrix stored by rows or by
        // columns (the inverse of the transpose is the transpose of the inverse), so the result
        // comes out in the source's own layout.
        const float* src = m.m;
        __m128 tmp = _mm_setzero_ps(), row0, row1 = _mm_setzero_ps(), row2, row3 = _mm_setzero_ps();

        tmp = _mm_loadh_pi (_mm_loadl_pi (tmp, (const __m64*) (src)), (const __m64*) (src + 4));
        row1 = _mm_loadh_pi (_mm_loadl_pi (row1, (const __m64*) (src + 8)), (const __m64*) (src + 12));
        row0 = _mm_shuffle_ps (tmp, row1, 0x88);
        row1 = _mm_shuffle_ps (row1, tmp, 0xDD);
        tmp = _mm_loadh_pi (_mm_loadl_pi (tmp, (const __m64*) (src + 2)), (const __m64*) (src + 6));
        row3 = _mm_loadh_pi (_mm_loadl_pi (row3, (const __m64*) (src + 10)), (const __m64*) (src + 14));
        row2 = _mm_shuffle_ps (tmp, row3, 0x88);
        row3 = _mm_shuffle_ps (row3, tmp, 0xDD);

        __m128 minor0, minor1, minor2, minor3;

        tmp = _mm_mul_ps (row2, row3);
        tmp = _mm_shuffle_ps (tmp, tmp, 0xB1);
        minor0 = _mm_mul_ps (row1, tmp);
        minor1 = _mm_mul_ps (row0, tmp);
        tmp = _mm_shuffle_ps (tmp, tmp, 0x4E);
        minor0 = _mm_sub_ps (_mm_mul_ps (row1, tmp), minor0);
        minor1 = _mm_sub_ps (_mm_mul_ps (row0, tmp), minor1);
        minor1 = _mm_shuffle_ps (minor1, minor1, 0x4E);

        tmp = _mm_mul_ps (row1, row2);
        tmp = _mm_shuffle_ps (tmp, tmp, 0xB1);
        minor0 = _mm_add_ps (_mm_mul_ps (row3, tmp), minor0);
        minor3 = _mm_mul_ps (row0, tmp);
        tmp = _mm_shuffle_ps (tmp, tmp, 0x4E);
        minor0 = _mm_sub_ps (minor0, _mm_mul_ps (row3, tmp));
        minor3 = _mm_sub_ps (_mm_mul_ps (row0, tmp), minor3);
        minor3 = _mm_shuffle_ps (minor3, minor3, 0x4E);

        tmp = _mm_mul_ps (_mm_shuffle_ps (row1, row1, 0x4E), row3);
        tmp = _mm_shuffle_ps (tmp, tmp, 0xB1);
        row2 = _mm_shuffle_ps (row2, row2, 0x4E);
        minor0 = _mm_add_ps (_mm_mul_ps (row2, tmp), minor0);
        minor2 = _mm_mul_ps (row0, tmp);
        tmp = _mm_shuffle_ps (tmp, tmp, 0x4E);
        minor0 = _mm_sub_ps (minor0, _mm_mul_ps (row2, tmp));
        minor2 = _mm_sub_ps (_mm_mul_ps (row0, tmp), minor2);
        minor2 = _mm_shuffle_ps (minor2, minor2, 0x4E);

        tmp = _mm_mul_ps (row0, row1);
        tmp = _mm_shuffle_ps (tmp, tmp, 0xB1);
        minor2 = _mm_add_ps (_mm_mul_ps (row3, tmp), minor2);
        minor3 = _mm_sub_ps (_mm_mul_ps (row2, tmp), minor3);
        tmp = _mm_shuffle_ps (tmp, tmp, 0x4E);
        minor2 = _mm_sub_ps (_mm_mul_ps (row3, tmp), minor2);
        minor3 = _mm_sub_ps (minor3, _mm_mul_ps (row2, tmp));

        tmp = _mm_mul_ps (row0, row3);
        tmp = _mm_shuffle_ps (tmp, tmp, 0xB1);
        minor1 = _mm_sub_ps (minor1, _mm_mul_ps (row2, tmp));
        minor2 = _mm_add_ps (_mm_mul_ps (row1, tmp), minor2);
        tmp = _mm_shuffle_ps (tmp, tmp, 0x4E);
        minor1 = _mm_add_ps (_mm_mul_ps (row2, tmp), minor1);
        minor2 = _mm_sub_ps (minor2, _mm_mul_ps (row1, tmp));

        tmp = _mm_mul_ps (row0, row2);
        tmp = _mm_shuffle_ps (tmp, tmp, 0xB1);
        minor1 = _mm_add_ps (_mm_mul_ps (row3, tmp), minor1);
        minor3 = _mm_sub_ps (minor3, _mm_mul_ps (row1, tmp));
        tmp = _mm_shuffle_ps (tmp, tmp, 0x4E);
        minor1 = _mm_sub_ps (minor1, _mm_mul_ps (row3, tmp));
        minor3 = _mm_add_ps (_mm_mul_ps (row1, tmp), minor3);

        // The determinant, and its reciprocal from the estimate refined twice: e = 2e - det e^2.
        __m128 det = _mm_mul_ps (row0, minor0);
        det = _mm_add_ps (_mm_shuffle_ps (det, det, 0x4E), det);
        det = _mm_add_ss (_mm_shuffle_ps (det, det, 0xB1), det);
        __m128 e = _mm_rcp_ss (det);
        e = _mm_sub_ss (_mm_add_ss (e, e), _mm_mul_ss (det, _mm_mul_ss (e, e)));
        e = _mm_sub_ss (_mm_add_ss (e, e), _mm_mul_ss (det, _mm_mul_ss (e, e)));
        e = _mm_shuffle_ps (e, e, 0x00);

        _mm_store_ps (ret.m, _mm_mul_ps (e, minor0));
        _mm_store_ps (ret.m + 4, _mm_mul_ps (e, minor1));
        _mm_store_ps (ret.m + 8, _mm_mul_ps (e, minor2));
        _mm_store_ps (ret.m + 12, _mm_mul_ps (e, minor3));
        return ret;
    }

    mat4& inverse4 (mat4& ret, const mat4& m) noexcept
    {
        const mat4 s = m;
        const float e = s.m11 * s.m22 - s.m21 * s.m12;
        const float d = 1.0f / (e * s.m00 - (s.m10 * s.m22 - s.m20 * s.m12) * s.m01 + (s.m10 * s.m21 - s.m20 * s.m11) * s.m02);
        adjugate3<float> (ret, s, d);
        ret.m03 = -(ret.m00 * s.m03 + ret.m01 * s.m13 + ret.m02 * s.m23);
        ret.m13 = -(ret.m10 * s.m03 + ret.m11 * s.m13 + ret.m12 * s.m23);
        ret.m23 = -(ret.m20 * s.m03 + ret.m21 * s.m13 + ret.m22 * s.m23);
        ret.m30 = 0.0f;
        ret.m31 = 0.0f;
        ret.m32 = 0.0f;
        ret.m33 = 1.0f;
        return ret;
    }

    dmat4& inverse (dmat4& ret, const dmat4& m) noexcept
    {
        const dmat4 s = m;
        adjugate3<double> (ret, s, 1.0 / determinant (s));
        ret.m03 = -(ret.m00 * s.m03 + ret.m01 * s.m13 + ret.m02 * s.m23);
        ret.m13 = -(ret.m10 * s.m03 + ret.m11 * s.m13 + ret.m12 * s.m23);
        ret.m23 = -(ret.m20 * s.m03 + ret.m21 * s.m13 + ret.m22 * s.m23);
        return ret;
    }

    //==============================================================================
    namespace
    {
        /** The Gram-Schmidt basis of two columns in single precision. */
        void orthonormalBasis (const vec3& c0, const vec3& c1, vec3& x, vec3& y, vec3& z) noexcept
        {
            cross (z, c0, c1);
            cross (y, z, c0);
            float rx, ry, rz;
            sse::rsqrtRefined3 (dot (c0, c0), dot (y, y), dot (z, z), rx, ry, rz);
            x = c0 * rx;
            y = y * ry;
            z = z * rz;
        }
    }

    mat3& orthonormalize (mat3& ret, const mat3& m) noexcept
    {
        vec3 x, y, z;
        orthonormalBasis (m.getColumn (0), m.getColumn (1), x, y, z);
        ret.setColumn (0, x);
        ret.setColumn (1, y);
        ret.setColumn (2, z);
        return ret;
    }

    mat4& orthonormalize (mat4& ret, const mat4& m) noexcept
    {
        vec3 x, y, z;
        orthonormalBasis (m.getColumn3 (0), m.getColumn3 (1), x, y, z);
        const vec4 t = m.getColumn (3);
        ret.setColumn (0, vec4 (x, 0.0f));
        ret.setColumn (1, vec4 (y, 0.0f));
        ret.setColumn (2, vec4 (z, 0.0f));
        ret.setColumn (3, t);
        return ret;
    }

    dmat4& orthonormalize (dmat4& ret, const dmat4& m) noexcept
    {
        const dvec3 c0 = m.getColumn3 (0), c1 = m.getColumn3 (1);
        dvec3 x, y, z;
        cross (z, c0, c1);
        cross (y, z, c0);
        normalize (x, c0);
        normalize (y, y);
        normalize (z, z);
        const dvec3 t = m.getTranslate();
        ret.m00 = x.x; ret.m10 = x.y; ret.m20 = x.z;
        ret.m01 = y.x; ret.m11 = y.y; ret.m21 = y.z;
        ret.m02 = z.x; ret.m12 = z.y; ret.m22 = z.z;
        ret.setTranslate (t);
        return ret;
    }

    //==============================================================================
    mat4& rotateX (mat4& ret, float angle) noexcept
    {
        float s, c;
        sincos (angle * degToRad, s, c);
        ret = mat4_identity;
        ret.m11 = c; ret.m21 = s; ret.m12 = -s; ret.m22 = c;
        return ret;
    }

    mat4& rotateY (mat4& ret, float angle) noexcept
    {
        float s, c;
        sincos (angle * degToRad, s, c);
        ret = mat4_identity;
        ret.m00 = c; ret.m20 = -s; ret.m02 = s; ret.m22 = c;
        return ret;
    }

    mat4& rotateZ (mat4& ret, float angle) noexcept
    {
        float s, c;
        sincos (angle * degToRad, s, c);
        ret = mat4_identity;
        ret.m00 = c; ret.m10 = s; ret.m01 = -s; ret.m11 = c;
        return ret;
    }

    mat3& rotateX (mat3& ret, float angle) noexcept
    {
        float s, c;
        sincos (angle * degToRad, s, c);
        ret.setIdentity();
        ret.m11 = c; ret.m21 = s; ret.m12 = -s; ret.m22 = c;
        return ret;
    }

    mat3& rotateY (mat3& ret, float angle) noexcept
    {
        float s, c;
        sincos (angle * degToRad, s, c);
        ret.setIdentity();
        ret.m00 = c; ret.m20 = -s; ret.m02 = s; ret.m22 = c;
        return ret;
    }

    namespace
    {
        template <typename M>
        void setAxisRotation (M& ret, const vec3& axis, float angle) noexcept
        {
            vec3 n;
            normalize (n, axis);
            float s, c;
            sincos (angle * degToRad, s, c);
            const float k = 1.0f - c, x = n.x, y = n.y, z = n.z;
            ret.m00 = x * x * k + c;     ret.m10 = x * y * k + z * s; ret.m20 = x * z * k - y * s;
            ret.m01 = x * y * k - z * s; ret.m11 = y * y * k + c;     ret.m21 = y * z * k + x * s;
            ret.m02 = x * z * k + y * s; ret.m12 = y * z * k - x * s; ret.m22 = z * z * k + c;
        }
    }

    mat4& rotate (mat4& ret, const vec3& axis, float angle) noexcept
    {
        ret = mat4_identity;
        setAxisRotation (ret, axis, angle);
        return ret;
    }

    mat3& rotate (mat3& ret, const vec3& axis, float angle) noexcept
    {
        setAxisRotation (ret, axis, angle);
        return ret;
    }

    mat4& scale (mat4& ret, const vec3& v) noexcept
    {
        ret = mat4_identity;
        ret.m00 = v.x; ret.m11 = v.y; ret.m22 = v.z;
        return ret;
    }

    mat3& scale (mat3& ret, const vec3& v) noexcept
    {
        ret.setZero();
        ret.m00 = v.x; ret.m11 = v.y; ret.m22 = v.z;
        return ret;
    }

    mat4& translate (mat4& ret, const vec3& v) noexcept
    {
        ret = mat4_identity;
        ret.setTranslate (v);
        return ret;
    }

    dmat4& translate (dmat4& ret, const dvec3& v) noexcept
    {
        ret = dmat4_identity;
        ret.setTranslate (v);
        return ret;
    }

    dmat4& translate (dmat4& ret, double x, double y, double z) noexcept
    {
        return translate (ret, dvec3 (x, y, z));
    }

    dmat4& rotation (dmat4& ret, const dmat4& m) noexcept
    {
        ret = m;
        ret.setTranslate (dvec3_zero);
        return ret;
    }

    mat3& skew (mat3& ret, const vec3& v) noexcept
    {
        ret.m00 = 0.0f;  ret.m10 = v.z;   ret.m20 = -v.y;
        ret.m01 = -v.z;  ret.m11 = 0.0f;  ret.m21 = v.x;
        ret.m02 = v.y;   ret.m12 = -v.x;  ret.m22 = 0.0f;
        return ret;
    }

    mat3& cross (mat3& ret, const vec3& v, const mat3& m) noexcept
    {
        const vec3 c0 = m.getColumn (0), c1 = m.getColumn (1), c2 = m.getColumn (2);
        ret.setColumn (0, cross (v, c0));
        ret.setColumn (1, cross (v, c1));
        ret.setColumn (2, cross (v, c2));
        return ret;
    }

    mat3& cross (mat3& ret, const mat3& m, const vec3& v) noexcept
    {
        const vec3 c0 = m.getColumn (0), c1 = m.getColumn (1), c2 = m.getColumn (2);
        ret.setColumn (0, c1 * v.z - c2 * v.y);
        ret.setColumn (1, c2 * v.x - c0 * v.z);
        ret.setColumn (2, c0 * v.y - c1 * v.x);
        return ret;
    }

    //==============================================================================
    void decompose (const dmat4& m, dvec3& position, quat& rotation, vec3& scale) noexcept
    {
        vec3 singlePosition;
        decomposeTransform (mat4 (m), singlePosition, rotation, scale);
        position = m.getTranslate();
    }

    dmat4& compose (dmat4& ret, const dvec3& position, const quat& rotation, const vec3& scale) noexcept
    {
        const mat3 r = rotation.getMat3();
        ret = dmat4 (r, position);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                ret.m[3 * j + i] = (double) (r (i, j) * scale[j]);
        return ret;
    }

    dmat4& lerp (dmat4& ret, const dmat4& m0, const dmat4& m1, double k) noexcept
    {
        dvec3 p0, p1;
        quat r0, r1;
        vec3 s0, s1;
        decompose (m0, p0, r0, s0);
        decompose (m1, p1, r1, s1);

        dvec3 p;
        quat r;
        lerp (p, p0, p1, k);
        slerp (r, r0, r1, (float) k);
        const vec3 s = lerp (s0, s1, (float) k);
        return compose (ret, p, r, s);
    }

    mat4& lerp (mat4& ret, const mat4& m0, const mat4& m1, float k) noexcept
    {
        vec3 p0, p1, s0, s1;
        quat r0, r1;
        decomposeTransform (m0, p0, r0, s0);
        decomposeTransform (m1, p1, r1, s1);

        quat r;
        slerp (r, r0, r1, k);
        const vec3 p = lerp (p0, p1, k);
        const vec3 s = lerp (s0, s1, k);
        const mat3 rm = r.getMat3();

        for (int j = 0; j < 3; ++j)
            ret.setColumn (j, vec4 (rm.getColumn (j) * s[j], 0.0f));

        ret.setColumn (3, vec4 (p, 1.0f));
        return ret;
    }

    //==============================================================================
    mat3& jacobi (mat3& ret, const mat3& m, mat3& v) noexcept
    {
        constexpr int maxPasses = 50;

        mat3 a = m;
        mat3 rotation = mat3_identity;
        float best = mathInfinity;

        for (int pass = 0; pass < maxPasses; ++pass)
        {
            int p = 0, q = 1;
            float largest = std::fabs (a (0, 1));
            const int candidates[5][2] = { { 0, 2 }, { 1, 0 }, { 1, 2 }, { 2, 0 }, { 2, 1 } };

            for (const auto& c : candidates)
            {
                if (std::fabs (a (c[0], c[1])) > largest)
                {
                    largest = std::fabs (a (c[0], c[1]));
                    p = c[0];
                    q = c[1];
                }
            }

            float c = 1.0f, s = 0.0f;

            if (std::fabs (a (p, q)) > mathEpsilon)
            {
                const float theta = (a (q, q) - a (p, p)) / (2.0f * a (p, q));
                const float sign = theta < 0.0f ? -1.0f : 1.0f;
                const float t = sign / (std::fabs (theta) + std::sqrt (theta * theta + 1.0f));
                c = rsqrt (t * t + 1.0f);
                s = t * c;
            }

            mat3 j = mat3_identity;
            j (p, p) = c;
            j (q, q) = c;
            j (p, q) = s;
            j (q, p) = -s;

            mat3 jt, tmp;
            transpose (jt, j);
            rotation = rotation * j;
            mul (tmp, jt, a);
            mul (a, tmp, j);

            const float sum = a (0, 1) * a (0, 1) + a (0, 2) * a (0, 2) + a (1, 0) * a (1, 0)
                            + a (1, 2) * a (1, 2) + a (2, 0) * a (2, 0) + a (2, 1) * a (2, 1);

            if (sum >= best)
                break;

            best = sum;
        }

        ret = a;
        v = rotation;
        return ret;
    }
}
