// When dust starts and stops at the wheels, and how the end of a run winds the vehicle down.
#include "tests/game/vehicles/VehicleTestSupport.h"

#include "engine/render/ParticleSystem.h"
#include "game/scene/PhysicSprite.h"

namespace vehicletest {
namespace {

// One set of driving conditions and the dust expected after a single update. A negative spin is a
// wheel rolling forward; the two expected flags hold for the front and rear wheel alike.
struct DustCase {
    const char* what;
    float v, spin;
    bool accelerate, brake, onGround;
    // Puts all four systems into this state beforehand, which lets a case tell "starts" or "stops"
    // from "leaves as it was".
    bool activeBefore;
    bool accelerateDust, brakeDust;  // active afterwards
};

// With the accelerator down, dust starts below 8 m/s, stops above it and is left alone at exactly
// 8. Brake dust starts at 6 m/s forward and stops at 4. In reverse at 3 m/s it starts with a wheel
// spin of 6, while a spin of 2 neither starts nor stops it; at 9 m/s it stops.
const DustCase kDustCases[] = {
    {"spinning up from low speed", 2.f, -10.f, true, false, true, false, true, false},
    {"wheel off the ground", 2.f, -10.f, true, false, false, true, false, false},
    {"spinning up at 8 m/s and above", 9.f, -10.f, true, false, true, true, false, false},
    {"exactly 8 m/s keeps what there is", 8.f, -10.f, true, false, true, true, true, false},
    {"both pedals: the brake wins", 2.f, 0.f, true, true, true, true, false, false},
    {"braking from above 5 m/s", 6.f, 0.f, false, true, true, false, false, true},
    {"braking below 5 m/s", 4.f, 0.f, false, true, true, true, false, false},
    {"reversing slowly with a spinning wheel", -3.f, 6.f, false, true, true, false, false, true},
    {"reversing without wheel spin starts nothing", -3.f, 2.f, false, true, true, false, false, false},
    {"... and stops nothing", -3.f, 2.f, false, true, true, true, false, true},
    {"reversing fast", -9.f, 6.f, false, true, true, true, false, false},
    {"standing with the brake released leaves brake dust be", 0.f, 0.f, false, false, true, true, false, true},
};

TEST_F(VehicleTest, DustFollowsSpeedWheelSpinPedalsAndGround) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(v, nullptr);
    // The order matters for the checks below: indices 0 and 1 are the accelerator dust, 2 and 3
    // the brake dust, rear before front in both pairs.
    engine::ParticleSystem* dust[] = {v->getRearAccelerateParticles(), v->getFrontAccelerateParticles(),
                                      v->getRearBrakeParticles(), v->getFrontBrakeParticles()};
    for (engine::ParticleSystem* system : dust) {
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->isActive()) << "no dust before the rules start it";
    }
    for (const DustCase& c : kDustCases) {
        SCOPED_TRACE(c.what);
        for (engine::ParticleSystem* system : dust) {
            // Switches the system on first and then off again where the case wants it idle, so no
            // case inherits the state left by the one before.
            system->resetSystem();
            if (!c.activeBefore) system->stopSystem();
        }
        setVelocity(*v, c.v, c.spin);
        v->setAccelerate(c.accelerate);
        v->setBrake(c.brake);
        v->setShowParticles(c.onGround, c.onGround);
        v->updateParticles(kStep);
        EXPECT_EQ(dust[0]->isActive(), c.accelerateDust);
        EXPECT_EQ(dust[1]->isActive(), c.accelerateDust);
        EXPECT_EQ(dust[2]->isActive(), c.brakeDust);
        EXPECT_EQ(dust[3]->isActive(), c.brakeDust);
    }
}

TEST_F(VehicleTest, EachWheelHasItsOwnGroundFlag) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_PICKUP);
    ASSERT_NE(v, nullptr);
    setVelocity(*v, 1.f, -10.f);
    v->setAccelerate(true);
    // Speed, spin and pedal suit both wheels, so the ground flag alone accounts for the front
    // wheel staying without dust.
    v->setShowParticles(true, false);
    v->updateParticles(kStep);
    EXPECT_TRUE(v->getRearAccelerateParticles()->isActive());
    EXPECT_FALSE(v->getFrontAccelerateParticles()->isActive());
}

// A stopped system may start again only when its particle count is 0, even if speed, spin and
// pedal already call for dust.
TEST_F(VehicleTest, DustRestartsOnlyOnceTheLastPuffHasDied) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(v, nullptr);
    engine::ParticleSystem* dust = v->getRearAccelerateParticles();
    setVelocity(*v, 1.f, -10.f);
    v->setShowParticles(true, true);
    v->setAccelerate(true);
    v->updateParticles(kStep);
    ASSERT_TRUE(dust->isActive());
    // Lets some puffs come out; with none alive the refused restart below could not be seen.
    for (int i = 0; i < 10; ++i) dust->update(kStep);
    ASSERT_GT(dust->particleCount(), 0u);

    v->setAccelerate(false);
    v->updateParticles(kStep);
    EXPECT_FALSE(dust->isActive());
    v->setAccelerate(true);
    v->updateParticles(kStep);
    EXPECT_FALSE(dust->isActive()) << "puffs still alive";
    // The stopped system emits nothing new, so the count runs down. The limit of 600 steps keeps a
    // puff that does not die from hanging the test, and the assertion after the loop reports that
    // case.
    for (int i = 0; i < 600 && dust->particleCount() > 0; ++i) dust->update(kStep);
    ASSERT_EQ(dust->particleCount(), 0u);
    v->updateParticles(kStep);
    EXPECT_TRUE(dust->isActive());
}

TEST_F(VehicleTest, DustSitsAtTheBottomOfEachWheel) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_MONSTER_TRUCK);
    ASSERT_NE(v, nullptr);
    frames(*v, 30);
    // Called after the last physics frame, so the dust is placed by the same wheel positions that
    // are read below.
    v->updatePSpositions();
    const b2Vec2 rear = v->getRearWheel()->GetPosition();
    const float half = v->getRearWheelSprite()->contentSize().height / 2.f;
    // A sprite height near zero would make the wheel's bottom and its centre the same point, and
    // the height check below would prove nothing.
    EXPECT_GT(half, 10.f);
    for (engine::ParticleSystem* system : {v->getRearAccelerateParticles(), v->getRearBrakeParticles()}) {
        EXPECT_FLOAT_EQ(system->position().x, rear.x * 32.f);
        // One metre is 32 points: a wheel centred at y = 1 m with a half height of 16 points has
        // its dust at 32 - 16 = 16.
        EXPECT_FLOAT_EQ(system->position().y, rear.y * 32.f - half);
    }
    EXPECT_FLOAT_EQ(v->getFrontBrakeParticles()->position().x, v->getFrontWheel()->GetPosition().x * 32.f);
}

TEST_F(VehicleTest, EndOfRunClearsThePedalsStopsTheEngineAndItsSound) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(v, nullptr);
    // Starts the engine sound, so that the end of the run has an effect to stop.
    v->start();
    v->setAccelerate(true);
    v->setBrake(true);
    v->update(kStep);
    v->setEndGame(true);
    v->updateParticles(kStep);
    EXPECT_FALSE(v->getAccelerate());
    EXPECT_FALSE(v->getBrake());
    // Pressing the pedal again after the end must not bring the drive back: the next update still
    // leaves the engine-off torque of 5 at speed 0.
    v->setAccelerate(true);
    v->update(kStep);
    EXPECT_FLOAT_EQ(v->getRearDriveJoint()->GetMaxMotorTorque(), 5.f);
    EXPECT_FLOAT_EQ(v->getRearDriveJoint()->GetMotorSpeed(), 0.f);
    EXPECT_EQ(v->getEngineSoundId(), -1);
    EXPECT_EQ(audioLog->back().op, engine::AudioCall::Op::StopEffect);
}

}  // namespace
}  // namespace vehicletest
