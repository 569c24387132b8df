#include "engine/core/Joint.h"
#include "engine/core/JointTypes.h"
#include "engine/core/Log.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        const char* const typeNames[Joint::NUM_JOINTS] = {
            "JointFixed",
            "JointBall",
            "JointHinge",
            "JointPrismatic",
            "JointCylindrical",
            "JointSuspension",
            "JointWheel",
            "JointParticles",
            "JointRail"
        };

        // One creator per class; each fills its slot of the table while the program starts.
        const FactoryCreator<Joint, JointFixed> createJointFixed (Joint::JOINT_FIXED);
        const FactoryCreator<Joint, JointBall> createJointBall (Joint::JOINT_BALL);
        const FactoryCreator<Joint, JointHinge> createJointHinge (Joint::JOINT_HINGE);
        const FactoryCreator<Joint, JointPrismatic> createJointPrismatic (Joint::JOINT_PRISMATIC);
        const FactoryCreator<Joint, JointCylindrical> createJointCylindrical (Joint::JOINT_CYLINDRICAL);
        const FactoryCreator<Joint, JointSuspension> createJointSuspension (Joint::JOINT_SUSPENSION);
        const FactoryCreator<Joint, JointWheel> createJointWheel (Joint::JOINT_WHEEL);
        const FactoryCreator<Joint, JointParticles> createJointParticles (Joint::JOINT_PARTICLES);
        const FactoryCreator<Joint, JointRail> createJointRail (Joint::JOINT_RAIL);
    }

    Joint::Joint (int typeId) noexcept
        : type ((std::int8_t) typeId)
    {
    }

    Joint::~Joint() = default;

    const char* Joint::getTypeName() const noexcept
    {
        return getTypeName (type);
    }

    const char* Joint::getTypeName (int typeId) noexcept
    {
        return (unsigned) typeId < (unsigned) NUM_JOINTS ? typeNames[typeId] : nullptr;
    }

    Joint* Joint::createJoint (int typeId)
    {
        const FactoryCreatorBase<Joint>* creator = (unsigned) typeId < (unsigned) NUM_JOINTS ? getCreator (typeId) : nullptr;

        if (creator == nullptr)
        {
            Log::error ("Joint::createJoint(): unknown joint type %d\n", typeId);
            return nullptr;
        }

        return creator->create();
    }

    Joint* Joint::createJoint (const char* name)
    {
        if (name != nullptr)
            for (int i = 0; i < NUM_JOINTS; ++i)
                if (std::strcmp (name, typeNames[i]) == 0)
                    return createJoint (i);

        Log::error ("Joint::createJoint(): unknown joint type name \"%s\"\n", name);
        return nullptr;
    }
}
