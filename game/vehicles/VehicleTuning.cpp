/*
 * Computes wheel motor and spring settings from a tuning and its upgrade levels, with no state and
 * no clamping: a level beyond the expected range simply extends the line. accelerate and brake
 * share driveTorque, frontShare and driveSpeed.
 */
#include "game/vehicles/VehicleTuning.h"

namespace drive {

float driveTorque(const VehicleTuning& t, const UpgradeLevels& l) {
    return t.baseTorque + static_cast<float>(l.engine) * t.torquePerLevel;
}

float driveSpeed(const VehicleTuning& t, const UpgradeLevels& l) {
    return t.baseSpeed + static_cast<float>(l.engine) * t.speedPerLevel;
}

float frontShare(const VehicleTuning& t, const UpgradeLevels& l) {
    return t.frontShareBase + static_cast<float>(l.awd) * t.frontSharePerLevel;
}

float tireFriction(const VehicleTuning& t, const UpgradeLevels& l) {
    return t.baseFriction + static_cast<float>(l.tires) * t.frictionPerLevel;
}

SpringSetting spring(const VehicleTuning& t, const UpgradeLevels& l) {
    // A better suspension is a softer spring with more damping.
    return {t.baseFrequency - static_cast<float>(l.suspension) * t.frequencyPerLevel,
            t.baseDamping + static_cast<float>(l.suspension) * t.dampingPerLevel};
}

MotorSetting accelerate(const VehicleTuning& t, const UpgradeLevels& l) {
    const float torque = driveTorque(t, l);
    // The front torque comes on top of the rear's, not out of it: torque 100 and share 0.3 give
    // 100 rear, 30 front.
    return {torque, torque * frontShare(t, l), -driveSpeed(t, l)};
}

MotorSetting brake(const VehicleTuning& t, const UpgradeLevels& l, float forwardSpeed) {
    // At exactly 0 this is already reverse, so a brake held to a standstill goes on to back up.
    if (forwardSpeed > 0.f) return {t.rearBrakeTorque, t.frontBrakeTorque, 0.f};
    const float torque = driveTorque(t, l);
    return {torque, torque * frontShare(t, l), driveSpeed(t, l)};
}

MotorSetting coast() { return {kCoastTorque, kCoastTorque, 0.f}; }

}  // namespace drive
