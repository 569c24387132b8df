#include "engine/core/Shape.h"
#include "engine/core/ShapeTypes.h"
#include "engine/core/Log.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        const char* const typeNames[Shape::NUM_SHAPES] = {
            "ShapeSphere",
            "ShapeCapsule",
            "ShapeCylinder",
            "ShapeBox",
            "ShapeConvex"
        };

        // One creator per class; each fills its slot of the table while the program starts.
        const FactoryCreator<Shape, ShapeSphere> createShapeSphere (Shape::SHAPE_SPHERE);
        const FactoryCreator<Shape, ShapeCapsule> createShapeCapsule (Shape::SHAPE_CAPSULE);
        const FactoryCreator<Shape, ShapeCylinder> createShapeCylinder (Shape::SHAPE_CYLINDER);
        const FactoryCreator<Shape, ShapeBox> createShapeBox (Shape::SHAPE_BOX);
        const FactoryCreator<Shape, ShapeConvex> createShapeConvex (Shape::SHAPE_CONVEX);
    }

    Shape::Shape (int typeId) noexcept
        : type ((std::int8_t) typeId)
    {
    }

    Shape::~Shape() = default;

    const char* Shape::getTypeName() const noexcept
    {
        return getTypeName (type);
    }

    const char* Shape::getTypeName (int typeId) noexcept
    {
        return (unsigned) typeId < (unsigned) NUM_SHAPES ? typeNames[typeId] : nullptr;
    }

    Shape* Shape::createShape (int typeId)
    {
        const FactoryCreatorBase<Shape>* creator = (unsigned) typeId < (unsigned) NUM_SHAPES ? getCreator (typeId) : nullptr;

        if (creator == nullptr)
        {
            Log::error ("Shape::createShape(): unknown shape type %d\n", typeId);
            return nullptr;
        }

        return creator->create();
    }

    Shape* Shape::createShape (const char* name)
    {
        if (name != nullptr)
            for (int i = 0; i < NUM_SHAPES; ++i)
                if (std::strcmp (name, typeNames[i]) == 0)
                    return createShape (i);

        Log::error ("Shape::createShape(): unknown shape type name \"%s\"\n", name);
        return nullptr;
    }
}
