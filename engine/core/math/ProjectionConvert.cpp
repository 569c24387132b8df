#include "engine/core/math/ProjectionConvert.h"
#include "engine/core/math/MatrixOps.h"

namespace kvn
{
    ProjectionConverter convertProjection = projectionIdentity;

    namespace
    {
        /** Maps clip depth z to 0.5 z + 0.5 w, leaving x, y and w. */
        constexpr mat4 depth01 (1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 0.5f, 0,  0, 0, 0.5f, 1);
    }

    const mat4& projectionIdentity (const mat4& projection, int, int) noexcept
    {
        return projection;
    }

    const mat4& projectionDepth01 (const mat4& projection, int, int) noexcept
    {
        // One result per thread: the render thread is the only caller, and a second thread that
        // called anyway would not see its matrix overwritten.
        thread_local mat4 result;
        return mul (result, depth01, projection);
    }

    const mat4& projectionDepth01HalfPixel (const mat4& projection, int width, int height) noexcept
    {
        thread_local mat4 converted;
        thread_local mat4 result;
        mul (converted, depth01, projection);

        mat4 shift = mat4_identity;
        shift.m03 = -1.0f / (float) width;
        shift.m13 = 1.0f / (float) height;
        return mul (result, shift, converted);
    }

    void setDepth01Projection() noexcept
    {
        convertProjection = projectionDepth01;
    }

    void getProjectionRange (const mat4& p, float& znear, float& zfar) noexcept
    {
        if (std::fabs (p.m32 + 1.0f) < mathEpsilon)
        {
            znear = p.m23 / (p.m22 - 1.0f);
            zfar = p.m23 / (p.m22 + 1.0f);
        }
        else
        {
            znear = (p.m23 + 1.0f) / p.m22;
            zfar = (p.m23 - 1.0f) / p.m22;
        }
    }

    mat4& getSymmetricProjection (mat4& ret, const mat4& p) noexcept
    {
        const float r = (p.m02 + 1.0f) / p.m00;
        const float l = r - 2.0f / p.m00;
        const float t = (p.m12 + 1.0f) / p.m11;
        const float b = t - 2.0f / p.m11;
        const float m22 = p.m22, m23 = p.m23;

        ret = mat4_zero;
        ret.m00 = 1.0f / maxOf (std::fabs (r), std::fabs (l));
        ret.m11 = 1.0f / maxOf (std::fabs (t), std::fabs (b));
        ret.m22 = m22;
        ret.m23 = m23;
        ret.m32 = -1.0f;
        return ret;
    }

    mat4& clipProjection (mat4& ret, const mat4& projection, const vec4& plane) noexcept
    {
        vec4 c;
        mul (c, plane, inverse (projection));

        const int k = (int) std::fabs (c.z);
        if (k != 0)
        {
            const auto divisor = (float) k;
            c = vec4 (c.x / divisor, c.y / divisor, c.z / divisor, c.w / divisor);
        }

        vec4 row (c.x, c.y, c.z, c.w - 1.0f);
        if (c.z < 0.0f)
            row = -row;

        mat4 f = mat4_identity;
        f.setRow (2, row);
        const mat4 p = projection;
        return mul (ret, f, p);
    }

    mat4& reflection (mat4& ret, const vec4& plane) noexcept
    {
        const float x = plane.x, y = plane.y, z = plane.z, w = plane.w;
        ret.setColumn (0, vec4 (1.0f - 2.0f * x * x, -2.0f * x * y, -2.0f * x * z, 0.0f));
        ret.setColumn (1, vec4 (-2.0f * x * y, 1.0f - 2.0f * y * y, -2.0f * y * z, 0.0f));
        ret.setColumn (2, vec4 (-2.0f * x * z, -2.0f * y * z, 1.0f - 2.0f * z * z, 0.0f));
        ret.setColumn (3, vec4 (-2.0f * x * w, -2.0f * y * w, -2.0f * z * w, 1.0f));
        return ret;
    }
}
