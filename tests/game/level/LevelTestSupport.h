#pragma once
// A run in a headless world: the built content (sheets, fonts, cars, texts), an in-memory store, the
// recording audio backend and the null renderer, with the director driven one 1/60 s frame at a time.
// TestLevel is a landscape on a small flat chunk (flat_0.json, from make_flat_chunks.py): ground from
// x = -100 m to 1000 m at y = 0, coins at 200 and 210 m, a clock at 300 m, stars 0 to 2 at 400 to 420 m
// and a bridge plank at 600 m, all far from the jeep's start at 10 m so that tests bring them over.
// flat_1 ... flat_4 repeat it with stars 20 + 20 (k - 1) onwards and a wall at their start.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/ScreenPoints.h"
#include "game/level/SimpleLevel.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/scene/PhysicSprite.h"
#include "game/vehicles/Vehicle.h"
#include "tests/support/GameContentTest.h"

namespace leveltest {

inline constexpr float kFrame = 1.f / 60.f;

class TestLevel : public SimpleLevel {
public:
    static TestLevel* create(const std::string& baseName) {
        auto* level = new TestLevel(baseName);
        return engine::finishCreation(level, level->init());
    }
    bool init() override {
        if (!SimpleLevel::init()) return false;
        if (!buildLandscape(baseName_, {1.f, 1.f}, {0.5f, 0.5f}, {0.25f, 0.25f}, {0.125f, 0.125f})) return false;
        stepOnce();
        return true;
    }
    engine::Layer* createLayer1() override { return engine::Layer::create(); }
    engine::Layer* createLayer2() override { return engine::Layer::create(); }
    engine::Layer* createLayer3() override { return engine::Layer::create(); }
    engine::Layer* createLayer4() override { return engine::Layer::create(); }

    using SimpleLevel::setMapLength;

private:
    explicit TestLevel(std::string baseName) : baseName_(std::move(baseName)) {}
    std::string baseName_;
};

class LevelTest : public testsupport::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useBuiltAssets("small"));
        useScreen(480.f, 320.f);
        ASSERT_NO_FATAL_FAILURE(
            loadSheets({"game_sheet.plist", "cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist"}));
        director.setRenderer(&renderer);
    }
    void TearDown() override {
        level = nullptr;
        GameContentTest::TearDown();
    }

    GameManager& progress() { return *GameManager::getSharedGameManager(); }

    // A test landscape (by default the flat one) with the jeep, on screen and past its entry transition.
    TestLevel* startRun(int vehicleId = Vehicle::VEHICLE_JEEP, const std::string& fixture = "flat") {
        progress().setActiveVehicleID(vehicleId);
        TestLevel* made = TestLevel::create(std::string(RF_LEVEL_FIXTURES) + "/" + fixture);
        EXPECT_NE(made, nullptr);
        if (!made) return nullptr;
        level = engine::RefPtr<TestLevel>(made);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(made, 0);
        director.runWithScene(scene);
        frames(1);
        return made;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director.mainLoop(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

    // Replaces the run's scene with an empty one: the run leaves as it does when the player exits.
    void leaveRun() {
        director.replaceScene(engine::Scene::create());
        frames(1);
    }

    // Moves the vehicle's chassis and wheels by dx metres (and dy), keeping their velocities at rest.
    static void moveVehicle(Vehicle& v, float dx, float dy = 0.f) {
        for (b2Body* body : {v.getBody(), v.getFrontWheel(), v.getRearWheel()}) {
            body->SetTransform(body->GetPosition() + b2Vec2(dx, dy), body->GetAngle());
            body->SetLinearVelocity(b2Vec2(0.f, 0.f));
            body->SetAngularVelocity(0.f);
        }
    }
    // Puts the chassis so that its x truncates to startX + metres.
    static void placeAtDistance(Vehicle& v, int metres) {
        const float target = static_cast<float>(v.getStartXPos() + metres) + 0.5f;
        moveVehicle(v, target - v.getBody()->GetPosition().x);
    }
    // The first body of the level whose sprite has the tag (and, for stars, the number).
    b2Body* pickupBody(int tag) const {
        for (b2Body* b = level->getWorld()->GetBodyList(); b; b = b->GetNext()) {
            auto* sprite = reinterpret_cast<PhysicSprite*>(b->GetUserData().pointer);
            if (sprite && sprite->tag() == tag) return b;
        }
        return nullptr;
    }
    // Brings the pickup's body onto the chassis so that the next step touches them.
    void bringToChassis(b2Body* pickup) const {
        pickup->SetTransform(level->getVehicle()->getBody()->GetPosition(), 0.f);
    }

    engine::NullRenderer renderer;
    engine::RefPtr<TestLevel> level;
};

}  // namespace leveltest
