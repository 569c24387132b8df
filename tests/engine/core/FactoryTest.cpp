#include "engine/core/BodyTypes.h"
#include "engine/core/Controls.h"
#include "engine/core/JointTypes.h"
#include "engine/core/NodeTypes.h"
#include "engine/core/ShapeTypes.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvn
{
    namespace
    {
        /** Every id of a family creates an object of that id and name, by id and by name. */
        template <typename Root, typename Create, typename CreateByName>
        void expectWholeFamily (int count, Create create, CreateByName createByName)
        {
            for (int id = 0; id < count; ++id)
            {
                std::unique_ptr<Root> byId (create (id));
                ASSERT_NE (byId, nullptr) << id;
                EXPECT_EQ (byId->getType(), id);
                ASSERT_NE (byId->getTypeName(), nullptr);
                EXPECT_STREQ (byId->getTypeName(), Root::getTypeName (id));

                std::unique_ptr<Root> byName (createByName (Root::getTypeName (id)));
                ASSERT_NE (byName, nullptr) << Root::getTypeName (id);
                EXPECT_EQ (byName->getType(), id);
            }
        }
    }

    TEST (EngineFactory, EveryFamilyCreatesEveryType)
    {
        expectWholeFamily<Node> (Node::NUM_NODES, [] (int i) { return Node::createNode (i); },
                                 [] (const char* n) { return Node::createNode (n); });
        expectWholeFamily<Body> (Body::NUM_BODIES, [] (int i) { return Body::createBody (i); },
                                 [] (const char* n) { return Body::createBody (n); });
        expectWholeFamily<Joint> (Joint::NUM_JOINTS, [] (int i) { return Joint::createJoint (i); },
                                  [] (const char* n) { return Joint::createJoint (n); });
        expectWholeFamily<Shape> (Shape::NUM_SHAPES, [] (int i) { return Shape::createShape (i); },
                                  [] (const char* n) { return Shape::createShape (n); });

        EXPECT_EQ (Node::NUM_NODES, 62);
        EXPECT_EQ (Body::NUM_BODIES, 8);
        EXPECT_EQ (Joint::NUM_JOINTS, 9);
        EXPECT_EQ (Shape::NUM_SHAPES, 5);
    }

    TEST (EngineFactory, TypeNumbersAndNames)
    {
        const struct { int id; const char* name; } nodes[] = {
            { Node::NODE_DUMMY, "NodeDummy" },           { 0, "NodeDummy" },
            { Node::NODE_WORLD_SECTOR, "WorldSector" },  { 6, "WorldSector" },
            { Node::NODE_LIGHT_PROB, "LightProb" },      { 19, "LightProb" },
            { Node::NODE_OBJECT_MESH, "ObjectMesh" },    { 28, "ObjectMesh" },
            { Node::NODE_OBJECT_GUI_MESH, "ObjectGuiMesh" }, { 43, "ObjectGuiMesh" },
            { Node::NODE_PLAYER_ACTOR, "PlayerActor" },  { 50, "PlayerActor" },
            { Node::NODE_SOUND_REVERB, "SoundReverb" },  { 61, "SoundReverb" },
        };

        for (const auto& n : nodes)
        {
            std::unique_ptr<Node> node (Node::createNode (n.name));
            ASSERT_NE (node, nullptr) << n.name;
            EXPECT_EQ (node->getType(), n.id) << n.name;
        }

        EXPECT_NE (dynamic_cast<SoundReverb*> (std::unique_ptr<Node> (Node::createNode (61)).get()), nullptr);
        EXPECT_NE (dynamic_cast<ObjectMesh*> (std::unique_ptr<Node> (Node::createNode ("ObjectMesh")).get()), nullptr);

        std::unique_ptr<Body> ragDoll (Body::createBody ("BodyRagDoll"));
        ASSERT_NE (ragDoll, nullptr);
        EXPECT_EQ (ragDoll->getType(), 2);
        EXPECT_EQ (Body::BODY_RAGDOLL, 2);
        EXPECT_EQ (Body::BODY_RAIL, 7);
        EXPECT_EQ (Joint::JOINT_WHEEL, 6);
        EXPECT_EQ (Joint::JOINT_RAIL, 8);
        EXPECT_EQ (Shape::SHAPE_BOX, 3);
        EXPECT_STREQ (Shape::getTypeName (Shape::SHAPE_CONVEX), "ShapeConvex");
    }

    TEST (EngineFactory, UnknownTypesCreateNothing)
    {
        test::LogCapture log;

        EXPECT_EQ (Node::createNode (62), nullptr);
        EXPECT_EQ (Node::createNode (-1), nullptr);
        EXPECT_EQ (Node::createNode ("objectmesh"), nullptr);
        EXPECT_EQ (Node::createNode ((const char*) nullptr), nullptr);
        EXPECT_EQ (Body::createBody (8), nullptr);
        EXPECT_EQ (Body::createBody ("BodyRagdoll"), nullptr);
        EXPECT_EQ (Joint::createJoint (9), nullptr);
        EXPECT_EQ (Joint::createJoint ("Joint"), nullptr);
        EXPECT_EQ (Shape::createShape (-100), nullptr);
        EXPECT_EQ (Shape::createShape ("ShapeMesh"), nullptr);

        const std::vector<std::string> errors = {
            "Node::createNode(): unknown node type 62\n",
            "Node::createNode(): unknown node type -1\n",
            "Node::createNode(): unknown node type name \"objectmesh\"\n",
            "Node::createNode(): unknown node type name \"\"\n",
            "Body::createBody(): unknown body type 8\n",
            "Body::createBody(): unknown body type name \"BodyRagdoll\"\n",
            "Joint::createJoint(): unknown joint type 9\n",
            "Joint::createJoint(): unknown joint type name \"Joint\"\n",
            "Shape::createShape(): unknown shape type -100\n",
            "Shape::createShape(): unknown shape type name \"ShapeMesh\"\n",
        };
        EXPECT_EQ (log.errors, errors);
    }

    TEST (EngineFactory, ControlsRegisterOnlyTheDummyCreator)
    {
        EXPECT_EQ (Factory<Controls>::getCreator (Controls::CONTROLS_APP), nullptr);
        const FactoryCreatorBase<Controls>* creator = Factory<Controls>::getCreator (Controls::CONTROLS_DUMMY);
        ASSERT_NE (creator, nullptr);

        std::unique_ptr<Controls> dummy (creator->create());
        EXPECT_EQ (dummy->getType(), 1);
        EXPECT_STREQ (dummy->getTypeName(), "ControlsDummy");
        EXPECT_STREQ (Controls::getTypeName (0), "ControlsApp");
        EXPECT_EQ (Controls::getTypeName (Controls::CONTROLS_JOYSTICK), nullptr);
        EXPECT_EQ (Controls::CONTROLS_SIXAXIS, 2);
        EXPECT_EQ (Controls::CONTROLS_XPAD360, 3);
        EXPECT_EQ (Controls::CONTROLS_JOYSTICK, 4);
    }

    TEST (EngineFactory, ACreatorEmptiesItsSlotWhenDestroyed)
    {
        class Extra : public Shape
        {
        public:
            Extra() : Shape (40) {}
        };

        {
            const FactoryCreator<Shape, Extra> creator (40);
            EXPECT_EQ (Factory<Shape>::getCreator (40), &creator);
        }

        EXPECT_EQ (Factory<Shape>::getCreator (40), nullptr);
    }
}
