// Terrain streaming on the flat fixture, whose chunk 1 (flat_1.json) has the same ground, coins, clock
// and plank as chunk 0, stars 20 to 22 and a wall at its start: the next chunk is prepared on a worker
// 400 m into the newest one, completed over frames, and the chunk behind cleaned 175 m into the next.
#include "tests/game/level/LevelTestSupport.h"

#include <chrono>
#include <thread>
#include <vector>

#include "game/app/AppDelegate.h"
#include "game/level/GameScene.h"
#include "game/level/GroundLayer.h"
#include "game/level/Star.h"
#include "game/scene/WorldUnits.h"

namespace leveltest {
namespace {

size_t countTagged(const TestLevel& run, int tag) {
    size_t n = 0;
    for (const engine::Node* child : run.getSpriteBatch()->children()) n += child->tag() == tag;
    return n;
}

// The x (in metres) of every sprite with the tag.
std::vector<float> taggedAt(const TestLevel& run, int tag) {
    std::vector<float> xs;
    for (const engine::Node* child : run.getSpriteBatch()->children())
        if (child->tag() == tag) xs.push_back(child->position().x / world_units::kPointsPerMetre);
    return xs;
}

class Streaming : public LevelTest {
protected:
    static void moveTo(Vehicle& v, float x) { moveVehicle(v, x - v.getBody()->GetPosition().x); }

    // Brings the chassis 430 m into the newest chunk (past the stars of the flat files) and waits until
    // the next chunk's loader is taken over from the worker.
    void prepareNext(TestLevel& run) {
        const int before = run.getChunkNumber();
        moveTo(*run.getVehicle(), static_cast<float>(before) * 1000.f + 430.f);
        frames(1);
        ASSERT_EQ(run.getChunkNumber(), before + 1);
        for (int wait = 0; wait < 500 && !run.isChunkLoading(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
        ASSERT_TRUE(run.isChunkLoading());
    }
    // Frames until the newest chunk is complete: the frame (counted from 1) on which it completed.
    int completeNewest(TestLevel& run) {
        for (int frame = 1; frame <= 200; ++frame) {
            frames(1);
            if (!run.isChunkLoading()) return frame;
        }
        return 0;
    }
    // 176 m into the newest chunk, where the one behind is cleaned, and the frames its cleaning takes.
    void cleanBehind(TestLevel& run) {
        moveTo(*run.getVehicle(), static_cast<float>(run.getChunkNumber()) * 1000.f + 176.f);
        framesWhileCleaning(run);
        ASSERT_TRUE(run.getLoader(run.getChunkNumber() - 1).chunkCleaned);
    }
    void framesWhileCleaning(TestLevel& run) {
        frames(2);
        for (int frame = 0; frame < 100 && run.isCleaningChunk(); ++frame) frames(1);
    }
};

TEST_F(Streaming, TheNextChunkIsPreparedCompletedOverFramesAndTheOneBehindCleaned) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    Vehicle& jeep = *run->getVehicle();
    const size_t chunkZeroVertices = run->getGroundLayer()->vertexCount();

    moveTo(jeep, 399.f);
    frames(2);
    EXPECT_EQ(run->getChunkNumber(), 0) << "not yet 400 m into chunk 0";

    moveTo(jeep, 430.f);  // past chunk 0's stars at 400 to 420 m, so that none is collected
    frames(1);
    EXPECT_EQ(run->getChunkNumber(), 1) << "the worker is started for chunk 1";
    // The worker's loader is taken over by the frame after it has finished.
    for (int wait = 0; wait < 500 && !run->isChunkLoading(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
    }
    ASSERT_TRUE(run->isChunkLoading());
    EXPECT_EQ(run->getChunkNumber(), 1) << "one worker at a time";

    // 9 bodies one per frame; then a coin per frame (the first with the joints), the clock, star
    // numbers 20 to 39 one per frame, and the ground and bridge in the 33rd frame.
    int completedOn = 0;
    for (int frame = 1; frame <= 60 && run->isChunkLoading(); ++frame) {
        frames(1);
        if (!run->isChunkLoading()) completedOn = frame;
    }
    EXPECT_EQ(completedOn, 33);
    EXPECT_EQ(countTagged(*run, SimpleLevel::kCoinTag), 4u);
    EXPECT_EQ(countTagged(*run, SimpleLevel::kClockTag), 2u);
    EXPECT_EQ(countTagged(*run, SimpleLevel::kStarTag), 6u);
    EXPECT_EQ(countTagged(*run, SimpleLevel::kBridgePlankTag), 2u);
    EXPECT_EQ(run->getGroundLayer()->getChunkFloatCounts().size(), 2u);
    EXPECT_EQ(run->getGroundLayer()->vertexCount(), 2 * chunkZeroVertices);
    // Chunk 1 lies 1000 m to the right of its file's coordinates.
    b2Body* wall = run->getLoader(1).wallBody;
    ASSERT_NE(wall, nullptr);
    EXPECT_FLOAT_EQ(wall->GetPosition().x, 1000.f);
    EXPECT_FALSE(wall->IsEnabled());

    moveTo(jeep, 1174.f);
    frames(2);
    EXPECT_FALSE(run->getLoader(0).chunkCleaned) << "not yet 175 m into chunk 1";
    moveTo(jeep, 1176.f);
    framesWhileCleaning(*run);
    EXPECT_TRUE(run->getLoader(0).chunkCleaned);
    EXPECT_TRUE(wall->IsEnabled()) << "the way back is closed";
    EXPECT_EQ(run->getLoader(0).groundBody, nullptr);
    // Pickups left of 1000 m go without effect; chunk 1's stay.
    EXPECT_EQ(countTagged(*run, SimpleLevel::kCoinTag), 2u);
    EXPECT_EQ(countTagged(*run, SimpleLevel::kClockTag), 1u);
    EXPECT_EQ(countTagged(*run, SimpleLevel::kBridgePlankTag), 1u);
    for (const engine::Node* child : run->getSpriteBatch()->children())
        EXPECT_GE(child->position().x / 32.f, 1000.f) << "tag " << child->tag();
    EXPECT_EQ(run->getGroundLayer()->vertexCount(), chunkZeroVertices) << "chunk 0's triangles are dropped";
    EXPECT_TRUE(run->getCollectedStarIds().empty());
    EXPECT_EQ(run->getChunkNumber(), 1);
}

// timeline_1: 30 bodies (ground, wall, 5 coins, 2 clocks, 21 stones), no joints, no images, coins at
// 999.5 and 1000.5 m among them.
TEST_F(Streaming, ThirtyBodiesFiveCoinsAndTwoClocksCompleteOnTheFiftyEighthFrame) {
    TestLevel* run = startRun(Vehicle::VEHICLE_JEEP, "timeline");
    ASSERT_NE(run, nullptr);
    prepareNext(*run);
    const int bodiesBefore = run->getWorld()->GetBodyCount();
    const size_t coinsBefore = countTagged(*run, SimpleLevel::kCoinTag);
    const size_t clocksBefore = countTagged(*run, SimpleLevel::kClockTag);
    const size_t verticesBefore = run->getGroundLayer()->vertexCount();

    struct Seen {
        int bodies;
        size_t coins, clocks;
        bool loading;
    };
    std::vector<Seen> seen;
    for (int frame = 1; frame <= 58; ++frame) {
        frames(1);
        seen.push_back({run->getWorld()->GetBodyCount() - bodiesBefore,
                        countTagged(*run, SimpleLevel::kCoinTag) - coinsBefore,
                        countTagged(*run, SimpleLevel::kClockTag) - clocksBefore, run->isChunkLoading()});
        if (frame == 57) {
            EXPECT_EQ(run->getGroundLayer()->vertexCount(), verticesBefore) << "no ground before 58";
        }
    }
    for (int frame = 1; frame <= 58; ++frame) {
        const Seen& s = seen[static_cast<size_t>(frame - 1)];
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(s.bodies, std::min(frame, 30));
        EXPECT_EQ(s.coins, static_cast<size_t>(std::clamp(frame - 30, 0, 5)));
        EXPECT_EQ(s.clocks, static_cast<size_t>(std::clamp(frame - 35, 0, 2)));
        EXPECT_EQ(s.loading, frame < 58);
    }
    EXPECT_GT(run->getGroundLayer()->vertexCount(), verticesBefore) << "the ground comes with the 58th frame";

    // At clean-up the coin just left of 1000 m goes with chunk 0, the one just right of it stays.
    cleanBehind(*run);
    std::vector<float> nearBoundary;
    for (float x : taggedAt(*run, SimpleLevel::kCoinTag))
        if (x > 990.f && x < 1010.f) nearBoundary.push_back(x);
    ASSERT_EQ(nearBoundary.size(), 1u);
    EXPECT_FLOAT_EQ(nearBoundary[0], 1000.5f);
    EXPECT_EQ(countTagged(*run, SimpleLevel::kCoinTag), 4u) << "chunk 0's coins are gone, chunk 1's four stay";
}

TEST_F(Streaming, TheSixthChunkReusesFileZeroFiveKilometresOnWithItsStarsUndressed) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    std::vector<int> completedOn;
    for (int chunk = 1; chunk <= 5; ++chunk) {
        prepareNext(*run);
        completedOn.push_back(completeNewest(*run));
        cleanBehind(*run);
        EXPECT_LE(run->getGroundLayer()->getChunkFloatCounts().size(), static_cast<size_t>(chunk + 1));
    }
    // Chunks 1 to 4 dress star numbers 20k to 20k + 19, one per frame; chunk 5 has none to dress: its 8
    // bodies, a coin with the joints, a coin, a clock, then the ground.
    EXPECT_EQ(completedOn, (std::vector<int>{33, 33, 33, 33, 12}));

    const b2dJson& fifth = run->getLoader(5);
    EXPECT_EQ(fifth.getChunkIndex(), 5);
    ASSERT_EQ(fifth.coinBodies.size(), 2u);
    EXPECT_FLOAT_EQ(fifth.coinBodies[0]->GetPosition().x, 5200.f);
    for (int number = 0; number < 3; ++number) {
        b2Body* star = fifth.getBodyByName("star" + std::to_string(number));
        ASSERT_NE(star, nullptr) << "file 0's star " << number << " is in the world";
        EXPECT_FLOAT_EQ(star->GetPosition().x, 5400.f + 10.f * static_cast<float>(number));
        EXPECT_FALSE(star->IsEnabled());
        EXPECT_EQ(star->GetUserData().pointer, 0u) << "no sprite dressed it";
    }
    EXPECT_EQ(taggedAt(*run, SimpleLevel::kStarTag), std::vector<float>{}) << "chunk 4's stars went with it";
    EXPECT_EQ(taggedAt(*run, SimpleLevel::kCoinTag), (std::vector<float>{5200.f, 5210.f}));
    EXPECT_EQ(taggedAt(*run, SimpleLevel::kClockTag), std::vector<float>{5300.f});
    EXPECT_EQ(run->getLoaderCount(), 6u);
}

// The landscape's run with the jeep held high above its chunk 0, 430 m in, until chunk 1's loader is taken:
// nothing is collected or touched on the way.
class StreamedLandscape : public LevelTest {
protected:
    SimpleLevel* streamChunkOne(int landscape) {
        progress().setActiveLevelID(landscape);
        progress().setActiveVehicleID(Vehicle::VEHICLE_JEEP);
        engine::Scene* scene = GameScene::scene();
        EXPECT_EQ(scene->childrenCount(), 1u);
        auto* run = dynamic_cast<SimpleLevel*>(scene->children().front());
        if (!run || !run->getVehicle()) return nullptr;
        director.runWithScene(scene);
        frames(2);
        jeep_ = run->getVehicle();
        frame();
        for (int wait = 0; wait < 500 && !run->isChunkLoading(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        EXPECT_EQ(run->getChunkNumber(), 1);
        EXPECT_TRUE(run->isChunkLoading());
        return run;
    }
    void frame() {
        const b2Vec2 p = jeep_->getBody()->GetPosition();
        moveVehicle(*jeep_, 430.f - p.x, 200.f - p.y);
        frames(1);
    }
    Vehicle* jeep_ = nullptr;
};

// A forest chunk's ground is about a thousand edges, each a broadphase proxy. Entering the world whole, they
// made the one frame (and the step after it) that cost most of a run; they come in a piece a frame instead.
TEST_F(StreamedLandscape, TheGroundEntersTheBroadphaseAPieceAFrame) {
    SimpleLevel* forest = streamChunkOne(0);
    ASSERT_NE(forest, nullptr);
    ASSERT_TRUE(forest->isChunkLoading());
    const b2World& world = *forest->getWorld();
    int mostAdded = 0, framesAdding = 0, lastFrameAdding = 0, frame = 0;
    const int proxiesBefore = world.GetProxyCount();
    for (; frame < 2000 && forest->isChunkLoading(); ++frame) {
        const int before = world.GetProxyCount();
        this->frame();
        const int added = world.GetProxyCount() - before;
        mostAdded = std::max(mostAdded, added);
        if (added > 0) {
            ++framesAdding;
            lastFrameAdding = frame;
        }
    }
    ASSERT_FALSE(forest->isChunkLoading());
    const b2Body* ground = forest->getLoader(1).groundBody;
    ASSERT_NE(ground, nullptr);
    int edges = 0;
    for (const b2Fixture* f = ground->GetFixtureList(); f; f = f->GetNext()) edges += f->GetShape()->GetChildCount();
    EXPECT_GT(edges, 10 * SimpleLevel::kGroundPieceEdges);
    EXPECT_TRUE(ground->IsEnabled());
    EXPECT_GE(world.GetProxyCount() - proxiesBefore, edges) << "every edge of the ground is in, besides the pickups";
    EXPECT_LE(mostAdded, SimpleLevel::kGroundPieceEdges) << "no frame takes more than a piece";
    EXPECT_GE(framesAdding, edges / SimpleLevel::kGroundPieceEdges);
    EXPECT_LT(lastFrameAdding, frame - 1) << "the ground is in before its drawing finishes the chunk";
}

// A city chunk's bridge is tens of joints. They come with the chunk's pickups, as evenly as those frames
// allow, all of them before the first plank is dressed and without a frame of their own.
TEST_F(StreamedLandscape, TheBridgeJointsComeWithThePickups) {
    SimpleLevel* city = streamChunkOne(1);
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(city->isChunkLoading());
    const b2World& world = *city->getWorld();
    const b2dJson& loader = city->getLoader(1);
    const int jointsBefore = world.GetJointCount();
    auto planks = [city] {
        int n = 0;
        for (const engine::Node* child : city->getSpriteBatch()->children())
            n += child->tag() == SimpleLevel::kBridgePlankTag;
        return n;
    };
    const int planksBefore = planks();
    int mostMade = 0, framesMaking = 0, firstPlankFrame = -1, lastJointFrame = -1, bodiesDoneFrame = -1;
    for (int frame = 0; frame < 2000 && city->isChunkLoading(); ++frame) {
        const int before = world.GetJointCount();
        const bool bodiesDone = loader.isFrameLoadDone();
        this->frame();
        if (!bodiesDone && loader.isFrameLoadDone()) bodiesDoneFrame = frame;
        const int made = world.GetJointCount() - before;
        if (made > 0) {
            mostMade = std::max(mostMade, made);
            ++framesMaking;
            lastJointFrame = frame;
        }
        if (firstPlankFrame < 0 && planks() > planksBefore) firstPlankFrame = frame;
    }
    ASSERT_FALSE(city->isChunkLoading());
    const int joints = world.GetJointCount() - jointsBefore;
    const int pickups = static_cast<int>(loader.coinBodies.size() + loader.timeAdderBodies.size()) +
                        SimpleLevel::kStarsPerChunk;
    ASSERT_GT(joints, 20);
    EXPECT_EQ(loader.heldJointsLeft(), 0u);
    EXPECT_LE(mostMade, (joints + pickups - 1) / pickups);
    EXPECT_GE(framesMaking, joints / mostMade);
    EXPECT_GE(lastJointFrame - bodiesDoneFrame, 0) << "no joint before the last body";
    EXPECT_LT(lastJointFrame, firstPlankFrame) << "every plank is dressed on its joints";
}

// In lockstep the worker's chunk is taken on a fixed frame after its start, neither sooner when the
// worker is quick nor later when it is slow, so that a headless run replays exactly.
TEST_F(Streaming, InLockstepTheChunkIsTakenOnAFixedFrameAfterTheWorkerStarts) {
    director.setLockstep(true);
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    moveTo(*run->getVehicle(), 430.f);
    frames(1);
    ASSERT_EQ(run->getChunkNumber(), 1);
    // Time enough for the worker to finish long before the hand-off frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int takenOn = 0;
    for (int frame = 1; frame <= 2 * SimpleLevel::kLockstepHandOffFrames && !takenOn; ++frame) {
        frames(1);
        if (run->isChunkLoading() || run->getLoaderCount() == 2) takenOn = frame;
    }
    EXPECT_EQ(takenOn, SimpleLevel::kLockstepHandOffFrames);
    EXPECT_FALSE(run->isChunkPreparing());
}

// The worker thread is made with the run, not in the frame that starts a chunk. The app's background
// ends it, after the chunk it was preparing, which is still handed over; the foreground makes it again.
TEST_F(Streaming, TheChunkWorkerLivesWithTheRunAndEndsInTheBackground) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->hasChunkWorker()) << "made while the run was built";
    EXPECT_EQ(GameScene::runningLevel(), run);
    moveTo(*run->getVehicle(), 430.f);
    frames(1);
    ASSERT_TRUE(run->isChunkPreparing());

    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(run->hasChunkWorker());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(run->hasChunkWorker());
    progress().setWasInBG(false);  // as the pause overlay does when closed
    for (int frame = 0; frame < 10 && !run->isChunkLoading(); ++frame) frames(1);
    ASSERT_TRUE(run->isChunkLoading()) << "the chunk prepared before the background";
    EXPECT_GT(completeNewest(*run), 0);
    prepareNext(*run);
    EXPECT_EQ(run->getChunkNumber(), 2);
}

TEST_F(Streaming, LeavingTheRunWhileTheWorkerPreparesEndsItCleanly) {
    for (int round = 0; round < 20; ++round) {
        TestLevel* run = startRun();
        ASSERT_NE(run, nullptr);
        moveTo(*run->getVehicle(), 430.f);
        frames(1);
        ASSERT_EQ(run->getChunkNumber(), 1);
        // Gone on the very frame its worker started, or one later, before or after it took the loader.
        if (round % 2) frames(1);
        leaveRun();
        level = nullptr;
        engine::AutoreleasePool::current().drain();
    }
}

}  // namespace
}  // namespace leveltest
