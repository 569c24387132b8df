#pragma once

#include "engine/core/Factory.h"

#include <cstdint>

namespace kvn
{
    /** Root of the scene node family as the factory registry needs it: the type id that every
        concrete class passes to its constructor, its name, and creation by id or by name.
        The scene node subsystem extends this class; the registry's part stays as it is.
    */
    class Node : public Factory<Node>
    {
    public:
        /** Type ids; the script constants of the same names have these values. */
        enum Type
        {
            NODE_DUMMY = 0,
            NODE_PIVOT,
            NODE_LAYER,
            NODE_SECTOR,
            NODE_TRIGGER,
            NODE_REFERENCE,
            NODE_WORLD_SECTOR,
            NODE_WORLD_PORTAL,
            NODE_WORLD_SPACER,
            NODE_WORLD_TRIGGER,
            NODE_WORLD_CLUSTER,
            NODE_WORLD_CLUTTER,
            NODE_WORLD_SWITCHER,
            NODE_WORLD_OCCLUDER,
            NODE_WORLD_OCCLUDER_MESH,
            NODE_WORLD_OCCLUDER_TERRAIN,
            NODE_WORLD_TRANSFORM,
            NODE_WORLD_TRANSFORM_BONE,
            NODE_WORLD_EXPRESSION,
            NODE_LIGHT_PROB,
            NODE_LIGHT_SPOT,
            NODE_LIGHT_OMNI,
            NODE_LIGHT_PROJ,
            NODE_LIGHT_WORLD,
            NODE_DECAL_OMNI,
            NODE_DECAL_PROJ,
            NODE_DECAL_ORTHO,
            NODE_OBJECT_DUMMY,
            NODE_OBJECT_MESH,
            NODE_OBJECT_MESH_CLUSTER,
            NODE_OBJECT_MESH_CLUTTER,
            NODE_OBJECT_MESH_SKINNED,
            NODE_OBJECT_MESH_DYNAMIC,
            NODE_OBJECT_TERRAIN,
            NODE_OBJECT_GRASS,
            NODE_OBJECT_PARTICLES,
            NODE_OBJECT_BILLBOARD,
            NODE_OBJECT_BILLBOARDS,
            NODE_OBJECT_VOLUME_BOX,
            NODE_OBJECT_VOLUME_SPHERE,
            NODE_OBJECT_VOLUME_OMNI,
            NODE_OBJECT_VOLUME_PROJ,
            NODE_OBJECT_GUI,
            NODE_OBJECT_GUI_MESH,
            NODE_OBJECT_WATER,
            NODE_OBJECT_WATER_MESH,
            NODE_OBJECT_SKY,
            NODE_PLAYER_DUMMY,
            NODE_PLAYER_SPECTATOR,
            NODE_PLAYER_PERSECUTOR,
            NODE_PLAYER_ACTOR,
            NODE_PHYSICAL_WIND,
            NODE_PHYSICAL_FORCE,
            NODE_PHYSICAL_WATER,
            NODE_PHYSICAL_TRIGGER,
            NODE_NAVIGATION_SECTOR,
            NODE_NAVIGATION_MESH,
            NODE_OBSTACLE_BOX,
            NODE_OBSTACLE_SPHERE,
            NODE_OBSTACLE_CAPSULE,
            NODE_SOUND_SOURCE,
            NODE_SOUND_REVERB,
            NUM_NODES
        };

        /** Stores the type id of the concrete class. */
        explicit Node (int type) noexcept;

        virtual ~Node();

        Node (const Node&) = delete;
        Node& operator= (const Node&) = delete;

        int getType() const noexcept            { return type; }
        const char* getTypeName() const noexcept;

        /** The class name of a type id, or null outside the family. */
        static const char* getTypeName (int type) noexcept;

        /** A new object of the type id; logs and gives null for an unknown id. */
        static Node* createNode (int type);

        /** A new object of the class name (exact, case-sensitive); logs and gives null for an unknown name. */
        static Node* createNode (const char* name);

    private:
        std::int8_t type;
    };
}
