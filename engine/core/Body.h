#pragma once

#include "engine/core/Factory.h"

#include <cstdint>

namespace kvn
{
    /** Root of the physics body family as the factory registry needs it: the type id that every
        concrete class passes to its constructor, its name, and creation by id or by name.
        The physics body subsystem extends this class; the registry's part stays as it is.
    */
    class Body : public Factory<Body>
    {
    public:
        /** Type ids; the script constants of the same names have these values. */
        enum Type
        {
            BODY_DUMMY = 0,
            BODY_RIGID,
            BODY_RAGDOLL,
            BODY_FRACTURE,
            BODY_ROPE,
            BODY_CLOTH,
            BODY_WATER,
            BODY_RAIL,
            NUM_BODIES
        };

        /** Stores the type id of the concrete class. */
        explicit Body (int type) noexcept;

        virtual ~Body();

        Body (const Body&) = delete;
        Body& operator= (const Body&) = delete;

        int getType() const noexcept            { return type; }
        const char* getTypeName() const noexcept;

        /** The class name of a type id, or null outside the family. */
        static const char* getTypeName (int type) noexcept;

        /** A new object of the type id; logs and gives null for an unknown id. */
        static Body* createBody (int type);

        /** A new object of the class name (exact, case-sensitive); logs and gives null for an unknown name. */
        static Body* createBody (const char* name);

    private:
        std::int8_t type;
    };
}
