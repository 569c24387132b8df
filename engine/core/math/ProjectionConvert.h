#pragma once

#include "engine/core/math/MathTypes.h"

/*  Functions around the engine's projection convention (clip depth from -w at the near plane to
    +w at the far plane): the replaceable conversion to what the active render back end expects,
    near and far distances read back from a projection, a symmetric projection enclosing an
    off-centre one, oblique near-plane clipping and the reflection matrix of a plane.

    Planes are vec4 (unit normal x, y, z and the distance term w of x px + y py + z pz + w = 0).
*/
namespace kvn
{
    /** A projection conversion: returns a reference to a matrix the function keeps, valid until the
        next call on the same thread. */
    using ProjectionConverter = const mat4& (*) (const mat4& projection, int width, int height);

    /** The conversion the renderer passes every projection through; starts as projectionIdentity. */
    extern ProjectionConverter convertProjection;

    /** Returns its argument unchanged. */
    const mat4& projectionIdentity (const mat4& projection, int width, int height) noexcept;

    /** Depth from -w..w to 0..w; the sizes are ignored. */
    const mat4& projectionDepth01 (const mat4& projection, int width, int height) noexcept;

    /** As projectionDepth01, then shifted half a pixel left and up. */
    const mat4& projectionDepth01HalfPixel (const mat4& projection, int width, int height) noexcept;

    /** Makes projectionDepth01 the current conversion. */
    void setDepth01Projection() noexcept;

    /** The near and far distances of a perspective or orthographic projection. */
    void getProjectionRange (const mat4& projection, float& znear, float& zfar) noexcept;

    /** A symmetric perspective projection covering an off-centre one, with the same near and far planes. */
    mat4& getSymmetricProjection (mat4& ret, const mat4& projection) noexcept;

    /** The projection with its near plane replaced by the given plane (oblique near-plane clipping). */
    mat4& clipProjection (mat4& ret, const mat4& projection, const vec4& plane) noexcept;

    /** The matrix that mirrors points in the plane. */
    mat4& reflection (mat4& ret, const vec4& plane) noexcept;
}
