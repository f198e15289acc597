#pragma once
// The fifteen numbers that make one kind drive differently from another, and the motor settings they
// give at a set of upgrade levels. Every upgraded value is base + level x step.

struct VehicleTuning {
    float baseTorque = 0.f;
    float baseSpeed = 0.f;
    float baseFrequency = 0.f;
    float baseDamping = 0.f;
    float baseFriction = 0.f;
    float frontShareBase = 0.f;
    float rearBrakeTorque = 0.f;
    float frontBrakeTorque = 0.f;
    float airSpin = 0.f;
    float torquePerLevel = 0.f;
    float speedPerLevel = 0.f;
    float frequencyPerLevel = 0.f;
    float dampingPerLevel = 0.f;
    float frictionPerLevel = 0.f;
    float frontSharePerLevel = 0.f;
};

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
