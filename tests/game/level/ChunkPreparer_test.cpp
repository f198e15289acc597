// The worker hand-off of terrain streaming, on the flat chunk files and without any built content, so
// that it runs under the thread sanitizer: chunks prepared while the world steps and completed body by
// body in a tight loop, and preparers destroyed while their worker is still at work.
#include "game/level/ChunkPreparer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::shared_ptr<const Json::Value> chunkFile(const std::string& name) {
    b2dJson reader;
    std::string error;
    Json::Value value = reader.valueFromFile((std::string(RF_LEVEL_FIXTURES) + "/" + name).c_str(), error);
    EXPECT_FALSE(value.isNull()) << name << ": " << error;
    return std::make_shared<const Json::Value>(std::move(value));
}

// A world with something moving in it, so that stepping it does real work beside the worker.
std::unique_ptr<b2World> fallingBoxWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.f, 100.f);
    b2PolygonShape box;
    box.SetAsBox(1.f, 1.f);
    world->CreateBody(&def)->CreateFixture(&box, 1.f);
    return world;
}

// The body list's length: the world is the truth about what was created.
int bodiesIn(const b2World& world) { return world.GetBodyCount(); }

// Garbage for a preparer to free, which notes the thread that freed it.
class FreeRecorder {
public:
    std::shared_ptr<const void> garbage() {
        return std::shared_ptr<const void>(new int(0), [this](const void* p) {
            std::lock_guard<std::mutex> lock(lock_);
            threads_.push_back(std::this_thread::get_id());
            delete static_cast<const int*>(p);
        });
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard<std::mutex> lock(lock_);
        return threads_;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::thread::id> threads_;
};

TEST(ChunkPreparer, HandsOverEachChunkOnceCompleteWhileTheWorldSteps) {
    const std::vector<std::shared_ptr<const Json::Value>> files = {chunkFile("flat_0.json"), chunkFile("flat_1.json")};
    const int bodiesPerFile[] = {8, 9};
    auto world = fallingBoxWorld();
    ChunkPreparer preparer;
    EXPECT_FALSE(preparer.take().has_value()) << "nothing started";

    constexpr int kChunks = 300;
    for (int chunk = 1; chunk <= kChunks; ++chunk) {
        const std::shared_ptr<const Json::Value>& file = files[static_cast<size_t>(chunk % 2)];
        ASSERT_TRUE(preparer.start(file, world.get(), chunk));
        EXPECT_TRUE(preparer.busy());
        EXPECT_FALSE(preparer.start(file, world.get(), chunk + 1)) << "a second worker while one runs";

        const int before = bodiesIn(*world);
        std::optional<b2dJson> loader;
        while (!(loader = preparer.take())) world->Step(1.f / 60.f, 8, 3);
        EXPECT_FALSE(preparer.busy());
        EXPECT_EQ(bodiesIn(*world), before) << "the worker creates no body";
        EXPECT_EQ(loader->getChunkIndex(), chunk);

        int frames = 0;
        while (!loader->loadFrameByFrame()) ++frames;
        const int expected = bodiesPerFile[chunk % 2];
        ASSERT_EQ(frames, expected) << "one body per call, then joints and images in the last";
        ASSERT_EQ(bodiesIn(*world), before + expected);
        ASSERT_NE(loader->groundBody, nullptr);
        ASSERT_EQ(loader->coinBodies.size(), 2u);
        EXPECT_FLOAT_EQ(loader->coinBodies[0]->GetPosition().x, 200.f + 1000.f * static_cast<float>(chunk));
        EXPECT_EQ(loader->takeHeldScene(), file) << "the file's own value, not a copy";
        // Keep the world at its size, as the level's clean-up does.
        for (b2Body* body : loader->getBodies()) world->DestroyBody(body);
    }
}

TEST(ChunkPreparer, DestroyedOrCancelledMidPrepareJoinsItsWorkerAndCreatesNothing) {
    // A scene large enough that reading it keeps the worker busy for a while.
    Json::Value grown = *chunkFile("flat_0.json");
    const Json::Value coin = grown["body"][1];
    for (int i = 0; i < 2000; ++i) grown["body"].append(coin);
    const auto big = std::make_shared<const Json::Value>(std::move(grown));

    auto world = fallingBoxWorld();
    for (int round = 0; round < 50; ++round) {
        {
            ChunkPreparer preparer;
            ASSERT_TRUE(preparer.start(big, world.get(), round + 1));
            if (round % 2) world->Step(1.f / 60.f, 8, 3);
        }  // destroyed while its worker may still be copying
        ChunkPreparer reused;
        ASSERT_TRUE(reused.start(big, world.get(), 1));
        reused.cancel();
        EXPECT_FALSE(reused.busy());
        EXPECT_FALSE(reused.take().has_value()) << "a cancelled loader is gone";
        ASSERT_TRUE(reused.start(big, world.get(), 2)) << "a cancelled preparer can start again";
    }
    EXPECT_EQ(bodiesIn(*world), 1);
}

TEST(ChunkPreparer, AChunkFileThatFailedToParseCompletesAtOnceWithNoBodies) {
    auto world = fallingBoxWorld();
    const auto failed = std::make_shared<const Json::Value>();
    ChunkPreparer preparer;
    ASSERT_TRUE(preparer.start(failed, world.get(), 3));
    std::optional<b2dJson> loader;
    while (!(loader = preparer.take())) {
    }
    EXPECT_TRUE(loader->loadFrameByFrame());
    EXPECT_EQ(loader->groundBody, nullptr);
    EXPECT_EQ(bodiesIn(*world), 1);
}

// What the asking thread gives up (a loaded scene, a cleaned chunk's tables) is freed by the next worker,
// not by the asker; what no worker took goes with the preparer.
TEST(ChunkPreparer, FreesGarbageOnTheNextWorkerAndTheRestWithItself) {
    const std::shared_ptr<const Json::Value> file = chunkFile("flat_0.json");
    auto world = fallingBoxWorld();
    const std::thread::id asker = std::this_thread::get_id();
    FreeRecorder freed;
    {
        ChunkPreparer preparer;
        preparer.freeLater(freed.garbage());
        preparer.freeLater(freed.garbage());
        preparer.freeLater(nullptr);
        EXPECT_EQ(preparer.garbageHeld(), 2u);
        ASSERT_TRUE(preparer.start(file, world.get(), 1));
        EXPECT_EQ(preparer.garbageHeld(), 0u);
        ASSERT_TRUE(preparer.takeWaiting().has_value());
        {
            const std::vector<std::thread::id> freedOn = freed.threads();
            ASSERT_EQ(freedOn.size(), 2u);
            EXPECT_NE(freedOn[0], asker);
            EXPECT_NE(freedOn[1], asker);
        }
        preparer.freeLater(freed.garbage());
    }
    const std::vector<std::thread::id> freedOn = freed.threads();
    ASSERT_EQ(freedOn.size(), 3u);
    EXPECT_EQ(freedOn[2], asker);
}

// One thread prepares chunk after chunk (a thread made per chunk cost its asking frame the making);
// stop() lets the job under way finish and keeps its loader, and the next start makes a new thread.
TEST(ChunkPreparer, OneThreadPreparesEveryChunkUntilStoppedAndAStopKeepsWhatItMade) {
    const std::shared_ptr<const Json::Value> file = chunkFile("flat_0.json");
    auto world = fallingBoxWorld();
    FreeRecorder freed;
    ChunkPreparer preparer;
    EXPECT_FALSE(preparer.running());
    ASSERT_TRUE(preparer.warmUp());
    EXPECT_TRUE(preparer.running());
    EXPECT_FALSE(preparer.busy()) << "a thread made, no chunk started";
    for (int chunk = 1; chunk <= 4; ++chunk) {
        preparer.freeLater(freed.garbage());
        ASSERT_TRUE(preparer.start(file, world.get(), chunk));
        ASSERT_TRUE(preparer.takeWaiting().has_value());
    }
    {
        const std::vector<std::thread::id> freedOn = freed.threads();
        ASSERT_EQ(freedOn.size(), 4u);
        for (const std::thread::id& id : freedOn) EXPECT_EQ(id, freedOn[0]) << "one worker for every chunk";
        EXPECT_NE(freedOn[0], std::this_thread::get_id());
    }

    // Stopped while it may still be preparing: the loader is there to take, without a thread.
    preparer.freeLater(freed.garbage());
    ASSERT_TRUE(preparer.start(file, world.get(), 5));
    preparer.stop();
    EXPECT_FALSE(preparer.running());
    EXPECT_TRUE(preparer.busy());
    std::optional<b2dJson> kept = preparer.take();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->getChunkIndex(), 5);
    EXPECT_FALSE(preparer.busy());
    preparer.stop();  // twice: nothing to end

    preparer.freeLater(freed.garbage());
    ASSERT_TRUE(preparer.start(file, world.get(), 6)) << "a stopped preparer starts a new thread";
    EXPECT_TRUE(preparer.running());
    ASSERT_TRUE(preparer.takeWaiting().has_value());
    const std::vector<std::thread::id> freedOn = freed.threads();
    ASSERT_EQ(freedOn.size(), 6u);
    EXPECT_EQ(freedOn[4], freedOn[0]) << "the job under way at the stop was done by the old thread";
    EXPECT_NE(freedOn[5], std::this_thread::get_id());
    EXPECT_EQ(bodiesIn(*world), 1);
}

}  // namespace
