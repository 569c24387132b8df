#include "engine/core/Body.h"
#include "engine/core/BodyTypes.h"
#include "engine/core/Log.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        const char* const typeNames[Body::NUM_BODIES] = {
            "BodyDummy",
            "BodyRigid",
            "BodyRagDoll",
            "BodyFracture",
            "BodyRope",
            "BodyCloth",
            "BodyWater",
            "BodyRail"
        };

        // One creator per class; each fills its slot of the table while the program starts.
        const FactoryCreator<Body, BodyDummy> createBodyDummy (Body::BODY_DUMMY);
        const FactoryCreator<Body, BodyRigid> createBodyRigid (Body::BODY_RIGID);
        const FactoryCreator<Body, BodyRagDoll> createBodyRagDoll (Body::BODY_RAGDOLL);
        const FactoryCreator<Body, BodyFracture> createBodyFracture (Body::BODY_FRACTURE);
        const FactoryCreator<Body, BodyRope> createBodyRope (Body::BODY_ROPE);
        const FactoryCreator<Body, BodyCloth> createBodyCloth (Body::BODY_CLOTH);
        const FactoryCreator<Body, BodyWater> createBodyWater (Body::BODY_WATER);
        const FactoryCreator<Body, BodyRail> createBodyRail (Body::BODY_RAIL);
    }

    Body::Body (int typeId) noexcept
        : type ((std::int8_t) typeId)
    {
    }

    Body::~Body() = default;

    const char* Body::getTypeName() const noexcept
    {
        return getTypeName (type);
    }

    const char* Body::getTypeName (int typeId) noexcept
    {
        return (unsigned) typeId < (unsigned) NUM_BODIES ? typeNames[typeId] : nullptr;
    }

    Body* Body::createBody (int typeId)
    {
        const FactoryCreatorBase<Body>* creator = (unsigned) typeId < (unsigned) NUM_BODIES ? getCreator (typeId) : nullptr;

        if (creator == nullptr)
        {
            Log::error ("Body::createBody(): unknown body type %d\n", typeId);
            return nullptr;
        }

        return creator->create();
    }

    Body* Body::createBody (const char* name)
    {
        if (name != nullptr)
            for (int i = 0; i < NUM_BODIES; ++i)
                if (std::strcmp (name, typeNames[i]) == 0)
                    return createBody (i);

        Log::error ("Body::createBody(): unknown body type name \"%s\"\n", name);
        return nullptr;
    }
}
