// Terrain streaming on the flat fixture, whose chunk 1 (flat_1.json) has the same ground, coins, clock
// and plank as chunk 0, stars 20 to 22 and a wall at its start: the next chunk is prepared on a worker
// 400 m into the newest one, completed over frames, and the chunk behind cleaned 175 m into the next.
#include "tests/game/level/LevelTestSupport.h"

#include <chrono>
#include <thread>

#include "game/level/GroundLayer.h"
#include "game/level/Star.h"

namespace leveltest {
namespace {

class Streaming : public LevelTest {
protected:
    static void moveTo(Vehicle& v, float x) { moveVehicle(v, x - v.getBody()->GetPosition().x); }
};

size_t countTagged(const TestLevel& run, int tag) {
    size_t n = 0;
    for (const engine::Node* child : run.getSpriteBatch()->children()) n += child->tag() == tag;
    return n;
}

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
    frames(2);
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

}  // namespace
}  // namespace leveltest
