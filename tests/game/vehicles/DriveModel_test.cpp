// The motors, springs and tyres a vehicle sets from its kind's tuning and the player's upgrade levels.
#include "tests/game/vehicles/VehicleTestSupport.h"

#include "game/scene/PhysicSprite.h"
#include "game/vehicles/Truck.h"

namespace vehicletest {
namespace {

// One vehicle kind with its upgrade levels and the values expected from them. Forward drive has a
// negative motor speed, so reversing is expected at the same torque with the sign flipped.
struct MotorCase {
    int id;
    UpgradeLevels levels;
    float rearTorque, frontTorque, speed;  // accelerating
    float frequencyHz, dampingRatio, friction;
};

// The fourth level sets the front wheel's share of the rear torque: 22.1 / 65 = 0.34 at level 0,
// 47.2 / 100 = 0.472 at level 3 and the full torque at level 15, which is 0.044 more per level.
// The second level softens the spring and raises its damping: the jeep goes from 8.1 Hz and 1 to
// 6.3 Hz and 4.
const MotorCase kMotorCases[] = {
    {Vehicle::VEHICLE_JEEP, {0, 0, 0, 0}, 65.f, 22.1f, -25.f, 8.1f, 1.f, 0.4f},
    {Vehicle::VEHICLE_JEEP, {15, 15, 15, 15}, 140.f, 140.f, -52.45f, 6.3f, 4.f, 1.f},
    {Vehicle::VEHICLE_QUAD, {7, 3, 5, 3}, 100.f, 47.2f, -29.62f, 7.38f, 1.36f, 0.7f},
    {Vehicle::VEHICLE_MONSTER_TRUCK, {15, 0, 0, 0}, 200.f, 68.f, -50.95f, 8.15f, 1.2f, 0.55f},
    {Vehicle::VEHICLE_SPORT_CAR, {0, 15, 0, 0}, 65.f, 22.1f, -80.f, 10.5f, 3.1f, 0.4f},
    {Vehicle::VEHICLE_TRUCK, {15, 0, 0, 0}, 97.5f, 33.15f, -49.9f, 12.5f, 1.2f, 0.4f},
    {Vehicle::VEHICLE_SUPER, {15, 0, 15, 15}, 95.f, 95.f, -165.f, 10.5f, 1.3f, 1.f},
};

void expectMotor(const b2WheelJoint* joint, float torque, float speed) {
    // A fatal assertion leaves just this helper, so after a null joint the calling test carries on
    // with its next check.
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_NEAR(joint->GetMaxMotorTorque(), torque, 1e-3f);
    EXPECT_NEAR(joint->GetMotorSpeed(), speed, 1e-3f);
}

// Takes one vehicle through forward drive, braking, reverse and engine off. The velocity is set
// before each brake() call because brake() chooses between holding the wheels and reversing by the
// direction of travel.
TEST_F(VehicleTest, MotorsSpringsAndTyresFollowTheTuningAndUpgrades) {
    for (const MotorCase& c : kMotorCases) {
        SCOPED_TRACE(std::string(baseName(c.id)) + " engine " + std::to_string(c.levels.engine));
        engine::KeyValueStore::openShared(":memory:");  // the levels of this case only
        makeWorld();
        Vehicle* v = makeRun(c.id, c.levels);
        ASSERT_NE(v, nullptr);
        const VehicleTuning& t = v->getTuning();

        v->accelerate();
        expectMotor(v->getRearDriveJoint(), c.rearTorque, c.speed);
        expectMotor(v->getFrontDriveJoint(), c.frontTorque, c.speed);
        setVelocity(*v, 3.f);
        v->brake();
        // The expected brake torques come straight from the tuning, so the upgrade levels must
        // leave them unchanged.
        expectMotor(v->getRearDriveJoint(), t.rearBrakeTorque, 0.f);
        expectMotor(v->getFrontDriveJoint(), t.frontBrakeTorque, 0.f);
        setVelocity(*v, -3.f);
        v->brake();
        expectMotor(v->getRearDriveJoint(), c.rearTorque, -c.speed);
        expectMotor(v->getFrontDriveJoint(), c.frontTorque, -c.speed);
        v->turnOffEngine();
        // With the engine off the motor stays enabled: a torque of 5 towards speed 0 acts as a
        // light drag on the wheel.
        expectMotor(v->getRearDriveJoint(), 5.f, 0.f);
        expectMotor(v->getFrontDriveJoint(), 5.f, 0.f);

        for (b2WheelJoint* joint : {v->getFrontDriveJoint(), v->getRearDriveJoint()}) {
            float k = 0.f, d = 0.f;
            // Box2D derives stiffness and damping from the masses of the two joined bodies, so the
            // expected pair is worked out separately for each joint. The tolerance is relative
            // because the values scale with those masses.
            b2LinearStiffness(k, d, c.frequencyHz, c.dampingRatio, joint->GetBodyA(), joint->GetBodyB());
            EXPECT_NEAR(joint->GetStiffness(), k, k * 1e-4f);
            EXPECT_NEAR(joint->GetDamping(), d, d * 1e-4f);
        }
        EXPECT_NEAR(v->getLoader().getFixtureByName("rear_wheel_fx")->GetFriction(), c.friction, 1e-5f);
        EXPECT_NEAR(v->getLoader().getFixtureByName("front_wheel_fx")->GetFriction(), c.friction, 1e-5f);
        vehicles.clear();
    }
}

TEST_F(VehicleTest, PedalsPickTheOperationAndBrakeWinsOverAccelerate) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(v, nullptr);
    setVelocity(*v, 4.f);
    v->setAccelerate(true);
    v->setBrake(true);
    v->update(kStep);
    // At 4 m/s forward the brake gives 40 at speed 0; had the accelerator won, the motor would
    // read 65 at -25.
    expectMotor(v->getRearDriveJoint(), 40.f, 0.f);
    v->setBrake(false);
    v->update(kStep);
    expectMotor(v->getRearDriveJoint(), 65.f, -25.f);
    v->setAccelerate(false);
    v->update(kStep);
    expectMotor(v->getRearDriveJoint(), 5.f, 0.f);
}

// Pins the boundary between the two brake actions: a speed of 0 already reverses, while 0.01 m/s
// forward still holds the wheels.
TEST_F(VehicleTest, BrakeAtExactlyZeroSpeedReverses) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(v, nullptr);
    setVelocity(*v, 0.f);
    v->brake();
    expectMotor(v->getRearDriveJoint(), 65.f, 25.f);
    expectMotor(v->getFrontDriveJoint(), 22.1f, 25.f);
    setVelocity(*v, 0.01f);
    v->brake();
    expectMotor(v->getRearDriveJoint(), 40.f, 0.f);
}

TEST_F(VehicleTest, PedalsSpinTheChassisOnlyInTheAir) {
    for (int id : {Vehicle::VEHICLE_JEEP, Vehicle::VEHICLE_SPORT_CAR}) {
        makeWorld();
        Vehicle* v = makeRun(id);
        ASSERT_NE(v, nullptr);
        const float spin = v->getTuning().airSpin;
        EXPECT_FLOAT_EQ(spin, id == Vehicle::VEHICLE_JEEP ? 1.f : 0.65f);
        b2Body* chassis = v->getBody();
        // Height alone does not count as being in the air. Until setInAir(true) below,
        // accelerate() must leave the rotation at 0.3 even up here.
        chassis->SetTransform(chassis->GetPosition() + b2Vec2(0.f, 20.f), 0.f);  // high above the ground

        chassis->SetAngularVelocity(0.3f);
        v->accelerate();
        EXPECT_FLOAT_EQ(chassis->GetAngularVelocity(), 0.3f) << "on the ground the chassis is left alone";

        v->setInAir(true);
        v->setAccelerate(true);
        for (int i = 0; i < 5; ++i) {
            frames(*v, 1);
            v->update(kStep);
            // The spin is set, not added up: after five frames the jeep still turns at 1, not at
            // 5. The check follows update() because the physics step before it may have altered
            // the rotation.
            EXPECT_FLOAT_EQ(chassis->GetAngularVelocity(), spin) << "frame " << i;
        }
        v->setAccelerate(false);
        v->setBrake(true);
        v->update(kStep);
        EXPECT_FLOAT_EQ(chassis->GetAngularVelocity(), -spin);

        v->setBrake(false);
        chassis->SetAngularVelocity(0.2f);
        v->update(kStep);
        EXPECT_FLOAT_EQ(chassis->GetAngularVelocity(), 0.2f) << "no pedal: the physics keeps the rotation";
        vehicles.clear();
    }
}

TEST_F(VehicleTest, TruckDrivesItsMiddleWheelLikeTheRear) {
    makeWorld();
    setLevels(Vehicle::VEHICLE_TRUCK, {4, 0, 15, 0});
    Truck* truck = Truck::create();
    ASSERT_NE(truck, nullptr);
    // Handed to the fixture's list before the set-up, so a failed assertion on the next line does
    // not leave the truck without a holder.
    vehicles.emplace_back(truck);
    ASSERT_TRUE(truck->setUpForGame(world.get(), explosionBatch.get(), "truck"));
    b2WheelJoint* middle = truck->getMiddleDriveJoint();
    // Level 4 of the truck's engine: 90 + 4 * 0.5 = 92 torque and 25 + 4 * 1.66 = 31.64 speed. The
    // same steps give the 97.5 and 49.9 of the level 15 row in the table above.
    const float torque = 92.f, speed = 25.f + 4 * 1.66f;

    truck->accelerate();
    expectMotor(middle, torque, -speed);
    setVelocity(*truck, 2.f);
    truck->brake();
    expectMotor(middle, 50.f, 0.f);
    expectMotor(truck->getRearDriveJoint(), 50.f, 0.f);
    // The truck's front brake is twice as strong as its rear one, and the middle wheel takes the
    // rear value.
    expectMotor(truck->getFrontDriveJoint(), 100.f, 0.f);
    setVelocity(*truck, 0.f);
    truck->brake();
    expectMotor(middle, torque, speed);
    expectMotor(truck->getRearDriveJoint(), torque, speed);
    truck->turnOffEngine();
    expectMotor(middle, 5.f, 0.f);

    // Driven and sprung like the others, but no fixture code: it throws no dust and is no ground contact.
    b2Fixture* tyre = truck->getLoader().getFixtureByName("middle_wheel_fx");
    EXPECT_NEAR(tyre->GetFriction(), 1.f, 1e-5f);
    EXPECT_EQ(tyre->GetUserData().pointer, 0u);
    float k = 0.f, d = 0.f;
    b2LinearStiffness(k, d, 12.5f, 1.2f, middle->GetBodyA(), middle->GetBodyB());
    EXPECT_NEAR(middle->GetStiffness(), k, k * 1e-4f);
    EXPECT_NEAR(middle->GetDamping(), d, d * 1e-4f);
}

}  // namespace
}  // namespace vehicletest
