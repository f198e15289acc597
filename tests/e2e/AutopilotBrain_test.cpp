/*
 * Checks which pedal the autopilot picks from a single reading of the vehicle, and which nose
 * angle it aims for in flight. Two small builders make readings on the ground and in the air, a
 * table pairs readings with expected pedals, and a second test pushes the flight target to its
 * limits. The brain is called through static functions, with no object carried from one case to
 * the next.
 */
#include "hosts/desktop/AutopilotBrain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using host::AutopilotBrain;
using host::AutopilotPedal;
using host::AutopilotReading;

// Speed is fixed at 8, so cases differ only in attitude and wheel contact: 0.9 on both wheels is a
// climb, 0.7 with the front wheel up is a wheelie.
AutopilotReading ground(float angle, float spin, bool rear, bool front) {
    AutopilotReading r;
    r.angle = angle;
    r.angularVelocity = spin;
    r.velocityX = 8.f;
    r.rearWheelOnGround = rear;
    r.frontWheelOnGround = front;
    return r;
}

AutopilotReading air(float angle, float spin, float vx, float vy) {
    AutopilotReading r;
    r.inAir = true;
    r.angle = angle;
    r.angularVelocity = spin;
    r.velocityX = vx;
    r.velocityY = vy;
    return r;
}

}  // namespace

TEST(AutopilotBrain, PedalsForWhatThePlayerWouldSee) {
    struct Case {
        const char* what;
        AutopilotReading reading;
        AutopilotPedal pedal;
    };
    // In the air the pedals turn the vehicle: Brake brings the nose down, Accelerate brings it up.
    // The last two rows share a path of atan2(-6, 10), about -0.54 rad, so angle 0 is too high and
    // -0.28 is near enough.
    const Case cases[] = {
        {"flat ground", ground(0.f, 0.f, true, true), AutopilotPedal::Accelerate},
        {"a steep climb on both wheels", ground(0.9f, 0.f, true, true), AutopilotPedal::Accelerate},
        {"a steep descent", ground(-0.8f, 0.f, true, true), AutopilotPedal::Accelerate},
        {"a small wheelie", ground(0.3f, 0.5f, true, false), AutopilotPedal::Accelerate},
        {"nose rising towards a loop-over: ease off", ground(0.7f, 0.6f, true, false), AutopilotPedal::None},
        {"nose up but falling back: drive on", ground(0.7f, -0.6f, true, false), AutopilotPedal::Accelerate},
        {"nose rising fast: brake", ground(0.7f, 2.f, true, false), AutopilotPedal::Brake},
        {"tipping back: brake", ground(1.f, 0.f, true, false), AutopilotPedal::Brake},
        {"past tipping even on both wheels", ground(1.3f, 0.f, true, true), AutopilotPedal::Brake},
        {"level flight", air(0.f, 0.f, 10.f, 0.f), AutopilotPedal::None},
        {"nose up in the air: nose down", air(0.6f, 0.f, 10.f, 0.f), AutopilotPedal::Brake},
        {"nose down in the air: nose up", air(-0.6f, 0.f, 10.f, 0.f), AutopilotPedal::Accelerate},
        {"level but spinning back fast: stop it", air(0.f, 2.f, 10.f, 0.f), AutopilotPedal::Brake},
        {"falling: nose follows the path down", air(0.f, 0.f, 10.f, -6.f), AutopilotPedal::Brake},
        {"nose down already matching the fall", air(-0.28f, 0.f, 10.f, -6.f), AutopilotPedal::None},
    };
    for (const Case& c : cases) EXPECT_EQ(AutopilotBrain::decide(c.reading), c.pedal) << c.what;
}

TEST(AutopilotBrain, LandingAttitudeStaysWithinItsLimits) {
    // The path here is nearly vertical, about -1.56 rad, so the result must be the limit and not
    // the path's own angle.
    EXPECT_FLOAT_EQ(AutopilotBrain::airTarget(air(0.f, 0.f, 1.f, -100.f)), -AutopilotBrain::kAirTargetLimit);
    EXPECT_FLOAT_EQ(AutopilotBrain::airTarget(air(0.f, 0.f, 1.f, 100.f)), AutopilotBrain::kAirTargetLimit);
    // Standing still or rolling back gives no path to follow backwards.
    EXPECT_LE(std::abs(AutopilotBrain::airTarget(air(0.f, 0.f, -5.f, 0.f))), 1e-6f);
}
