#pragma once

#include "engine/core/Factory.h"

#include <cstdint>

namespace kvn
{
    /** Root of the input controls family as the factory registry needs it. The application's
        controls object is built by the engine object and dummy controls directly by scripts,
        so the family has a creator table but no creation function. The engine object's
        subsystem extends this class.
    */
    class Controls : public Factory<Controls>
    {
    public:
        /** Type ids; the script constants of the same names have these values. The last three
            name kinds of controls that have no class here. */
        enum Type
        {
            CONTROLS_APP = 0,
            CONTROLS_DUMMY,
            CONTROLS_SIXAXIS,
            CONTROLS_XPAD360,
            CONTROLS_JOYSTICK
        };

        /** Number of names in the type-name table. */
        static constexpr int numTypeNames = 2;

        /** Stores the type id of the concrete class. */
        explicit Controls (int type) noexcept;

        virtual ~Controls();

        Controls (const Controls&) = delete;
        Controls& operator= (const Controls&) = delete;

        int getType() const noexcept            { return type; }
        const char* getTypeName() const noexcept;

        /** The class name of a type id, or null when the table has none. */
        static const char* getTypeName (int type) noexcept;

    private:
        std::int32_t type;
    };

    /** Controls that take no input; scripts make them for players driven by code. A minimal
        class until the engine object's subsystem builds it. */
    class ControlsDummy : public Controls
    {
    public:
        ControlsDummy() noexcept : Controls (CONTROLS_DUMMY) {}
    };
}
