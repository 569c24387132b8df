#include "engine/core/Controls.h"

namespace kvn
{
    namespace
    {
        const char* const typeNames[Controls::numTypeNames] = { "ControlsApp", "ControlsDummy" };

        // The application's controls are built by the engine object, so only the dummy ones
        // have a creator.
        const FactoryCreator<Controls, ControlsDummy> createControlsDummy (Controls::CONTROLS_DUMMY);
    }

    Controls::Controls (int typeId) noexcept
        : type (typeId)
    {
    }

    Controls::~Controls() = default;

    const char* Controls::getTypeName() const noexcept
    {
        return getTypeName (type);
    }

    const char* Controls::getTypeName (int typeId) noexcept
    {
        return (unsigned) typeId < (unsigned) numTypeNames ? typeNames[typeId] : nullptr;
    }
}
