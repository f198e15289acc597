#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drops a 1 m box from 3 m above the ground at x and returns its height after three seconds.
float heightAfterDrop(b2World& world, float x) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, 3.f);
    b2Body* box = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&shape, 1.f);
    for (int i = 0; i < 180; ++i) world.Step(1.f / 60.f, 8, 3);
    return box->GetPosition().y;
}

TEST(GroundChain, ABoxStaysOnGroundDrawnRightToLeft) {
    b2dJson json;
    std::unique_ptr<b2World> world = readFixture(json, "ground_right_to_left.json");
    EXPECT_GT(heightAfterDrop(*world, 7.5f), -0.5f);
}

// Box2D 2.4 chains collide only on the right of their direction: ground drawn left to right lets
// bodies through. This is why content runs right to left and the loader keeps the file's order.
TEST(GroundChain, TheSameGroundDrawnLeftToRightLetsItThrough) {
    b2dJson reader;
    std::string error;
    Json::Value scene = reader.valueFromFile(fixturePath("ground_right_to_left.json").c_str(), error);
    Json::Value& vertices = scene["body"][0]["fixture"][0]["chain"]["vertices"];
    for (const char* axis : {"x", "y"}) {
        Json::Value reversed(Json::arrayValue);
        for (Json::ArrayIndex i = vertices[axis].size(); i-- > 0;) reversed.append(vertices[axis][i]);
        vertices[axis] = reversed;
    }
    b2dJson json;
    std::unique_ptr<b2World> world = json.readFromValue(scene);
    EXPECT_LT(heightAfterDrop(*world, 7.5f), -2.f);
}

}  // namespace
