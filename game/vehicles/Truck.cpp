/*
 * Extends the common vehicle with a driven middle wheel. Both set-ups run the base class first and
 * then addMiddleWheel(), and report failure if either fails. The drive methods call the base
 * version, then give the middle joint the same speed and the rear torque.
 */
#include "game/vehicles/Truck.h"

Truck* Truck::create() { return engine::create<Truck>(); }

bool Truck::setUpForGame(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name) {
    prepareForRun(VEHICLE_TRUCK);
    return Vehicle::setUpForGame(world, explosionBatch, name) && addMiddleWheel(true);
}

bool Truck::setUpForMenu(b2World* world, engine::ParticleBatch* explosionBatch, const std::string& name, b2dJson loader,
                         engine::SpriteBatch* spriteBatch) {
    // Looked up first so that a showcase scene without the wheel is refused before anything changes.
    if (!loader.getBodyByName(name + "_middle_wheel")) return false;
    // The loader is moved into the base set-up, so addMiddleWheel() has to read it through
    // getLoader().
    return Vehicle::setUpForMenu(world, explosionBatch, name, std::move(loader), spriteBatch) && addMiddleWheel(false);
}

bool Truck::addMiddleWheel(bool withDrive) {
    const b2dJson& loader = getLoader();
    middleWheel_ = loader.getBodyByName(partName("middle_wheel"));
    b2Fixture* tyre = withDrive ? loader.getFixtureByName("middle_wheel_fx") : nullptr;
    b2Joint* joint = withDrive ? loader.getJointByName("middle_drivejoint") : nullptr;
    if (joint && joint->GetType() == e_wheelJoint) middleDriveJoint_ = static_cast<b2WheelJoint*>(joint);
    // The menu needs only the body; a game also needs the tyre fixture and a joint that really is
    // a wheel joint.
    const bool partsFound = middleWheel_ && (!withDrive || (tyre && middleDriveJoint_));
    middleWheelSprite_ = partsFound ? attachSprite(middleWheel_, "truck_wheel.png", kMiddleWheelTag, 0) : nullptr;
    // Reached for a missing part or a failed sprite; the pointers are cleared so that none
    // outlives the abandoned set-up.
    if (!middleWheelSprite_) {
        abandonSetUp();
        middleWheel_ = nullptr;
        middleDriveJoint_ = nullptr;
        return false;
    }
    activate(middleWheel_);
    if (withDrive) {
        applyTireFriction(tyre);
        applySpring(middleDriveJoint_);
    }
    return true;
}

void Truck::accelerate() {
    Vehicle::accelerate();
    const MotorSetting s = drive::accelerate(getTuning(), getUpgradeLevels());
    setMotor(middleDriveJoint_, s.rearTorque, s.speed);
}

void Truck::brake() {
    Vehicle::brake();
    const MotorSetting s = drive::brake(getTuning(), getUpgradeLevels(), forwardSpeed());
    setMotor(middleDriveJoint_, s.rearTorque, s.speed);
}

void Truck::turnOffEngine() {
    Vehicle::turnOffEngine();
    const MotorSetting s = drive::coast();
    setMotor(middleDriveJoint_, s.rearTorque, s.speed);
}
