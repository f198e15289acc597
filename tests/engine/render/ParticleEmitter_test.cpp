/*
 * Steps a ParticleEmitter by hand, with no node or renderer, and checks birth, movement and death
 * of its particles. Most tests start from a plain config, call update at 60 frames a second and
 * compare counts or values with results worked out from rate, lifespan and speed. Fixed seeds make
 * the runs repeatable. To follow one particle, tests set a total of 1 and a very high rate, so
 * that it is born in the first update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ParticleEmitter.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Speeds and variances keep their defaults, so each test sets just what it is about. The emission
// rate follows as maxParticles / lifespan.
ParticleConfig steadyConfig(int maxParticles, float lifespan, float duration) {
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.lifespan = lifespan;
    c.duration = duration;
    c.startColor = {1, 1, 1, 1};
    c.finishColor = {1, 1, 1, 1};
    c.startSize = 8.f;
    return c;
}

void run(ParticleEmitter& e, float seconds, Vec2 origin = {}) {
    // Rounded because the float quotient can fall just short of a whole number, and truncating
    // would then lose a frame.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) e.update(kFrame, origin);
}

}  // namespace

TEST(ParticleEmitter, EmitsAtMaxOverLifespanAndNeverExceedsTotal) {
    ParticleEmitter e(steadyConfig(10, 2.f, ParticleConfig::kForever), 1);
    EXPECT_FLOAT_EQ(e.emissionRate(), 5.f);
    run(e, 1.f);
    // Five births are due after 1 s; whether the fifth already falls into the last frame depends
    // on rounding.
    EXPECT_NEAR(double(e.particleCount()), 5.0, 1.0);
    // 600 frames are 10 s, five lifespans, so births and deaths have long been in balance.
    for (int i = 0; i < 600; ++i) {
        e.update(kFrame);
        ASSERT_LE(e.particleCount(), 10u);
    }
    EXPECT_GE(e.particleCount(), 9u) << "steady state keeps the system full";
    EXPECT_TRUE(e.isActive()) << "duration -1 emits for ever";

    // Lowering the total drops surplus particles at once, without waiting for them to die.
    e.setTotalParticles(3);
    EXPECT_EQ(e.particleCount(), 3u);
    run(e, 1.f);
    EXPECT_LE(e.particleCount(), 3u);
}

TEST(ParticleEmitter, FiniteDurationStopsAndFinishesWhenTheLastParticleDies) {
    // Emits 40 a second for 0.25 s, so it is active at 0.2 s and stopped at 0.3 s.
    ParticleEmitter e(steadyConfig(20, 0.5f, 0.25f), 2);
    run(e, 0.2f);
    EXPECT_TRUE(e.isActive());
    run(e, 0.1f);
    EXPECT_FALSE(e.isActive());
    EXPECT_FALSE(e.isFinished()) << "live particles outlast the emitter";
    size_t count = e.particleCount();
    EXPECT_GT(count, 0u);
    run(e, 0.1f);
    EXPECT_LE(e.particleCount(), count) << "a stopped emitter adds nothing";
    // Now at 0.9 s; the last particle was born by about 0.25 s and died by about 0.75 s.
    run(e, 0.5f);
    EXPECT_TRUE(e.isFinished());

    e.reset();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_EQ(e.elapsed(), 0.f);
    run(e, 0.1f);
    EXPECT_GT(e.particleCount(), 0u);

    e.stop();
    EXPECT_FALSE(e.isActive());
}

TEST(ParticleEmitter, SameSeedSameParticlesOtherSeedOthers) {
    ParticleConfig c = steadyConfig(30, 1.f, ParticleConfig::kForever);
    c.speed = 50.f;
    c.speedVariance = 40.f;
    c.angleVariance = 180.f;
    c.startSizeVariance = 4.f;
    // The variances make speed, angle and size depend on random draws; without them a different
    // seed would change nothing here.
    ParticleEmitter a(c, 42), b(c, 42), other(c, 43);
    run(a, 0.5f);
    run(b, 0.5f);
    run(other, 0.5f);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    ASSERT_GT(a.particleCount(), 0u);
    bool anyDifferent = false;
    for (size_t i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].pos, b.particles()[i].pos);
        EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
        anyDifferent |= !(a.particles()[i].pos == other.particles()[i].pos);
    }
    EXPECT_TRUE(anyDifferent);

    // Emitters made without a seed draw theirs from the default sequence, which a test can restart.
    ParticleRandom::setDefaultSeed(7);
    ParticleEmitter first(c);
    // Making the first emitter already used up a draw, so the sequence has to be restarted.
    ParticleRandom::setDefaultSeed(7);
    ParticleEmitter again(c);
    EXPECT_EQ(first.random().next(), again.random().next());
}

TEST(ParticleEmitter, GravityModeFallsAndKeepsItsEmissionPoint) {
    ParticleConfig c = steadyConfig(1, 10.f, ParticleConfig::kForever);
    c.gravity = {0.f, -100.f};
    c.speed = 30.f;
    c.angle = 0.f;  // to the right
    c.finishSize = 24.f;
    ParticleEmitter e(c, 3);
    // The config's own rate of 1 / 10 would bring the first particle only after about 10 s.
    e.setEmissionRate(1000.f);  // the one particle at once
    e.update(kFrame, {50.f, 60.f});
    run(e, 1.f - kFrame, {500.f, 500.f});  // the emitter moving away does not drag the particle
    ASSERT_EQ(e.particleCount(), 1u);
    const Particle& p = e.particles()[0];
    EXPECT_EQ(p.startPos, Vec2(50.f, 60.f));
    // pos counts from startPos, so 30 points a second for 1 s gives 30, not 80.
    EXPECT_NEAR(p.pos.x, 30.f, 0.6f);
    EXPECT_NEAR(p.pos.y, -50.f, 1.f);               // -g t^2 / 2, up to the integration step
    EXPECT_NEAR(p.size, 8.f + 16.f * 0.1f, 0.05f);  // a tenth of its life towards the finish size
}

TEST(ParticleEmitter, RadialModeSpiralsFromMaxToMinRadius) {
    ParticleConfig c = steadyConfig(1, 2.f, ParticleConfig::kForever);
    c.mode = EmitterMode::Radial;
    c.maxRadius = 100.f;
    c.minRadius = 0.f;
    c.rotatePerSecond = 90.f;
    c.angle = 0.f;
    ParticleEmitter e(c, 4);
    e.setEmissionRate(1e5f);
    // The tiny step still makes 10 births due, of which the total allows one, and the particle has
    // hardly left the outer radius.
    e.update(1e-4f);
    ASSERT_EQ(e.particleCount(), 1u);
    EXPECT_NEAR(e.particles()[0].pos.distance({}), 100.f, 0.1f);
    run(e, 1.f);
    const Particle& p = e.particles()[0];
    // Half of the 2 s lifespan is over, so the radius is halfway from 100 to 0.
    EXPECT_NEAR(p.pos.length(), 50.f, 0.5f);
    // The particle sits opposite to its angle, at minus the radius along it, so both signs are
    // turned before the angle is read.
    EXPECT_NEAR(std::atan2(-p.pos.y, -p.pos.x), 3.14159265f / 2.f, 0.02f);  // a quarter turn
}

TEST(ParticleEmitter, ColoursAndSpinMoveFromStartToFinish) {
    ParticleConfig c = steadyConfig(1, 1.f, ParticleConfig::kForever);
    c.startColor = {1.f, 0.f, 0.f, 1.f};
    c.finishColor = {0.f, 0.f, 1.f, 0.f};
    c.rotationStart = 0.f;
    c.rotationEnd = 180.f;
    ParticleEmitter e(c, 5);
    e.setEmissionRate(1e5f);
    e.update(1e-4f);
    // Half of the 1 s lifespan, so every value should be midway between start and finish.
    run(e, 0.5f);
    ASSERT_EQ(e.particleCount(), 1u);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.rotation, 90.f, 1.f);
    EXPECT_FLOAT_EQ(p.size, 8.f) << "finish size -1 keeps the start size";
}

TEST(ParticleEmitter, DegenerateConfigsEmitNothingAndNeverDivideByZero) {
    // Dividing the total by this lifespan would give an endless rate.
    ParticleEmitter noLife(steadyConfig(10, 0.f, ParticleConfig::kForever), 6);
    run(noLife, 1.f);
    EXPECT_EQ(noLife.particleCount(), 0u);
    ParticleEmitter none(steadyConfig(0, 1.f, ParticleConfig::kForever), 7);
    run(none, 1.f);
    EXPECT_EQ(none.particleCount(), 0u);
    ParticleEmitter e(steadyConfig(10, 1.f, ParticleConfig::kForever), 8);
    e.update(std::nanf(""));
    e.update(-1.f);
    // Neither step may count: a NaN let into the sum would stay there for good.
    EXPECT_EQ(e.elapsed(), 0.f);
}
