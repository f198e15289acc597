/*
 * Reads an editor scene file through b2dJson and checks the bodies, fixtures, joints, images,
 * names and custom properties it yields. A fixture class loads the file afresh for each of its
 * tests and keeps the lines the loader printed. The later tests cover failed reads, scenes of the
 * wrong shape, and the difference between reading, which starts the loader's tables anew, and
 * adding, which puts a scene into a world the caller owns. The loader hands out plain pointers
 * into a world, so they are used only while that world lives.
 */
#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class EditorScene : public testing::Test {
protected:
    void SetUp() override {
        // Capture has to start before the read and end before the assertion, so that stdout is
        // back in place even if the read fails.
        CaptureStdout();
        world = readFixture(json, "editor_scene.json");
        printed = GetCapturedStdout();
        // A fatal failure in SetUp keeps the test body from running, so tests can use world
        // without a check.
        ASSERT_TRUE(world);
    }
    // ASSERT_NE cannot be used in a function that returns a value, so a missing name is recorded
    // as a failure and null is returned.
    b2Fixture* fixture(const char* name) {
        b2Fixture* f = json.getFixtureByName(name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

    b2dJson json;
    // Declared after the loader, so it is destroyed first; the loader's pointers are dead from
    // then on.
    std::unique_ptr<b2World> world;
    std::string printed;
};

TEST_F(EditorScene, WorldMembersAndEditorFloatForms) {
    EXPECT_FLOAT_EQ(world->GetGravity().y, -9.8f);
    EXPECT_EQ(world->GetGravity().x, 0.f);
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetAutoClearForces());
    EXPECT_TRUE(world->GetContinuousPhysics());
    EXPECT_FALSE(world->GetSubStepping());
    EXPECT_EQ(world->GetBodyCount(), 10);

    b2Body* car = json.getBodyByName("car_body");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetType(), b2_dynamicBody);
    EXPECT_EQ(car->GetPosition(), b2Vec2(12.f, 2.f));  // hex x, integer y
    EXPECT_FLOAT_EQ(car->GetAngle(), 2.5f);
    EXPECT_FLOAT_EQ(car->GetLinearDamping(), 0.5f);
    EXPECT_EQ(car->GetGravityScale(), 1.f);                                         // absent
    EXPECT_EQ(json.getBodyByName("ground_body")->GetPosition(), b2Vec2(0.f, 0.f));  // "position": 0
}

TEST_F(EditorScene, MassDataReplacesFixtureMass) {
    b2Body* car = json.getBodyByName("car_body");
    // Creating a fixture with density makes Box2D recompute the mass, so the file's mass data only
    // lasts if it is set after the fixtures.
    EXPECT_FLOAT_EQ(car->GetMass(), 4.f);
    EXPECT_EQ(car->GetLocalCenter(), b2Vec2(0.f, 0.5f));
    // Measured about the body's origin: Box2D keeps 3 - 4 * 0.5 * 0.5 = 2 about the centre of mass
    // and adds the offset back.
    EXPECT_FLOAT_EQ(car->GetInertia(), 3.f);
}

TEST_F(EditorScene, FixtureDefaultsAndFilters) {
    b2Fixture* wheel = fixture("rear_wheel_fx");
    EXPECT_EQ(wheel->GetShape()->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(wheel->GetShape()->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(wheel->GetRestitution(), 0.2f);

    b2Fixture* chassis = fixture("chassis_fx");
    EXPECT_EQ(chassis->GetFriction(), 0.f);  // a missing friction reads as 0
    // These three are also Box2D's own filter defaults: category 1, all sixteen mask bits and no
    // group.
    EXPECT_EQ(chassis->GetFilterData().categoryBits, 1);
    EXPECT_EQ(chassis->GetFilterData().maskBits, 65535);
    EXPECT_EQ(chassis->GetFilterData().groupIndex, 0);

    b2Fixture* sensor = fixture("air_sensor");
    EXPECT_TRUE(sensor->IsSensor());
    EXPECT_EQ(sensor->GetFilterData().categoryBits, 2);
    EXPECT_EQ(sensor->GetFilterData().maskBits, 4);
    // The sign matters: Box2D's default filter keeps two fixtures of the same negative group from
    // colliding.
    EXPECT_EQ(sensor->GetFilterData().groupIndex, -1);
}

TEST_F(EditorScene, PolygonVertexCountsAndTheirLines) {
    // Two vertices make an edge; nine and one are skipped, the body keeping its other fixtures; a
    // fixture with no shape makes nothing.
    EXPECT_EQ(fixture("air_sensor")->GetShape()->GetType(), b2Shape::e_edge);
    EXPECT_EQ(json.getFixtureByName("too_many"), nullptr);
    EXPECT_EQ(json.getFixtureByName("too_few"), nullptr);
    EXPECT_EQ(json.getFixtureByName("no_shape"), nullptr);
    EXPECT_EQ(fixtureCount(json.getBodyByName("car_body")), 2);
    // The whole output is compared, so order counts and an extra line fails. The fixture without a
    // shape prints nothing.
    EXPECT_EQ(printed,
              "Creating edge shape instead of polygon with two vertices.\n"
              "Ignoring polygon fixture with too many vertices.\n"
              "Ignoring polygon fixture less than two vertices.\n");
}

TEST_F(EditorScene, ChainsLoopsAndEdges) {
    auto* ground = static_cast<b2ChainShape*>(fixture("level_fixture0")->GetShape());
    ASSERT_EQ(ground->GetType(), b2Shape::e_chain);
    ASSERT_EQ(ground->m_count, 4);
    // Without ghost vertices in the file the end segments are carried on.
    EXPECT_EQ(ground->m_prevVertex, b2Vec2(60.f, 0.f));
    // With its previous vertex at 60 and its next at -40, the chain runs towards negative x. Box2D
    // puts a chain's solid side to the right of its direction, which is up here.
    EXPECT_EQ(ground->m_nextVertex, b2Vec2(-40.f, 0.f));

    std::vector<b2Body*> walls;
    ASSERT_EQ(json.getBodiesByName("wall_body", walls), 2);
    auto* edge = static_cast<b2EdgeShape*>(walls[0]->GetFixtureList()->GetShape());
    EXPECT_FALSE(edge->m_oneSided);
    // A loop whose last point repeats the first closes without a zero-length edge.
    auto* loop = static_cast<b2ChainShape*>(walls[1]->GetFixtureList()->GetShape());
    // Passing the repeated point on would make this 6.
    EXPECT_EQ(loop->m_count, 5);  // four corners and the closing copy Box2D adds
    EXPECT_EQ(loop->m_vertices[4], loop->m_vertices[0]);
}

TEST_F(EditorScene, RegistriesOfReservedNames) {
    ASSERT_EQ(json.coinBodies.size(), 2u);
    EXPECT_EQ(json.coinBodies[0]->GetPosition().x, 20.f);
    EXPECT_EQ(json.coinBodies[1]->GetPosition().x, 25.f);
    EXPECT_FALSE(json.coinBodies[0]->IsEnabled());
    ASSERT_EQ(json.timeAdderBodies.size(), 1u);
    ASSERT_EQ(json.bridgePartBodies.size(), 1u);
    ASSERT_NE(json.wallBody, nullptr);
    EXPECT_EQ(json.wallBody->GetPosition().x, 45.f);  // the second replaces the first
    EXPECT_EQ(json.groundBody, json.getBodyByName("ground_body"));
    EXPECT_FALSE(json.chunkCleaned);
}

TEST_F(EditorScene, NameLookups) {
    EXPECT_EQ(json.getBodyByName("nobody"), nullptr);
    std::vector<b2Body*> list{nullptr};
    // The result is the size of the whole list, not the number found: the null already in it
    // counts as 1, and the two coins added below bring it to 3.
    EXPECT_EQ(json.getBodiesByName("nobody", list), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(json.getBodiesByName("coin", list), 3);

    b2Body* unnamed = json.getBodies()[3];
    EXPECT_EQ(json.getBodyName(unnamed), "");
    EXPECT_EQ(unnamed->GetFixtureList(), nullptr);
    EXPECT_EQ(json.getBodyName(json.getBodies()[1]), "car_body");
    EXPECT_EQ(json.getFixtureName(json.getFixtureByName("air_sensor")), "air_sensor");
    EXPECT_EQ(json.getJointName(json.getJointByName("slider")), "slider");
    EXPECT_EQ(json.getJointByName("broken"), nullptr);
    EXPECT_EQ(json.getJointByName("unknown"), nullptr);
    std::vector<b2Fixture*> fixtures;
    EXPECT_EQ(json.getFixturesByName("level_fixture0", fixtures), 2) << "an editor's chain: one fixture per side";
}

TEST_F(EditorScene, GearJointListedFirstIsMadeAfterTheJointsItCouples) {
    // Joints are listed in the order they were made, not in file order, so the gear comes last.
    ASSERT_EQ(json.getJoints().size(), 3u);
    EXPECT_EQ(json.getJoints()[0], json.getJointByName("rear_pivot"));
    EXPECT_EQ(json.getJoints()[1], json.getJointByName("slider"));
    auto* gear = static_cast<b2GearJoint*>(json.getJointByName("wheels_gear"));
    ASSERT_NE(gear, nullptr);
    ASSERT_EQ(gear->GetType(), e_gearJoint);
    EXPECT_EQ(gear->GetJoint1(), json.getJointByName("rear_pivot"));
    EXPECT_EQ(gear->GetJoint2(), json.getJointByName("slider"));
    EXPECT_EQ(gear->GetRatio(), 2.f);
    // "localAxis1" stands in for a missing "localAxisA".
    auto* slider = static_cast<b2PrismaticJoint*>(json.getJointByName("slider"));
    EXPECT_EQ(slider->GetLocalAxisA(), b2Vec2(0.f, 1.f));
}

TEST_F(EditorScene, CustomPropertiesOfEveryKindOnEveryItemKind) {
    b2Body* ground = json.getBodyByName("ground_body");
    EXPECT_EQ(json.getCustomString(world.get(), "theme"), "forest");
    EXPECT_EQ(json.getCustomInt(world.get(), "chunk"), 4);
    // Each kind of property is kept apart: the same name asked for as a float is not there.
    EXPECT_TRUE(json.hasCustomInt(ground, "segments"));
    EXPECT_FALSE(json.hasCustomFloat(ground, "segments"));
    EXPECT_EQ(json.getCustomInt(ground, "segments"), 3);
    EXPECT_TRUE(json.getCustomBool(ground, "drawn"));
    EXPECT_EQ(json.getCustomVector(ground, "origin"), b2Vec2(12.f, 0.f));
    EXPECT_FALSE(json.hasCustomString(ground, "tint"));  // kinds the loader does not know are ignored
    EXPECT_EQ(json.getCustomInt(ground, "missing", -3), -3);

    b2Fixture* level = fixture("level_fixture0");
    EXPECT_EQ(json.getCustomString(level, "surface"), "grass");
    EXPECT_FLOAT_EQ(json.getCustomFloat(level, "bumpiness"), 0.5f);
    b2Joint* pivot = json.getJointByName("rear_pivot");
    EXPECT_EQ(json.getCustomString(pivot, "side"), "rear");
    EXPECT_TRUE(json.hasCustomBool(pivot, "driven"));
    b2dJsonImage* art = json.getImageByName("chassis_art");
    EXPECT_EQ(json.getCustomInt(art, "layer"), 2);

    // Name and value must both match: the ground has segments 3 and the car 7, so 7 finds the car
    // and 8 finds nothing.
    EXPECT_EQ(json.getBodyByCustomInt("segments", 7), json.getBodyByName("car_body"));
    EXPECT_EQ(json.getBodyByCustomInt("segments", 8), nullptr);
    std::vector<b2Body*> bodies;
    EXPECT_EQ(json.getBodiesByCustomString("label", "jeep", bodies), 1);
    EXPECT_EQ(json.getFixtureByCustomFloat("grip", 1.5f), fixture("rear_wheel_fx"));
    EXPECT_EQ(json.getFixtureByCustomString("surface", "grass"), level);
    EXPECT_EQ(json.getJointByCustomBool("driven", true), pivot);
    EXPECT_EQ(json.getImageByCustomInt("layer", 2), art);
    EXPECT_EQ(json.getBodyByCustomVector("origin", b2Vec2(12.f, 0.f)), ground);
    std::vector<b2dJsonImage*> images;
    EXPECT_EQ(json.getImagesByCustomInt("layer", 3, images), 0);
}

TEST_F(EditorScene, ImagesAreRecordedAndSortedByRenderOrder) {
    std::vector<b2dJsonImage*> all = json.getAllImages();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "backdrop");
    EXPECT_EQ(all[0]->body, nullptr);  // body -1
    EXPECT_EQ(all[0]->opacity, 0.f);   // absent image floats read as 0

    const b2dJsonImage* art = all[1];
    EXPECT_EQ(art->file, "cars/jeep.png");
    EXPECT_EQ(art->body, json.getBodyByName("car_body"));
    EXPECT_EQ(art->center, b2Vec2(0.f, 0.5f));
    EXPECT_EQ(art->scale, 2.f);
    EXPECT_TRUE(art->flip);
    EXPECT_EQ(art->filter, 0);
    EXPECT_EQ(art->colorTint, (std::array<int, 4>{10, 20, 30, 40}));
    EXPECT_EQ(art->corners[2], b2Vec2(1.f, 1.f));
    EXPECT_EQ(art->numPoints, 4);
    EXPECT_EQ(art->uvCoords.size(), 8u);
    EXPECT_EQ(art->numIndices, 6);
    EXPECT_EQ(art->indices[2], 2);
    EXPECT_EQ(json.getImageName(art), "chassis_art");
}

// A record made in code starts fully opaque with filter 1, while a record read from a file takes 0
// for a missing opacity.
TEST(b2dJsonImage, FreshRecordDefaults) {
    b2dJsonImage image;
    EXPECT_EQ(image.scale, 1.f);
    EXPECT_EQ(image.opacity, 1.f);
    EXPECT_EQ(image.filter, 1);
    EXPECT_EQ(image.colorTint, (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(image.body, nullptr);
}

TEST(b2dJsonErrors, MessagesAndResults) {
    b2dJson json;
    // A null path fails without writing to error, so this text has to survive both calls.
    std::string error = "untouched";
    EXPECT_EQ(json.readFromFile(nullptr, error), nullptr);
    EXPECT_TRUE(json.valueFromFile(nullptr, error).isNull());
    EXPECT_EQ(error, "untouched");

    EXPECT_EQ(json.readFromFile("no/such/scene.json", error), nullptr);
    EXPECT_EQ(error, "Could not open file 'no/such/scene.json' for reading");
    // Cleared so that the next check cannot pass on the message left by the call before.
    error.clear();
    EXPECT_TRUE(json.valueFromFile("no/such/scene.json", error).isNull());
    EXPECT_EQ(error, "Could not open file 'no/such/scene.json' for reading");

    EXPECT_EQ(json.readFromString("{ \"body\": [ }", error), nullptr);
    // rfind with position 0 tests for a prefix; the column is left out because the parser decides
    // it.
    EXPECT_EQ(error.rfind("Failed to parse JSON:\n* Line 1, Column ", 0), 0u) << error;

    EXPECT_TRUE(json.valueFromFile(fixturePath("not_json.json").c_str(), error).isNull());
    EXPECT_EQ(error.rfind("Failed to parse JSON:\n", 0), 0u);

    // Nesting deeper than the parser's limit is a parse failure, not an exception.
    EXPECT_EQ(json.readFromString(std::string(5000, '['), error), nullptr);
    EXPECT_EQ(error.rfind("Failed to parse JSON:\n", 0), 0u);

    b2World world(b2Vec2(0.f, -10.f));
    // A failed add reports false and leaves the caller's world as it was.
    EXPECT_FALSE(json.addFromFile("no/such/scene.json", error, &world));
    EXPECT_FALSE(json.addFromFile(nullptr, error, &world));
    EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST(b2dJsonErrors, NonObjectScenesBuildEmptyWorlds) {
    // All four are valid JSON. The last is an object, but each member has the wrong type and must
    // be passed over like a missing one.
    for (const char* text : {"[]", "3", "null", "{\"body\": 3, \"joint\": {}, \"image\": \"x\"}"}) {
        b2dJson json;
        std::unique_ptr<b2World> world = readText(json, text);
        ASSERT_TRUE(world) << text;
        EXPECT_EQ(world->GetBodyCount(), 0) << text;
        EXPECT_EQ(world->GetGravity(), b2Vec2(0.f, 0.f));
    }
    b2dJson json;
    // A default-constructed Json::Value is null; the returned world lives until the end of this
    // statement.
    EXPECT_EQ(json.readFromValue(Json::Value())->GetBodyCount(), 0);
}

TEST(b2dJsonAdd, AddsIntoAnExistingWorldWithoutTouchingItsSettings) {
    // The file's gravity is -9.8, so -10 afterwards proves that the file's setting was not
    // applied.
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson level;
    std::string error;
    ASSERT_TRUE(level.addFromFile(fixturePath("editor_scene.json").c_str(), error, &world)) << error;
    EXPECT_EQ(world.GetGravity(), b2Vec2(0.f, -10.f));
    EXPECT_EQ(world.GetBodyCount(), 10);
    EXPECT_EQ(world.GetJointCount(), 3);
    EXPECT_NE(level.getBodyByName("car_body"), nullptr);
    EXPECT_FALSE(level.hasCustomString(&world, "theme"));  // world properties are not read
    EXPECT_EQ(level.getAllImages().size(), 2u);

    // A second scene added by another loader lands in the same world.
    b2dJson vehicle;
    ASSERT_TRUE(vehicle.addFromString(R"({"body": [{"name": "car_body", "type": 2}]})", error, &world));
    EXPECT_EQ(world.GetBodyCount(), 11);
    // Names are kept per loader, so the same name can mean two bodies in one world.
    EXPECT_NE(vehicle.getBodyByName("car_body"), level.getBodyByName("car_body"));

    // The same loader adding a second scene: its joints hold its own bodies.
    ASSERT_TRUE(vehicle.addFromString(R"({"body": [{"name": "x"}, {"name": "y", "type": 2}],
        "joint": [{"type": "weld", "bodyA": 0, "bodyB": 1}]})",
                                      error, &world));
    ASSERT_EQ(vehicle.getJoints().size(), 1u);
    // Index 0 means x, the first body of the scene being added, and not the car_body this loader
    // added before.
    EXPECT_EQ(vehicle.getJoints()[0]->GetBodyA(), vehicle.getBodyByName("x"));
    // getBodies goes on growing across adds: 1 from the first scene and 2 from this one.
    EXPECT_EQ(vehicle.getBodies().size(), 3u);
}

TEST(b2dJsonAdd, ReadingAgainStartsTheTablesAfresh) {
    b2dJson json;
    std::unique_ptr<b2World> first = readFixture(json, "editor_scene.json");
    std::unique_ptr<b2World> second = readText(json, R"({"body": [{"name": "a"}, {"name": "b", "type": 2}],
        "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1}]})");
    // Reading clears the tables, so this is 2 and not 12. The first world still holds its own
    // bodies.
    EXPECT_EQ(json.getBodies().size(), 2u);
    EXPECT_EQ(json.getJoints().size(), 1u);
    EXPECT_EQ(json.getBodyByName("car_body"), nullptr);
    EXPECT_EQ(json.getAllImages().size(), 0u);
}

}  // namespace

namespace {

TEST(b2dJsonAdd, ASecondSceneNeverReachesTheFirstOnesItems) {
    // Indices in a file count within that file; a loader's second scene, here in another world, must
    // not pin joints or gears to the first scene's bodies and joints.
    const char* first = R"({"body": [{"type": 0}, {"type": 2}, {"type": 2}, {"type": 2}],
        "joint": [{"type": "revolute", "bodyA": 0, "bodyB": 1}, {"type": "revolute", "bodyA": 0, "bodyB": 2}]})";
    // Two joints to couple and a body 3 exist only in the first scene, so the gear and the weld
    // would both find something to attach to if indices carried over.
    const char* second = R"({"body": [{"type": 0}, {"type": 2}],
        "joint": [{"type": "gear", "bodyA": 0, "bodyB": 1, "joint1": 0, "joint2": 1, "ratio": 1},
                  {"type": "weld", "bodyA": 1, "bodyB": 3}]})";
    b2World worldA(b2Vec2(0.f, -10.f)), worldB(b2Vec2(0.f, -10.f));
    b2dJson json;
    std::string error;
    ASSERT_TRUE(json.addFromString(first, error, &worldA));
    ASSERT_TRUE(json.addFromString(second, error, &worldB));
    EXPECT_EQ(worldA.GetJointCount(), 2);
    EXPECT_EQ(worldB.GetJointCount(), 0);
    EXPECT_EQ(worldB.GetBodyCount(), 2);
    // Lookup by index covers only the scene added last: 3 is past its two bodies, and 1 is its own
    // second body.
    EXPECT_EQ(json.getBodyByIndex(3), nullptr);
    EXPECT_EQ(json.getBodyByIndex(1)->GetWorld(), &worldB);
}

}  // namespace
