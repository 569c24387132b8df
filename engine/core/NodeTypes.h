#pragma once

#include "engine/core/Node.h"

namespace kvn
{
    /*  Minimal classes of every creatable scene node kind: each passes its own type id to
        Node. The scene node subsystem replaces each one with the real class (and moves its
        creator next to it).
    */

    class NodeDummy : public Node
    {
    public:
        NodeDummy() noexcept : Node (NODE_DUMMY) {}
    };

    class NodePivot : public Node
    {
    public:
        NodePivot() noexcept : Node (NODE_PIVOT) {}
    };

    class NodeLayer : public Node
    {
    public:
        NodeLayer() noexcept : Node (NODE_LAYER) {}
    };

    class NodeSector : public Node
    {
    public:
        NodeSector() noexcept : Node (NODE_SECTOR) {}
    };

    class NodeTrigger : public Node
    {
    public:
        NodeTrigger() noexcept : Node (NODE_TRIGGER) {}
    };

    class NodeReference : public Node
    {
    public:
        NodeReference() noexcept : Node (NODE_REFERENCE) {}
    };

    class WorldSector : public Node
    {
    public:
        WorldSector() noexcept : Node (NODE_WORLD_SECTOR) {}
    };

    class WorldPortal : public Node
    {
    public:
        WorldPortal() noexcept : Node (NODE_WORLD_PORTAL) {}
    };

    class WorldSpacer : public Node
    {
    public:
        WorldSpacer() noexcept : Node (NODE_WORLD_SPACER) {}
    };

    class WorldTrigger : public Node
    {
    public:
        WorldTrigger() noexcept : Node (NODE_WORLD_TRIGGER) {}
    };

    class WorldCluster : public Node
    {
    public:
        WorldCluster() noexcept : Node (NODE_WORLD_CLUSTER) {}
    };

    class WorldClutter : public Node
    {
    public:
        WorldClutter() noexcept : Node (NODE_WORLD_CLUTTER) {}
    };

    class WorldSwitcher : public Node
    {
    public:
        WorldSwitcher() noexcept : Node (NODE_WORLD_SWITCHER) {}
    };

    class WorldOccluder : public Node
    {
    public:
        WorldOccluder() noexcept : Node (NODE_WORLD_OCCLUDER) {}
    };

    class WorldOccluderMesh : public Node
    {
    public:
        WorldOccluderMesh() noexcept : Node (NODE_WORLD_OCCLUDER_MESH) {}
    };

    class WorldOccluderTerrain : public Node
    {
    public:
        WorldOccluderTerrain() noexcept : Node (NODE_WORLD_OCCLUDER_TERRAIN) {}
    };

    class WorldTransform : public Node
    {
    public:
        WorldTransform() noexcept : Node (NODE_WORLD_TRANSFORM) {}
    };

    class WorldTransformBone : public Node
    {
    public:
        WorldTransformBone() noexcept : Node (NODE_WORLD_TRANSFORM_BONE) {}
    };

    class WorldExpression : public Node
    {
    public:
        WorldExpression() noexcept : Node (NODE_WORLD_EXPRESSION) {}
    };

    class LightProb : public Node
    {
    public:
        LightProb() noexcept : Node (NODE_LIGHT_PROB) {}
    };

    class LightSpot : public Node
    {
    public:
        LightSpot() noexcept : Node (NODE_LIGHT_SPOT) {}
    };

    class LightOmni : public Node
    {
    public:
        LightOmni() noexcept : Node (NODE_LIGHT_OMNI) {}
    };

    class LightProj : public Node
    {
    public:
        LightProj() noexcept : Node (NODE_LIGHT_PROJ) {}
    };

    class LightWorld : public Node
    {
    public:
        LightWorld() noexcept : Node (NODE_LIGHT_WORLD) {}
    };

    class DecalOmni : public Node
    {
    public:
        DecalOmni() noexcept : Node (NODE_DECAL_OMNI) {}
    };

    class DecalProj : public Node
    {
    public:
        DecalProj() noexcept : Node (NODE_DECAL_PROJ) {}
    };

    class DecalOrtho : public Node
    {
    public:
        DecalOrtho() noexcept : Node (NODE_DECAL_ORTHO) {}
    };

    class ObjectDummy : public Node
    {
    public:
        ObjectDummy() noexcept : Node (NODE_OBJECT_DUMMY) {}
    };

    class ObjectMesh : public Node
    {
    public:
        ObjectMesh() noexcept : Node (NODE_OBJECT_MESH) {}
    };

    class ObjectMeshCluster : public Node
    {
    public:
        ObjectMeshCluster() noexcept : Node (NODE_OBJECT_MESH_CLUSTER) {}
    };

    class ObjectMeshClutter : public Node
    {
    public:
        ObjectMeshClutter() noexcept : Node (NODE_OBJECT_MESH_CLUTTER) {}
    };

    class ObjectMeshSkinned : public Node
    {
    public:
        ObjectMeshSkinned() noexcept : Node (NODE_OBJECT_MESH_SKINNED) {}
    };

    class ObjectMeshDynamic : public Node
    {
    public:
        ObjectMeshDynamic() noexcept : Node (NODE_OBJECT_MESH_DYNAMIC) {}
    };

    class ObjectTerrain : public Node
    {
    public:
        ObjectTerrain() noexcept : Node (NODE_OBJECT_TERRAIN) {}
    };

    class ObjectGrass : public Node
    {
    public:
        ObjectGrass() noexcept : Node (NODE_OBJECT_GRASS) {}
    };

    class ObjectParticles : public Node
    {
    public:
        ObjectParticles() noexcept : Node (NODE_OBJECT_PARTICLES) {}
    };

    class ObjectBillboard : public Node
    {
    public:
        ObjectBillboard() noexcept : Node (NODE_OBJECT_BILLBOARD) {}
    };

    class ObjectBillboards : public Node
    {
    public:
        ObjectBillboards() noexcept : Node (NODE_OBJECT_BILLBOARDS) {}
    };

    class ObjectVolumeBox : public Node
    {
    public:
        ObjectVolumeBox() noexcept : Node (NODE_OBJECT_VOLUME_BOX) {}
    };

    class ObjectVolumeSphere : public Node
    {
    public:
        ObjectVolumeSphere() noexcept : Node (NODE_OBJECT_VOLUME_SPHERE) {}
    };

    class ObjectVolumeOmni : public Node
    {
    public:
        ObjectVolumeOmni() noexcept : Node (NODE_OBJECT_VOLUME_OMNI) {}
    };

    class ObjectVolumeProj : public Node
    {
    public:
        ObjectVolumeProj() noexcept : Node (NODE_OBJECT_VOLUME_PROJ) {}
    };

    class ObjectGui : public Node
    {
    public:
        ObjectGui() noexcept : Node (NODE_OBJECT_GUI) {}
    };

    class ObjectGuiMesh : public Node
    {
    public:
        ObjectGuiMesh() noexcept : Node (NODE_OBJECT_GUI_MESH) {}
    };

    class ObjectWater : public Node
    {
    public:
        ObjectWater() noexcept : Node (NODE_OBJECT_WATER) {}
    };

    class ObjectWaterMesh : public Node
    {
    public:
        ObjectWaterMesh() noexcept : Node (NODE_OBJECT_WATER_MESH) {}
    };

    class ObjectSky : public Node
    {
    public:
        ObjectSky() noexcept : Node (NODE_OBJECT_SKY) {}
    };

    class PlayerDummy : public Node
    {
    public:
        PlayerDummy() noexcept : Node (NODE_PLAYER_DUMMY) {}
    };

    class PlayerSpectator : public Node
    {
    public:
        PlayerSpectator() noexcept : Node (NODE_PLAYER_SPECTATOR) {}
    };

    class PlayerPersecutor : public Node
    {
    public:
        PlayerPersecutor() noexcept : Node (NODE_PLAYER_PERSECUTOR) {}
    };

    class PlayerActor : public Node
    {
    public:
        PlayerActor() noexcept : Node (NODE_PLAYER_ACTOR) {}
    };

    class PhysicalWind : public Node
    {
    public:
        PhysicalWind() noexcept : Node (NODE_PHYSICAL_WIND) {}
    };

    class PhysicalForce : public Node
    {
    public:
        PhysicalForce() noexcept : Node (NODE_PHYSICAL_FORCE) {}
    };

    class PhysicalWater : public Node
    {
    public:
        PhysicalWater() noexcept : Node (NODE_PHYSICAL_WATER) {}
    };

    class PhysicalTrigger : public Node
    {
    public:
        PhysicalTrigger() noexcept : Node (NODE_PHYSICAL_TRIGGER) {}
    };

    class NavigationSector : public Node
    {
    public:
        NavigationSector() noexcept : Node (NODE_NAVIGATION_SECTOR) {}
    };

    class NavigationMesh : public Node
    {
    public:
        NavigationMesh() noexcept : Node (NODE_NAVIGATION_MESH) {}
    };

    class ObstacleBox : public Node
    {
    public:
        ObstacleBox() noexcept : Node (NODE_OBSTACLE_BOX) {}
    };

    class ObstacleSphere : public Node
    {
    public:
        ObstacleSphere() noexcept : Node (NODE_OBSTACLE_SPHERE) {}
    };

    class ObstacleCapsule : public Node
    {
    public:
        ObstacleCapsule() noexcept : Node (NODE_OBSTACLE_CAPSULE) {}
    };

    class SoundSource : public Node
    {
    public:
        SoundSource() noexcept : Node (NODE_SOUND_SOURCE) {}
    };

    class SoundReverb : public Node
    {
    public:
        SoundReverb() noexcept : Node (NODE_SOUND_REVERB) {}
    };
}
