#pragma once

#include "engine/core/Body.h"

namespace kvn
{
    /*  Minimal classes of every creatable physics body kind: each passes its own type id to
        Body. The physics body subsystem replaces each one with the real class (and moves its
        creator next to it).
    */

    class BodyDummy : public Body
    {
    public:
        BodyDummy() noexcept : Body (BODY_DUMMY) {}
    };

    class BodyRigid : public Body
    {
    public:
        BodyRigid() noexcept : Body (BODY_RIGID) {}
    };

    class BodyRagDoll : public Body
    {
    public:
        BodyRagDoll() noexcept : Body (BODY_RAGDOLL) {}
    };

    class BodyFracture : public Body
    {
    public:
        BodyFracture() noexcept : Body (BODY_FRACTURE) {}
    };

    class BodyRope : public Body
    {
    public:
        BodyRope() noexcept : Body (BODY_ROPE) {}
    };

    class BodyCloth : public Body
    {
    public:
        BodyCloth() noexcept : Body (BODY_CLOTH) {}
    };

    class BodyWater : public Body
    {
    public:
        BodyWater() noexcept : Body (BODY_WATER) {}
    };

    class BodyRail : public Body
    {
    public:
        BodyRail() noexcept : Body (BODY_RAIL) {}
    };
}
