// The level's loop: fixed steps, distance and multiplier, the clock, the two ends of a run, input and
// the background pause.
#include "tests/game/level/LevelTestSupport.h"

#include <cmath>

#include "engine/io/AssetFailures.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/FatalStop.h"
#include "game/level/GroundLayer.h"
#include "game/overlays/EndGameLayer.h"
#include "game/overlays/PauseLayer.h"
#include "game/overlays/UiLayer.h"

namespace leveltest {
namespace {

using RunLoop = LevelTest;

// A kinematic body at 1 m/s counts the world's steps by how far it moved.
b2Body* addStepCounter(b2World& world) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(0.f, 50.f);
    def.linearVelocity.Set(1.f, 0.f);
    return world.CreateBody(&def);
}

int stepsTaken(b2Body* counter, float& lastX) {
    const float x = counter->GetPosition().x;
    const int steps = static_cast<int>(std::lround((x - lastX) * 60.f));
    lastX = x;
    return steps;
}

TEST_F(RunLoop, StepsTheWorldInFixedStepsOfAtMostFivePerFrame) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    b2Body* counter = addStepCounter(*run->getWorld());
    float lastX = counter->GetPosition().x;
    struct Case {
        float dt;
        int steps;
        float accumulatorAfter;
    };
    // 0.01 s steps nothing; 0.21 s in the accumulator holds twelve steps, of which five run and the
    // rest is dropped.
    const Case cases[] = {{kFrame, 1, 0.f}, {0.01f, 0, 0.01f}, {0.2f, 5, 0.01f}, {kFrame, 1, 0.01f}};
    for (const Case& c : cases) {
        frames(1, c.dt);
        EXPECT_EQ(stepsTaken(counter, lastX), c.steps) << "dt " << c.dt;
        EXPECT_NEAR(run->getStepAccumulator(), c.accumulatorAfter, 1e-4f) << "dt " << c.dt;
    }
}

TEST_F(RunLoop, BlendsSpritesTowardsTheirBodiesBetweenSteps) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    PhysicSprite* chassis = run->getVehicle()->getBodySprite();
    const float bodyX = run->getVehicle()->getBody()->GetPosition().x * 32.f;
    chassis->setPosition(bodyX - 64.f, chassis->position().y);
    // 0.0125 s is three quarters of a step: nothing steps, the sprite goes 3/4 of the way to its body.
    frames(1, 0.0125f);
    EXPECT_NEAR(chassis->position().x, bodyX - 16.f, 0.05f);
}

TEST_F(RunLoop, DistanceNeverFallsAndTurnsIntoTheMultiplier) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    Vehicle& jeep = *run->getVehicle();
    struct Case {
        int metres;
        int distance;
        int multiplier;
    };
    const Case cases[] = {{99, 99, 1}, {100, 100, 5}, {250, 250, 10}, {350, 350, 15}, {50, 350, 15}};
    for (const Case& c : cases) {
        placeAtDistance(jeep, c.metres);
        frames(1);
        EXPECT_EQ(run->getDistance(), c.distance) << c.metres << " m";
        EXPECT_EQ(run->getCoinMultiplier(), c.multiplier) << c.metres << " m";
    }
    EXPECT_TRUE(run->isRecordBeaten()) << "the stored record was 0";
}

TEST_F(RunLoop, TheClockCountsDownAndRemindsFromTenSeconds) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getTimeLeft(), 40);
    seconds(29.f);
    EXPECT_EQ(run->getTimeLeft(), 11);
    EXPECT_EQ(run->getHud()->getTimeLabel()->string(), UiLayer::formatTime(11));
    EXPECT_EQ(run->getHud()->getBigClock()->numberOfRunningActions(), 0u) << "no reminder at 11 s";
    seconds(1.f);
    EXPECT_EQ(run->getTimeLeft(), 10);
    EXPECT_GT(run->getHud()->getBigClock()->numberOfRunningActions(), 0u) << "the reminder at 10 s";
    EXPECT_FALSE(run->isFinished());
}

// How a run ended, as the end-of-run overlay reads the values the level handed it.
std::string shownHeadline(const TestLevel& run) {
    return EndGameLayer::headlineKey(run.getDistance(), run.isTimeUp(), static_cast<unsigned long>(run.getMapLength()));
}

std::string overlayTitle(const TestLevel& run) { return run.getHud()->getEndGameLayer()->getTitleLabel()->string(); }
std::string phrase(const char* key) { return LangManager::getSharedLangManager()->getPhrase(key); }

TEST_F(RunLoop, TheClockRunningOutEndsTheRunAtOnceAsTimeUpOrMapEnd) {
    struct Case {
        int metres;
        const char* headline;
    };
    for (const Case& c : {Case{0, "timeup"}, Case{29999, "timeup"}, Case{30000, "map_end"}}) {
        TestLevel* run = startRun();
        ASSERT_NE(run, nullptr);
        if (c.metres > 0) {
            placeAtDistance(*run->getVehicle(), c.metres);
            frames(1);
        }
        seconds(39.9f);
        EXPECT_FALSE(run->isFinished());
        seconds(0.2f);
        EXPECT_TRUE(run->isFinished());
        EXPECT_TRUE(run->isTimeUp());
        EXPECT_EQ(run->getTimeLeft(), 0);
        EXPECT_EQ(shownHeadline(*run), c.headline) << c.metres << " m";
        EXPECT_EQ(overlayTitle(*run), phrase(c.headline)) << "shown at once";
        EXPECT_TRUE(run->getVehicle()->getEndGame());
        EXPECT_FALSE(run->isScheduled("updateTime"));
        leaveRun();
    }
}

// Turns the vehicle upside down about its chassis, a metre above where it stands.
void turnOver(Vehicle& v) {
    const b2Vec2 c = v.getBody()->GetPosition();
    for (b2Body* body : {v.getBody(), v.getFrontWheel(), v.getRearWheel()}) {
        const b2Vec2 r = body->GetPosition() - c;
        body->SetTransform(c + b2Vec2(-r.x, -r.y + 1.f), body->GetAngle() + b2_pi);
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body->SetAngularVelocity(0.f);
    }
}

TEST_F(RunLoop, ACrashOnGroundOrPlankExplodesOnceAndShowsTheOverlayHalfASecondLater) {
    for (int metres : {50, 590}) {  // over the ground, then over the bridge plank at 600 m
        TestLevel* run = startRun();
        ASSERT_NE(run, nullptr);
        progress().setSound(true);
        audioLog->clear();
        Vehicle& jeep = *run->getVehicle();
        if (metres > 100) {
            b2Body* plank = pickupBody(SimpleLevel::kBridgePlankTag);
            ASSERT_NE(plank, nullptr);
            placeAtDistance(jeep, metres);
            moveVehicle(jeep, plank->GetPosition().x - jeep.getBody()->GetPosition().x, 0.5f);
        } else {
            placeAtDistance(jeep, metres);
        }
        turnOver(jeep);
        int frame = 0;
        while (!run->isFinished() && frame < 120) {
            frames(1);
            ++frame;
        }
        ASSERT_TRUE(run->isFinished()) << metres << " m";
        EXPECT_FALSE(run->isTimeUp());
        EXPECT_EQ(shownHeadline(*run), "crash");
        EXPECT_TRUE(run->isScheduled("endGameSelector")) << "the overlay waits 0.5 s";
        seconds(0.45f);
        EXPECT_TRUE(run->isScheduled("endGameSelector"));
        EXPECT_NE(overlayTitle(*run), phrase("crash"));
        seconds(0.1f);
        EXPECT_FALSE(run->isScheduled("endGameSelector"));
        EXPECT_EQ(overlayTitle(*run), phrase("crash"));
        EXPECT_FALSE(run->isScheduled("updateTime"));
        size_t explosions = 0;
        for (const engine::AudioCall& call : *audioLog)
            explosions += call.op == engine::AudioCall::Op::PlayEffect && call.file == "sounds/explosion.ogg";
        EXPECT_EQ(explosions, 1u) << "contacts after the end do not explode the vehicle again";
        leaveRun();
    }
}

// A bridge sways on after the car has left it; well behind the car, off every screen, it is put to sleep.
TEST_F(RunLoop, ABridgeTheCarHasLeftFarBehindIsPutToSleep) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    Vehicle& jeep = *run->getVehicle();
    b2Body* plank = pickupBody(SimpleLevel::kBridgePlankTag);
    ASSERT_NE(plank, nullptr);
    // The fixture's plank is static; a bridge's sways. Kept from falling asleep by itself, so that only the
    // level can put it to sleep.
    plank->SetType(b2_dynamicBody);
    plank->SetSleepingAllowed(false);
    for (float past : {-20.f, 20.f, 60.f}) {
        plank->SetAwake(true);
        moveVehicle(jeep, plank->GetPosition().x + past - jeep.getBody()->GetPosition().x, 0.5f);
        frames(SimpleLevel::kBridgeRestEveryFrames);
        EXPECT_EQ(plank->IsAwake(), past < SimpleLevel::kBridgeRestBehindMetres) << "the car " << past << " m past it";
    }
    leaveRun();
}

TEST_F(RunLoop, TouchesPressThePedalOfTheirHalfAndReleaseItByWhereTheyBegan) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    Vehicle& jeep = *run->getVehicle();
    struct Case {
        float x;
        bool accelerates;
    };
    // Exactly half the width brakes.
    for (const Case& c : {Case{240.f, false}, Case{241.f, true}, Case{10.f, false}, Case{470.f, true}}) {
        engine::Touch touch{1, {c.x, 100.f}, {c.x, 100.f}, {c.x, 100.f}};
        run->touchesBegan({touch});
        EXPECT_EQ(jeep.getAccelerate(), c.accelerates) << c.x;
        EXPECT_EQ(jeep.getBrake(), !c.accelerates) << c.x;
        // Dragged across to the other half: the pedal it began on is the one released.
        touch.location = {480.f - c.x, 100.f};
        run->touchesEnded({touch});
        EXPECT_FALSE(jeep.getAccelerate());
        EXPECT_FALSE(jeep.getBrake());
    }
}

// A headless run that keeps no vertices must still batch and count exactly as one that does: the
// same commands, with the same texture, blend, program, primitive and number of vertices.
TEST_F(RunLoop, ARendererWithoutVerticesKeepsTheSameBatchingRecord) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    run->getVehicle()->setAccelerate(true);  // dust, a moving camera and a changing HUD
    seconds(2.f);
    engine::NullRenderer counting;
    counting.setKeepsVertices(false);
    engine::Scene* scene = director.runningScene();
    ASSERT_NE(scene, nullptr);
    for (engine::NullRenderer* r : {&renderer, &counting}) {
        r->beginFrame(renderer.worldRect(), {});
        scene->visit(*r, engine::AffineTransform::identity());
        r->endFrame();
    }
    ASSERT_GT(renderer.commands().size(), 3u);
    ASSERT_EQ(counting.commands().size(), renderer.commands().size());
    EXPECT_EQ(counting.drawCalls(), renderer.drawCalls());
    EXPECT_EQ(counting.vertexCount(), renderer.vertexCount());
    for (size_t i = 0; i < renderer.commands().size(); ++i) {
        const engine::DrawCommand& kept = renderer.commands()[i];
        const engine::DrawCommand& counted = counting.commands()[i];
        EXPECT_TRUE(counted.vertices.empty()) << i;
        EXPECT_EQ(counted.vertexCount(), kept.vertices.size()) << i;
        EXPECT_EQ(counted.texture, kept.texture) << i;
        EXPECT_EQ(counted.blend, kept.blend) << i;
        EXPECT_EQ(counted.program, kept.program) << i;
        EXPECT_EQ(counted.primitive, kept.primitive) << i;
    }
}

TEST_F(RunLoop, BackKeyTogglesThePauseAndBackgroundPauses) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    // The overlay counts as open once its opening animation (0.3 s) is over.
    run->keyBackClicked();
    seconds(0.5f);
    EXPECT_TRUE(run->getHud()->isGamePaused());
    run->keyBackClicked();
    seconds(0.5f);
    EXPECT_FALSE(run->getHud()->isGamePaused());

    progress().setWasInBG(true);
    const float accumulator = run->getStepAccumulator();
    frames(1, 0.01f);
    EXPECT_FLOAT_EQ(run->getStepAccumulator(), accumulator) << "a frame that pauses does nothing else";
    seconds(0.5f);
    EXPECT_TRUE(run->getHud()->isGamePaused());
    EXPECT_FLOAT_EQ(run->getStepAccumulator(), accumulator) << "the paused run does not step";
}

TEST_F(RunLoop, RestartFromThePauseKeepsTheSheetsAndReplacesTheRun) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    engine::Scene* before = director.runningScene();
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("level_three_sheet.plist"));
    progress().setActiveLevelID(2);
    run->keyBackClicked();
    seconds(0.5f);
    ASSERT_TRUE(run->getHud()->isGamePaused());
    run->getHud()->getPauseLayer()->restartCallback(nullptr);
    EXPECT_FALSE(run->isCleanupEnabled());
    EXPECT_FALSE(progress().getIsPaused());
    seconds(1.2f);
    EXPECT_NE(director.runningScene(), before);
    EXPECT_EQ(director.sceneStackSize(), 1u) << "replaced, not pushed";
    EXPECT_FALSE(fatal_stop::stopped());
}

TEST_F(RunLoop, ARestartWhoseLandscapeCannotBeBuiltStopsTheGameAndLeavesTheRunShown) {
    fatal_stop::reset();
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    engine::Scene* before = director.runningScene();
    progress().setActiveLevelID(9);
    run->keyBackClicked();
    seconds(0.5f);
    run->getHud()->getPauseLayer()->restartCallback(nullptr);
    EXPECT_TRUE(fatal_stop::stopped());
    seconds(1.2f);
    EXPECT_EQ(director.runningScene(), before) << "nothing replaces the run with an empty scene";
    fatal_stop::reset();
}

TEST_F(RunLoop, AMissingVehicleLeavesARunThatStillRunsAndAMissingChunkNoRunAtAll) {
    const std::string flat = std::string(RF_LEVEL_FIXTURES) + "/flat";
    for (int vehicleId : {8, -1}) {
        progress().setActiveVehicleID(vehicleId);
        engine::RefPtr<TestLevel> made(TestLevel::create(flat));
        ASSERT_TRUE(made) << vehicleId;
        EXPECT_EQ(made->getVehicle(), nullptr);
        EXPECT_GT(made->getGroundLayer()->vertexCount(), 0u);
        level = made;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(made.get(), 0);
        director.replaceScene(scene);
        frames(30);
        made->touchesBegan({engine::Touch{1, {400.f, 100.f}, {400.f, 100.f}, {400.f, 100.f}}});
        seconds(1.f);
        EXPECT_EQ(made->getTimeLeft(), 39);
        EXPECT_EQ(made->getDistance(), 0);
        leaveRun();
    }
    // Without its first chunk a run would fall through empty space for ever: the level is not built,
    // and the file is named for the message that stops the game.
    engine::clearAssetFailures();
    progress().setActiveVehicleID(Vehicle::VEHICLE_JEEP);
    EXPECT_EQ(TestLevel::create(std::string(RF_LEVEL_FIXTURES) + "/no_such_landscape"), nullptr);
    EXPECT_NE(engine::lastAssetFailure().find("no_such_landscape_0.json"), std::string::npos)
        << engine::lastAssetFailure();
}

}  // namespace
}  // namespace leveltest
