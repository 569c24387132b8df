#pragma once

#include "engine/core/Factory.h"

#include <cstdint>

namespace kvn
{
    /** Root of the collision shape family as the factory registry needs it: the type id that every
        concrete class passes to its constructor, its name, and creation by id or by name.
        The collision shape subsystem extends this class; the registry's part stays as it is.
    */
    class Shape : public Factory<Shape>
    {
    public:
        /** Type ids; the script constants of the same names have these values. */
        enum Type
        {
            SHAPE_SPHERE = 0,
            SHAPE_CAPSULE,
            SHAPE_CYLINDER,
            SHAPE_BOX,
            SHAPE_CONVEX,
            NUM_SHAPES
        };

        /** Stores the type id of the concrete class. */
        explicit Shape (int type) noexcept;

        virtual ~Shape();

        Shape (const Shape&) = delete;
        Shape& operator= (const Shape&) = delete;

        int getType() const noexcept            { return type; }
        const char* getTypeName() const noexcept;

        /** The class name of a type id, or null outside the family. */
        static const char* getTypeName (int type) noexcept;

        /** A new object of the type id; logs and gives null for an unknown id. */
        static Shape* createShape (int type);

        /** A new object of the class name (exact, case-sensitive); logs and gives null for an unknown name. */
        static Shape* createShape (const char* name);

    private:
        std::int8_t type;
    };
}
