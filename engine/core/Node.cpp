#include "engine/core/Node.h"
#include "engine/core/NodeTypes.h"
#include "engine/core/Log.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        const char* const nodeTypeNames[Node::NUM_NODES] = {
            "NodeDummy",
            "NodePivot",
            "NodeLayer",
            "NodeSector",
            "NodeTrigger",
            "NodeReference",
            "WorldSector",
            "WorldPortal",
            "WorldSpacer",
            "WorldTrigger",
            "WorldCluster",
            "WorldClutter",
            "WorldSwitcher",
            "WorldOccluder",
            "WorldOccluderMesh",
            "WorldOccluderTerrain",
            "WorldTransform",
            "WorldTransformBone",
            "WorldExpression",
            "LightProb",
            "LightSpot",
            "LightOmni",
            "LightProj",
            "LightWorld",
            "DecalOmni",
            "DecalProj",
            "DecalOrtho",
            "ObjectDummy",
            "ObjectMesh",
            "ObjectMeshCluster",
            "ObjectMeshClutter",
            "ObjectMeshSkinned",
            "ObjectMeshDynamic",
            "ObjectTerrain",
            "ObjectGrass",
            "ObjectParticles",
            "ObjectBillboard",
            "ObjectBillboards",
            "ObjectVolumeBox",
            "ObjectVolumeSphere",
            "ObjectVolumeOmni",
            "ObjectVolumeProj",
            "ObjectGui",
            "ObjectGuiMesh",
            "ObjectWater",
            "ObjectWaterMesh",
            "ObjectSky",
            "PlayerDummy",
            "PlayerSpectator",
            "PlayerPersecutor",
            "PlayerActor",
            "PhysicalWind",
            "PhysicalForce",
            "PhysicalWater",
            "PhysicalTrigger",
            "NavigationSector",
            "NavigationMesh",
            "ObstacleBox",
            "ObstacleSphere",
            "ObstacleCapsule",
            "SoundSource",
            "SoundReverb"
        };

        // One creator per class; each fills its slot of the table while the program starts.
        const FactoryCreator<Node, NodeDummy> createNodeDummy (Node::NODE_DUMMY);
        const FactoryCreator<Node, NodePivot> createNodePivot (Node::NODE_PIVOT);
        const FactoryCreator<Node, NodeLayer> createNodeLayer (Node::NODE_LAYER);
        const FactoryCreator<Node, NodeSector> createNodeSector (Node::NODE_SECTOR);
        const FactoryCreator<Node, NodeTrigger> createNodeTrigger (Node::NODE_TRIGGER);
        const FactoryCreator<Node, NodeReference> createNodeReference (Node::NODE_REFERENCE);
        const FactoryCreator<Node, WorldSector> createWorldSector (Node::NODE_WORLD_SECTOR);
        const FactoryCreator<Node, WorldPortal> createWorldPortal (Node::NODE_WORLD_PORTAL);
        const FactoryCreator<Node, WorldSpacer> createWorldSpacer (Node::NODE_WORLD_SPACER);
        const FactoryCreator<Node, WorldTrigger> createWorldTrigger (Node::NODE_WORLD_TRIGGER);
        const FactoryCreator<Node, WorldCluster> createWorldCluster (Node::NODE_WORLD_CLUSTER);
        const FactoryCreator<Node, WorldClutter> createWorldClutter (Node::NODE_WORLD_CLUTTER);
        const FactoryCreator<Node, WorldSwitcher> createWorldSwitcher (Node::NODE_WORLD_SWITCHER);
        const FactoryCreator<Node, WorldOccluder> createWorldOccluder (Node::NODE_WORLD_OCCLUDER);
        const FactoryCreator<Node, WorldOccluderMesh> createWorldOccluderMesh (Node::NODE_WORLD_OCCLUDER_MESH);
        const FactoryCreator<Node, WorldOccluderTerrain> createWorldOccluderTerrain (Node::NODE_WORLD_OCCLUDER_TERRAIN);
        const FactoryCreator<Node, WorldTransform> createWorldTransform (Node::NODE_WORLD_TRANSFORM);
        const FactoryCreator<Node, WorldTransformBone> createWorldTransformBone (Node::NODE_WORLD_TRANSFORM_BONE);
        const FactoryCreator<Node, WorldExpression> createWorldExpression (Node::NODE_WORLD_EXPRESSION);
        const FactoryCreator<Node, LightProb> createLightProb (Node::NODE_LIGHT_PROB);
        const FactoryCreator<Node, LightSpot> createLightSpot (Node::NODE_LIGHT_SPOT);
        const FactoryCreator<Node, LightOmni> createLightOmni (Node::NODE_LIGHT_OMNI);
        const FactoryCreator<Node, LightProj> createLightProj (Node::NODE_LIGHT_PROJ);
        const FactoryCreator<Node, LightWorld> createLightWorld (Node::NODE_LIGHT_WORLD);
        const FactoryCreator<Node, DecalOmni> createDecalOmni (Node::NODE_DECAL_OMNI);
        const FactoryCreator<Node, DecalProj> createDecalProj (Node::NODE_DECAL_PROJ);
        const FactoryCreator<Node, DecalOrtho> createDecalOrtho (Node::NODE_DECAL_ORTHO);
        const FactoryCreator<Node, ObjectDummy> createObjectDummy (Node::NODE_OBJECT_DUMMY);
        const FactoryCreator<Node, ObjectMesh> createObjectMesh (Node::NODE_OBJECT_MESH);
        const FactoryCreator<Node, ObjectMeshCluster> createObjectMeshCluster (Node::NODE_OBJECT_MESH_CLUSTER);
        const FactoryCreator<Node, ObjectMeshClutter> createObjectMeshClutter (Node::NODE_OBJECT_MESH_CLUTTER);
        const FactoryCreator<Node, ObjectMeshSkinned> createObjectMeshSkinned (Node::NODE_OBJECT_MESH_SKINNED);
        const FactoryCreator<Node, ObjectMeshDynamic> createObjectMeshDynamic (Node::NODE_OBJECT_MESH_DYNAMIC);
        const FactoryCreator<Node, ObjectTerrain> createObjectTerrain (Node::NODE_OBJECT_TERRAIN);
        const FactoryCreator<Node, ObjectGrass> createObjectGrass (Node::NODE_OBJECT_GRASS);
        const FactoryCreator<Node, ObjectParticles> createObjectParticles (Node::NODE_OBJECT_PARTICLES);
        const FactoryCreator<Node, ObjectBillboard> createObjectBillboard (Node::NODE_OBJECT_BILLBOARD);
        const FactoryCreator<Node, ObjectBillboards> createObjectBillboards (Node::NODE_OBJECT_BILLBOARDS);
        const FactoryCreator<Node, ObjectVolumeBox> createObjectVolumeBox (Node::NODE_OBJECT_VOLUME_BOX);
        const FactoryCreator<Node, ObjectVolumeSphere> createObjectVolumeSphere (Node::NODE_OBJECT_VOLUME_SPHERE);
        const FactoryCreator<Node, ObjectVolumeOmni> createObjectVolumeOmni (Node::NODE_OBJECT_VOLUME_OMNI);
        const FactoryCreator<Node, ObjectVolumeProj> createObjectVolumeProj (Node::NODE_OBJECT_VOLUME_PROJ);
        const FactoryCreator<Node, ObjectGui> createObjectGui (Node::NODE_OBJECT_GUI);
        const FactoryCreator<Node, ObjectGuiMesh> createObjectGuiMesh (Node::NODE_OBJECT_GUI_MESH);
        const FactoryCreator<Node, ObjectWater> createObjectWater (Node::NODE_OBJECT_WATER);
        const FactoryCreator<Node, ObjectWaterMesh> createObjectWaterMesh (Node::NODE_OBJECT_WATER_MESH);
        const FactoryCreator<Node, ObjectSky> createObjectSky (Node::NODE_OBJECT_SKY);
        const FactoryCreator<Node, PlayerDummy> createPlayerDummy (Node::NODE_PLAYER_DUMMY);
        const FactoryCreator<Node, PlayerSpectator> createPlayerSpectator (Node::NODE_PLAYER_SPECTATOR);
        const FactoryCreator<Node, PlayerPersecutor> createPlayerPersecutor (Node::NODE_PLAYER_PERSECUTOR);
        const FactoryCreator<Node, PlayerActor> createPlayerActor (Node::NODE_PLAYER_ACTOR);
        const FactoryCreator<Node, PhysicalWind> createPhysicalWind (Node::NODE_PHYSICAL_WIND);
        const FactoryCreator<Node, PhysicalForce> createPhysicalForce (Node::NODE_PHYSICAL_FORCE);
        const FactoryCreator<Node, PhysicalWater> createPhysicalWater (Node::NODE_PHYSICAL_WATER);
        const FactoryCreator<Node, PhysicalTrigger> createPhysicalTrigger (Node::NODE_PHYSICAL_TRIGGER);
        const FactoryCreator<Node, NavigationSector> createNavigationSector (Node::NODE_NAVIGATION_SECTOR);
        const FactoryCreator<Node, NavigationMesh> createNavigationMesh (Node::NODE_NAVIGATION_MESH);
        const FactoryCreator<Node, ObstacleBox> createObstacleBox (Node::NODE_OBSTACLE_BOX);
        const FactoryCreator<Node, ObstacleSphere> createObstacleSphere (Node::NODE_OBSTACLE_SPHERE);
        const FactoryCreator<Node, ObstacleCapsule> createObstacleCapsule (Node::NODE_OBSTACLE_CAPSULE);
        const FactoryCreator<Node, SoundSource> createSoundSource (Node::NODE_SOUND_SOURCE);
        const FactoryCreator<Node, SoundReverb> createSoundReverb (Node::NODE_SOUND_REVERB);
    }

    Node::Node (int typeId) noexcept
        : type ((std::int8_t) typeId)
    {
    }

    Node::~Node() = default;

    const char* Node::getTypeName() const noexcept
    {
        return getTypeName (type);
    }

    const char* Node::getTypeName (int typeId) noexcept
    {
        return (unsigned) typeId < (unsigned) NUM_NODES ? nodeTypeNames[typeId] : nullptr;
    }

    Node* Node::createNode (int typeId)
    {
        const FactoryCreatorBase<Node>* creator = (unsigned) typeId < (unsigned) NUM_NODES ? getCreator (typeId) : nullptr;

        if (creator == nullptr)
        {
            Log::error ("Node::createNode(): unknown node type %d\n", typeId);
            return nullptr;
        }

        return creator->create();
    }

    Node* Node::createNode (const char* name)
    {
        if (name != nullptr)
            for (int i = 0; i < NUM_NODES; ++i)
                if (std::strcmp (name, nodeTypeNames[i]) == 0)
                    return createNode (i);

        Log::error ("Node::createNode(): unknown node type name \"%s\"\n", name);
        return nullptr;
    }
}
