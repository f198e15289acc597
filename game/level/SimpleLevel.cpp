#include "game/level/SimpleLevel.h"

#include <cmath>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/core/Warning.h"
#include "engine/io/AssetFailures.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/PhysicsDebugDraw.h"
#include "engine/render/SpriteBatch.h"
#include "game/app/FatalStop.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/level/ContactListener.h"
#include "game/level/GameScene.h"
#include "game/level/GroundLayer.h"
#include "game/level/ParallaxNode.h"
#include "game/overlays/AchievementLayer.h"
#include "game/overlays/PauseLayer.h"
#include "game/overlays/UiLayer.h"
#include "game/progress/AchievementListener.h"
#include "game/progress/GameManager.h"
#include "game/scene/PhysicSprite.h"
#include "game/scene/WorldUnits.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleFactory.h"

using world_units::kDegreesPerRadian;
using world_units::kPointsPerMetre;

namespace {

constexpr const char* kUpdateTimeKey = "updateTime";
constexpr const char* kEndGameKey = "endGameSelector";
constexpr int kDebugDrawZ = 9999;
constexpr float kRestartFadeSeconds = 1.f;

engine::Size screenSize() { return engine::Director::getInstance().visibleSize(); }

}  // namespace

SimpleLevel::SimpleLevel() = default;

SimpleLevel::~SimpleLevel() {
    // The pickups' and vehicle's sprites may outlive this layer in the autorelease pool; none of them
    // touches its body again once the world is gone, because nothing steps or destroys after this.
    chunkPreparer_.cancel();
    if (world_) world_->SetContactListener(nullptr);
    world_.reset();
    contactListener_.reset();
    achievementListener_.reset();
}

bool SimpleLevel::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(false);
    setBackKeyEnabled(false);

    achievementListener_ = std::make_unique<AchievementListener>();
    gameManager_ = GameManager::getSharedGameManager();
    gameManager_->setWasInBG(false);
    record_ = gameManager_->getRecord(gameManager_->getActiveLevelID());

    gameLayer_ = engine::Layer::create();
    hud_ = UiLayer::create();
    achievementToasts_ = AchievementLayer::create();
    if (!gameLayer_ || !hud_ || !achievementToasts_) return false;
    addChild(gameLayer_, 0);
    addChild(hud_, 2);
    hud_->addChild(achievementToasts_, 2);
    hud_->getPauseLayer()->setRestartAction([this] {
        // The same landscape follows: its sheets stay cached.
        disableCleanUp();
        engine::Scene* next = GameScene::scene();
        if (!next) {
            fatal_stop::stopGame("the landscape");
            return;
        }
        engine::Director::getInstance().replaceScene(engine::TransitionFade::create(kRestartFadeSeconds, next));
    });

    parallaxNode_ = ParallaxNode::create();
    parallaxNode_->setAnchorPoint({0.5f, 0.5f});
    gameLayer_->addChild(parallaxNode_, -1);

    spriteBatch_ = engine::SpriteBatch::create("game_sheet.png", 500);
    starParticleBatch_ = engine::ParticleBatch::create("particles/star_particles.png", 165);
    if (!spriteBatch_ || !starParticleBatch_) return false;
    gameLayer_->setScale(kGameLayerScale);
    gameLayer_->addChild(spriteBatch_, 1);
    gameLayer_->addChild(starParticleBatch_, 60);
    return true;
}

void SimpleLevel::setParallaxRatios(engine::Vec2 r1, engine::Vec2 r2, engine::Vec2 r3, engine::Vec2 r4) {
    parallaxRatios_[0] = r1;
    parallaxRatios_[1] = r2;
    parallaxRatios_[2] = r3;
    parallaxRatios_[3] = r4;
}

bool SimpleLevel::buildLandscape(const std::string& baseName, engine::Vec2 r1, engine::Vec2 r2, engine::Vec2 r3,
                                 engine::Vec2 r4) {
    setParallaxRatios(r1, r2, r3, r4);
    setMapLength(kDefaultMapLength);
    // A run without a vehicle (an id outside the catalogue) still builds; nothing then uses the vehicle.
    // Without its first chunk there is no landscape at all.
    initPhysics(baseName);
    if (!world_) return false;
    initLevelDrawing();
    // After the drawing, which puts chunk 0's ground into the broadphase: room for three chunks of it.
    reserveBroadphase(kChunksDrawnAtOnce * world_->GetProxyCount());
    return true;
}

bool SimpleLevel::initPhysics(const std::string& baseName) {
    levelBaseName_ = baseName;
    chunkValues_.clear();
    std::string firstError;
    for (int i = 0; i < kStarChunks; ++i) {
        b2dJson reader;
        std::string error;
        const std::string name = baseName + "_" + std::to_string(i) + ".json";
        chunkValues_.push_back(std::make_shared<const Json::Value>(reader.valueFromFile(name.c_str(), error)));
        if (i == 0) firstError = error;
    }

    b2dJson loader;
    loader.setChainPieceEdges(kGroundPieceEdges);
    if (chunkValues_[0]->isObject()) world_ = loader.readFromValue(*chunkValues_[0]);
    // Without its first chunk the run would fall through empty space for ever, earning air time.
    if (!world_) {
        engine::noteAssetFailure(baseName + "_0.json", firstError.empty() ? "not a landscape chunk" : firstError);
        return false;
    }
    loaders_.push_back(loader);

    world_->SetContinuousPhysics(true);
    world_->SetAutoClearForces(false);
    contactListener_ = std::make_unique<ContactListener>(loaders_[0]);
    world_->SetContactListener(contactListener_.get());
    // Here, while the level builds: made in the frame that starts the first chunk, it cost that frame a
    // few hundred microseconds.
    chunkPreparer_.warmUp();
    return initVehicle();
}

bool SimpleLevel::initVehicle() {
    explosionBatch_ = engine::ParticleBatch::create("particles/explosion_particles.png", 500);
    if (explosionBatch_) gameLayer_->addChild(explosionBatch_, 4);

    const int id = gameManager_->getActiveVehicleID();
    const VehicleKind* known = vehicle_catalogue::find(id);
    const char* kind = known ? known->baseName : nullptr;
    Vehicle* vehicle = kind ? vehicle_factory::create(id) : nullptr;
    if (!vehicle || !explosionBatch_) return false;
    if (!vehicle->setUpForGame(world_.get(), explosionBatch_, kind)) return false;
    vehicle_ = vehicle;
    gameLayer_->addChild(vehicle_, 0);
    return true;
}

// Box2D's broadphase tree doubles its node array when it runs out of nodes, copying itself into fresh
// memory in the frame whose fixture needed the node: on the planet that was a coin frame at 1.6 km (the
// tree going from 4096 to 8192 nodes, some 100 page faults). The tree never shrinks, so a chain of that
// many edges made and destroyed now leaves it big enough for the run.
void SimpleLevel::reserveBroadphase(int proxies) {
    if (proxies <= 0) return;
    std::vector<b2Vec2> points(static_cast<size_t>(proxies) + 1);
    for (size_t i = 0; i < points.size(); ++i) points[i].Set(static_cast<float>(i), -10000.f);
    b2ChainShape chain;
    chain.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(), points.back());
    b2BodyDef def;
    b2Body* room = world_->CreateBody(&def);
    room->CreateFixture(&chain, 0.f);
    // Each proxy taken out of the broadphase is searched for in its whole list of proxies moved since the
    // last step, which now holds every one just made: thousands times thousands of compares, some 8 ms.
    // Pairing the moved proxies empties that list, as the first step would.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    world_->DestroyBody(room);
}

void SimpleLevel::initLevelDrawing() {
    groundLayer_ = groundImage_.empty() ? GroundLayer::create() : GroundLayer::create(groundImage_, surfaceImage_);
    groundLayer_->initGroundDrawing(loaders_[0], 0);
    // A streamed chunk's drawing was appended while the arrays still grew: the frame that moved them
    // paid a page fault for every 4 kB of the new block.
    groundLayer_->reserveChunks(kChunksDrawnAtOnce);
    gameLayer_->addChild(groundLayer_, 3);
    initBackground();
    initCoins();
    initTimeAdders();
    initBridge();
    const b2Vec2 chassis = chassisPosition();
    const engine::Size screen = screenSize();
    placeCamera(
        {screen.width * 0.25f - kPointsPerMetre * chassis.x, screen.height * 0.5f - kPointsPerMetre * chassis.y});
}

void SimpleLevel::stepOnce() {
    solveStep();
    world_->ClearForces();
}

void SimpleLevel::solveStep() {
    for (int k = 0; k < kSolvesPerStep; ++k) {
        world_->Step(kStep / float(kSolvesPerStep), kVelocityIterations, kPositionIterations);
        lastUpdateStepMillis_ += world_->GetProfile().step;
    }
}

void SimpleLevel::enableDebugDrawing() {
    if (auto* debug = engine::PhysicsDebugDraw::create(world_.get(), kPointsPerMetre))
        gameLayer_->addChild(debug, kDebugDrawZ);
}

// --- lifecycle

void SimpleLevel::onEnter() {
    engine::Layer::onEnter();
    // A node enters again when something covering it goes; the run is set up only the first time.
    if (entered_) return;
    entered_ = true;
    // Read again now: a run restarted from the pause overlay was built while the run before it still
    // ran, and that run is credited only as it starts to leave, before this one enters.
    record_ = gameManager_->getRecord(gameManager_->getActiveLevelID());
    starState_ = gameManager_->getStarsOnActiveLevel();
    initStars();
    hud_->initCoinsAtStart();
    hud_->initStarsAtStart();
    achievementListener_->initGameValues();
    gameManager_->playGameMusic();
    hud_->showInfo();
    if (vehicle_) vehicle_->start();
    engine::EventLog::emit("run_started", {{"level", gameManager_->getActiveLevelID()},
                                           {"vehicle", gameManager_->getActiveVehicleID()},
                                           {"record", record_}});
}

void SimpleLevel::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (finished_) return;
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    schedule(
        kUpdateTimeKey, [this](float dt) { updateTime(dt); }, 1.f);
}

void SimpleLevel::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    if (vehicle_) vehicle_->stopEngineSound();
    if (!gameManager_->getSyncFinished()) {
        creditRun();
    } else if (!credited_) {
        credited_ = true;
        engine::EventLog::emit("run_not_credited", {{"reason", "cloud_sync_finished"}});
    }
}

void SimpleLevel::creditRun() {
    if (credited_) return;
    credited_ = true;
    if (physicsBroken_) {
        engine::EventLog::emit("run_not_credited", {{"reason", "physics_not_finite"}});
        return;
    }
    {
        // The record, coins, stars, lifetime totals and completed achievements of the run: kept whole.
        // Were the coins kept without the achievements, those would complete and pay again next run.
        GameManager::Step credit = gameManager_->beginStep();
        if (recordBeaten_) gameManager_->setRecord(distance_);
        gameManager_->addCoins(static_cast<uint32_t>(runCoins_));
        gameManager_->addStarsToActiveLevel(collectedStarIds_);
        achievementListener_->update(distance_, static_cast<uint32_t>(runCoins_), starsCollected_, jumpCounter_ / 2,
                                     static_cast<uint32_t>(airSecondsTotal_), 0);
        achievementListener_->saveState();
        credit.commit();
    }
    gameManager_->saveToCloud();
    Json::Value stars(Json::arrayValue);
    for (int number : collectedStarIds_) stars.append(number);
    engine::EventLog::emit("run_credited", {{"distance", distance_},
                                            {"record", recordBeaten_ ? distance_ : record_},
                                            {"coins", runCoins_},
                                            {"stars", stars},
                                            {"achievements", achievementsCompleted_}});
}

// --- the loop

void SimpleLevel::update(float dt) {
    lastUpdateStepMillis_ = 0.f;
    if (gameManager_->getWasInBG()) {
        pause();
        return;
    }
    stepAccumulator_ += dt;
    int steps = static_cast<int>(std::floor(stepAccumulator_ / kStep));
    if (steps > 0) {
        stepAccumulator_ -= static_cast<float>(steps) * kStep;
        if (stepAccumulator_ < 0.f) stepAccumulator_ = 0.f;
        if (steps > kMaxStepsPerFrame) steps = kMaxStepsPerFrame;
    }
    for (int i = 1; i <= steps; ++i) {
        if (i == steps) fullRenderStep();
        solveStep();
    }
    world_->ClearForces();
    if (!chassisIsSound()) {
        dropBrokenRun();
        return;
    }
    partialRenderStep(stepAccumulator_ / kStep);
    if (chunkLoading_) completeStreamedChunk();
    updateDistanceAndMultiplier();
    updateBackgroundPosition();
    handleAchievements(dt);
    if (vehicle_) groundLayer_->setCarPos(chassisPosition().x);
    checkStreamingThresholds();
    restBridgesLeftBehind();
}

// Distances are whole metres in an int; anything farther than this is a broken world, not a drive.
constexpr float kFarthestSoundMetres = 1.0e9f;

bool SimpleLevel::chassisIsSound() const {
    const b2Vec2 p = chassisPosition();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < kFarthestSoundMetres &&
           std::fabs(p.y) < kFarthestSoundMetres;
}

// The world can no longer be trusted (a vehicle tuned past what the solver takes, say): stop stepping it
// at once, end the run as a crash would, and credit nothing from it.
void SimpleLevel::dropBrokenRun() {
    if (physicsBroken_) return;
    physicsBroken_ = true;
    unscheduleUpdate();
    engine::warn("run dropped: the vehicle's position is no longer a finite number (landscape " +
                 std::to_string(gameManager_->getActiveLevelID()) + ", vehicle " +
                 std::to_string(gameManager_->getActiveVehicleID()) + "); nothing of it is credited");
    finishGame();
}

b2Vec2 SimpleLevel::chassisPosition() const {
    return vehicle_ && vehicle_->getBody() ? vehicle_->getBody()->GetPosition() : b2Vec2(0.f, 0.f);
}

void SimpleLevel::placeCamera(engine::Vec2 camera) {
    const float s = gameLayer_->scale();
    gameLayer_->setPosition(camera.x * s, camera.y * s);
    parallaxNode_->setFollowPoint(camera);
}

void SimpleLevel::placeSpritesFromBodies() {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<PhysicSprite*>(body->GetUserData().pointer);
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        sprite->setRotation(-(body->GetAngle() * kDegreesPerRadian));
    }
}

void SimpleLevel::blendSpritesWithBodies(float alpha) {
    const float beta = 1.f - alpha;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<PhysicSprite*>(body->GetUserData().pointer);
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        const engine::Vec2 shown = sprite->position();
        const float x = alpha * p.x + beta * (shown.x / kPointsPerMetre);
        const float y = alpha * p.y + beta * (shown.y / kPointsPerMetre);
        sprite->setPosition(x * kPointsPerMetre, y * kPointsPerMetre);
        sprite->setRotation(alpha * -(body->GetAngle() * kDegreesPerRadian) + beta * sprite->rotation());
    }
}

void SimpleLevel::fullRenderStep() {
    placeSpritesFromBodies();
    if (vehicle_) vehicle_->updatePSpositions();
    handleContacts();
    const b2Vec2 chassis = chassisPosition();
    const engine::Size screen = screenSize();
    placeCamera(
        {screen.width * 0.25f - kPointsPerMetre * chassis.x, screen.height * 0.5f - kPointsPerMetre * chassis.y});
}

void SimpleLevel::partialRenderStep(float alpha) {
    const float beta = 1.f - alpha;
    blendSpritesWithBodies(alpha);
    if (vehicle_) vehicle_->updatePSpositions();
    handleContacts();
    const b2Vec2 chassis = chassisPosition();
    const engine::Size screen = screenSize();
    const float s = gameLayer_->scale();
    const engine::Vec2 shown = s != 0.f ? gameLayer_->position() / s : engine::Vec2{};
    const float quarter = screen.width * 0.25f;
    const float middle = screen.height * 0.5f;
    placeCamera({-kPointsPerMetre * chassis.x * alpha + (shown.x - quarter) * beta + quarter,
                 -kPointsPerMetre * chassis.y * alpha + (shown.y - middle) * beta + middle});
}

void SimpleLevel::updateDistanceAndMultiplier() {
    if (!vehicle_ || !vehicle_->getBody()) return;
    int d = static_cast<int>(vehicle_->getBody()->GetPosition().x) - vehicle_->getStartXPos();
    if (d < maxDistance_) d = maxDistance_;
    distance_ = d;
    hud_->updateDistLabel(distance_);
    maxDistance_ = d;
    if (record_ < d) recordBeaten_ = true;
    const int hundreds = d / 100;
    if (coinMultiplier_ / 5 + 1 < hundreds + 1) {
        coinMultiplier_ = hundreds * 5;
        hud_->updateMultiplierLabel(coinMultiplier_);
    }
}

void SimpleLevel::handleAchievements(float dt) {
    const auto keys = achievementListener_->update(distance_, static_cast<uint32_t>(runCoins_), starsCollected_,
                                                   jumpCounter_ / 2, static_cast<uint32_t>(airSecondsTotal_),
                                                   static_cast<int32_t>(dt * 1000.f));
    for (const std::string& key : keys) {
        achievementToasts_->addNewKey(key);
        const uint32_t reward = gameManager_->getAchievementCoins(key);
        runCoins_ += static_cast<int>(reward);
        ++achievementsCompleted_;
        hud_->updateCoinLabel(runCoins_);
        engine::EventLog::emit("achievement_completed", {{"key", key}, {"reward", reward}});
    }
}

// --- clock, air time, end of run

void SimpleLevel::updateTime(float) {
    if (timeUp_) return;
    --timeLeft_;
    hud_->updateTimeLabel(timeLeft_);
    if (timeLeft_ <= 0) {
        timeUp_ = true;
        finishGame();
    } else if (timeLeft_ <= kReminderSeconds) {
        hud_->showRemindClock();
    }
}

void SimpleLevel::updateAirTime(float) {
    ++airSecondsTotal_;
    jumpCounter_ += 2;
    const int paid = jumpCounter_ * 25;
    runCoins_ += paid;
    hud_->updateCoinLabel(runCoins_);
    jumpBonus_ += paid;
    hud_->updateAirTimeLabel(jumpBonus_);
}

void SimpleLevel::finishGame() {
    if (finished_) return;
    finished_ = true;
    setTouchEnabled(false);
    setBackKeyEnabled(false);
    unschedule(kUpdateTimeKey);
    if (vehicle_) vehicle_->setEndGame(true);
    if (timeUp_) endGameSelector();
    else
        scheduleOnce(
            kEndGameKey, [this](float) { endGameSelector(); }, kCrashOverlayDelay);
}

void SimpleLevel::endGameSelector() {
    const char* reason = !timeUp_ ? "crash" : distance_ >= mapLength_ ? "map_end" : "timeup";
    engine::EventLog::emit("run_ended", {{"reason", reason},
                                         {"distance", distance_},
                                         {"coins", runCoins_},
                                         {"stars", starsCollected_},
                                         {"achievements", achievementsCompleted_},
                                         {"record_beaten", recordBeaten_},
                                         {"time_left", timeLeft_}});
    hud_->showEndGame(distance_, runCoins_, starsCollected_, achievementsCompleted_, recordBeaten_, timeUp_,
                      mapLength_);
    unscheduleAllCallbacks();
    gameLayer_->stopAllActions();
}

void SimpleLevel::enterBackground() { chunkPreparer_.stop(); }

void SimpleLevel::enterForeground() { chunkPreparer_.warmUp(); }

void SimpleLevel::pause() {
    if (!hud_->isGamePaused()) hud_->pauseCallback(nullptr);
}

// --- input

void SimpleLevel::pressPedal(const engine::Touch& touch, bool down) {
    if (!vehicle_) return;
    const int half = static_cast<int>(screenSize().width) / 2;
    const engine::Vec2 where = down ? touch.location : touch.startLocation;
    if (where.x > static_cast<float>(half)) vehicle_->setAccelerate(down);
    else vehicle_->setBrake(down);
}

void SimpleLevel::touchesBegan(const std::vector<engine::Touch>& touches) {
    if (!touches.empty()) pressPedal(touches.front(), true);
}

void SimpleLevel::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (!touches.empty()) pressPedal(touches.front(), false);
}

// A touch taken away (by the system or a menu) must not leave its pedal held.
void SimpleLevel::touchesCancelled(const std::vector<engine::Touch>& touches) { touchesEnded(touches); }

void SimpleLevel::keyBackClicked() {
    if (hud_->isGamePaused()) hud_->hidePause();
    else hud_->pauseCallback(nullptr);
}
