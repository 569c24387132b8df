#pragma once

#include "engine/core/Factory.h"

#include <cstdint>

namespace kvn
{
    /** Root of the physics joint family as the factory registry needs it: the type id that every
        concrete class passes to its constructor, its name, and creation by id or by name.
        The physics joint subsystem extends this class; the registry's part stays as it is.
    */
    class Joint : public Factory<Joint>
    {
    public:
        /** Type ids; the script constants of the same names have these values. */
        enum Type
        {
            JOINT_FIXED = 0,
            JOINT_BALL,
            JOINT_HINGE,
            JOINT_PRISMATIC,
            JOINT_CYLINDRICAL,
            JOINT_SUSPENSION,
            JOINT_WHEEL,
            JOINT_PARTICLES,
            JOINT_RAIL,
            NUM_JOINTS
        };

        /** Stores the type id of the concrete class. */
        explicit Joint (int type) noexcept;

        virtual ~Joint();

        Joint (const Joint&) = delete;
        Joint& operator= (const Joint&) = delete;

        int getType() const noexcept            { return type; }
        const char* getTypeName() const noexcept;

        /** The class name of a type id, or null outside the family. */
        static const char* getTypeName (int type) noexcept;

        /** A new object of the type id; logs and gives null for an unknown id. */
        static Joint* createJoint (int type);

        /** A new object of the class name (exact, case-sensitive); logs and gives null for an unknown name. */
        static Joint* createJoint (const char* name);

    private:
        std::int8_t type;
    };
}
