#pragma once

namespace kvn
{
    /** A four-component vector of the 3D engine, as the timeline's texture operations take
        their colours from scripts (x, y, z, w: red, green, blue, alpha on a 0 to 255 scale).

        A stand-in for the engine's own vector type, which the engine's base library replaces.
    */
    struct vec4
    {
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    };
}
