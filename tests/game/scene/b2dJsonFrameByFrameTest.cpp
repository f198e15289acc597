/*
 * Drives the incremental loader, which holds a parsed scene and builds a bit of it into an
 * existing world on each loadFrameByFrame() call: one body per call, then all joints together,
 * then one image per call. The call that finishes the work returns true, and so do later ones. The
 * tests count calls against bodies and joints, and check the chunk offset, lookups by name,
 * release of the held scene, empty input and reuse of a loader.
 */
#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

namespace {

// Parses with a throwaway loader, so the loader under test starts untouched. A failed parse is
// reported here and then passed on as a null value, which loads as nothing.
Json::Value fixtureValue(const char* name) {
    b2dJson reader;
    std::string error;
    Json::Value value = reader.valueFromFile(fixturePath(name).c_str(), error);
    EXPECT_FALSE(value.isNull()) << error;
    return value;
}

TEST(b2dJsonFrameByFrame, OneBodyPerCallThenAllJointsWithTheChunkOffset) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson chunk;
    // Chunk index 3 shifts bodies by 3 * 1000 along x: the plank, at 12 in the file, must land at
    // 3012.
    chunk.addFromValueFrameByFrame(fixtureValue("chunk_three_bodies.json"), &world, 3);
    EXPECT_EQ(world.GetBodyCount(), 0);  // nothing before the first step

    for (int call = 1; call <= 3; ++call) {
        EXPECT_FALSE(chunk.loadFrameByFrame()) << call;
        EXPECT_EQ(world.GetBodyCount(), call);
        EXPECT_EQ(world.GetJointCount(), 0);
    }
    EXPECT_TRUE(chunk.loadFrameByFrame());
    EXPECT_EQ(world.GetJointCount(), 1);
    EXPECT_TRUE(chunk.isFrameLoadDone());
    // A further call after completion must not build the joint a second time.
    EXPECT_TRUE(chunk.loadFrameByFrame());
    EXPECT_EQ(world.GetJointCount(), 1);

    b2Body* plank = chunk.getBodyByName("bridge_part");
    EXPECT_EQ(plank->GetPosition(), b2Vec2(3012.f, 3.f));
    EXPECT_EQ(chunk.getBodyByName("ground_body")->GetPosition().x, 3000.f);
    auto* pin = static_cast<b2RevoluteJoint*>(chunk.getJointByName("plank_pin"));
    EXPECT_EQ(pin->GetLocalAnchorA(), b2Vec2(11.5f, 3.f));  // local anchors do not move
    // The world anchor follows the moved body: 3000 + 11.5 = 3011.5.
    EXPECT_EQ(pin->GetAnchorA(), b2Vec2(3011.5f, 3.f));
    EXPECT_EQ(chunk.coinBodies.size(), 1u);
    EXPECT_EQ(chunk.groundBody, chunk.getBodyByName("ground_body"));
    EXPECT_EQ(chunk.getCustomInt(chunk.coinBodies[0], "value"), 1);

    // The cast relies on the head of the ground's fixture list being a chain. Its ghost vertices
    // are in body coordinates, so the chunk offset does not show in them.
    auto* chain = static_cast<b2ChainShape*>(chunk.groundBody->GetFixtureList()->GetShape());
    EXPECT_EQ(chain->m_prevVertex, b2Vec2(1010.f, 0.f));  // the file's ghost vertices
    EXPECT_EQ(chain->m_nextVertex, b2Vec2(-10.f, 0.f));
}

TEST(b2dJsonFrameByFrame, ReleasingTheHeldSceneKeepsEveryLookUpOnceLoadedAndNothingBefore) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson chunk;
    chunk.addFromValueFrameByFrame(fixtureValue("chunk_three_bodies.json"), &world, 1);
    EXPECT_FALSE(chunk.loadFrameByFrame());
    chunk.releaseHeldScene();  // not loaded yet: kept, the load goes on
    while (!chunk.loadFrameByFrame()) {
    }
    EXPECT_EQ(world.GetBodyCount(), 3);
    // Now that loading is complete the scene may go; lookups must work from the loader's own
    // tables, in a copy as well.
    chunk.releaseHeldScene();
    EXPECT_TRUE(chunk.loadFrameByFrame());
    EXPECT_EQ(world.GetBodyCount(), 3);
    EXPECT_NE(chunk.getBodyByName("bridge_part"), nullptr);
    EXPECT_NE(chunk.getJointByName("plank_pin"), nullptr);
    EXPECT_EQ(chunk.coinBodies.size(), 1u);
    EXPECT_EQ(chunk.getCustomInt(chunk.coinBodies[0], "value"), 1);
    b2dJson copy = chunk;
    EXPECT_EQ(copy.getBodyByName("ground_body"), chunk.groundBody);
}

TEST(b2dJsonFrameByFrame, ImagesComeOnePerCallAfterTheJoints) {
    // B bodies and M images finish on call B + M + 1; joints all come on call B + 1.
    b2World world(b2Vec2(0.f, 0.f));
    b2dJson scene;
    scene.addFromValueFrameByFrame(fixtureValue("editor_scene.json"), &world, 0);
    int calls = 0;
    for (bool done = false; !done;) {
        done = scene.loadFrameByFrame();
        ++calls;
        // With 10 bodies and 2 images, the joints are due on call 11 and the end on call 10 + 2 +
        // 1 = 13.
        if (calls == 10) {
            EXPECT_EQ(world.GetJointCount(), 0);
        }
        if (calls == 11) {
            EXPECT_EQ(world.GetJointCount(), 3);
        }
        EXPECT_EQ(done, calls == 13) << calls;
        // Ends the loop if the loader never reports that it is done.
        ASSERT_LT(calls, 100);
    }
    EXPECT_EQ(scene.getAllImages().size(), 2u);
    EXPECT_EQ(scene.getImageByName("chassis_art")->body, scene.getBodyByName("car_body"));
    EXPECT_EQ(world.GetGravity(), b2Vec2(0.f, 0.f));  // world members stay the world's own
}

TEST(b2dJsonFrameByFrame, FromAFileAndWhenThereIsNothingToLoad) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson fromFile;
    std::string error;
    ASSERT_TRUE(fromFile.addFromFileFrameByFrame(fixturePath("chunk_three_bodies.json").c_str(), error, &world));
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(fromFile.getChunkIndex(), 0);
    // Starts at 1 because the final call, which returns true, skips the increment: 3 bodies + 1
    // joint step = 4.
    int calls = 1;
    while (!fromFile.loadFrameByFrame()) ++calls;
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(fromFile.getBodyByName("bridge_part")->GetPosition().x, 12.f);

    // A failed chunk file is a null value: done at once, nothing built.
    b2dJson failed;
    failed.addFromValueFrameByFrame(Json::Value(), &world, 2);
    EXPECT_TRUE(failed.loadFrameByFrame());
    b2dJson missing;
    EXPECT_FALSE(missing.addFromFileFrameByFrame("no/such/chunk.json", error, &world));
    EXPECT_TRUE(missing.loadFrameByFrame());
    // Not in frame-by-frame mode: nothing to do.
    b2dJson idle;
    EXPECT_TRUE(idle.loadFrameByFrame());
    // These are the three bodies of the first load; the empty loaders added none.
    EXPECT_EQ(world.GetBodyCount(), 3);
}

TEST(b2dJsonFrameByFrame, AddFromFileLeavesFrameByFrameMode) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson json;
    std::string error;
    // Chunk index 4 is set first so that a leftover offset would show as 4012 instead of 12.
    json.addFromValueFrameByFrame(Json::Value(), &world, 4);
    ASSERT_TRUE(json.addFromFile(fixturePath("chunk_three_bodies.json").c_str(), error, &world));
    EXPECT_FALSE(json.isFrameByFrame());
    EXPECT_EQ(world.GetBodyCount(), 3);  // built at once, and without the chunk offset
    EXPECT_EQ(json.getBodyByName("bridge_part")->GetPosition().x, 12.f);
}

}  // namespace

namespace {

TEST(b2dJsonFrameByFrame, ANewlyHeldSceneLoadsFromItsStart) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson chunk;
    chunk.addFromValueFrameByFrame(fixtureValue("chunk_three_bodies.json"), &world, 0);
    while (!chunk.loadFrameByFrame()) {
    }
    // The same loader and world are used again, so bodies and joints add up while progress has to
    // restart.
    chunk.addFromValueFrameByFrame(fixtureValue("chunk_three_bodies.json"), &world, 1);
    EXPECT_FALSE(chunk.isFrameLoadDone());
    int calls = 1;
    while (!chunk.loadFrameByFrame()) ++calls;
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(world.GetBodyCount(), 6);
    // Bodies 0 to 2 and joint 0 belong to the first scene, bodies 3 to 5 and joint 1 to the
    // second. Resolving the joint's body index without allowing for the earlier three would tie it
    // to the first scene's body.
    ASSERT_EQ(chunk.getJoints().size(), 2u);
    // The second scene's joint holds the second scene's bodies, not the first one's.
    EXPECT_EQ(chunk.getJoints()[1]->GetBodyB(), chunk.getBodies()[4]);
    // Chunk index 1 gives 12 + 1000.
    EXPECT_EQ(chunk.getJoints()[1]->GetBodyB()->GetPosition().x, 1012.f);
}

}  // namespace
