#include "engine/core/math/MathTypes.h"
#include "engine/core/math/MatrixOps.h"

namespace kvn
{
    //==============================================================================
    namespace
    {
        std::uint32_t floatBits (float x) noexcept
        {
            std::uint32_t bits;
            std::memcpy (&bits, &x, sizeof (bits));
            return bits;
        }

        float bitsFloat (std::uint32_t bits) noexcept
        {
            float x;
            std::memcpy (&x, &bits, sizeof (x));
            return x;
        }
    }

    float log2Fast (float x) noexcept
    {
        const std::uint32_t bits = floatBits (x);
        const auto exponent = (float) ((int) ((bits >> 23) & 255) - 127);
        const float m = bitsFloat ((bits & 0x007fffffu) | 0x3f800000u);
        const float p = ((((0.31821337f - 0.034436006f * m) * m - 1.2315303f) * m + 2.5988452f) * m - 3.324199f) * m + 3.11579f;
        return p * (m - 1.0f) + exponent;
    }

    float exp2Fast (float x) noexcept
    {
        const auto i = (int) (x - 0.5f);
        const float f = x - (float) i;
        const float p = ((((0.0018775767f * f + 0.00898934f) * f + 0.055826318f) * f + 0.24015361f) * f + 0.6931531f) * f + 0.99999994f;
        return p * bitsFloat ((std::uint32_t) (i + 127) << 23);
    }

    float acosFast (float x) noexcept
    {
        const float p = ((((((0.0066700899f - 0.0012624911f * x) * x - 0.0170881264f) * x + 0.0308918804f) * x
                           - 0.0501743034f) * x + 0.0889789909f) * x - 0.214598805f) * x + 1.57079625f;
        return std::sqrt (1.0f - x) * p;
    }

    float bezier (const vec4& p, float k) noexcept
    {
        const float u = 1.0f - k;
        return 3.0f * (k * k * u * p.z + u * u * k * p.y) + u * u * u * p.x + k * k * k * p.w;
    }

    double bezier (const dvec4& p, float k) noexcept
    {
        const float u = 1.0f - k;
        const float w0 = u * u * u, w1 = 3.0f * u * u * k, w2 = 3.0f * k * k * u, w3 = k * k * k;
        return (double) w0 * p.x + (double) w1 * p.y + (double) w2 * p.z + (double) w3 * p.w;
    }

    //==============================================================================
    int compare (const mat4& a, const mat4& b) noexcept
    {
        for (int i = 0; i < 16; ++i)
            if (! (std::fabs (a.m[i] - b.m[i]) < mathEpsilon))
                return 0;

        return 1;
    }

    int compare (const mat4& a, const mat4& b, float epsilon) noexcept
    {
        for (int i = 0; i < 16; ++i)
            if (! (std::fabs (a.m[i] - b.m[i]) < (std::fabs (a.m[i]) + std::fabs (b.m[i]) + 1.0f) * epsilon))
                return 0;

        return 1;
    }

    int compare (const dmat4& a, const dmat4& b) noexcept
    {
        for (int i = 0; i < 12; ++i)
            if (! (std::fabs (a.m[i] - b.m[i]) < mathEpsilonD))
                return 0;

        return 1;
    }

    int compare (const dmat4& a, const dmat4& b, double epsilon) noexcept
    {
        for (int i = 0; i < 12; ++i)
            if (! (std::fabs (a.m[i] - b.m[i]) < (std::fabs (a.m[i]) + std::fabs (b.m[i]) + 1.0) * epsilon))
                return 0;

        return 1;
    }

    //==============================================================================
    // Conversions between the types.
    mat3::mat3 (const mat4& s) noexcept
    {
        for (int i = 0; i < 12; ++i)
            m[i] = s.m[i];
    }

    mat3::mat3 (const dmat4& s) noexcept
        : m { (float) s.m00, (float) s.m10, (float) s.m20, 0.0f,
              (float) s.m01, (float) s.m11, (float) s.m21, 0.0f,
              (float) s.m02, (float) s.m12, (float) s.m22, 0.0f }
    {
    }

    void mat3::setIdentity() noexcept
    {
        m00 = 1.0f; m10 = 0.0f; m20 = 0.0f;
        m01 = 0.0f; m11 = 1.0f; m21 = 0.0f;
        m02 = 0.0f; m12 = 0.0f; m22 = 1.0f;
    }

    void mat3::setZero() noexcept
    {
        m00 = m10 = m20 = 0.0f;
        m01 = m11 = m21 = 0.0f;
        m02 = m12 = m22 = 0.0f;
    }

    mat4::mat4 (const mat3& s) noexcept
        : m { s.m00, s.m10, s.m20, 0.0f, s.m01, s.m11, s.m21, 0.0f, s.m02, s.m12, s.m22, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }
    {
    }

    mat4::mat4 (const mat3& s, const vec3& t) noexcept
        : m { s.m00, s.m10, s.m20, 0.0f, s.m01, s.m11, s.m21, 0.0f, s.m02, s.m12, s.m22, 0.0f, t.x, t.y, t.z, 1.0f }
    {
    }

    mat4::mat4 (const dmat4& s) noexcept
        : m { (float) s.m00, (float) s.m10, (float) s.m20, 0.0f,
              (float) s.m01, (float) s.m11, (float) s.m21, 0.0f,
              (float) s.m02, (float) s.m12, (float) s.m22, 0.0f,
              (float) s.m03, (float) s.m13, (float) s.m23, 1.0f }
    {
    }

    mat4::mat4 (const quat& q) noexcept : mat4 (q.getMat3()) {}

    mat4::mat4 (const quat& q, const vec3& t) noexcept : mat4 (q.getMat3(), t) {}

    vec4 mat4::getRow (int i) const noexcept      { return vec4 (m[i], m[i + 4], m[i + 8], m[i + 12]); }
    vec4 mat4::getColumn (int i) const noexcept   { return vec4 (m[4 * i], m[4 * i + 1], m[4 * i + 2], m[4 * i + 3]); }

    void mat4::setIdentity() noexcept
    {
        *this = mat4_identity;
    }

    dmat4::dmat4 (const mat4& s) noexcept
        : m { s.m00, s.m10, s.m20, s.m01, s.m11, s.m21, s.m02, s.m12, s.m22, s.m03, s.m13, s.m23 }
    {
    }

    dmat4::dmat4 (const mat3& s, const dvec3& t) noexcept
        : m { s.m00, s.m10, s.m20, s.m01, s.m11, s.m21, s.m02, s.m12, s.m22, t.x, t.y, t.z }
    {
    }

    dmat4::dmat4 (const quat& q) noexcept : dmat4 (q.getMat3(), dvec3_zero) {}

    dmat4::dmat4 (const quat& q, const dvec3& t) noexcept : dmat4 (q.getMat3(), t) {}

    //==============================================================================
    // Quaternions.
    quat::quat (const mat3& m) noexcept     { *this = m.getQuat(); }
    quat::quat (const mat4& m) noexcept     { *this = mat3 (m).getQuat(); }
    quat::quat (const dmat4& m) noexcept    { *this = mat3 (m).getQuat(); }

    void quat::set (const vec3& axis, float angle) noexcept
    {
        vec3 n;
        normalize (n, axis);
        float s, c;
        sincos (angle * degToRad * 0.5f, s, c);
        x = n.x * s;
        y = n.y * s;
        z = n.z * s;
        w = c;
    }

    void quat::set (float axisX, float axisY, float axisZ, float angle) noexcept
    {
        set (vec3 (axisX, axisY, axisZ), angle);
    }

    void quat::set (float angleX, float angleY, float angleZ) noexcept
    {
        float sa, ca, sb, cb, sc, cc;
        sincos (angleX * degToRad * 0.5f, sa, ca);
        sincos (angleY * degToRad * 0.5f, sb, cb);
        sincos (angleZ * degToRad * 0.5f, sc, cc);
        x = sb * ca * sc + cb * sa * cc;
        y = sb * ca * cc - cb * sa * sc;
        z = cb * ca * sc + sb * sa * cc;
        w = cb * ca * cc - sb * sa * sc;
    }

    mat3 quat::getMat3() const noexcept
    {
        const float x2 = x + x, y2 = y + y, z2 = z + z;
        const float xx = x * x2, yy = y * y2, zz = z * z2;
        const float xy = x * y2, xz = x * z2, yz = y * z2;
        const float wx = w * x2, wy = w * y2, wz = w * z2;

        mat3 r;
        r.m00 = 1.0f - yy - zz; r.m01 = xy - wz;        r.m02 = xz + wy;
        r.m10 = xy + wz;        r.m11 = 1.0f - xx - zz; r.m12 = yz - wx;
        r.m20 = xz - wy;        r.m21 = yz + wx;        r.m22 = 1.0f - xx - yy;
        return r;
    }

    void quat::getAxisAngle (vec3& axis, float& angle) const noexcept
    {
        const float r = rsqrt (x * x + y * y + z * z);
        axis.x = x * r;
        axis.y = y * r;
        axis.z = z * r;
        angle = 2.0f * std::acos (clampOf (w, -1.0f, 1.0f)) * radToDeg;

        if (angle > 180.0f)
            angle -= 360.0f;
    }

    quat mat3::getQuat() const noexcept
    {
        quat q;
        const float trace = m00 + m11 + m22;

        if (trace > 0.0f)
        {
            const float s = std::sqrt (trace + 1.0f);
            const float f = 0.5f / s;
            q.w = 0.5f * s;
            q.x = (m21 - m12) * f;
            q.y = (m02 - m20) * f;
            q.z = (m10 - m01) * f;
            return q;
        }

        const int i = m11 > m00 ? 1 : 0;
        const float mii = i == 0 ? m00 : m11;

        if (m22 > mii)
        {
            const float s = std::sqrt (m22 - m00 - m11 + 1.0f);
            const float f = 0.5f / s;
            q.z = 0.5f * s;
            q.x = (m02 + m20) * f;
            q.y = (m12 + m21) * f;
            q.w = (m10 - m01) * f;
        }
        else if (i == 0)
        {
            const float s = std::sqrt (m00 - m11 - m22 + 1.0f);
            const float f = 0.5f / s;
            q.x = 0.5f * s;
            q.y = (m01 + m10) * f;
            q.z = (m02 + m20) * f;
            q.w = (m21 - m12) * f;
        }
        else
        {
            const float s = std::sqrt (m11 - m00 - m22 + 1.0f);
            const float f = 0.5f / s;
            q.y = 0.5f * s;
            q.x = (m01 + m10) * f;
            q.z = (m12 + m21) * f;
            q.w = (m02 - m20) * f;
        }

        return q;
    }
}
