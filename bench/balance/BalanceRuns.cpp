/*
 * Drives a vehicle through the real game without drawing or sound, and through bare Box2D worlds,
 * to turn its handling into numbers. BalanceGame must be opened first; drive() then builds a level
 * from the stored settings, feeds the bot's pedals frame by frame and sums up how the run ended. A
 * run stays on stage after drive() returns and leaves at the next drive() or storedCoins(), which
 * is when its coins reach the store. The bare measurements skip scene and level: they lay a test
 * ground and step the physics themselves. Both ways share one process-wide GameManager and
 * key-value store, so a bare measurement replaces what earlier runs stored.
 */
#include "bench/balance/BalanceRuns.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/ScreenPoints.h"
#include "game/level/GameScene.h"
#include "game/level/SimpleLevel.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/scene/b2dJson.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleFactory.h"
#include "game/vehicles/VehicleState.h"

namespace balance {

const char* endName(RunEnd end) {
    // There is no default case, so compilers can warn when a new enumerator lacks a name. The "?"
    // below answers a value outside the enum.
    switch (end) {
        case RunEnd::Crash: return "crash";
        case RunEnd::TimeUp: return "timeup";
        case RunEnd::MapEnd: return "map_end";
        case RunEnd::Limit: return "limit";
        case RunEnd::NoRun: return "no_run";
    }
    return "?";
}

namespace {

// The fixed step ties simulated time to the frame count, whatever the machine's speed. The 60s in
// the frame limits, the 40 s windows and the seconds reported all assume this value and must
// change with it.
constexpr float kFrame = 1.f / 60.f;
constexpr int kChunkFiles = SimpleLevel::kStarChunks;  // the cycle of chunk files the track repeats

host::AutopilotReading reading(const VehicleState& s) {
    host::AutopilotReading r;
    r.angle = s.angle;
    r.angularVelocity = s.angularVelocity;
    r.velocityX = s.linearVelocity.x;
    r.velocityY = s.linearVelocity.y;
    r.inAir = s.inAir;
    r.rearWheelOnGround = s.rearWheelOnGround;
    r.frontWheelOnGround = s.frontWheelOnGround;
    return r;
}

// Level 0 means nothing bought and is skipped, since it would pass -1. For engine level 3 the call
// gets 2, and the store then holds 3.
void storeUpgrades(int vehicle, const UpgradeLevels& l) {
    GameManager& gm = *GameManager::getSharedGameManager();
    // The store keeps the level after the one bought.
    if (l.engine > 0) gm.upgradeEngineLevel(vehicle, l.engine - 1);
    if (l.suspension > 0) gm.upgradeSuspLevel(vehicle, l.suspension - 1);
    if (l.tires > 0) gm.upgradeTiresLevel(vehicle, l.tires - 1);
    if (l.awd > 0) gm.upgradeAWDLevel(vehicle, l.awd - 1);
}

}  // namespace

struct BalanceGame::Impl {
    // A reference to the process-wide director, so two BalanceGame objects would drive the same
    // one.
    engine::Director& director = engine::Director::getInstance();
    engine::NullRenderer renderer;
    // Stays true once a first scene has run: later scenes go in by replaceScene, not runWithScene.
    // inRun is true only while a level is on stage.
    bool hasScene = false;
    bool inRun = false;
    bool opened = false;
    std::map<int, std::vector<float>> clocks;  // by landscape
};

BalanceGame::BalanceGame() : impl_(std::make_unique<Impl>()) {}

BalanceGame::~BalanceGame() {
    // opened is set as the last step of open(), so after a failed or absent open() nothing is torn
    // down here.
    if (!impl_->opened) return;
    impl_->director.end();
    impl_->director.mainLoop(0.f);
    // The director holds a plain pointer to the renderer inside Impl, so it must let go before
    // Impl is destroyed.
    impl_->director.setRenderer(nullptr);
    GameManager::freeGameManager();
    LangManager::freeLangManager();
    engine::AudioEngine::end();
    engine::AudioEngine::setBackendFactory({});
    engine::AutoreleasePool::current().drain();
}

bool BalanceGame::open(const std::string& assets, std::string& error) {
    if (!engine::KeyValueStore::openShared(":memory:", &error)) return false;
    engine::FileUtils::getInstance().setAssetRoot(assets);
    engine::FileUtils::getInstance().setSearchPaths({"small"});
    // The lambda owns the log through a shared_ptr, so the log lives as long as the factory does,
    // and each backend made is handed the same one.
    engine::AudioEngine::setBackendFactory(
        [log = std::make_shared<engine::AudioCallLog>()] { return std::make_unique<engine::NullAudioBackend>(log); });
    auto& d = impl_->director;
    d.setFrameSize(480.f, 320.f);
    d.setDesignResolution(480.f, 320.f);
    // Needs the frame size and design resolution set above, because it works from the visible area
    // they give.
    ScreenPoints::calculateScreenPoints(d.visibleOrigin(), d.visibleSize());
    for (const char* sheet : {"game_sheet.plist", "cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist",
                              "level_one_1_2_sheet.plist", "level_one_3_4_sheet.plist", "level_three_sheet.plist",
                              "level_four_1_2_sheet.plist"}) {
        if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet, &error)) {
            error = std::string(sheet) + ": " + error;
            return false;
        }
    }
    d.setRenderer(&impl_->renderer);
    impl_->opened = true;
    return true;
}

void BalanceGame::leaveRun() {
    if (!impl_->inRun) return;
    // An empty scene pushes the level out, and one loop pass of zero length makes the change take
    // place now, without moving game time on.
    impl_->director.replaceScene(engine::Scene::create());
    impl_->director.mainLoop(0.f);
    impl_->inRun = false;
}

// Gives the x of each clock over one cycle of chunks, read from the files once and then cached.
// The returned reference stays good when other landscapes are added, because std::map does not
// move its elements.
const std::vector<float>& BalanceGame::clockPlaces(int landscape) {
    auto found = impl_->clocks.find(landscape);
    if (found != impl_->clocks.end()) return found->second;
    std::vector<float>& places = impl_->clocks[landscape];
    for (int n = 0; n < kChunkFiles; ++n) {
        const std::string file = landscape_catalogue::chunkPath(landscape) + "_" + std::to_string(n) + ".json";
        b2dJson loader;
        std::string error;
        // The world holds the bodies the positions are read from.
        const std::unique_ptr<b2World> world = loader.readFromFile(file.c_str(), error);
        // A chunk that cannot be read adds no clocks. Later chunks keep their right place, since
        // the offset comes from n: a clock at x = 5 in chunk 2 lies at 5 plus two chunk lengths.
        if (!world) continue;
        for (const b2Body* clock : loader.timeAdderBodies)
            places.push_back(clock->GetPosition().x + SimpleLevel::kChunkLength * float(n));
    }
    return places;
}

long BalanceGame::storedCoins() {
    // Ends a run still on stage so that its coins are counted too.
    leaveRun();
    return long(GameManager::getSharedGameManager()->getCoins());
}

RunResult BalanceGame::drive(const RunSetup& setup) {
    RunResult result;
    auto& d = impl_->director;
    // The run before leaves (crediting its store) before the store is replaced.
    leaveRun();
    if (setup.freshStore) {
        // The same achievements pay in each run, whatever ran before.
        GameManager::freeGameManager();
        std::string error;
        if (!engine::KeyValueStore::openShared(":memory:", &error)) return result;
    }
    // Fetched only after the store has been replaced, so this is the new manager and not the one
    // freed above. The level and vehicle must be set before the scene is built from them.
    GameManager& gm = *GameManager::getSharedGameManager();
    gm.setActiveLevelID(setup.landscape);
    gm.setActiveVehicleID(setup.vehicle);
    gm.setSound(false);
    // Without a fresh store, setup.upgrades is ignored and the vehicle keeps the levels already
    // stored.
    if (setup.freshStore) storeUpgrades(setup.vehicle, setup.upgrades);

    engine::Scene* scene = GameScene::scene();
    // The level is expected as the scene's single child. The scene owns it, so level and vehicle
    // are valid only until the run is left. On a failure here the scene has not been entered and
    // inRun stays false.
    if (!scene || scene->childrenCount() != 1) return result;
    auto* level = dynamic_cast<SimpleLevel*>(scene->children().front());
    if (!level || !level->getVehicle()) return result;
    if (impl_->hasScene) d.replaceScene(scene);
    else d.runWithScene(scene);
    impl_->hasScene = impl_->inRun = true;

    host::BotDriver bot(setup.driver);
    Vehicle& vehicle = *level->getVehicle();
    // Fractions of a frame are dropped: 90.5 s gives 5430 frames, and under 1/60 s gives none.
    const long maxFrames = long(setup.maxSeconds * 60.0);
    std::deque<bool> airborne;  // both wheels off the ground, the last 40 s
    std::deque<int> metres;     // the distance of each frame, the last 40 s
    int lastTime = level->getTimeLeft();
    int lastBonus = 0;
    int framesOnWheels = 0;
    long frame = 0;
    // The end of the map is reached once the run has come that far (the track goes on; what a player does
    // after it is no measure of the game).
    auto atMapEnd = [level] { return level->getMapLength() > 0 && level->getDistance() >= level->getMapLength(); };
    auto farEnough = [&] { return setup.untilMetres > 0 && level->getDistance() >= setup.untilMetres; };
    for (; frame < maxFrames && !level->isFinished() && !atMapEnd() && !farEnough(); ++frame) {
        // The clock's timer is scheduled as the level enters, on the first frames.
        if (setup.clockStopped && frame == 2) level->unschedule("updateTime");
        // The bot decides on the state left by the previous frame, and its pedals act in the loop
        // pass that follows. Anything but Accelerate or Brake releases both.
        const VehicleState s = vehicle.state();
        const host::AutopilotPedal pedal = bot.drive(reading(s));
        vehicle.setAccelerate(pedal == host::AutopilotPedal::Accelerate);
        vehicle.setBrake(pedal == host::AutopilotPedal::Brake);
        d.mainLoop(kFrame);
        // The worker is given the time it needs, so that its chunk arrives on the same frame every time.
        while (level->isChunkPreparing() && !level->isChunkLoading()) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            level->update(0.f);
        }
        const VehicleState after = vehicle.state();
        result.topSpeed = std::max(result.topSpeed, after.linearVelocity.x);
        airborne.push_back(!after.rearWheelOnGround && !after.frontWheelOnGround);
        if (airborne.size() > 40 * 60) airborne.pop_front();
        metres.push_back(level->getDistance());
        if (metres.size() > 40 * 60) metres.pop_front();
        // Time left normally falls, so a rise means a clock was picked up. One frame counts as one
        // clock at most.
        if (level->getTimeLeft() > lastTime) ++result.clocks;
        lastTime = level->getTimeLeft();
        // A wheel down for a quarter of a second is no landing: the vehicle is on the road (a wheelie).
        framesOnWheels = after.rearWheelOnGround || after.frontWheelOnGround ? framesOnWheels + 1 : 0;
        const int bonus = level->getJumpBonus();
        // Only bonus gained after at least 15 frames with a wheel down counts as wheelie bonus. A
        // rise from 100 to 150 on the 20th such frame adds 50; on the 3rd it is taken for a
        // landing and adds nothing.
        if (bonus > lastBonus && framesOnWheels >= 15) result.wheelieBonus += bonus - lastBonus;
        lastBonus = bonus;
    }
    result.seconds = double(frame) / 60.0;
    result.distance = level->getDistance();
    result.coins = level->getRunCoins();
    // The distance counts from where the chassis started; a clock is passed once the chassis is over it.
    const float reached = float(result.distance + vehicle.getStartXPos());
    const float cycle = SimpleLevel::kChunkLength * float(kChunkFiles);
    // The track repeats, so a clock place is met again once per cycle. If the chassis is 2.5
    // cycles beyond x, that is 1 + 2 = 3 clocks passed; a place still ahead adds none.
    for (float x : clockPlaces(setup.landscape))
        if (x <= reached) result.clocksPassed += 1 + int((reached - x) / cycle);
    if (!airborne.empty())
        result.airShareLast40 = double(std::count(airborne.begin(), airborne.end(), true)) / double(airborne.size());
    // Both windows hold up to 2400 frames, or the whole run if shorter, so a low figure may just
    // mean a brief run.
    if (!metres.empty()) result.metresLast40 = metres.back() - metres.front();
    // The order decides ties: reaching the map's end wins over a crash or time-up on the same
    // frame, and the asked distance comes next. An unfinished level after that means the frames
    // ran out.
    if (atMapEnd()) result.end = RunEnd::MapEnd;
    else if (farEnough()) result.end = RunEnd::Limit;
    else if (!level->isFinished()) result.end = RunEnd::Limit;
    else if (!level->isTimeUp()) result.end = RunEnd::Crash;
    else result.end = level->getDistance() >= level->getMapLength() ? RunEnd::MapEnd : RunEnd::TimeUp;
    return result;
}

namespace {

// Ground of code 2, flat from x = -100 m to slopeFrom, then rising at the given angle.
void addTestGround(b2World& world, float slopeDegrees, float slopeFrom = 30.f) {
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    const float a = slopeDegrees * b2_pi / 180.f;
    // The points run from right to left because a Box2D chain collides on one side only, the right
    // of its direction, which here is up. The extra end points passed to CreateChain continue both
    // lines, so wheels meet no false corner.
    const b2Vec2 points[] = {{slopeFrom + 3000.f * std::cos(a), 3000.f * std::sin(a)}, {slopeFrom, 0.f}, {-100.f, 0.f}};
    b2ChainShape chain;
    chain.CreateChain(points, 3, points[0] + (points[0] - points[1]), b2Vec2(-200.f, 0.f));
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.friction = 0.8f;
    fd.userData.pointer = SimpleLevel::kGroundCode;
    ground->CreateFixture(&fd);
}

struct BareVehicle {
    // Members are destroyed in reverse order, so the vehicle reference and the batch are let go
    // before the world.
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    engine::RefPtr<engine::ParticleBatch> batch{
        engine::ParticleBatch::create("particles/explosion_particles.png", 500)};
    engine::RefPtr<Vehicle> v;
    int substeps = SimpleLevel::kSolvesPerStep;
    // Without ground: the caller lays it.
    BareVehicle(int id, int engineLevel, int solves) {
        // The manager is dropped and a new in-memory store opened, so upgrades from an earlier
        // measurement cannot leak into this one.
        GameManager::freeGameManager();
        engine::KeyValueStore::openShared(":memory:");
        storeUpgrades(id, {engineLevel, 0, 0, 0});
        // Zero or less keeps the game's own number of solves.
        if (solves > 0) substeps = solves;
        v = engine::RefPtr<Vehicle>(vehicle_factory::create(id));
        if (v && !v->setUpForGame(world.get(), batch.get(), vehicleName(id))) v = {};
    }
    void frame() {
        // The vehicle updates once per frame however many solves follow. The solves share the
        // frame: 4 of them take 1/240 s each, so only precision changes, not the time covered.
        v->update(kFrame);
        for (int k = 0; k < substeps; ++k) world->Step(kFrame / float(substeps), 8, 3);
    }
};

// Reads the first fixture in the wheel's list, so the wheel must have one and it must be a circle
// for m_radius to be its size.
float wheelRadius(const b2Body* wheel) { return wheel->GetFixtureList()->GetShape()->m_radius; }

struct BareRun {
    float topSpeed = 0.f;
    float climbed = 0.f;
};

// slopeFrom < 0: the slope starts that far ahead of the front wheel, which stands at its foot.
BareRun bareRun(int id, int engineLevel, float slopeDegrees, float seconds, int substeps, float slopeFrom = 30.f) {
    BareVehicle bare(id, engineLevel, substeps);
    BareRun r;
    if (!bare.v) return r;
    Vehicle& v = *bare.v;
    if (slopeFrom < 0.f) {
        const b2Body* front = v.getFrontWheel();
        // Subtracting the negative value moves the foot forward: -0.2 puts it 0.2 m beyond the
        // wheel's front edge.
        slopeFrom = front->GetPosition().x + wheelRadius(front) - slopeFrom;
    }
    addTestGround(*bare.world, slopeDegrees, slopeFrom);
    const float tanA = std::tan(slopeDegrees * b2_pi / 180.f);
    // One second to settle on the springs, so the height taken next does not include the drop onto
    // the ground.
    for (int i = 0; i < 60; ++i) bare.frame();
    const float y0 = v.getBody()->GetPosition().y;
    for (int i = 0; i < int(seconds * 60.f); ++i) {
        const b2Body* wheel = v.getFrontWheel();
        const b2Vec2 p = wheel->GetPosition();
        const float groundY = p.x > slopeFrom ? (p.x - slopeFrom) * tanA : 0.f;
        // Letting go when the front wheel lifts keeps full throttle from tipping the vehicle over.
        // On the flat, an underside 0.10 m up still accelerates and 0.20 m does not.
        v.setAccelerate(p.y - wheelRadius(wheel) - groundY < 0.15f);
        bare.frame();
        r.topSpeed = std::max(r.topSpeed, v.getBody()->GetLinearVelocity().x);
        r.climbed = std::max(r.climbed, v.getBody()->GetPosition().y - y0);
        // 1.6 rad is about 92 degrees away from the slope's own angle. The best speed and height
        // so far are kept.
        if (std::abs(v.getBody()->GetAngle() - std::atan(tanA)) > 1.6f) break;  // over on its back
    }
    return r;
}

// Standing on the flat: how far the whole vehicle (wheels and rider too) can pitch nose up about the rear
// wheel's contact before its centre of mass passes over it.
float tipBackDegrees(int id) {
    BareVehicle bare(id, 0, 0);
    if (!bare.v) return 0.f;
    addTestGround(*bare.world, 0.f, 1000.f);
    for (int i = 0; i < 90; ++i) bare.frame();
    float mass = 0.f;
    b2Vec2 centre(0.f, 0.f);
    for (const b2Body* b = bare.world->GetBodyList(); b; b = b->GetNext()) {
        // Leaves out the static ground, so the sum covers the vehicle's moving bodies alone.
        if (b->GetType() != b2_dynamicBody) continue;
        mass += b->GetMass();
        centre += b->GetMass() * b->GetWorldCenter();
    }
    if (mass <= 0.f) return 0.f;
    centre *= 1.f / mass;
    const b2Body* rear = bare.v->getRearWheel();
    const b2Vec2 contact = rear->GetPosition() - b2Vec2(0.f, wheelRadius(rear));
    // The angle is taken from the vertical, hence x before y: a centre 1 m ahead of the contact
    // and 1 m above it gives 45 degrees. A higher or further back centre gives less.
    return std::atan2(centre.x - contact.x, centre.y - contact.y) * 180.f / b2_pi;
}

// Dropped from high up with the right pedal held: the turn over one second, after a quarter second to
// take up the spin.
float airTurnDegrees(int id) {
    BareVehicle bare(id, 0, 0);
    if (!bare.v) return 0.f;
    Vehicle& v = *bare.v;
    v.setInAir(true);
    v.setAccelerate(true);
    for (int i = 0; i < 15; ++i) bare.frame();
    const float a0 = v.getBody()->GetAngle();
    for (int i = 0; i < 60; ++i) bare.frame();
    // Box2D does not wrap body angles, so more than a full turn is measured in full: 7 rad gives
    // about 401 degrees.
    return (v.getBody()->GetAngle() - a0) * 180.f / b2_pi;
}

}  // namespace

float measureTopSpeed(int vehicle, int engineLevel, int substeps) {
    return bareRun(vehicle, engineLevel, 0.f, 25.f, substeps).topSpeed;
}

Strengths measureStrengths(int vehicle, int engineLevel) {
    Strengths s;
    s.topSpeed = measureTopSpeed(vehicle, engineLevel);
    // Climbs from a stand at the foot, needing 10 m of height in 15 s. The search stops at the
    // first failure: if 23 passes and 24 fails, the answer is 23 and 25 is not tried. Failing at
    // 10 leaves the default.
    for (float slope = 10.f; slope <= 60.f; slope += 1.f) {
        if (bareRun(vehicle, engineLevel, slope, 15.f, 0, -0.2f).climbed < 10.f) break;
        s.standingClimb = slope;
    }
    s.tipBack = tipBackDegrees(vehicle);
    s.airTurn = airTurnDegrees(vehicle);
    return s;
}

BareFigures measureBare(int vehicle, int engineLevel, int substeps) {
    BareFigures f;
    f.topSpeed = bareRun(vehicle, engineLevel, 0.f, 25.f, substeps).topSpeed;
    // Unlike standingClimb, this climb has a run-up, as the slope starts at x = 30, and asks for
    // 20 m in 20 s. The two figures are therefore not comparable. Steps of 2.5 degrees need at
    // most 21 runs.
    for (float slope = 10.f; slope <= 60.f; slope += 2.5f) {
        if (bareRun(vehicle, engineLevel, slope, 20.f, substeps).climbed < 20.f) break;
        f.steepestClimb = slope;
    }
    return f;
}

}  // namespace balance
