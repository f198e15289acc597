#pragma once
// A read-only snapshot of how the vehicle moves, for a driver that is not a person (the run's autopilot).

#include <box2d/box2d.h>

struct VehicleState {
    float angle = 0.f;                // chassis angle in radians, counter-clockwise positive
    float angularVelocity = 0.f;      // rad/s, counter-clockwise positive
    b2Vec2 linearVelocity{0.f, 0.f};  // m/s; x > 0 is forward
    b2Vec2 position{0.f, 0.f};        // chassis centre in metres
    bool inAir = false;
    bool rearWheelOnGround = false;
    bool frontWheelOnGround = false;
};
