// Prints figures of a streamed run on a real landscape, headless with the null renderer:
//  1. two minutes of game time with the accelerator held and the jeep kept at speed: the median,
//     p99 and max CPU time of the level's per-frame update, and of the bare b2World::Step of the same
//     frames on the same world (Box2D's own step timer), side by side as ratios; the worst frame while a
//     chunk completes (a body, a joint pass or a pickup) and the frame that finishes it (its ground and
//     bridge), each against the median frame; game seconds simulated per wall second;
//  2. the worker's prepare time per chunk file (the loader's setup on a copy of the parsed value, and a
//     whole start-to-take round trip through a thread);
//  3. resident memory after 5 km and after 100 km of the landscape flown over at 2 m a frame, high above
//     the ground, so that every chunk is streamed, completed and cleaned on the way.
//
// usage: bench_level_run [LEVEL_ID 0-3] [ASSETS_DIR]
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/ScreenPoints.h"
#include "game/level/ChunkPreparer.h"
#include "game/level/GameScene.h"
#include "game/level/SimpleLevel.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/scene/b2dJson.h"
#include "game/vehicles/Vehicle.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
const char* const kBaseNames[] = {"levels/level_one", "levels/level_two", "levels/level_three", "levels/level_four"};

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Headless {
public:
    bool open(const std::string& assets) {
        if (!engine::KeyValueStore::openShared(":memory:")) return false;
        engine::FileUtils::getInstance().setAssetRoot(assets);
        engine::FileUtils::getInstance().setSearchPaths({"small"});
        engine::AudioEngine::setBackendFactory(
            [log = std::make_shared<engine::AudioCallLog>()] { return std::make_unique<engine::NullAudioBackend>(log); });
        director_.setFrameSize(480.f, 320.f);
        director_.setDesignResolution(480.f, 320.f);
        ScreenPoints::calculateScreenPoints(director_.visibleOrigin(), director_.visibleSize());
        for (const char* sheet : {"game_sheet.plist", "cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist",
                                  "level_one_1_2_sheet.plist",
                                  "level_one_3_4_sheet.plist", "level_three_sheet.plist", "level_four_1_2_sheet.plist"}) {
            std::string error;
            if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet, &error)) {
                std::fprintf(stderr, "%s: %s\n", sheet, error.c_str());
                return false;
            }
        }
        director_.setRenderer(&renderer_);
        return true;
    }
    ~Headless() {
        director_.end();
        director_.mainLoop(0.f);
        director_.setRenderer(nullptr);
        GameManager::freeGameManager();
        LangManager::freeLangManager();
        engine::AudioEngine::end();
        engine::AudioEngine::setBackendFactory({});
        engine::AutoreleasePool::current().drain();
    }

    // A run of the landscape, on screen, past its entry, with its clock stopped (the figures are about
    // frames and distance, not about a run's end) and its per-frame update left to the caller.
    SimpleLevel* startRun(int levelId) {
        GameManager::getSharedGameManager()->setActiveLevelID(levelId);
        GameManager::getSharedGameManager()->setActiveVehicleID(Vehicle::VEHICLE_JEEP);
        engine::Scene* scene = GameScene::scene();
        if (!scene || scene->childrenCount() != 1) return nullptr;
        auto* level = dynamic_cast<SimpleLevel*>(scene->children().front());
        if (!level || !level->getVehicle()) return nullptr;
        if (current_) director_.replaceScene(scene);
        else director_.runWithScene(scene);
        current_ = level;
        frame();
        frame();
        level->unscheduleUpdate();
        level->unschedule("updateTime");
        return level;
    }
    void frame() { director_.mainLoop(kFrame); }

private:
    engine::Director& director_ = engine::Director::getInstance();
    engine::NullRenderer renderer_;
    SimpleLevel* current_ = nullptr;
};

// Accelerates, and keeps the jeep at 35 m/s at least and from turning over, so that two minutes stream
// several chunks (the jeep alone climbs the forest at some 11 m/s).
void autopilot(Vehicle& v) {
    constexpr float kAtLeast = 35.f;
    v.setAccelerate(true);
    for (b2Body* body : {v.getBody(), v.getFrontWheel(), v.getRearWheel()})
        if (body->GetLinearVelocity().x < kAtLeast) body->SetLinearVelocity(b2Vec2(kAtLeast, body->GetLinearVelocity().y));
    v.getBody()->SetAngularVelocity(0.f);
}

void runFrames(Headless& host, int levelId) {
    SimpleLevel* level = host.startRun(levelId);
    if (!level) {
        std::printf("run: the landscape could not be built\n");
        return;
    }
    std::vector<double> update, step, completing, finishing;
    const int frames = 120 * 60;
    int restarts = 0;
    double wall = 0.0;
    for (int i = 0; i < frames; ++i) {
        if (level->isFinished()) {  // a crash: the figures go on with a fresh run
            level = host.startRun(levelId);
            if (!level) return;
            ++restarts;
        }
        autopilot(*level->getVehicle());
        const bool loading = level->isChunkLoading();
        const Clock::time_point start = Clock::now();
        level->update(kFrame);
        const double us = microsSince(start);
        update.push_back(us);
        step.push_back(static_cast<double>(level->getWorld()->GetProfile().step) * 1000.0);
        if (loading) (level->isChunkLoading() ? completing : finishing).push_back(us);
        const Clock::time_point drawn = Clock::now();
        host.frame();
        wall += us + microsSince(drawn);
    }
    const double medianUpdate = percentile(update, 0.5), medianStep = percentile(step, 0.5);
    std::printf("run frame over %d frames (%d crash restarts), chunks reached %d, %.0f m driven\n", frames, restarts,
                level->getChunkNumber(), static_cast<double>(level->getVehicle()->getBody()->GetPosition().x));
    std::printf("  level update   median %8.1f us  p99 %8.1f us  max %8.1f us\n", medianUpdate,
                percentile(update, 0.99), percentile(update, 1.0));
    std::printf("  b2World::Step  median %8.1f us  p99 %8.1f us  max %8.1f us\n", medianStep, percentile(step, 0.99),
                percentile(step, 1.0));
    std::printf("  update / step  median %.2f  p99 %.2f\n", medianUpdate / std::max(medianStep, 1e-3),
                percentile(update, 0.99) / std::max(percentile(step, 0.99), 1e-3));
    std::printf("  frames completing a chunk %zu, worst %.1f us = %.1f x the median frame\n", completing.size(),
                percentile(completing, 1.0), percentile(completing, 1.0) / std::max(medianUpdate, 1e-3));
    std::printf("  frames finishing a chunk (ground and bridge) %zu, worst %.1f us = %.1f x the median frame\n",
                finishing.size(), percentile(finishing, 1.0), percentile(finishing, 1.0) / std::max(medianUpdate, 1e-3));
    std::printf("  game seconds per wall second (update + null-rendered frame): %.0f\n",
                static_cast<double>(frames) * kFrame / (wall / 1e6));
}

void prepareTimes(int levelId) {
    std::printf("worker prepare time (%s_N.json)\n", kBaseNames[levelId]);
    b2World world(b2Vec2(0.f, -10.f));
    for (int file = 0; file < 5; ++file) {
        b2dJson reader;
        std::string error;
        const std::string name = std::string(kBaseNames[levelId]) + "_" + std::to_string(file) + ".json";
        const Json::Value value = reader.valueFromFile(name.c_str(), error);
        std::vector<double> setup, roundTrip;
        for (int r = 0; r < 20; ++r) {
            Clock::time_point start = Clock::now();
            b2dJson loader;
            loader.addFromValueFrameByFrame(value, &world, 1);
            setup.push_back(microsSince(start));
            ChunkPreparer preparer;
            start = Clock::now();
            preparer.start(value, &world, 1);
            while (!preparer.take()) std::this_thread::yield();
            roundTrip.push_back(microsSince(start));
        }
        std::printf("  file %d: copy and hold %7.1f us median, thread start to take %7.1f us median\n", file,
                    percentile(setup, 0.5), percentile(roundTrip, 0.5));
    }
}

// Holds the chassis and wheels at rest at x, high above any landscape's ground.
void flyTo(Vehicle& v, float x) {
    const b2Vec2 move = b2Vec2(x, 200.f) - v.getBody()->GetPosition();
    for (b2Body* body : {v.getBody(), v.getFrontWheel(), v.getRearWheel()}) {
        body->SetTransform(body->GetPosition() + move, body->GetAngle());
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body->SetAngularVelocity(0.f);
    }
}

void memoryOverDistance(Headless& host, int levelId) {
    SimpleLevel* level = host.startRun(levelId);
    if (!level) return;
    const double atStart = residentMegabytes();
    double at5 = 0.0;
    float x = level->getVehicle()->getBody()->GetPosition().x;
    const Clock::time_point start = Clock::now();
    while (x < 100000.f) {
        // A chunk completes over some 240 frames: at 2 m a frame it is complete before the next is due.
        x += 2.f;
        flyTo(*level->getVehicle(), x);
        level->update(kFrame);
        host.frame();
        // Faster than real time by far: the worker is given the wall time a real frame would give it.
        while (level->isChunkPreparing() && !level->isChunkLoading()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            level->update(0.f);
        }
        if (at5 == 0.0 && x >= 5000.f) at5 = residentMegabytes();
    }
    std::printf("resident memory on %s: %.1f MB at the start, %.1f MB after 5 km, %.1f MB after 100 km "
                "(%zu loaders, %d bodies in the world, %.1f s)\n",
                kBaseNames[levelId], atStart, at5, residentMegabytes(), level->getLoaderCount(),
                level->getWorld()->GetBodyCount(), microsSince(start) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    const int levelId = argc > 1 ? std::clamp(std::atoi(argv[1]), 0, 3) : 0;
    const std::string assets = argc > 2 ? argv[2] : RF_ASSETS_DIR;
    if (!std::filesystem::is_directory(assets + "/levels")) {
        std::fprintf(stderr, "no built content in %s\n", assets.c_str());
        return 1;
    }
    Headless host;
    if (!host.open(assets)) return 1;
    runFrames(host, levelId);
    prepareTimes(levelId);
    memoryOverDistance(host, levelId);
    return 0;
}
