#pragma once

#include "engine/core/Joint.h"

namespace kvn
{
    /*  Minimal classes of every creatable physics joint kind: each passes its own type id to
        Joint. The physics joint subsystem replaces each one with the real class (and moves its
        creator next to it).
    */

    class JointFixed : public Joint
    {
    public:
        JointFixed() noexcept : Joint (JOINT_FIXED) {}
    };

    class JointBall : public Joint
    {
    public:
        JointBall() noexcept : Joint (JOINT_BALL) {}
    };

    class JointHinge : public Joint
    {
    public:
        JointHinge() noexcept : Joint (JOINT_HINGE) {}
    };

    class JointPrismatic : public Joint
    {
    public:
        JointPrismatic() noexcept : Joint (JOINT_PRISMATIC) {}
    };

    class JointCylindrical : public Joint
    {
    public:
        JointCylindrical() noexcept : Joint (JOINT_CYLINDRICAL) {}
    };

    class JointSuspension : public Joint
    {
    public:
        JointSuspension() noexcept : Joint (JOINT_SUSPENSION) {}
    };

    class JointWheel : public Joint
    {
    public:
        JointWheel() noexcept : Joint (JOINT_WHEEL) {}
    };

    class JointParticles : public Joint
    {
    public:
        JointParticles() noexcept : Joint (JOINT_PARTICLES) {}
    };

    class JointRail : public Joint
    {
    public:
        JointRail() noexcept : Joint (JOINT_RAIL) {}
    };
}
