// The looping engine sound: started with the run when sound is on, its pitch following the pedals.
#include "tests/game/vehicles/VehicleTestSupport.h"

namespace vehicletest {
namespace {

using Op = engine::AudioCall::Op;

// Frames of the vehicle's update until the pitch stops changing; how many changed it.
int framesUntilPitchSettles(Vehicle& v) {
    // Counts just the updates that changed the pitch; the one that left it alone ends the loop
    // uncounted. A pitch still moving after 300 updates returns 300, which fails the callers'
    // exact counts.
    int changes = 0;
    for (int i = 0; i < 300; ++i) {
        const float before = v.getEnginePitch();
        v.update(kStep);
        // An exact comparison is enough, since a resting pitch keeps the very same value.
        if (v.getEnginePitch() == before) break;
        ++changes;
    }
    return changes;
}

TEST_F(VehicleTest, EngineLoopStartsAtRestPitchAndRampsWithThePedals) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(v, nullptr);
    v->start();
    ASSERT_NE(v->getEngineSoundId(), -1);
    const engine::AudioCall* play = nullptr;
    for (const engine::AudioCall& call : *audioLog) {
        // Keeps the last match, so the engine's own start is found even if other effects were
        // played before it.
        if (call.op == Op::PlayEffect) play = &call;
    }
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->file, "sounds/engine.ogg");
    EXPECT_TRUE(play->params.loop);
    EXPECT_FLOAT_EQ(play->params.pitch, 1.01f);
    EXPECT_FLOAT_EQ(play->params.pan, 0.f);
    EXPECT_FLOAT_EQ(play->params.gain, 1.f);
    EXPECT_EQ(static_cast<int>(play->id), v->getEngineSoundId());

    // At rest with no pedal the pitch stays where it started and nothing is sent.
    const size_t pitchCalls = countCalls(Op::SetEffectPitch);
    v->update(kStep);
    EXPECT_FLOAT_EQ(v->getEnginePitch(), 1.01f);
    EXPECT_EQ(countCalls(Op::SetEffectPitch), pitchCalls);

    v->setAccelerate(true);
    // The pitch climbs by about 0.01 per update: 1.01 + 100 * 0.01 = 2.01. The bounds below leave
    // room for rounding in the repeated additions.
    EXPECT_EQ(framesUntilPitchSettles(*v), 100);
    EXPECT_GE(v->getEnginePitch(), 2.f);
    EXPECT_LT(v->getEnginePitch(), 2.02f);
    // One pitch call per change; the final update, which changes nothing, sends nothing.
    EXPECT_EQ(countCalls(Op::SetEffectPitch), pitchCalls + 100);
    EXPECT_FLOAT_EQ(audioLog->back().params.pitch, v->getEnginePitch());

    v->setAccelerate(false);
    EXPECT_EQ(framesUntilPitchSettles(*v), 100);
    // The tolerance is slightly more than one step of 0.01, as rounding may end the descent a step
    // away from the start value.
    EXPECT_NEAR(v->getEnginePitch(), 1.01f, 0.011f);
    EXPECT_EQ(framesUntilPitchSettles(*v), 0) << "it rests";
}

TEST_F(VehicleTest, BrakeLowersThePitchWhileRollingForwardAndRaisesItInReverse) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_SPORT_CAR);
    ASSERT_NE(v, nullptr);
    v->start();
    v->setAccelerate(true);
    // Raises the pitch off its rest value first, leaving room for the brake to lower it. Calling
    // the sound update directly keeps the physics from changing the velocities set below.
    for (int i = 0; i < 20; ++i) v->updateEngineSound(kStep);
    const float raised = v->getEnginePitch();
    v->setAccelerate(false);
    v->setBrake(true);

    setVelocity(*v, 2.f);
    v->updateEngineSound(kStep);
    EXPECT_LT(v->getEnginePitch(), raised);
    // The sound and the motor treat standing still differently: at speed 0 brake() already
    // reverses the wheels, while the pitch goes on falling until the vehicle really moves
    // backwards.
    setVelocity(*v, 0.f);  // standing: not yet reversing
    const float standing = v->getEnginePitch();
    v->updateEngineSound(kStep);
    EXPECT_LT(v->getEnginePitch(), standing);
    setVelocity(*v, -2.f);
    const float reversing = v->getEnginePitch();
    v->updateEngineSound(kStep);
    EXPECT_GT(v->getEnginePitch(), reversing);
}

TEST_F(VehicleTest, NoEngineSoundWhenSoundIsOffOrNoEffectStarts) {
    engine::KeyValueStore::shared().setBool("SOUND_STATE", false);
    Vehicle* quiet = makeRun(Vehicle::VEHICLE_JEEP);
    ASSERT_NE(quiet, nullptr);
    ASSERT_FALSE(progress().isSoundEnabled());
    quiet->start();
    quiet->setAccelerate(true);
    quiet->update(kStep);
    // With no effect playing, these three calls must send nothing, which the empty log below
    // confirms.
    quiet->pauseEngineSound();
    quiet->resumeEngineSound();
    quiet->stopEngineSound();
    EXPECT_EQ(quiet->getEngineSoundId(), -1);
    EXPECT_FLOAT_EQ(quiet->getEnginePitch(), 1.01f);
    EXPECT_TRUE(audioLog->empty());

    // Id 9999 stands for "nothing started" too: bring the recording backend's ids up to it.
    progress().setSound(true);
    // Stops once id 9998 has been handed out, so the engine sound started next gets 9999.
    while (engine::AudioEngine::shared().playEffect("sounds/click.ogg") < 9998) {
    }
    Vehicle* v = makeRun(Vehicle::VEHICLE_QUAD);
    ASSERT_NE(v, nullptr);
    // Taken after the filler clicks and the vehicle's set-up, so the difference below comes from
    // start() alone.
    const size_t calls = audioLog->size();
    v->start();
    EXPECT_EQ(audioLog->size(), calls + 1);
    EXPECT_EQ(audioLog->back().id, 9999u);
    // The play call was made and logged, yet its id counts as no effect; the later stop therefore
    // has nothing to send.
    EXPECT_EQ(v->getEngineSoundId(), -1);
    v->stopEngineSound();
    EXPECT_EQ(audioLog->size(), calls + 1);
}

TEST_F(VehicleTest, PauseResumeAndStopReachThePlayingEffect) {
    Vehicle* v = makeRun(Vehicle::VEHICLE_BUGGY);
    ASSERT_NE(v, nullptr);
    v->start();
    // Saved now because stopping resets the vehicle's id to -1, and the logged stop has to name
    // the effect that was playing.
    const auto id = static_cast<engine::EffectId>(v->getEngineSoundId());
    v->pauseEngineSound();
    EXPECT_EQ(audioLog->back().op, Op::PauseEffect);
    v->resumeEngineSound();
    EXPECT_EQ(audioLog->back().op, Op::ResumeEffect);
    v->stopEngineSound();
    EXPECT_EQ(audioLog->back().op, Op::StopEffect);
    EXPECT_EQ(audioLog->back().id, id);
    EXPECT_EQ(v->getEngineSoundId(), -1);
}

}  // namespace
}  // namespace vehicletest
