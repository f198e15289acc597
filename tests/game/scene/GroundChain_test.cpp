#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Drop {
    float height, fallSpeed;
};

// Drops a 1 m box from 3 m above the ground at x; where it is and how fast it falls after two seconds.
Drop dropBox(b2World& world, float x) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, 3.f);
    b2Body* box = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&shape, 1.f);
    for (int i = 0; i < 120; ++i) world.Step(1.f / 60.f, 8, 3);
    return {box->GetPosition().y, -box->GetLinearVelocity().y};
}

void reverse(Json::Value& vertices) {
    for (const char* axis : {"x", "y"}) {
        Json::Value reversed(Json::arrayValue);
        for (Json::ArrayIndex i = vertices[axis].size(); i-- > 0;) reversed.append(vertices[axis][i]);
        vertices[axis] = reversed;
    }
}

void askForOneSidedChains(Json::Value& scene) {
    Json::Value property;
    property["name"] = b2dJson::kOneSidedChainsProperty;
    property["bool"] = true;
    scene["customProperties"].append(property);
}

Json::Value groundScene(bool leftToRight, bool oneSided) {
    b2dJson reader;
    std::string error;
    Json::Value scene = reader.valueFromFile(fixturePath("ground_right_to_left.json").c_str(), error);
    if (leftToRight) reverse(scene["body"][0]["fixture"][0]["chain"]["vertices"]);
    if (oneSided) askForOneSidedChains(scene);
    return scene;
}

// A clockwise square platform from (4, -1) to (11, 0): Box2D 2.4 lets bodies into a clockwise loop.
Json::Value platformScene(bool oneSided) {
    Json::Value scene;
    scene["gravity"]["x"] = 0;
    scene["gravity"]["y"] = -10;
    Json::Value& loop = scene["body"][0]["fixture"][0]["loop"]["vertices"];
    for (float x : {4.f, 4.f, 11.f, 11.f}) loop["x"].append(x);
    for (float y : {-1.f, 0.f, 0.f, -1.f}) loop["y"].append(y);
    scene["body"][0]["fixture"][0]["name"] = "platform";
    if (oneSided) askForOneSidedChains(scene);
    return scene;
}

}  // namespace

// Editor files were made for chains that collide on both sides; a scene that asks for one-sided chains
// (ours, whose terrain runs right to left) gets them as Box2D 2.4 builds them.
TEST(GroundChain, ScenesCollideOnBothSidesUnlessTheyAskForOneSide) {
    const struct {
        const char* what;
        Json::Value scene;
        bool holds;
    } cases[] = {
        {"chain right to left", groundScene(false, false), true},
        {"chain left to right", groundScene(true, false), true},
        {"clockwise loop", platformScene(false), true},
        {"one-sided chain right to left", groundScene(false, true), true},
        {"one-sided chain left to right", groundScene(true, true), false},
        {"one-sided clockwise loop", platformScene(true), false},  // the box ends up inside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        b2dJson json;
        std::unique_ptr<b2World> world = json.readFromValue(c.scene);
        Drop drop = dropBox(*world, 7.5f);
        if (c.holds) {
            EXPECT_GT(drop.height, 0.f);
            EXPECT_LT(drop.height, 1.2f);
            EXPECT_LT(drop.fallSpeed, 0.5f) << "at rest on the ground";
        } else {
            EXPECT_LT(drop.height, -0.3f) << "through the surface";
        }
    }
}

// The editor file of the report: a box that should rest on the ground is in free fall after 2 s when the
// chain keeps the file's one-sided winding.
TEST(GroundChain, AnEditorsGroundDrawnLeftToRightHoldsTheBox) {
    b2dJson json;
    std::unique_ptr<b2World> world = json.readFromValue(groundScene(true, false));
    Drop drop = dropBox(*world, 7.5f);
    EXPECT_NEAR(drop.height, 0.25f, 0.1f) << "resting on the ground, 0.25 m below zero there";
    EXPECT_LT(drop.fallSpeed, 0.5f);
    b2dJson oneSided;
    world = oneSided.readFromValue(groundScene(true, true));
    drop = dropBox(*world, 7.5f);
    EXPECT_GT(drop.fallSpeed, 15.f) << "one-sided and drawn the wrong way: in free fall";
}

// Each side is a chain of its own winding with its own ghost vertices, and both are the file's fixture.
TEST(GroundChain, TheOtherSideIsTheSameFixtureRunTheOtherWay) {
    b2dJson json;
    Json::Value scene = groundScene(true, false);
    scene["body"][0]["fixture"][0]["chain"]["hasPrevVertex"] = true;
    scene["body"][0]["fixture"][0]["chain"]["prevVertex"]["x"] = -30;
    scene["body"][0]["fixture"][0]["chain"]["prevVertex"]["y"] = 1;
    std::unique_ptr<b2World> world = json.readFromValue(scene);
    ASSERT_TRUE(json.groundBody);
    ASSERT_EQ(fixtureCount(json.groundBody), 2);
    std::vector<b2Fixture*> named;
    EXPECT_EQ(json.getFixturesByName("level_fixture0", named), 2);
    const auto* a = static_cast<const b2ChainShape*>(named[0]->GetShape());
    const auto* b = static_cast<const b2ChainShape*>(named[1]->GetShape());
    ASSERT_EQ(a->m_count, b->m_count);
    for (int i = 0; i < a->m_count; ++i) EXPECT_EQ(a->m_vertices[i], b->m_vertices[a->m_count - 1 - i]);
    EXPECT_EQ(a->m_prevVertex, b->m_nextVertex);
    EXPECT_EQ(a->m_nextVertex, b->m_prevVertex);
    EXPECT_FLOAT_EQ(named[0]->GetFriction(), named[1]->GetFriction());
}

// Streamed chunks read the property of their own file too.
TEST(GroundChain, ChunksLoadedFrameByFrameFollowTheirFile) {
    for (bool oneSided : {false, true}) {
        SCOPED_TRACE(oneSided ? "one-sided" : "two-sided");
        b2World world({0.f, -10.f});
        b2dJson chunk;
        chunk.addFromValueFrameByFrame(groundScene(true, oneSided), &world, 0);
        while (!chunk.loadFrameByFrame()) {
        }
        ASSERT_TRUE(chunk.groundBody);
        EXPECT_EQ(fixtureCount(chunk.groundBody), oneSided ? 1 : 2);
        EXPECT_EQ(dropBox(world, 7.5f).height < -2.f, oneSided);
    }
}
