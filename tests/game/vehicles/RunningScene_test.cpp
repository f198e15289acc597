// A started vehicle in a scene the director runs: the scheduler drives its pedals and dust, it draws in
// one command from the cars sheet, and the end of the run stops its own update.
#include "tests/game/vehicles/VehicleTestSupport.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteBatch.h"

namespace vehicletest {
namespace {

class RunningScene : public VehicleTest {
protected:
    void TearDown() override {
        director.end();
        director.mainLoop(0.f);
        director.setRenderer(nullptr);
        VehicleTest::TearDown();
    }
    // A frame as the level makes it: the director's callbacks, then the world.
    void frame() {
        director.mainLoop(kStep);
        world->Step(kStep, 8, 3);
    }
    engine::Director& director = engine::Director::getInstance();
    engine::NullRenderer renderer;
};

TEST_F(RunningScene, TheSchedulerDrivesAStartedVehicleUntilTheRunEnds) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(v, nullptr);
    director.setRenderer(&renderer);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(v, 0);
    director.runWithScene(scene);
    frame();

    v->start();
    v->setAccelerate(true);
    v->setShowParticles(true, true);
    frame();
    frame();
    EXPECT_FLOAT_EQ(v->getRearDriveJoint()->GetMotorSpeed(), -25.f);
    EXPECT_GT(v->getEnginePitch(), 1.01f);
    EXPECT_TRUE(v->getRearAccelerateParticles()->isActive()) << "spinning up from a standstill";

    size_t carDraws = 0;
    for (const engine::DrawCommand& command : renderer.commands()) {
        carDraws += command.texture == v->getSpriteBatch()->texture();
    }
    EXPECT_EQ(carDraws, 1u) << "chassis and wheels in one draw";

    v->setEndGame(true);
    frame();
    EXPECT_FALSE(v->getAccelerate());
    EXPECT_FLOAT_EQ(v->getRearDriveJoint()->GetMaxMotorTorque(), 5.f);
    EXPECT_EQ(v->getEngineSoundId(), -1);
    // Its update has stopped: nothing sets the motors any more, while the dust rules still run.
    v->getRearDriveJoint()->SetMotorSpeed(3.f);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FLOAT_EQ(v->getRearDriveJoint()->GetMotorSpeed(), 3.f);
    EXPECT_FALSE(v->getRearAccelerateParticles()->isActive());
}

}  // namespace
}  // namespace vehicletest
