#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The level keeps loaders in a growable array and hands copies around; the shared image and
// property records must outlive every copy that shows them and be freed once (the sanitizer builds
// catch a double free or a dangling read here).
TEST(b2dJsonCopies, ShareRecordsSafely) {
    std::optional<b2dJson> original(std::in_place);
    std::unique_ptr<b2World> world = readFixture(*original, "editor_scene.json");
    b2dJsonImage* art = original->getImageByName("chassis_art");
    ASSERT_NE(art, nullptr);

    b2dJson copy = *original;
    std::vector<b2dJson> grown;
    for (int i = 0; i < 40; ++i) grown.push_back(*original);  // reallocations copy and destroy loaders
    b2dJson assigned;
    assigned = grown.back();
    grown.clear();
    original.reset();

    // The same records, still alive, with every table.
    EXPECT_EQ(copy.getImageByName("chassis_art"), art);
    EXPECT_EQ(art->file, "cars/jeep.png");
    EXPECT_EQ(assigned.getAllImages().size(), 2u);
    b2Body* ground = copy.getBodyByName("ground_body");
    EXPECT_EQ(copy.getCustomInt(ground, "segments"), 3);
    EXPECT_EQ(assigned.getCustomString(world.get(), "theme"), "forest");
    EXPECT_EQ(assigned.coinBodies, copy.coinBodies);
    EXPECT_EQ(assigned.wallBody, copy.wallBody);
}

TEST(b2dJsonCopies, AFrameByFrameCopyLoadsOnItsOwn) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson prepared;
    std::string error;
    prepared.addFromValueFrameByFrame(prepared.valueFromFile(fixturePath("chunk_three_bodies.json").c_str(), error),
                                      &world, 1);
    b2dJson handedOver = prepared;
    int calls = 1;
    while (!handedOver.loadFrameByFrame()) ++calls;
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(handedOver.getBodyByName("coin")->GetPosition().x, 1020.f);
    EXPECT_EQ(prepared.getBodies().size(), 0u);  // the copy's progress is its own
}

TEST(b2dJsonCopies, LookupsStaySafeAfterTheGameDestroysABody) {
    b2dJson json;
    std::unique_ptr<b2World> world = readFixture(json, "editor_scene.json");
    b2Body* coin = json.coinBodies[0];
    world->DestroyBody(coin);
    std::vector<b2Body*> coins;
    EXPECT_EQ(json.getBodiesByName("coin", coins), 2);
    EXPECT_NE(json.getBodyByName("car_body"), nullptr);
    EXPECT_EQ(json.getBodyByCustomInt("segments", 7), json.getBodyByName("car_body"));
}

}  // namespace
