#pragma once
// The motor settings a kind's tuning (the fifteen numbers of the catalogue) gives at a set of upgrade
// levels. Every upgraded value is base + level x step.

#include "game/catalogue/VehicleCatalogue.h"

struct UpgradeLevels {
    int engine = 0;
    int suspension = 0;
    int tires = 0;
    int awd = 0;
};

// What one drive operation asks of the wheel motors. Negative speed turns the wheels clockwise, which
// drives the vehicle to the right.
struct MotorSetting {
    float rearTorque = 0.f;
    float frontTorque = 0.f;
    float speed = 0.f;
};

struct SpringSetting {
    float frequencyHz = 0.f;
    float dampingRatio = 0.f;
};

namespace drive {

// The motor torque of the driven rear wheel and the speed the engine turns it at.
float driveTorque(const VehicleTuning& t, const UpgradeLevels& l);
float driveSpeed(const VehicleTuning& t, const UpgradeLevels& l);
// Share of the drive torque the front wheel gets.
float frontShare(const VehicleTuning& t, const UpgradeLevels& l);
float tireFriction(const VehicleTuning& t, const UpgradeLevels& l);
SpringSetting spring(const VehicleTuning& t, const UpgradeLevels& l);

MotorSetting accelerate(const VehicleTuning& t, const UpgradeLevels& l);
// A brake while the chassis moves right (forwardSpeed > 0), a reverse gear otherwise.
MotorSetting brake(const VehicleTuning& t, const UpgradeLevels& l, float forwardSpeed);
// No pedal: the motors hold the wheels with a small torque.
MotorSetting coast();

inline constexpr float kCoastTorque = 5.f;

}  // namespace drive
