// Our own content's scenes, as the asset build lays them out. Skipped when the assets are not built.
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Taken from the catalogue, so a vehicle added there is tested without a change here.
const std::vector<std::string> kVehicles = vehicle_catalogue::baseNames();
// These are path stems; the tests append the chunk number and extension, such as "_0.json".
const std::vector<std::string> kLandscapes = [] {
    std::vector<std::string> paths;
    for (int id = 0; id < landscape_catalogue::kKindCount; ++id) paths.push_back(landscape_catalogue::chunkPath(id));
    return paths;
}();

class ContentScenes : public testing::Test {
protected:
    void SetUp() override {
        // The environment variable wins over the path compiled in.
        const char* env = std::getenv("RF_ASSETS_DIR");
        root = env ? env : RF_ASSETS_DIR;
        if (!fs::is_directory(root / "levels") || !fs::is_directory(root / "cars")) {
            GTEST_SKIP() << "no built scenes under " << root << " (build the assets target)";
        }
    }
    // Loads one scene and records a failure if the loader prints anything or gives no world. It
    // may return null, so callers have to check before using the result. The names and pointers in
    // json refer to the returned world, which must be kept alive while they are used.
    std::unique_ptr<b2World> load(b2dJson& json, const std::string& name) {
        std::string error;
        testing::internal::CaptureStdout();
        std::unique_ptr<b2World> world = json.readFromFile((root / name).c_str(), error);
        // Content must not lean on the loader skipping or changing polygons.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        EXPECT_TRUE(world) << name << ": " << error;
        return world;
    }
    fs::path root;
};

TEST_F(ContentScenes, VehiclesCarryTheNamesTheGameLooksUp) {
    for (const std::string& vehicle : kVehicles) {
        SCOPED_TRACE(vehicle);
        b2dJson json;
        std::unique_ptr<b2World> world = load(json, std::string("cars/") + vehicle + ".json");
        // load() has already recorded the failure; the remaining vehicles are still worth
        // checking.
        if (!world) continue;
        for (const char* body : {"car_body", "rear_wheel", "front_wheel"})
            EXPECT_NE(json.getBodyByName(body), nullptr) << body;
        for (const char* joint : {"front_drivejoint", "rear_drivejoint"}) {
            b2Joint* j = json.getJointByName(joint);
            // Stops the test here, as the joint is dereferenced next.
            ASSERT_NE(j, nullptr) << joint;
            EXPECT_EQ(j->GetType(), e_wheelJoint) << joint;
        }
        for (const char* fixture : {"air_sensor", "rear_wheel_fx", "front_wheel_fx"}) {
            EXPECT_NE(json.getFixtureByName(fixture), nullptr) << fixture;
        }
        std::vector<b2Fixture*> sensors;
        EXPECT_GE(json.getFixturesByName("explode_sensor", sensors), 1);
    }
}

TEST_F(ContentScenes, TheShowcaseHoldsEveryVehicleByPrefix) {
    b2dJson json;
    std::unique_ptr<b2World> world = load(json, "levels/menu.json");
    ASSERT_TRUE(world);
    EXPECT_NE(json.getFixtureByName("level_fixture0"), nullptr);
    for (const std::string& vehicle : kVehicles) {
        // All vehicles share one world, so each name is the vehicle's own name followed by the
        // part.
        for (const char* body : {"_car_body", "_rear_wheel", "_front_wheel"}) {
            EXPECT_NE(json.getBodyByName(vehicle + body), nullptr) << vehicle + body;
        }
        for (const char* fixture : {"_rear_wheel_fx", "_front_wheel_fx", "_air_sensor"}) {
            EXPECT_NE(json.getFixtureByName(vehicle + fixture), nullptr) << vehicle + fixture;
        }
    }
}

TEST_F(ContentScenes, ChunksLoadWholeAndFrameByFrame) {
    for (const std::string& base : kLandscapes) {
        for (int i = 0; i < 5; ++i) {
            const std::string name = base + "_" + std::to_string(i) + ".json";
            SCOPED_TRACE(name);
            b2dJson json;
            std::unique_ptr<b2World> world = load(json, name);
            if (!world) continue;
            EXPECT_NE(json.getFixtureByName("level_fixture0"), nullptr);
            EXPECT_NE(json.groundBody, nullptr);
            EXPECT_FALSE(json.coinBodies.empty());
            // Our terrain is one-sided: one chain per ground fixture in the file, smooth from above.
            std::vector<b2Fixture*> ground;
            json.getFixturesByName("level_fixture0", ground);
            // A chain that collides on both sides is loaded as two fixtures of the same name, so a
            // count of one also shows that the one-sided property took effect.
            EXPECT_EQ(ground.size(), 1u);
            EXPECT_TRUE(json.getCustomBool(world.get(), b2dJson::kOneSidedChainsProperty, false));

            std::string error;
            b2dJson chunk;
            // Streams the same file into the world that already holds the whole copy, so both
            // loads can be compared. The 6 places the chunk 6000 units further along x, as checked
            // below.
            chunk.addFromValueFrameByFrame(chunk.valueFromFile((root / name).c_str(), error), world.get(), 6);
            // Starts at 1 to count the final call, the one that returns true and ends the loop.
            int calls = 1;
            while (!chunk.loadFrameByFrame()) ++calls;
            EXPECT_EQ(chunk.getBodies().size(), json.getBodies().size());
            EXPECT_EQ(chunk.getJoints().size(), json.getJoints().size());
            // The work is spread as one body or image per call, plus one to finish: 10 bodies and
            // 4 images would take 15 calls. Joints add no calls of their own.
            EXPECT_EQ(calls, static_cast<int>(json.getBodies().size() + json.getAllImages().size()) + 1);
            EXPECT_EQ(chunk.groundBody->GetPosition().x, json.groundBody->GetPosition().x + 6000.f);
        }
    }
}

// The ground's surface height at x, from a ray cast down onto the ground body's fixtures. Callers keep x
// off the chains' vertices, where rounding can let a ray slip between two edges.
float groundHeight(b2World& world, const b2Body* ground, float x) {
    // Keeps the hit nearest to the start of the ray, which for a ray cast downwards is the highest
    // ground.
    struct Down : b2RayCastCallback {
        const b2Body* ground;
        // Stands for no hit; callers test against -1e8 to stay clear of rounding.
        float y = -1e9f;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
            // -1 tells Box2D to ignore this fixture and go on, so coins or the dropped box do not
            // count as ground.
            if (f->GetBody() != ground) return -1.f;
            y = point.y;
            // Cuts the ray at this hit, so a later report can only be closer to the top.
            return fraction;
        }
    } down;
    down.ground = ground;
    world.RayCast(&down, b2Vec2(x, 500.f), b2Vec2(x, -500.f));
    // A second try slightly to the side, in case the first ray slipped through at a vertex.
    if (down.y < -1e8f) world.RayCast(&down, b2Vec2(x + 0.01f, 500.f), b2Vec2(x + 0.01f, -500.f));
    return down.y;
}

TEST_F(ContentScenes, ABoxDroppedOnTheGroundStaysOnIt) {
    for (const std::string& base : kLandscapes) {
        const std::string name = base + "_0.json";
        SCOPED_TRACE(name);
        b2dJson json;
        std::unique_ptr<b2World> world = load(json, name);
        if (!world || !json.groundBody) continue;
        json.groundBody->SetEnabled(true);  // grounds are inactive in the file until the level dresses them
        // The odd fractions keep the rays off the chain's vertices.
        for (float x : {60.37f, 260.37f, 480.37f, 730.37f, 960.37f}) {
            const float surface = groundHeight(*world, json.groundBody, x);
            ASSERT_GT(surface, -1e8f) << "no ground at x = " << x;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // The box is 1 m high, so its lower edge starts 1.5 m above the surface.
            def.position.Set(x, surface + 2.f);
            b2Body* box = world->CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(0.5f, 0.5f);
            box->CreateFixture(&shape, 1.f);
            // 180 steps of 1/60 s are three seconds, enough to land and to sink through if the
            // ground does not hold.
            for (int step = 0; step < 180; ++step) world->Step(1.f / 60.f, 8, 3);
            const b2Vec2 p = box->GetPosition();
            // The box may have slid or rolled along a slope, so the ground is measured again under
            // where it is now.
            const float below = groundHeight(*world, json.groundBody, p.x);
            ASSERT_GT(below, -1e8f) << "no ground under the box at x = " << p.x;
            EXPECT_GT(p.y, below) << "fell through near x = " << x;
            // The world is reused for the next x, so the box must not stay behind as an obstacle.
            world->DestroyBody(box);
        }
    }
}

}  // namespace
