#pragma once
// Vehicles on our built content: a fresh in-memory store, the recording audio backend, the cars sheet,
// and a world whose ground is flat from x = -100 m to x = 30 m and then, optionally, climbs to the right.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/progress/GameManager.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleFactory.h"
#include "tests/support/GameStateTest.h"

namespace vehicletest {

inline constexpr float kStep = 1.f / 60.f;
inline const char* baseName(int id) { return vehicle_catalogue::kind(id).baseName; }
inline constexpr uintptr_t kGroundCode = 2;

class VehicleTest : public testsupport::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        root = RF_ASSETS_DIR;
        ASSERT_TRUE(std::filesystem::is_directory(root + "/cars")) << "build the assets target first";
        ASSERT_TRUE(engine::KeyValueStore::openShared(":memory:"));
        engine::FileUtils::getInstance().setAssetRoot(root);
        engine::FileUtils::getInstance().setSearchPaths({"small"});
        audioLog = std::make_shared<engine::AudioCallLog>();
        engine::AudioEngine::setBackendFactory(
            [log = audioLog] { return std::make_unique<engine::NullAudioBackend>(log); });
        std::string error;
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("cars_sheet.plist", &error)) << error;
        explosionBatch = engine::RefPtr<engine::ParticleBatch>(
            engine::ParticleBatch::create("particles/explosion_particles.png", 500));
        ASSERT_TRUE(explosionBatch);
    }
    void TearDown() override {
        vehicles.clear();
        explosionBatch = nullptr;
        world.reset();
        GameStateTest::TearDown();
    }

    GameManager& progress() { return *GameManager::getSharedGameManager(); }

    // Upgrade levels as the garage stores them (each call stores the level it is given plus one).
    void setLevels(int id, const UpgradeLevels& l) {
        if (l.engine > 0) progress().upgradeEngineLevel(id, l.engine - 1);
        if (l.suspension > 0) progress().upgradeSuspLevel(id, l.suspension - 1);
        if (l.tires > 0) progress().upgradeTiresLevel(id, l.tires - 1);
        if (l.awd > 0) progress().upgradeAWDLevel(id, l.awd - 1);
    }

    // Ground of code 2 running right to left (the side bodies rest on is then up): flat, then a slope of
    // the given angle from x = 30 m.
    b2World& makeWorld(float slopeDegrees = 0.f) {
        world = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
        b2BodyDef def;
        b2Body* ground = world->CreateBody(&def);
        const float a = slopeDegrees * b2_pi / 180.f;
        const b2Vec2 points[] = {{30.f + 2000.f * std::cos(a), 2000.f * std::sin(a)}, {30.f, 0.f}, {-100.f, 0.f}};
        b2ChainShape chain;
        chain.CreateChain(points, 3, points[0] + (points[0] - points[1]), b2Vec2(-200.f, 0.f));
        b2FixtureDef fd;
        fd.shape = &chain;
        fd.friction = 0.8f;
        fd.userData.pointer = kGroundCode;
        ground->CreateFixture(&fd);
        return *world;
    }

    // A vehicle of the kind set up for a run in the current world (made flat when there is none).
    Vehicle* makeRun(int id, const UpgradeLevels& levels = {}) {
        if (!world) makeWorld();
        setLevels(id, levels);
        Vehicle* vehicle = vehicle_factory::create(id);
        EXPECT_NE(vehicle, nullptr);
        if (!vehicle) return nullptr;
        vehicles.emplace_back(vehicle);
        EXPECT_TRUE(vehicle->setUpForGame(world.get(), explosionBatch.get(), baseName(id))) << baseName(id);
        return vehicle->isSetUp() ? vehicle : nullptr;
    }

    // One frame as the level drives it: the vehicle's own update, then a physics step.
    void frames(Vehicle& vehicle, int count) {
        for (int i = 0; i < count; ++i) {
            vehicle.update(kStep);
            world->Step(kStep, 8, 3);
        }
    }

    static void setVelocity(Vehicle& v, float chassisX, float wheelSpin = 0.f) {
        v.getBody()->SetLinearVelocity(b2Vec2(chassisX, 0.f));
        v.getRearWheel()->SetAngularVelocity(wheelSpin);
        v.getFrontWheel()->SetAngularVelocity(wheelSpin);
    }

    size_t countCalls(engine::AudioCall::Op op) const {
        size_t n = 0;
        for (const engine::AudioCall& call : *audioLog) n += call.op == op;
        return n;
    }

    std::string root;
    std::shared_ptr<engine::AudioCallLog> audioLog;
    engine::RefPtr<engine::ParticleBatch> explosionBatch;
    std::unique_ptr<b2World> world;
    std::vector<engine::RefPtr<Vehicle>> vehicles;
};

}  // namespace vehicletest
