// Prints figures of a streamed run on a real landscape, headless with the null renderer keeping no
// vertices (as the headless host runs), each measured in a fresh process and repeated, as min / median /
// max over the repeats:
//  - drive: the super car with every upgrade driven by the pedals alone (the host autopilot's choices),
//    its clock stopped, until it has gone the distance asked for (30 km by default). Per frame, the
//    whole frame (Director::mainLoop: scheduler, level update, drawing) in CPU time of the main thread
//    and in wall time, and Box2D's own (wall) timer of the world step in that frame. Printed: the median frame, p99 and
//    worst against it, the median and p99 of the frame-by-frame ratio whole frame / step, the worst frame that
//    completes a chunk item (a body or piece of one, the joints, a pickup), the worst that finishes a chunk (ground and
//    bridge), the worst that cleans one, the median frame over the 5th and over the 30th kilometre, game seconds per
//    wall second of the frames, and resident memory at 5 km and at the end; then each frame sorted by
//    the streaming item it handled (told from the level's state before and after it: the worker's start,
//    the hand-off, a body, a piece of chain, the joints, a coin, clock, star or plank, the finishing
//    frame, a frame of cleaning, a pickup taken by the car, other frames while a worker prepares, none),
//    with the worst and p99 of each against the run's median, and the run's slowest frames by item; and the
//    frames with no streaming item split by the car's state (in the air or on the ground): share, frame, step and the
//    rest of the frame (median and p99), contacts in the world;
//  - fly: the landscape flown over high above the ground at 2 m a frame (every chunk streams,
//    completes and is cleaned on the way): resident memory at the start, after 5 km and at the end, and
//    the bodies, fixtures and joints the world holds at the end.
//
// usage: bench_level_run [--levels 0,1,2,3] [--repeats N] [--km K] [--cpus LIST] [--lockstep] [ASSETS_DIR]
//   --cpus pins every measuring process to those processors (say two: the main thread and the chunk
//   worker). Each repeat is a child process: bench_level_run --child drive|fly LEVEL KM ASSETS [FRAMES].
//   --lockstep drives with the director in lockstep (each chunk taken on a fixed frame after its worker
//   starts), so that every repeat runs the same frames. The children write each frame's CPU time, item and
//   the car's position to FRAMES; once the repeats are seen to have run the same frames, the parent adds the
//   figures of the series of each frame's fastest time over the repeats. The machine only ever adds time to a
//   frame, so that series is the code's own cost with little of the machine's interference; it is not what
//   one run on a shared machine shows. Beside it, the series of each frame's median over the repeats and the
//   spread between the two tell how much the machine adds.
#include <box2d/box2d.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/ScreenPoints.h"
#include "game/level/GameScene.h"
#include "game/level/SimpleLevel.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/scene/b2dJson.h"
#include "game/vehicles/Vehicle.h"
#include "hosts/desktop/AutopilotBrain.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
const char* const kLevelNames[] = {"forest", "city", "planet", "mountains"};

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The calling thread's CPU time: on a shared, loaded machine a frame's wall time also holds the time the
// thread waited for a processor, which says nothing about the frame.
double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Nearest rank.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}
double worst(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Headless {
public:
    bool open(const std::string& assets, bool lockstep = false) {
        director_.setLockstep(lockstep);
        if (!engine::KeyValueStore::openShared(":memory:")) return false;
        engine::FileUtils::getInstance().setAssetRoot(assets);
        engine::FileUtils::getInstance().setSearchPaths({"small"});
        // Without a log, as the headless host: a log of every call (the engine's pitch, every frame) grows
        // and is cut by a quarter now and then, which is the bench's own cost, and its memory.
        engine::AudioEngine::setBackendFactory([] { return std::make_unique<engine::NullAudioBackend>(); });
        director_.setFrameSize(480.f, 320.f);
        director_.setDesignResolution(480.f, 320.f);
        ScreenPoints::calculateScreenPoints(director_.visibleOrigin(), director_.visibleSize());
        for (const char* sheet : {"game_sheet.plist", "cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist",
                                  "level_one_1_2_sheet.plist", "level_one_3_4_sheet.plist", "level_three_sheet.plist",
                                  "level_four_1_2_sheet.plist"}) {
            std::string error;
            if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet, &error)) {
                std::fprintf(stderr, "%s: %s\n", sheet, error.c_str());
                return false;
            }
        }
        renderer_.setKeepsVertices(false);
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

    // A run of the landscape with the super car and every upgrade, on screen and past its entry, with
    // its clock stopped: the figures are about frames and distance, not about a run's end.
    SimpleLevel* startRun(int levelId) {
        GameManager& progress = *GameManager::getSharedGameManager();
        progress.setActiveLevelID(levelId);
        progress.setActiveVehicleID(Vehicle::VEHICLE_SUPER);
        for (int i = 0; i < 15; ++i) {
            progress.upgradeEngineLevel(Vehicle::VEHICLE_SUPER, progress.getEngineLevel(Vehicle::VEHICLE_SUPER));
            progress.upgradeSuspLevel(Vehicle::VEHICLE_SUPER, progress.getSuspLevel(Vehicle::VEHICLE_SUPER));
            progress.upgradeTiresLevel(Vehicle::VEHICLE_SUPER, progress.getTiresLevel(Vehicle::VEHICLE_SUPER));
            progress.upgradeAWDLevel(Vehicle::VEHICLE_SUPER, progress.getAWDLevel(Vehicle::VEHICLE_SUPER));
        }
        engine::Scene* scene = GameScene::scene();
        if (!scene || scene->childrenCount() != 1) return nullptr;
        auto* level = dynamic_cast<SimpleLevel*>(scene->children().front());
        if (!level || !level->getVehicle()) return nullptr;
        director_.runWithScene(scene);
        frame();
        frame();
        level->unschedule("updateTime");
        return level;
    }
    void frame() { director_.mainLoop(kFrame); }

private:
    engine::Director& director_ = engine::Director::getInstance();
    engine::NullRenderer renderer_;
};

// The pedal a player's thumb would hold, as the host's autopilot chooses it.
void pedal(Vehicle& v) {
    const VehicleState s = v.state();
    host::AutopilotReading r;
    r.angle = s.angle;
    r.angularVelocity = s.angularVelocity;
    r.velocityX = s.linearVelocity.x;
    r.velocityY = s.linearVelocity.y;
    r.inAir = s.inAir;
    r.rearWheelOnGround = s.rearWheelOnGround;
    r.frontWheelOnGround = s.frontWheelOnGround;
    const host::AutopilotPedal p = host::AutopilotBrain::decide(r);
    v.setAccelerate(p == host::AutopilotPedal::Accelerate);
    v.setBrake(p == host::AutopilotPedal::Brake);
}

bool chunkBehindCleaned(const SimpleLevel& level) {
    const int c = level.getChunkNumber();
    return c > 0 && static_cast<size_t>(c) <= level.getLoaderCount() && level.getLoader(c - 1).chunkCleaned;
}

// What a frame did to the streamed chunks, told from the level's state before and after it: the item
// that made a slow frame slow, where there was one.
struct StreamState {
    int chunk = 0, bodies = 0, fixtures = 0, joints = 0;
    std::array<int, 4> pickups{};  // sprites in the batch: coins, clocks, stars, planks
    bool preparing = false, loading = false, cleaning = false;
    size_t groundChunks = 0;

    static StreamState of(const SimpleLevel& level) {
        StreamState s;
        s.chunk = level.getChunkNumber();
        const b2World& world = *level.getWorld();
        s.bodies = world.GetBodyCount();
        s.joints = world.GetJointCount();
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++s.fixtures;
        for (const engine::Node* child : level.getSpriteBatch()->children()) {
            switch (child->tag()) {
                case SimpleLevel::kCoinTag: ++s.pickups[0]; break;
                case SimpleLevel::kClockTag: ++s.pickups[1]; break;
                case SimpleLevel::kStarTag: ++s.pickups[2]; break;
                case SimpleLevel::kBridgePlankTag: ++s.pickups[3]; break;
                default: break;
            }
        }
        s.preparing = level.isChunkPreparing();
        s.loading = level.isChunkLoading();
        s.cleaning = level.isCleaningChunk();
        return s;
    }
};

const char* const kItems[] = {"none",  "start", "take",  "body",   "piece", "joints",  "coin",
                              "clock", "star",  "plank", "finish", "clean", "collect", "other"};
enum Item {
    kNone,
    kStart,
    kTake,
    kBody,
    kPiece,
    kJoints,
    kCoin,
    kClock,
    kStar,
    kPlank,
    kFinish,
    kClean,
    kCollect,
    kOther
};

Item itemOf(const StreamState& a, const StreamState& b) {
    if (b.chunk != a.chunk) return kStart;
    if (a.loading && !b.loading) return kFinish;
    if (!a.loading && b.loading) return kTake;
    if (a.cleaning || b.cleaning) return kClean;
    // The car took a coin, clock or star (its sparkle and sound start).
    for (size_t i = 0; i < 3; ++i)
        if (b.pickups[i] < a.pickups[i] && !a.loading) return kCollect;
    if (!a.loading) return a.preparing ? kOther : kNone;
    if (b.bodies > a.bodies) return kBody;
    if (b.joints > a.joints) return kJoints;
    if (b.fixtures > a.fixtures) return kPiece;
    for (int i = 0; i < 4; ++i)
        if (b.pickups[static_cast<size_t>(i)] != a.pickups[static_cast<size_t>(i)]) return static_cast<Item>(kCoin + i);
    // A star of a repeated file or one collected before: its body goes, no sprite comes.
    if (b.bodies < a.bodies) return kStar;
    return kOther;
}

// One frame of a lockstep run as a child writes it: what the parent compares across repeats (the item and the
// car's position after the frame, bit for bit) and the frame's CPU time.
struct FrameRecord {
    double cpuUs = 0.0;
    float x = 0.f, y = 0.f;
    int32_t item = 0;
};

// framesFile: where to write each frame's record, or empty for a run as the game runs (no lockstep, no records).
int driveRun(int levelId, double km, const std::string& assets, const std::string& framesFile) {
    Headless host;
    if (!host.open(assets, !framesFile.empty())) return 1;
    SimpleLevel* level = host.startRun(levelId);
    if (!level) return 1;
    Vehicle& car = *level->getVehicle();
    const float startX = car.getBody()->GetPosition().x;
    const float goal = startX + static_cast<float>(km * 1000.0);
    // Frame figures are CPU time of the main thread; the ratio to the step is of wall times, as Box2D's
    // own step timer is.
    std::vector<double> frame, ratio, completing, finishing, cleaning, km5, kmLast;
    // Frames with no streaming item, by the car's state after the frame's steps (the air sensor's, as the pedals see
    // it): rolling on the ground keeps many contacts with the ground chain alive, flight almost none.
    // rest: the frame's wall time but its steps.
    std::array<std::vector<double>, 2> frameBy, stepBy, restBy, contactsBy;  // [0] in the air, [1] on the ground
    double rss5 = 0.0, wall = 0.0, cpu = 0.0;
    const long frameLimit = static_cast<long>(km * 1000.0 / 5.0 * 60.0);  // 5 m/s on average at least
    long frames = 0;
    std::array<std::vector<double>, std::size(kItems)> byItem;
    constexpr size_t kSlowestKept = 8;
    std::vector<std::pair<double, Item>> slowest;  // a min-heap of the slowest frames
    std::vector<FrameRecord> records;
    for (; frames < frameLimit && !level->isFinished(); ++frames) {
        const float x = car.getBody()->GetPosition().x;
        if (x >= goal) break;
        pedal(car);
        const bool loading = level->isChunkLoading();
        const bool cleanedBefore = chunkBehindCleaned(*level);
        const int chunkBefore = level->getChunkNumber();
        const StreamState before = StreamState::of(*level);
        const double cpu0 = threadCpuMicros();
        const Clock::time_point start = Clock::now();
        host.frame();
        const double wallUs = microsSince(start);
        const double us = threadCpuMicros() - cpu0;
        wall += wallUs;
        cpu += us;
        frame.push_back(us);
        // Every step of the frame (two solves a 1/60 s step): the world's profile holds only the latest one.
        const double step = static_cast<double>(level->getLastUpdateStepMillis()) * 1000.0;
        const Item item = itemOf(before, StreamState::of(*level));
        byItem[item].push_back(us);
        if (!framesFile.empty()) {
            const b2Vec2 at = car.getBody()->GetPosition();
            records.push_back({us, at.x, at.y, item});
        }
        slowest.push_back({us, item});
        std::push_heap(slowest.begin(), slowest.end(), std::greater<>());
        if (slowest.size() > kSlowestKept) {
            std::pop_heap(slowest.begin(), slowest.end(), std::greater<>());
            slowest.pop_back();
        }
        if (step > 0.0) ratio.push_back(wallUs / step);
        if (item == kNone) {
            const size_t grounded = car.getInAir() ? 0 : 1;
            frameBy[grounded].push_back(us);
            stepBy[grounded].push_back(step);
            restBy[grounded].push_back(wallUs - step);
            contactsBy[grounded].push_back(static_cast<double>(level->getWorld()->GetContactCount()));
        }
        if (loading) (level->isChunkLoading() ? completing : finishing).push_back(us);
        if (level->getChunkNumber() == chunkBefore && !cleanedBefore && chunkBehindCleaned(*level))
            cleaning.push_back(us);
        const float into = x - startX;
        if (into >= 4000.f && into < 5000.f) km5.push_back(us);
        if (into >= goal - startX - 1000.f) kmLast.push_back(us);
        if (rss5 == 0.0 && into >= 5000.f) rss5 = residentMegabytes();
    }
    const double median = percentile(frame, 0.5);
    const double driven = (car.getBody()->GetPosition().x - startX) / 1000.0;
    std::printf(
        "km=%.2f frames=%ld crashed=%d median_us=%.2f p99_us=%.2f worst_us=%.1f p99_x=%.2f worst_x=%.1f "
        "ratio_median=%.2f ratio_p99=%.2f completing_worst_us=%.1f completing_worst_x=%.1f "
        "finishing_worst_us=%.1f finishing_worst_x=%.1f cleaning_worst_us=%.1f cleaning_worst_x=%.1f "
        "median_km5_us=%.2f median_last_km_us=%.2f last_over_km5=%.3f game_s_per_wall_s=%.0f "
        "game_s_per_cpu_s=%.0f rss5_mb=%.1f rss_end_mb=%.1f bodies_end=%d\n",
        driven, frames, level->isFinished() ? 1 : 0, median, percentile(frame, 0.99), worst(frame),
        percentile(frame, 0.99) / median, worst(frame) / median, percentile(ratio, 0.5), percentile(ratio, 0.99),
        worst(completing), worst(completing) / median, worst(finishing), worst(finishing) / median, worst(cleaning),
        worst(cleaning) / median, percentile(km5, 0.5), percentile(kmLast, 0.5),
        percentile(kmLast, 0.5) / std::max(percentile(km5, 0.5), 1e-3),
        static_cast<double>(frames) * kFrame / (wall / 1e6), static_cast<double>(frames) * kFrame / (cpu / 1e6), rss5,
        residentMegabytes(), level->getWorld()->GetBodyCount());
    std::printf("by_state ground_share=%.3f",
                static_cast<double>(frameBy[1].size()) /
                    static_cast<double>(std::max<size_t>(frameBy[0].size() + frameBy[1].size(), 1)));
    for (size_t g = 0; g < 2; ++g) {
        const char* name = g ? "ground" : "air";
        std::printf(
            " %s_median_us=%.2f %s_p99_us=%.2f %s_step_median_us=%.2f %s_step_p99_us=%.2f %s_rest_median_us=%.2f "
            "%s_rest_p99_us=%.2f %s_contacts=%.1f",
            name, percentile(frameBy[g], 0.5), name, percentile(frameBy[g], 0.99), name, percentile(stepBy[g], 0.5),
            name, percentile(stepBy[g], 0.99), name, percentile(restBy[g], 0.5), name, percentile(restBy[g], 0.99),
            name, percentile(contactsBy[g], 0.5));
    }
    std::printf("\n");
    // Per item: the worst frame, its multiple of the median, how many frames; then the slowest frames.
    std::printf("items");
    for (size_t i = 0; i < byItem.size(); ++i)
        if (!byItem[i].empty())
            std::printf(" %s_worst_us=%.1f %s_worst_x=%.1f %s_p99_x=%.2f %s_frames=%zu", kItems[i], worst(byItem[i]),
                        kItems[i], worst(byItem[i]) / median, kItems[i], percentile(byItem[i], 0.99) / median,
                        kItems[i], byItem[i].size());
    std::sort(slowest.begin(), slowest.end(), std::greater<>());
    std::printf("\nslowest");
    for (const auto& [us, item] : slowest) std::printf(" %s:%.0f", kItems[item], us);
    std::printf("\n");
    if (!framesFile.empty()) {
        std::ofstream out(framesFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(records.data()),
                  static_cast<std::streamsize>(records.size() * sizeof(FrameRecord)));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", framesFile.c_str());
            return 1;
        }
    }
    return 0;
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

int flyOver(int levelId, double km, const std::string& assets) {
    Headless host;
    if (!host.open(assets)) return 1;
    SimpleLevel* level = host.startRun(levelId);
    if (!level) return 1;
    const double atStart = residentMegabytes();
    double at5 = 0.0;
    const float startX = level->getVehicle()->getBody()->GetPosition().x;
    for (float x = startX; x < startX + static_cast<float>(km * 1000.0);) {
        x += 2.f;
        flyTo(*level->getVehicle(), x);
        host.frame();
        // Far faster than real time: the worker is given the wall time a real frame would give it.
        while (level->isChunkPreparing() && !level->isChunkLoading()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            level->update(0.f);
        }
        if (at5 == 0.0 && x - startX >= 5000.f) at5 = residentMegabytes();
    }
    const b2World& world = *level->getWorld();
    int fixtures = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    std::printf(
        "rss_start_mb=%.1f rss5_mb=%.1f rss_end_mb=%.1f end_over_5km=%.3f bodies=%d fixtures=%d joints=%d "
        "loaders=%zu\n",
        atStart, at5, residentMegabytes(), residentMegabytes() / std::max(at5, 1e-3), world.GetBodyCount(), fixtures,
        world.GetJointCount(), level->getLoaderCount());
    return 0;
}

// ---- the parent: fresh processes, repeats, min / median / max

std::map<std::string, double> parseFigures(const std::string& line) {
    std::map<std::string, double> figures;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos) figures[word.substr(0, eq)] = std::atof(word.c_str() + eq + 1);
    }
    return figures;
}

std::string runChild(const std::string& self, const std::string& cpus, const std::string& mode, int level, double km,
                     const std::string& assets, const std::string& frames = {}) {
    std::string command = (cpus.empty() ? std::string() : "taskset -c " + cpus + " ") + "'" + self + "' --child " +
                          mode + " " + std::to_string(level) + " " + std::to_string(km) + " '" + assets + "'";
    if (!frames.empty()) command += " '" + frames + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        pclose(pipe);
    }
    return out;
}

void report(const char* title, const std::vector<std::map<std::string, double>>& runs,
            const std::vector<std::string>& keys) {
    std::printf("  %s (%zu runs): min / median / max\n", title, runs.size());
    for (const std::string& key : keys) {
        std::vector<double> v;
        for (const auto& run : runs)
            if (auto it = run.find(key); it != run.end()) v.push_back(it->second);
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        std::printf("    %-22s %10.2f %10.2f %10.2f\n", key.c_str(), v.front(), v[v.size() / 2], v.back());
    }
}

std::vector<FrameRecord> readFrames(const std::string& path) {
    std::vector<FrameRecord> records;
    std::ifstream in(path, std::ios::binary);
    FrameRecord r;
    while (in.read(reinterpret_cast<char*>(&r), sizeof r)) records.push_back(r);
    return records;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Where repeat b first ran another frame than repeat a, or empty when they ran the same frames.
std::string firstDifference(const std::vector<FrameRecord>& a, const std::vector<FrameRecord>& b) {
    char text[200];
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i].item == b[i].item && sameBits(a[i].x, b[i].x) && sameBits(a[i].y, b[i].y)) continue;
        std::snprintf(text, sizeof text, "frame %zu: %s at (%.6f, %.6f) against %s at (%.6f, %.6f)", i,
                      kItems[a[i].item], static_cast<double>(a[i].x), static_cast<double>(a[i].y), kItems[b[i].item],
                      static_cast<double>(b[i].x), static_cast<double>(b[i].y));
        return text;
    }
    if (a.size() == b.size()) return {};
    std::snprintf(text, sizeof text, "%zu frames against %zu", a.size(), b.size());
    return text;
}

void printSeries(const char* name, const std::vector<double>& v) {
    const double median = percentile(v, 0.5);
    std::printf("    %-30s %10.2f %10.2f %10.1f %8.2f %8.1f\n", name, median, percentile(v, 0.99), worst(v),
                percentile(v, 0.99) / median, worst(v) / median);
}

// The figures of the series of each frame's fastest time over the repeats, when every repeat ran the same frames.
void reportLockstep(const std::vector<std::vector<FrameRecord>>& repeats) {
    for (size_t r = 0; r < repeats.size(); ++r) {
        const std::string difference = repeats[r].empty() ? "no frames written"
                                                          : firstDifference(repeats[0], repeats[r]);
        if (difference.empty()) continue;
        std::printf(
            "  !!! LOCKSTEP BROKEN: repeat %zu did not run the frames of repeat 1 (%s). No fastest-of-repeats "
            "figures; only the per-repeat figures above hold.\n",
            r + 1, difference.c_str());
        return;
    }
    const size_t n = repeats[0].size();
    std::vector<double> fastest(n), middle(n), spread(n), times(repeats.size());
    std::array<std::vector<double>, std::size(kItems)> fastestBy, middleBy;
    std::vector<std::pair<double, size_t>> slowest;
    for (size_t i = 0; i < n; ++i) {
        for (size_t r = 0; r < repeats.size(); ++r) times[r] = repeats[r][i].cpuUs;
        std::sort(times.begin(), times.end());
        fastest[i] = times.front();
        middle[i] = times[times.size() / 2];
        spread[i] = middle[i] - fastest[i];
        fastestBy[static_cast<size_t>(repeats[0][i].item)].push_back(fastest[i]);
        middleBy[static_cast<size_t>(repeats[0][i].item)].push_back(middle[i]);
        slowest.push_back({fastest[i], i});
    }
    std::printf("  lockstep: each frame's fastest of %zu repeats (%zu frames, the same in every repeat, bit for bit)\n",
                repeats.size(), n);
    std::printf("    %-30s %10s %10s %10s %8s %8s\n", "series", "median_us", "p99_us", "worst_us", "p99_x", "worst_x");
    printSeries("fastest of the repeats", fastest);
    printSeries("median of the repeats", middle);
    std::printf("    %-30s %10.2f %10.2f %10.1f\n", "median - fastest (noise)", percentile(spread, 0.5),
                percentile(spread, 0.99), worst(spread));
    // Per item, against the fastest series' median: what the code costs in the frames that do that item.
    const double median = percentile(fastest, 0.5), medianOfMiddle = percentile(middle, 0.5);
    std::printf("    %-8s %8s %10s %8s %8s %18s\n", "item", "frames", "worst_us", "worst_x", "p99_x",
                "median series x");
    for (size_t i = 0; i < fastestBy.size(); ++i)
        if (!fastestBy[i].empty())
            std::printf("    %-8s %8zu %10.1f %8.1f %8.2f %18.1f\n", kItems[i], fastestBy[i].size(),
                        worst(fastestBy[i]), worst(fastestBy[i]) / median, percentile(fastestBy[i], 0.99) / median,
                        worst(middleBy[i]) / medianOfMiddle);
    const size_t kept = std::min<size_t>(8, slowest.size());
    std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(kept), slowest.end(),
                      std::greater<>());
    std::printf("    slowest of the fastest series, frame:item:metre:us");
    for (size_t k = 0; k < kept; ++k) {
        const FrameRecord& f = repeats[0][slowest[k].second];
        std::printf(" %zu:%s:%.0f:%.0f", slowest[k].second, kItems[f.item], static_cast<double>(f.x - repeats[0][0].x),
                    slowest[k].first);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 5 || args.size() == 6) && args[0] == "--child") {
        const int level = std::clamp(std::atoi(args[2].c_str()), 0, 3);
        const double km = std::atof(args[3].c_str());
        return args[1] == "drive" ? driveRun(level, km, args[4], args.size() == 6 ? args[5] : std::string())
                                  : flyOver(level, km, args[4]);
    }
    std::vector<int> levels = {0, 1, 2, 3};
    int repeats = 5;
    double km = 30.0;
    bool lockstep = false;
    std::string cpus, assets = RF_ASSETS_DIR;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool more = i + 1 < args.size();
        if (args[i] == "--levels" && more) {
            levels.clear();
            std::istringstream list(args[++i]);
            std::string item;
            while (std::getline(list, item, ',')) levels.push_back(std::clamp(std::atoi(item.c_str()), 0, 3));
        } else if (args[i] == "--repeats" && more) {
            repeats = std::max(1, std::atoi(args[++i].c_str()));
        } else if (args[i] == "--km" && more) {
            km = std::max(6.0, std::atof(args[++i].c_str()));
        } else if (args[i] == "--cpus" && more) {
            cpus = args[++i];
        } else if (args[i] == "--lockstep") {
            lockstep = true;
        } else {
            assets = args[i];
        }
    }
    if (!std::filesystem::is_directory(assets + "/levels")) {
        std::fprintf(stderr, "no built content in %s\n", assets.c_str());
        return 1;
    }
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    std::printf("streamed runs of %.0f km, %d fresh processes each%s%s%s\n", km, repeats,
                cpus.empty() ? "" : ", pinned to cpus ", cpus.c_str(), lockstep ? ", driven in lockstep" : "");
    for (int level : levels) {
        std::vector<std::map<std::string, double>> drives, flights;
        std::vector<std::string> slowest;
        std::vector<std::vector<FrameRecord>> frames;
        for (int r = 0; r < repeats; ++r) {
            const std::string path = lockstep ? (std::filesystem::temp_directory_path() /
                                                 ("bench_level_run." + std::to_string(getpid()) + "." +
                                                  std::to_string(level) + "." + std::to_string(r) + ".frames"))
                                                    .string()
                                              : std::string();
            const std::string out = runChild(self, cpus, "drive", level, km, assets, path);
            if (lockstep) {
                frames.push_back(readFrames(path));
                std::filesystem::remove(path, ec);
            }
            drives.push_back(parseFigures(out));
            if (const size_t at = out.find("slowest"); at != std::string::npos)
                slowest.push_back(out.substr(at, out.find('\n', at) - at));
            flights.push_back(parseFigures(runChild(self, cpus, "fly", level, km, assets)));
        }
        std::printf("%s\n", kLevelNames[level]);
        report("driven by the pedals", drives,
               {"km",
                "crashed",
                "median_us",
                "p99_us",
                "worst_us",
                "p99_x",
                "worst_x",
                "ratio_median",
                "ratio_p99",
                "completing_worst_us",
                "completing_worst_x",
                "finishing_worst_us",
                "finishing_worst_x",
                "cleaning_worst_us",
                "cleaning_worst_x",
                "median_km5_us",
                "median_last_km_us",
                "last_over_km5",
                "game_s_per_wall_s",
                "game_s_per_cpu_s",
                "rss5_mb",
                "rss_end_mb",
                "bodies_end"});
        report("frames by the car's state", drives,
               {"ground_share", "air_median_us", "air_p99_us", "air_step_median_us", "air_step_p99_us",
                "air_rest_median_us", "air_rest_p99_us", "air_contacts", "ground_median_us", "ground_p99_us",
                "ground_step_median_us", "ground_step_p99_us", "ground_rest_median_us", "ground_rest_p99_us",
                "ground_contacts"});
        std::vector<std::string> itemKeys;
        for (const char* item : kItems)
            for (const char* figure : {"_worst_us", "_worst_x", "_p99_x", "_frames"})
                itemKeys.push_back(std::string(item) + figure);
        report("frames by streaming item", drives, itemKeys);
        std::printf("  the slowest frames of each run, item:us\n");
        for (const std::string& line : slowest) std::printf("    %s\n", line.c_str());
        report("flown over at 2 m a frame", flights,
               {"rss_start_mb", "rss5_mb", "rss_end_mb", "end_over_5km", "bodies", "fixtures", "joints", "loaders"});
        if (lockstep) reportLockstep(frames);
    }
    return 0;
}
