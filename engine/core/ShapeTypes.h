#pragma once

#include "engine/core/Shape.h"

namespace kvn
{
    /*  Minimal classes of every creatable collision shape kind: each passes its own type id to
        Shape. The collision shape subsystem replaces each one with the real class (and moves its
        creator next to it).
    */

    class ShapeSphere : public Shape
    {
    public:
        ShapeSphere() noexcept : Shape (SHAPE_SPHERE) {}
    };

    class ShapeCapsule : public Shape
    {
    public:
        ShapeCapsule() noexcept : Shape (SHAPE_CAPSULE) {}
    };

    class ShapeCylinder : public Shape
    {
    public:
        ShapeCylinder() noexcept : Shape (SHAPE_CYLINDER) {}
    };

    class ShapeBox : public Shape
    {
    public:
        ShapeBox() noexcept : Shape (SHAPE_BOX) {}
    };

    class ShapeConvex : public Shape
    {
    public:
        ShapeConvex() noexcept : Shape (SHAPE_CONVEX) {}
    };
}
