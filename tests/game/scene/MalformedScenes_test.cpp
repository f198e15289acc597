// Input that Box2D would abort on (its assertions are on in Debian's build). Each scene must load, the
// offending item skipped or tamed, and the rest of the scene kept.
#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One scene as JSON text with the numbers of bodies and fixtures that must survive loading. A bad
// shape costs its fixture but not its body, which is why many cases expect one body and no
// fixture.
struct MalformedCase {
    const char* what;
    std::string scene;
    int bodies;
    int fixtures;  // over all bodies
    // Looks at details the counts cannot show; null when the counts are enough.
    std::function<void(b2dJson&)> check;
};

// The world keeps no fixture count, so its linked list of bodies is walked and each body's
// fixtures are added up.
int totalFixtures(b2World& world) {
    int n = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += fixtureCount(b);
    return n;
}

TEST(MalformedScenes, LoadWithoutTrippingBox2D) {
    // Numbers written as eight hex digits are the bits of a float, which lets the text carry
    // values such as NaN that JSON has no number for.
    const MalformedCase cases[] = {
        {"collinear polygon",
         R"({"body": [{"type": 2, "fixture": [{"density": 1, "polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 1, 2]}}}]}]})",
         1, 0, nullptr},
        {"polygon of welded points",
         R"({"body": [{"type": 2, "fixture": [{"polygon": {"vertices": {"x": [0, 0.001, 0, 0.001], "y": [0, 0, 0.001, 0.001]}}}]}]})",
         1, 0, nullptr},
        {"sliver polygon",
         R"({"body": [{"type": 0, "fixture": [{"polygon": {"vertices": {"x": [0, 1000, 1000], "y": [0, 0, 0.00001]}}}]}]})",
         1, 0, nullptr},
        {"polygon of huge coordinates",
         R"({"body": [{"type": 2, "fixture": [{"density": 1, "polygon": {"vertices": {"x": ["FF7FFFFF", "7F7FFFFF", 0], "y": [0, 0, "7F7FFFFF"]}}}]}]})",
         1, 0, nullptr},
        {"polygon with a NaN",
         R"({"body": [{"fixture": [{"polygon": {"vertices": {"x": [0, 1, "7FC00000"], "y": [0, 0, 1]}}}]}]})", 1, 0,
         nullptr},
        {"chain with repeated points",
         R"({"body": [{"fixture": [{"chain": {"vertices": {"x": [3, 2, 2, 1, 1], "y": [0, 0, 0, 0, 0.001]}}}]}]})", 1,
         2,
         [](b2dJson& j) {
             // The repeated 2 and the two points 0.001 apart are each merged, leaving 3, 2 and 1
             // out of five points. The case expects two fixtures because a chain collides on both
             // sides unless its scene asks otherwise.
             EXPECT_EQ(static_cast<b2ChainShape*>(j.getBodies()[0]->GetFixtureList()->GetShape())->m_count, 3);
         }},
        {"chain of one point", R"({"body": [{"fixture": [{"chain": {"vertices": {"x": [1, 1], "y": [0, 0]}}}]}]})", 1,
         0, nullptr},
        {"loop of two points", R"({"body": [{"fixture": [{"loop": {"vertices": {"x": [0, 1, 0], "y": [0, 0, 0]}}}]}]})",
         1, 0, nullptr},
        {"negative damping and NaN position",
         R"({"body": [{"type": 2, "linearDamping": -1, "angularDamping": "FF800000", "position": {"x": "7FC00000", "y": 1}}]})",
         1, 0,
         [](b2dJson& j) {
             b2Body* b = j.getBodies()[0];
             // Both damping values are unusable and become 0 rather than costing the scene its
             // body.
             EXPECT_EQ(b->GetLinearDamping(), 0.f);
             EXPECT_EQ(b->GetAngularDamping(), 0.f);
             // The y of 1 was usable but is given up along with the x.
             EXPECT_EQ(b->GetPosition(), b2Vec2(0.f, 0.f));  // a vector with a NaN takes its default
         }},
        {"unknown body type", R"({"body": [{"type": 7}]})", 1, 0,
         [](b2dJson& j) { EXPECT_EQ(j.getBodies()[0]->GetType(), b2_staticBody); }},
        {"mass data with no central inertia",
         R"({"body": [{"type": 2, "massData-mass": 2, "massData-center": {"x": 3, "y": 0}, "massData-I": 1}]})", 1, 0,
         nullptr},
        {"tiny fixture far from the body origin",
         R"({"body": [{"type": 2, "fixture": [{"density": 1, "circle": {"radius": 0.0001, "center": {"x": 5000, "y": 0}}}]}]})",
         1, 1, nullptr},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        b2dJson json;
        std::unique_ptr<b2World> world = readText(json, c.scene);
        // Ends the whole test, not just this case, since everything below needs the world.
        ASSERT_TRUE(world);
        EXPECT_EQ(world->GetBodyCount(), c.bodies);
        EXPECT_EQ(totalFixtures(*world), c.fixtures);
        if (c.check) c.check(json);
        // Stepped last, so that check sees the values as loaded. Some bad input gets past creation
        // and would trip an assertion only once the world is simulated.
        world->Step(1.f / 60.f, 8, 3);
    }
}

}  // namespace
