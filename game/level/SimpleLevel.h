#pragma once
// The playable run: a layer owning the landscape's physics world, the player's vehicle, the pickups,
// the ground drawing and the parallax background, driven once per frame. The world steps at a fixed
// 1/60 s (at most five steps a frame; a slow frame slows the game instead of letting physics fall
// behind), each step solved as two of 1/120 s, and the sprites and camera are blended between the last
// two physics states. The landscapes
// (LevelOne ... LevelFour) derive from it and supply their background layers and chunk files.

#include <box2d/box2d.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/level/ChunkPreparer.h"
#include "game/scene/b2dJson.h"

namespace engine {
class ParticleBatch;
class SpriteBatch;
}  // namespace engine
class AchievementLayer;
class AchievementListener;
class ContactListener;
class GameManager;
class GroundLayer;
class ParallaxNode;
class UiLayer;
class Vehicle;

class SimpleLevel : public engine::Layer {
public:
    static constexpr float kStep = 1.f / 60.f;
    // Box2D turns a body at most a quarter turn per solve: 94 rad/s at 1/60 s, below the fast kinds'
    // wheel targets (up to 165 rad/s). Two solves a step lift that to 188 rad/s, so every engine level
    // counts, at twice the solver's cost.
    static constexpr int kSolvesPerStep = 2;
    static constexpr int kMaxStepsPerFrame = 5;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr float kGameLayerScale = 0.77f;
    static constexpr int kClockSeconds = 40;
    static constexpr int kReminderSeconds = 10;
    static constexpr int kDefaultMapLength = 30000;
    static constexpr float kCrashOverlayDelay = 0.5f;
    static constexpr int kStarsPerChunk = 20;
    static constexpr int kStarChunks = 5;
    static constexpr float kChunkLength = 1000.f;
    // Metres into the newest chunk at which the next one is prepared, and into it at which the one
    // behind is cleaned.
    static constexpr float kPrepareNextChunkAt = 400.f;
    static constexpr float kCleanPreviousChunkAt = 175.f;
    // In lockstep (the director's headless switch), the frame after the worker's start on which its
    // chunk is taken, waiting for it if need be: long enough that the worker has nearly always finished.
    static constexpr int kLockstepHandOffFrames = 30;
    // Ground chains are laid (and cleaned away) in pieces of at most this many edges, one piece a frame
    // while a chunk streams: each edge is a broadphase proxy, and a whole chain is hundreds of them.
    static constexpr int kGroundPieceEdges = 32;
    // Chunks whose ground drawing the ground layer holds at once: the one behind until it is cleaned,
    // the one driven on and the next.
    static constexpr int kChunksDrawnAtOnce = 3;
    // Cleaning the chunk behind is spread too: per frame at most this many of its pickups, planks and
    // other bodies go, or one piece of its ground.
    static constexpr int kCleanedItemsPerFrame = 8;

    // Fixture codes and sprite tags the contact pass reads (the vehicle writes its own).
    static constexpr uintptr_t kGroundCode = 2;
    static constexpr uintptr_t kBridgePlankCode = 200;
    static constexpr int kCoinTag = 10;
    static constexpr int kClockTag = 20;
    static constexpr int kStarTag = 30;
    static constexpr int kBridgePlankTag = 50;
    // Off every screen behind the car; looked at twice a second.
    static constexpr float kBridgeRestBehindMetres = 50.f;
    static constexpr int kBridgeRestEveryFrames = 30;

    ~SimpleLevel() override;

    // --- building (a landscape's init calls these in this order)
    bool init() override;
    // Parses the five chunk files base + "_0.json" ... "_4.json", builds the world from chunk 0 and
    // adds the vehicle. False when no vehicle could be set up.
    bool initPhysics(const std::string& baseName);
    bool initVehicle();
    // Grows the world's broadphase tree to hold that many proxies besides those it holds.
    void reserveBroadphase(int proxies);
    // Ground drawing, background, chunk 0's coins, clocks and bridge, and the first camera placement.
    void initLevelDrawing();
    // One step after building, so that the first frame shows settled joints.
    void stepOnce();

    // One copy of background level 1 ... 4 (each is called twice; the landscape counts the calls).
    virtual engine::Layer* createLayer1() = 0;
    virtual engine::Layer* createLayer2() = 0;
    virtual engine::Layer* createLayer3() = 0;
    virtual engine::Layer* createLayer4() = 0;

    // --- what others call
    // Keeps the landscape's sheets cached when the level goes (a restart of the same landscape).
    void disableCleanUp() { cleanupTextures_ = false; }
    bool isCleanupEnabled() const { return cleanupTextures_; }
    // Ends the run: input off, clock stopped; the overlay follows at once when the clock ran out and
    // 0.5 s later otherwise.
    void finishGame();
    // Opens the pause overlay unless it is open already.
    void pause();
    // The app leaves the screen / comes back: the chunk worker thread ends meanwhile (a chunk it was
    // preparing is finished first and still handed over) and is made again on the way back.
    void enterBackground();
    void enterForeground();
    void enableDebugDrawing();

    // --- engine callbacks
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;
    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    // --- the run, read-only (HUD, overlays, the desktop host's autopilot, tests)
    int getDistance() const { return distance_; }
    int getMaxDistance() const { return maxDistance_; }
    int getRecord() const { return record_; }
    bool isRecordBeaten() const { return recordBeaten_; }
    int getRunCoins() const { return runCoins_; }
    int getCoinMultiplier() const { return coinMultiplier_; }
    int getTimeLeft() const { return timeLeft_; }
    bool isTimeUp() const { return timeUp_; }
    bool isFinished() const { return finished_; }
    int getStarsCollected() const { return starsCollected_; }
    const std::vector<int>& getCollectedStarIds() const { return collectedStarIds_; }
    int getAchievementsCompleted() const { return achievementsCompleted_; }
    int getAirSecondsTotal() const { return airSecondsTotal_; }
    int getJumpBonus() const { return jumpBonus_; }
    int getJumpCounter() const { return jumpCounter_; }
    int getMapLength() const { return mapLength_; }
    float getStepAccumulator() const { return stepAccumulator_; }
    // Box2D's own timer summed over every world step of the last update: its profile holds only the
    // latest step, and an update makes kSolvesPerStep of them per 1/60 s.
    float getLastUpdateStepMillis() const { return lastUpdateStepMillis_; }
    int getChunkNumber() const { return chunkNumber_; }
    bool isChunkLoading() const { return chunkLoading_; }
    // The chunk behind is being cleaned away over frames (its loader's chunkCleaned is set at the end).
    bool isCleaningChunk() const { return cleaning_.chunk >= 0; }
    // A worker is preparing the newest chunk, or its loader waits for the next frame to take it.
    bool isChunkPreparing() const { return chunkPreparer_.busy(); }
    // The chunk worker thread is there (made with the level, ended in the background).
    bool hasChunkWorker() const { return chunkPreparer_.running(); }
    size_t getLoaderCount() const { return loaders_.size(); }
    const std::string& getLevelBaseName() const { return levelBaseName_; }

    b2World* getWorld() const { return world_.get(); }
    const Vehicle* getVehicle() const { return vehicle_; }
    Vehicle* getVehicle() { return vehicle_; }
    UiLayer* getHud() const { return hud_; }
    AchievementLayer* getAchievementToasts() const { return achievementToasts_; }
    engine::Layer* getGameLayer() const { return gameLayer_; }
    GroundLayer* getGroundLayer() const { return groundLayer_; }
    ParallaxNode* getParallaxNode() const { return parallaxNode_; }
    engine::SpriteBatch* getSpriteBatch() const { return spriteBatch_; }
    engine::ParticleBatch* getStarParticleBatch() const { return starParticleBatch_; }
    const std::vector<engine::Layer*>& getBackgroundLayers() const { return backgroundLayers_; }
    ContactListener* getContactListener() const { return contactListener_.get(); }
    const b2dJson& getLoader(int chunk) const { return loaders_.at(static_cast<size_t>(chunk)); }

protected:
    SimpleLevel();

    // The landscape's whole build after the base init: ratios, chunk files, drawing, one settling step.
    // False when its first chunk file cannot be read.
    bool buildLandscape(const std::string& baseName, engine::Vec2 r1, engine::Vec2 r2, engine::Vec2 r3,
                        engine::Vec2 r4);

    void setParallaxRatios(engine::Vec2 r1, engine::Vec2 r2, engine::Vec2 r3, engine::Vec2 r4);
    // The landscape's own ground and surface images, before the drawing is built (the forest's otherwise).
    void setGroundImages(std::string ground, std::string surface) {
        groundImage_ = std::move(ground);
        surfaceImage_ = std::move(surface);
    }
    void setMapLength(int metres) { mapLength_ = metres; }

    // The per-second timers.
    void updateTime(float dt);
    void updateAirTime(float dt);
    void endGameSelector();

    // Render steps: every body's sprite to its body, the vehicle's dust, the contact pass, the camera.
    void fullRenderStep();
    void partialRenderStep(float alpha);
    void updateDistanceAndMultiplier();
    void handleAchievements(float dt);

    // Pickups, bridges and the contact pass.
    void initCoins();
    void initTimeAdders();
    void initBridge();
    void initStars();
    bool initCoinsForRepeat();
    bool initTimeAddersForRepeat();
    bool initStarsForRepeat();
    bool initBridgeForRepeat();
    void handleContacts();
    // Puts to sleep the planks of bridges the car has left well behind.
    void restBridgesLeftBehind();

    // Streaming hooks run by the per-frame update.
    void completeStreamedChunk();
    void checkStreamingThresholds();
    // Raises the chunk number and starts the worker on the new chunk (false, and nothing changed, when
    // no worker could be started).
    bool initRepeat();
    void cleanPreviousChunk();
    // One frame's share of the cleaning begun by cleanPreviousChunk.
    void continueCleaning();

    // Background: built once, copies wrapped round as they scroll out of view.
    void initBackground();
    void updateBackgroundPosition();

private:
    void solveStep();
    void placeSpritesFromBodies();
    void blendSpritesWithBodies(float alpha);
    void placeCamera(engine::Vec2 camera);
    b2Vec2 chassisPosition() const;
    void creditRun();
    void pressPedal(const engine::Touch& touch, bool down);
    bool chassisIsSound() const;
    void dropBrokenRun();
    void dressPickup(class PhysicSprite* sprite, b2Body* body);
    void dressCoin(b2Body* body);
    void dressClock(b2Body* body);
    void dressStar(b2Body* body, int number);
    void dressPlank(b2Body* body);
    void placeStar(const b2dJson& loader, int number);
    // Of the run's vehicle (its wheels, chassis and the kinds' extra bodies); only with a vehicle.
    bool isVehiclePart(b2Fixture* fixture) const;
    void takePreparedChunk();
    // The newest chunk's ground takes part in the world from its first piece on, once it has one.
    void enableGroundAsLaid(const b2dJson& loader);
    // This frame's share of the newest chunk's joints, made alongside its pickups.
    void addChunkJoints(b2dJson& loader);
    // Bodies of the newest chunk's loader that the level has given a sprite or destroyed: its own to
    // destroy when the chunk is cleaned. The rest of the chunk's bodies nobody else ever touches.
    void claimBody(const b2Body* body);
    std::vector<b2Body*> unclaimedBodies(size_t chunk);

    std::unique_ptr<b2World> world_;
    std::vector<b2dJson> loaders_;
    std::vector<std::vector<const b2Body*>> claimedBodies_;  // by chunk, until it is cleaned
    struct Cleaning {
        int chunk = -1;                                     // -1: none under way
        std::vector<engine::RefPtr<engine::Node>> sprites;  // pickups and planks left of the boundary
        std::vector<b2Body*> bodies;                        // what the level never claimed
        b2Body* ground = nullptr;                           // its fixtures go one a frame, then itself
        size_t nextSprite = 0, nextBody = 0;
    } cleaning_;
    std::unique_ptr<ContactListener> contactListener_;
    GameManager* gameManager_ = nullptr;
    UiLayer* hud_ = nullptr;
    engine::Layer* gameLayer_ = nullptr;
    GroundLayer* groundLayer_ = nullptr;
    ParallaxNode* parallaxNode_ = nullptr;
    engine::SpriteBatch* spriteBatch_ = nullptr;
    engine::ParticleBatch* starParticleBatch_ = nullptr;
    engine::ParticleBatch* explosionBatch_ = nullptr;
    engine::Vec2 parallaxRatios_[4];
    std::vector<engine::Layer*> backgroundLayers_;
    Vehicle* vehicle_ = nullptr;
    bool cleanupTextures_ = true;
    int mapLength_ = kDefaultMapLength;
    std::unique_ptr<AchievementListener> achievementListener_;
    AchievementLayer* achievementToasts_ = nullptr;
    float stepAccumulator_ = 0.f;
    float lastUpdateStepMillis_ = 0.f;
    std::string starState_;
    int nextStarNumber_ = kStarsPerChunk;
    size_t coinPlaceIndex_ = 0;
    size_t timeAdderPlaceIndex_ = 0;
    size_t plankPlaceIndex_ = 0;
    int framesSinceBridgesRested_ = 0;
    bool groundDrawn_ = false;  // of the chunk being completed
    int chunkNumber_ = 0;
    bool chunkLoading_ = false;
    int framesPreparing_ = 0;
    std::string levelBaseName_;
    std::string groundImage_;  // empty: the ground layer's default pair
    std::string surfaceImage_;
    // Parsed once, never changed: each streamed chunk's loader holds its file's value, not a copy.
    std::vector<std::shared_ptr<const Json::Value>> chunkValues_;
    std::vector<int> collectedStarIds_;
    int airSecondsTotal_ = 0;
    int runCoins_ = 0;
    int starsCollected_ = 0;
    int achievementsCompleted_ = 0;
    bool recordBeaten_ = false;
    bool timeUp_ = false;
    int timeLeft_ = kClockSeconds;
    int jumpBonus_ = 0;
    int jumpCounter_ = 0;
    bool airborne_ = false;  // the air-time timer runs: nothing of the vehicle touches the ground or a plank
    int coinMultiplier_ = 1;
    int maxDistance_ = 0;
    int distance_ = 0;
    int record_ = 0;
    bool finished_ = false;
    bool entered_ = false;
    bool credited_ = false;
    bool physicsBroken_ = false;  // the chassis left the numbers: the run ends and is never credited

    // Last, so that a worker still preparing is joined before the values and world it reads go.
    ChunkPreparer chunkPreparer_;
};
