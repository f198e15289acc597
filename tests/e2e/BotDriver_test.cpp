/*
 * Feeds made-up readings to three kinds of bot, one per frame at 60 frames a second, and checks
 * the pedals they give back. The plain bot ignores the readings, the autopilot answers on the same
 * frame, and the human-like one answers late, in a way its seed decides. A driver is fed frame by
 * frame and can carry state between calls, so the order and number of readings matter.
 */
#include "hosts/desktop/BotDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::AutopilotPedal;
using host::AutopilotReading;
using host::BotChoice;
using host::BotDriver;
using host::BotKind;

AutopilotReading level() {
    AutopilotReading r;
    r.velocityX = 8.f;
    r.rearWheelOnGround = r.frontWheelOnGround = true;
    return r;
}

AutopilotReading tippingBack() {
    AutopilotReading r = level();
    r.angle = 1.4f;
    r.frontWheelOnGround = false;
    return r;
}

// A run's worth of readings that asks for every pedal now and then.
std::vector<AutopilotReading> varied() {
    std::vector<AutopilotReading> v;
    // The periods 3 * 37 = 111 and 4 * 53 = 212 frames drift against each other, so flight cuts in
    // at different points of the tipping. Frames 37 to 73 tip back and 106 to 158 fly; where both
    // hold, as at 148, flight overwrites the angle and the wheels.
    for (int i = 0; i < 600; ++i) {
        AutopilotReading r = (i / 37) % 3 == 1 ? tippingBack() : level();
        if ((i / 53) % 4 == 2) {
            r.inAir = true;
            r.rearWheelOnGround = r.frontWheelOnGround = false;
            r.angle = -0.5f + 0.004f * float(i % 53);
            r.angularVelocity = 1.f;
        }
        v.push_back(r);
    }
    return v;
}

std::vector<AutopilotPedal> pedals(BotDriver& d, const std::vector<AutopilotReading>& readings) {
    std::vector<AutopilotPedal> out;
    for (const AutopilotReading& r : readings) out.push_back(d.drive(r));
    return out;
}

}  // namespace

TEST(BotDriver, PlainHoldsTheRightPedalWhateverHappens) {
    BotDriver plain({BotKind::Plain, 3});
    for (AutopilotPedal p : pedals(plain, varied())) EXPECT_EQ(p, AutopilotPedal::Accelerate);
}

TEST(BotDriver, AutopilotIsTheBrainOnTheFrameItSees) {
    BotDriver pilot({BotKind::Autopilot, 1});
    EXPECT_EQ(pilot.drive(tippingBack()), AutopilotPedal::Brake);
    EXPECT_EQ(pilot.drive(level()), AutopilotPedal::Accelerate);
}

TEST(BotDriver, HumanReactsLateWithinItsRangeForEverySeed) {
    const int lo = int(BotDriver::kMinReactionSeconds * 60 + 0.5);
    const int hi = int((BotDriver::kMaxReactionSeconds + BotDriver::kMaxPedalLagSeconds) * 60 + 0.5);
    for (uint32_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        BotDriver human({BotKind::HumanLike, seed});
        // Two seconds of level driving let the driver settle on Accelerate, so the count below
        // starts from a known pedal.
        for (int i = 0; i < 120; ++i) human.drive(level());
        ASSERT_EQ(human.drive(level()), AutopilotPedal::Accelerate);
        // Counts the calls before the one that brakes, so an answer on the first tipping frame
        // gives 0. The cap of 200 ends the loop if the driver never brakes.
        int frames = 0;
        while (human.drive(tippingBack()) != AutopilotPedal::Brake && frames < 200) ++frames;
        EXPECT_GE(frames, lo - 1);
        EXPECT_LE(frames, hi + 1);
    }
}

TEST(BotDriver, HumanIsReproducibleBySeedAndDiffersAcrossSeeds) {
    const auto readings = varied();
    BotDriver a({BotKind::HumanLike, 11}), b({BotKind::HumanLike, 11}), c({BotKind::HumanLike, 12});
    const auto first = pedals(a, readings);
    EXPECT_EQ(first, pedals(b, readings));
    EXPECT_NE(first, pedals(c, readings));
    a.reset();
    EXPECT_EQ(first, pedals(a, readings)) << "a reset starts the same driving again";
}

TEST(BotDriver, HumanRestsOnAPedalAndDoesNotLookAhead) {
    BotDriver human({BotKind::HumanLike, 5});
    const auto out = pedals(human, varied());
    const int minHold = int(BotDriver::kMinHoldSeconds * 60 + 0.5);
    // Counts repeats after the first frame of a hold, so the length is run + 1: A A A B checks 3
    // at B. The last hold has no change after it and is not checked.
    int run = 0;
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i] != out[i - 1]) {
            EXPECT_GE(run + 1, minHold) << "a pedal held only " << run + 1 << " frames before frame " << i;
            run = 0;
        } else {
            ++run;
        }
    }
    // In the air, level now but turning fast: the autopilot brakes for what is coming, the human does not.
    AutopilotReading spin;
    spin.inAir = true;
    spin.velocityX = 10.f;
    spin.angularVelocity = 3.f;
    EXPECT_EQ(host::AutopilotBrain::decide(spin), AutopilotPedal::Brake);
    BotDriver late({BotKind::HumanLike, 5});
    for (int i = 0; i < 60; ++i) EXPECT_NE(late.drive(spin), AutopilotPedal::Brake);
}

TEST(BotDriver, NamesRoundTrip) {
    for (BotKind k : {BotKind::Autopilot, BotKind::Plain, BotKind::HumanLike})
        EXPECT_EQ(BotDriver::kindNamed(BotDriver::name(k)), k);
    // An unknown name gives an empty result, not a default kind.
    EXPECT_FALSE(BotDriver::kindNamed("robot"));
}
