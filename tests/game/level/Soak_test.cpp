// A run driven through 100 km of the flat test landscape (soak_0 to soak_4 repeating: the flat files with
// their bridge planks laid just under the ground's surface, so that none is a kerb at speed) with the chassis held
// at cruising speed: the world never holds the ground, pickups or planks of more than three chunks, the
// resident memory stays flat once the first chunks have come and gone, and the chassis' vertical
// velocity noise on flat ground is measured at 1, 30 and 100 km (printed, and kept as test properties).
#include "tests/game/level/LevelTestSupport.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

#include "game/level/GameScene.h"
#include "game/level/GroundLayer.h"
#include "game/scene/WorldUnits.h"

namespace leveltest {
namespace {

constexpr float kCruise = 100.f;  // m/s; Box2D moves a body at most 2 m a step, 120 m/s at 60 Hz

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RF_SOAK_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(RF_SOAK_UNDER_SANITIZER)
// A sanitizer's quarantine and shadow memory hold far more than the run does.
constexpr bool kResidentMemoryMeaningful = false;
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif

// What the world holds. Its bodies, fixtures and joints, not just the ground and pickups the game
// knows about: whatever a cleaned chunk leaves behind stays here.
struct WorldCount {
    int bodies = 0, fixtures = 0, joints = 0;

    static WorldCount of(const b2World& world) {
        WorldCount n;
        n.bodies = world.GetBodyCount();
        n.joints = world.GetJointCount();
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n.fixtures;
        return n;
    }
    void atLeast(const WorldCount& o) {
        bodies = std::max(bodies, o.bodies);
        fixtures = std::max(fixtures, o.fixtures);
        joints = std::max(joints, o.joints);
    }
};

// The most the world held from 5 to 10 km (every file of the landscape has come and gone by then), and
// the most it held after: the latter must not be larger.
struct WorldGrowth {
    WorldCount early, late;
    void sample(const b2World& world, float x) {
        if (x >= 5000.f && x < 10000.f) early.atLeast(WorldCount::of(world));
        if (x >= 10000.f) late.atLeast(WorldCount::of(world));
    }
    void expectFlat(const char* where) const {
        std::printf(
            "%s: the world held at most %d bodies, %d fixtures, %d joints from 5 to 10 km, "
            "%d, %d, %d after\n",
            where, early.bodies, early.fixtures, early.joints, late.bodies, late.fixtures, late.joints);
        EXPECT_GT(early.bodies, 0);
        EXPECT_LE(late.bodies, early.bodies) << where << ": bodies pile up with the distance";
        EXPECT_LE(late.fixtures, early.fixtures) << where << ": fixtures pile up with the distance";
        EXPECT_LE(late.joints, early.joints) << where << ": joints pile up with the distance";
    }
};

class Soak : public LevelTest {
protected:
    // Holds chassis and wheels at the cruising speed, leaving their vertical motion to the physics; the
    // chassis is kept from turning, as a bridge plank hit at this speed would otherwise flip it.
    static void cruise(Vehicle& v) {
        for (b2Body* body : {v.getBody(), v.getFrontWheel(), v.getRearWheel()})
            body->SetLinearVelocity(b2Vec2(kCruise, body->GetLinearVelocity().y));
        v.getBody()->SetAngularVelocity(0.f);
    }
    // The run goes far faster than the frames it simulates: a worker preparing a chunk is given the wall
    // time it needs in frames that advance no game time, or the vehicle could reach the end of the
    // ground before the next chunk is there.
    void waitForWorker(const SimpleLevel& run) {
        while (run.isChunkPreparing() && !run.isChunkLoading()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1, 0.f);
        }
    }
    // The chunks whose ground bodies (chains, placed at the chunk's offset) or pickups and planks (by
    // their sprites) the world holds.
    static std::set<int> chunksHeld(const TestLevel& run) {
        std::set<int> chunks;
        for (const b2Body* body = run.getWorld()->GetBodyList(); body; body = body->GetNext())
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                if (f->GetType() == b2Shape::e_chain)
                    chunks.insert(static_cast<int>(std::lround(body->GetPosition().x / 1000.f)));
        for (const engine::Node* child : run.getSpriteBatch()->children()) {
            const int tag = child->tag();
            if (tag == SimpleLevel::kCoinTag || tag == SimpleLevel::kClockTag || tag == SimpleLevel::kStarTag ||
                tag == SimpleLevel::kBridgePlankTag)
                chunks.insert(
                    static_cast<int>(std::floor(child->position().x / world_units::kPointsPerMetre / 1000.f)));
        }
        return chunks;
    }
};

TEST_F(Soak, AHundredKilometresHoldAtMostThreeChunksInFlatMemory) {
    TestLevel* run = startRun(Vehicle::VEHICLE_JEEP, "soak");
    ASSERT_NE(run, nullptr);
    run->unschedule("updateTime");  // the soak drives distance: the run's clock must not end it
    Vehicle& jeep = *run->getVehicle();
    const size_t chunkVertices = run->getGroundLayer()->vertexCount();

    const float jitterAt[] = {1000.f, 30000.f, 100000.f};
    size_t nextJitter = 0;
    double megabytesAt5km = 0.0, megabytesAt10km = 0.0;
    size_t mostChunks = 0;
    WorldGrowth growth;
    for (int frame = 0; jeep.getBody()->GetPosition().x < 100300.f; ++frame) {
        ASSERT_LT(frame, 70000) << "the run stalled at x = " << jeep.getBody()->GetPosition().x;
        cruise(jeep);
        frames(1);
        waitForWorker(*run);
        ASSERT_FALSE(run->isFinished()) << "crashed at x = " << jeep.getBody()->GetPosition().x;
        const float x = jeep.getBody()->GetPosition().x;
        if (frame % 10 == 0) {
            const std::set<int> held = chunksHeld(*run);
            mostChunks = std::max(mostChunks, held.size());
            ASSERT_LE(held.size(), 3u) << "at x = " << x;
            ASSERT_LE(run->getGroundLayer()->vertexCount(), 3 * chunkVertices) << "at x = " << x;
            growth.sample(*run->getWorld(), x);
        }
        if (megabytesAt5km == 0.0 && x > 5000.f) megabytesAt5km = residentMegabytes();
        if (megabytesAt10km == 0.0 && x > 10000.f) megabytesAt10km = residentMegabytes();

        // Two seconds on flat ground, 200 m into a chunk: past its start and the clean-up behind it.
        if (nextJitter < 3 && x > jitterAt[nextJitter] + 200.f) {
            constexpr int kSamples = 120;
            std::vector<double> vy;
            for (int i = 0; i < kSamples; ++i) {
                cruise(jeep);
                frames(1);
                vy.push_back(jeep.getBody()->GetLinearVelocity().y);
            }
            double mean = 0.0, worst = 0.0, squares = 0.0;
            for (double v : vy) mean += v / kSamples;
            for (double v : vy) {
                squares += (v - mean) * (v - mean);
                worst = std::max(worst, std::fabs(v));
            }
            const double noise = std::sqrt(squares / kSamples);
            const int km = static_cast<int>(jitterAt[nextJitter] / 1000.f);
            std::printf("wheel jitter at %d km: chassis vy rms %.2e m/s, worst %.2e m/s\n", km, noise, worst);
            RecordProperty("jitter_rms_mps_at_" + std::to_string(km) + "km", std::to_string(noise));
            EXPECT_LT(worst, 2.0) << "the chassis bounces on flat ground at " << km << " km";
            ++nextJitter;
        }
    }
    const double megabytesAt100km = residentMegabytes();
    std::printf("resident memory: %.1f MB at 5 km, %.1f MB at 10 km, %.1f MB at 100 km; at most %zu chunks held\n",
                megabytesAt5km, megabytesAt10km, megabytesAt100km, mostChunks);
    RecordProperty("resident_mb_at_5km", std::to_string(megabytesAt5km));
    RecordProperty("resident_mb_at_100km", std::to_string(megabytesAt100km));
    EXPECT_EQ(nextJitter, 3u);
    EXPECT_GE(run->getChunkNumber(), 100);
    growth.expectFlat("flat soak");
    if (kResidentMemoryMeaningful) {
        EXPECT_LT(megabytesAt100km - megabytesAt10km, 16.0) << "memory grows with the distance driven";
    }
}

// The forest's real chunks, flown over high above the ground at 2 m a frame (every chunk completes
// before the next is due): neither the world nor what a completed chunk keeps may grow with the distance.
TEST_F(Soak, ThirtyKilometresOfTheForestKeepTheWorldAndResidentMemoryFlat) {
    progress().setActiveLevelID(0);
    progress().setActiveVehicleID(Vehicle::VEHICLE_JEEP);
    engine::Scene* scene = GameScene::scene();
    ASSERT_EQ(scene->childrenCount(), 1u);
    auto* forest = dynamic_cast<SimpleLevel*>(scene->children().front());
    ASSERT_NE(forest, nullptr);
    ASSERT_NE(forest->getVehicle(), nullptr);
    director.runWithScene(scene);
    frames(2);
    forest->unschedule("updateTime");
    Vehicle& jeep = *forest->getVehicle();

    double megabytesAt5km = 0.0;
    WorldGrowth growth;
    for (float x = jeep.getBody()->GetPosition().x; x < 30000.f; x += 2.f) {
        moveVehicle(jeep, x - jeep.getBody()->GetPosition().x, 200.f - jeep.getBody()->GetPosition().y);
        frames(1);
        waitForWorker(*forest);
        if (static_cast<int>(x) % 20 == 0) growth.sample(*forest->getWorld(), x);
        if (megabytesAt5km == 0.0 && x >= 5000.f) megabytesAt5km = residentMegabytes();
    }
    const double megabytesAt30km = residentMegabytes();
    std::printf("forest: %.1f MB after 5 km, %.1f MB after 30 km, %zu loaders\n", megabytesAt5km, megabytesAt30km,
                forest->getLoaderCount());
    EXPECT_EQ(forest->getLoaderCount(), 31u) << "every chunk streamed on the way";
    growth.expectFlat("forest");
    if (kResidentMemoryMeaningful) {
        EXPECT_LT(megabytesAt30km - megabytesAt5km, 8.0) << "completed chunks keep what they no longer need";
    }
}

}  // namespace
}  // namespace leveltest
