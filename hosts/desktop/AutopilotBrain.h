#pragma once
// What a decent player's thumbs do, from what a player sees of the vehicle: accelerate on the ground,
// ease off as the nose rises towards a loop-over, brake when it tips back; in the air, pedal the chassis
// level for the landing. Pure: the same reading gives the same pedals, so it can be tested by tables.

namespace host {

struct AutopilotReading {
    float angle = 0.f;            // chassis, radians, counter-clockwise (nose up when driving right) positive
    float angularVelocity = 0.f;  // rad/s, counter-clockwise positive
    float velocityX = 0.f;        // m/s, forward positive
    float velocityY = 0.f;        // m/s, up positive
    bool inAir = false;
    bool rearWheelOnGround = false;
    bool frontWheelOnGround = false;
};

enum class AutopilotPedal { None, Accelerate, Brake };

class AutopilotBrain {
public:
    // On the ground with the front wheel up: the nose rising past this eases off the throttle...
    static constexpr float kEaseOffAngle = 0.55f;
    // ...and past this (or rising fast beyond the ease-off angle) the brake pulls it down.
    static constexpr float kBrakeAngle = 0.95f;
    // Any contact: a chassis this steep is going over whatever the wheels touch.
    static constexpr float kTippingAngle = 1.25f;
    // In the air: seconds ahead the chassis angle is judged at, and the band around the target left alone.
    static constexpr float kAirLookahead = 0.2f;
    static constexpr float kAirDeadband = 0.12f;
    // The landing attitude follows the flight path part way, within these limits.
    static constexpr float kAirTargetShare = 0.5f;
    static constexpr float kAirTargetLimit = 0.35f;

    // lookahead: seconds ahead the chassis angle is judged at in the air (0: as it is now).
    static AutopilotPedal decide(const AutopilotReading& r, float lookahead = kAirLookahead);
    // The angle the chassis is pedalled towards in the air.
    static float airTarget(const AutopilotReading& r);
};

}  // namespace host
