#include "hosts/desktop/AutopilotBrain.h"

#include <algorithm>
#include <cmath>

namespace host {

float AutopilotBrain::airTarget(const AutopilotReading& r) {
    // Landing along the path spares the suspension; only part way, as the ground below is unknown.
    const float path = std::atan2(r.velocityY, std::max(r.velocityX, 0.5f));
    return std::clamp(path * kAirTargetShare, -kAirTargetLimit, kAirTargetLimit);
}

AutopilotPedal AutopilotBrain::decide(const AutopilotReading& r, float lookahead) {
    const bool anyWheelDown = r.rearWheelOnGround || r.frontWheelOnGround;
    if (r.inAir && !anyWheelDown) {
        const float ahead = r.angle + r.angularVelocity * lookahead;
        const float target = airTarget(r);
        if (ahead > target + kAirDeadband) return AutopilotPedal::Brake;       // nose down
        if (ahead < target - kAirDeadband) return AutopilotPedal::Accelerate;  // nose up
        return AutopilotPedal::None;
    }
    if (r.angle > kTippingAngle) return AutopilotPedal::Brake;
    // Both wheels down: the angle is the slope's, however steep; drive.
    if (r.rearWheelOnGround && r.frontWheelOnGround) return AutopilotPedal::Accelerate;
    // Rear wheel alone (or a bounce): the nose is rising of its own, the throttle only lifts it further.
    if (r.angle > kBrakeAngle || (r.angle > kEaseOffAngle && r.angularVelocity > 1.5f)) return AutopilotPedal::Brake;
    if (r.angle > kEaseOffAngle && r.angularVelocity > 0.f) return AutopilotPedal::None;
    return AutopilotPedal::Accelerate;
}

}  // namespace host
