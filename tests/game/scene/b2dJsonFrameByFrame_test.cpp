#include "game/scene/b2dJson.h"
#include "tests/game/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace {

Json::Value fixtureValue(const char* name) {
    b2dJson reader;
    std::string error;
    Json::Value value = reader.valueFromFile(fixturePath(name).c_str(), error);
    EXPECT_FALSE(value.isNull()) << error;
    return value;
}

// A scene whose ground is one long chain (and one loop) of the given number of edges.
Json::Value longChainScene(int edges, bool oneSided) {
    Json::Value scene(Json::objectValue);
    Json::Value property(Json::objectValue);
    property["name"] = b2dJson::kOneSidedChainsProperty;
    property["bool"] = oneSided;
    scene["customProperties"].append(property);
    Json::Value body(Json::objectValue);
    body["name"] = "ground_body";
    Json::Value chain(Json::objectValue), loop(Json::objectValue);
    for (int i = 0; i <= edges; ++i) {  // right to left, as the terrain runs
        chain["chain"]["vertices"]["x"].append(static_cast<double>(edges - i));
        chain["chain"]["vertices"]["y"].append(0.25 * static_cast<double>(i % 3));
    }
    chain["name"] = "level_fixture0";
    chain["friction"] = 0.5;
    for (int i = 0; i < edges; ++i) {  // a circle's worth of points, counter-clockwise
        const double a = 6.283185307 * i / edges;
        loop["loop"]["vertices"]["x"].append(50.0 + 10.0 * std::cos(a));
        loop["loop"]["vertices"]["y"].append(10.0 * std::sin(a));
    }
    loop["name"] = "rock";
    body["fixture"].append(chain);
    body["fixture"].append(loop);
    scene["body"].append(body);
    return scene;
}

// Every edge a body's chain fixtures give the contact pass, with its ghost vertices, in one list.
std::vector<std::array<b2Vec2, 4>> childEdges(const b2Body& body, const std::string& name, const b2dJson& loader) {
    std::vector<std::array<b2Vec2, 4>> edges;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_chain || loader.getFixtureName(f) != name) continue;
        const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
        for (int32 i = 0; i < chain->GetChildCount(); ++i) {
            b2EdgeShape edge;
            chain->GetChildEdge(&edge, i);
            edges.push_back({edge.m_vertex0, edge.m_vertex1, edge.m_vertex2, edge.m_vertex3});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) {
        return std::tie(a[1].x, a[1].y, a[2].x, a[2].y) < std::tie(b[1].x, b[1].y, b[2].x, b[2].y);
    });
    return edges;
}

// Long chains laid in pieces: one piece with the body, then one per call; every piece named and made
// like the chain, and together the very edges, ghost vertices and all, that the whole chain has.
TEST(b2dJsonFrameByFrame, LongChainsAreLaidInPiecesThatCollideAsTheWholeChain) {
    for (bool oneSided : {true, false}) {
        SCOPED_TRACE(oneSided ? "one-sided" : "two-sided");
        const Json::Value scene = longChainScene(100, oneSided);
        const size_t windings = oneSided ? 1 : 2;
        b2World wholeWorld(b2Vec2(0.f, -10.f));
        b2dJson whole;
        whole.addFromValueFrameByFrame(scene, &wholeWorld, 0);
        EXPECT_FALSE(whole.loadFrameByFrame());
        EXPECT_TRUE(whole.loadFrameByFrame()) << "without pieces the body is one call";

        b2World world(b2Vec2(0.f, -10.f));
        b2dJson pieces;
        pieces.setChainPieceEdges(32);
        pieces.addFromValueFrameByFrame(scene, &world, 0);
        int calls = 1;
        while (!pieces.loadFrameByFrame()) ++calls;
        // 100 edges in pieces of 32: four pieces of the chain and four of the loop per winding; the first
        // comes with the body, every other takes a call, and the last call makes the (absent) joints.
        EXPECT_EQ(calls, static_cast<int>(1 + 8 * windings - 1 + 1));
        std::vector<b2Fixture*> named;
        EXPECT_EQ(pieces.getFixturesByName("level_fixture0", named), static_cast<int>(4 * windings));
        for (b2Fixture* f : named) {
            EXPECT_EQ(f->GetFriction(), 0.5f);
            EXPECT_LE(static_cast<const b2ChainShape*>(f->GetShape())->GetChildCount(), 32);
        }
        for (const char* name : {"level_fixture0", "rock"}) {
            const auto laid = childEdges(*pieces.groundBody, name, pieces);
            const auto expected = childEdges(*whole.groundBody, name, whole);
            ASSERT_EQ(laid.size(), 100u * windings) << name;
            ASSERT_EQ(expected.size(), laid.size()) << name;
            for (size_t i = 0; i < laid.size(); ++i)
                for (int v = 0; v < 4; ++v)
                    EXPECT_EQ(laid[i][v], expected[i][v]) << name << " edge " << i << " vertex " << v;
        }

        // A whole-scene read lays the same pieces at once.
        b2dJson reader;
        reader.setChainPieceEdges(32);
        std::unique_ptr<b2World> read = reader.readFromValue(scene);
        named.clear();
        EXPECT_EQ(reader.getFixturesByName("level_fixture0", named), static_cast<int>(4 * windings));
        EXPECT_EQ(childEdges(*reader.groundBody, "rock", reader).size(), 100u * windings);
    }
}

TEST(b2dJsonFrameByFrame, OneBodyPerCallThenAllJointsWithTheChunkOffset) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson chunk;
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
    EXPECT_TRUE(chunk.loadFrameByFrame());
    EXPECT_EQ(world.GetJointCount(), 1);

    b2Body* plank = chunk.getBodyByName("bridge_part");
    EXPECT_EQ(plank->GetPosition(), b2Vec2(3012.f, 3.f));
    EXPECT_EQ(chunk.getBodyByName("ground_body")->GetPosition().x, 3000.f);
    auto* pin = static_cast<b2RevoluteJoint*>(chunk.getJointByName("plank_pin"));
    EXPECT_EQ(pin->GetLocalAnchorA(), b2Vec2(11.5f, 3.f));  // local anchors do not move
    EXPECT_EQ(pin->GetAnchorA(), b2Vec2(3011.5f, 3.f));
    EXPECT_EQ(chunk.coinBodies.size(), 1u);
    EXPECT_EQ(chunk.groundBody, chunk.getBodyByName("ground_body"));
    EXPECT_EQ(chunk.getCustomInt(chunk.coinBodies[0], "value"), 1);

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
        if (calls == 10) {
            EXPECT_EQ(world.GetJointCount(), 0);
        }
        if (calls == 11) {
            EXPECT_EQ(world.GetJointCount(), 3);
        }
        EXPECT_EQ(done, calls == 13) << calls;
        ASSERT_LT(calls, 100);
    }
    EXPECT_EQ(scene.getAllImages().size(), 2u);
    EXPECT_EQ(scene.getImageByName("chassis_art")->body, scene.getBodyByName("car_body"));
    EXPECT_EQ(world.GetGravity(), b2Vec2(0.f, 0.f));  // world members stay the world's own
}

TEST(b2dJsonFrameByFrame, HeldJointsWaitForTheCallerAndComeInOrder) {
    // The scene's five joint entries: the gear first in the file, then a revolute, a prismatic and two
    // that cannot be made.
    b2World world(b2Vec2(0.f, 0.f));
    b2dJson scene;
    scene.addFromValueFrameByFrame(fixtureValue("editor_scene.json"), &world, 0);
    scene.setJointsHeld(true);
    int calls = 1;
    while (!scene.loadFrameByFrame()) ++calls;
    EXPECT_EQ(calls, 13) << "the bodies and images take the calls they always took";
    EXPECT_EQ(world.GetJointCount(), 0);
    EXPECT_EQ(scene.heldJointsLeft(), 5u);
    EXPECT_EQ(scene.takeHeldScene(), nullptr) << "held while joints are left";

    EXPECT_EQ(scene.addHeldJoints(1), 4u);
    EXPECT_EQ(scene.getJoints().back(), scene.getJointByName("rear_pivot"));
    EXPECT_EQ(scene.addHeldJoints(3), 1u);
    EXPECT_EQ(world.GetJointCount(), 2);
    EXPECT_EQ(scene.addHeldJoints(10), 0u);
    EXPECT_EQ(scene.getJoints().back(), scene.getJointByName("wheels_gear"));
    EXPECT_EQ(world.GetJointCount(), 3);
    EXPECT_NE(scene.takeHeldScene(), nullptr);
}

TEST(b2dJsonFrameByFrame, FromAFileAndWhenThereIsNothingToLoad) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson fromFile;
    std::string error;
    ASSERT_TRUE(fromFile.addFromFileFrameByFrame(fixturePath("chunk_three_bodies.json").c_str(), error, &world));
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(fromFile.getChunkIndex(), 0);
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
    EXPECT_EQ(world.GetBodyCount(), 3);
}

// Loaders of the same parsed file hold it, not copies, and leave it as it was; a null one is empty.
TEST(b2dJsonFrameByFrame, LoadersOfOneSharedValueEachBuildTheirChunkAndLeaveItUnchanged) {
    b2World world(b2Vec2(0.f, -10.f));
    const auto file = std::make_shared<const Json::Value>(fixtureValue("chunk_three_bodies.json"));
    b2dJson first, second;
    first.addFromValueFrameByFrame(file, &world, 1);
    second.addFromValueFrameByFrame(file, &world, 2);
    // Interleaved, as a chunk still completing while the next is made would be.
    bool firstDone = false, secondDone = false;
    while (!firstDone || !secondDone) {
        if (!firstDone) firstDone = first.loadFrameByFrame();
        if (!secondDone) secondDone = second.loadFrameByFrame();
    }
    EXPECT_EQ(world.GetBodyCount(), 6);
    EXPECT_EQ(first.getBodyByName("bridge_part")->GetPosition().x, 1012.f);
    EXPECT_EQ(second.getBodyByName("bridge_part")->GetPosition().x, 2012.f);
    EXPECT_EQ(*file, fixtureValue("chunk_three_bodies.json"));
    EXPECT_EQ(first.takeHeldScene(), file);
    EXPECT_EQ(second.takeHeldScene(), file);

    b2dJson none;
    none.addFromValueFrameByFrame(std::shared_ptr<const Json::Value>(), &world, 3);
    EXPECT_TRUE(none.loadFrameByFrame());
    EXPECT_EQ(world.GetBodyCount(), 6);
}

TEST(b2dJsonFrameByFrame, AddFromFileLeavesFrameByFrameMode) {
    b2World world(b2Vec2(0.f, -10.f));
    b2dJson json;
    std::string error;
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
    chunk.addFromValueFrameByFrame(fixtureValue("chunk_three_bodies.json"), &world, 1);
    EXPECT_FALSE(chunk.isFrameLoadDone());
    int calls = 1;
    while (!chunk.loadFrameByFrame()) ++calls;
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(world.GetBodyCount(), 6);
    ASSERT_EQ(chunk.getJoints().size(), 2u);
    // The second scene's joint holds the second scene's bodies, not the first one's.
    EXPECT_EQ(chunk.getJoints()[1]->GetBodyB(), chunk.getBodies()[4]);
    EXPECT_EQ(chunk.getJoints()[1]->GetBodyB()->GetPosition().x, 1012.f);
}

}  // namespace
