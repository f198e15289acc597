/*
 * Tests the audio engine without a sound device, by giving it a silent backend that writes each
 * call to a log. The engine clamps the values it is given and passes them on, and the tests read
 * the log to see what the backend received. Further tests cover the shared engine, which is made
 * on first use from a factory and torn down by an explicit end, and the backend on its own, with
 * and without a log.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/NullAudioBackend.h"

using engine::AudioCall;
using engine::AudioCallLog;
using engine::AudioEngine;
using engine::NullAudioBackend;
using Op = AudioCall::Op;

namespace {

// The log is held by both the fixture and the backend. It must stay declared before the engine,
// because members are built in that order and the engine's initialiser uses it.
struct RecordingEngine : ::testing::Test {
    std::shared_ptr<AudioCallLog> log = std::make_shared<AudioCallLog>();
    AudioEngine audio{std::make_unique<NullAudioBackend>(log)};

    // Reduces the log to its operations, so that order and count can be compared in one go.
    std::vector<Op> ops() const {
        std::vector<Op> out;
        for (const auto& call : *log) out.push_back(call.op);
        return out;
    }
};

}  // namespace

TEST_F(RecordingEngine, RecordsEffectCallsWithTheirArguments) {
    const auto engineHum = audio.playEffect("sounds/engine.ogg", true, 1.01f, -0.5f, 0.8f);
    const auto coin = audio.playEffect("sounds/coin.ogg");
    EXPECT_NE(engineHum, engine::kNoEffect);
    EXPECT_NE(coin, engineHum);
    audio.setEffectPitch(engineHum, 1.5f);
    audio.pauseEffect(engineHum);
    audio.resumeEffect(engineHum);
    audio.stopEffect(engineHum);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.preloadEffect("sounds/star.ogg");
    audio.unloadEffect("sounds/star.ogg");

    EXPECT_EQ(ops(), (std::vector<Op>{Op::PlayEffect, Op::PlayEffect, Op::SetEffectPitch, Op::PauseEffect,
                                      Op::ResumeEffect, Op::StopEffect, Op::PauseAllEffects, Op::ResumeAllEffects,
                                      Op::StopAllEffects, Op::PreloadEffect, Op::UnloadEffect}));
    // Log entries are indexed by call order: 0 is the looping hum, 1 the coin, 2 the pitch change
    // and 9 the preload.
    const AudioCall& first = log->at(0);
    EXPECT_EQ(first.file, "sounds/engine.ogg");
    EXPECT_EQ(first.id, engineHum);
    EXPECT_TRUE(first.params.loop);
    EXPECT_FLOAT_EQ(first.params.pitch, 1.01f);
    EXPECT_FLOAT_EQ(first.params.pan, -0.5f);
    EXPECT_FLOAT_EQ(first.params.gain, 0.8f);
    EXPECT_FALSE(log->at(1).params.loop);
    EXPECT_FLOAT_EQ(log->at(2).params.pitch, 1.5f);
    EXPECT_EQ(log->at(2).id, engineHum);
    EXPECT_EQ(log->at(9).file, "sounds/star.ogg");
}

TEST_F(RecordingEngine, TracksWhatIsStillSounding) {
    const auto loop = audio.playEffect("a.ogg", true);
    const auto once = audio.playEffect("b.ogg");
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_FALSE(audio.isEffectPlaying(once));  // silent one-shots are over at once
    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    audio.stopEffect(loop);
    EXPECT_FALSE(audio.isEffectPlaying(loop));

    EXPECT_TRUE(audio.playMusic("sounds/music.ogg"));
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Four music calls came last: play, pause, resume, stop. Counting four back therefore lands on
    // the play, which holds only as long as the playing queries add nothing to the log.
    const AudioCall& play = log->at(log->size() - 4);
    EXPECT_EQ(play.op, Op::PlayMusic);
    EXPECT_TRUE(play.params.loop);  // playMusic loops by default
}

TEST_F(RecordingEngine, ClampsWhatTheDeviceCannotTake) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float pitch, pan, gain, wantPitch, wantPan, wantGain;
    };
    // Values out of range go to the nearest limit, such as pan -3 to -1. NaN has no nearest limit,
    // so it becomes the neutral value: pitch 1, pan 0, gain 1.
    const Case cases[] = {
        {1.f, 0.f, 1.f, 1.f, 0.f, 1.f},
        {0.f, -3.f, -1.f, AudioEngine::kMinPitch, -1.f, 0.f},
        {100.f, 3.f, 7.f, AudioEngine::kMaxPitch, 1.f, 1.f},
        {nan, nan, nan, 1.f, 0.f, 1.f},
    };
    for (const Case& c : cases) {
        audio.playEffect("x.ogg", false, c.pitch, c.pan, c.gain);
        // The last entry is the play just made, so these are the values after clamping.
        const auto& p = log->back().params;
        EXPECT_FLOAT_EQ(p.pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(p.pan, c.wantPan);
        EXPECT_FLOAT_EQ(p.gain, c.wantGain);
    }
    audio.setEffectPitch(1, nan);
    EXPECT_FLOAT_EQ(log->back().params.pitch, 1.f);
    audio.setMusicVolume(2.f);
    EXPECT_FLOAT_EQ(log->back().volume, 1.f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.f);
    audio.setEffectsVolume(-1.f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.f);
}

TEST(SharedAudioEngine, UsesTheFactoryAndStartsAnewAfterEnd) {
    auto log = std::make_shared<AudioCallLog>();
    int made = 0;
    // The lambda counts the backends made and gives each the same log, so entries from before and
    // after an end sit in one list.
    AudioEngine::setBackendFactory([&] {
        ++made;
        return std::make_unique<NullAudioBackend>(log);
    });
    // Drops any engine left by an earlier test; otherwise the shared one would already exist and
    // the new factory would not be asked.
    AudioEngine::end();
    EXPECT_FALSE(AudioEngine::hasShared());
    AudioEngine::shared().playMusic("m.ogg");
    AudioEngine::shared().playEffect("e.ogg");
    // Several uses of the shared engine, one backend: the factory runs only when there is no
    // engine.
    EXPECT_EQ(made, 1);
    EXPECT_STREQ(AudioEngine::shared().backendName(), "null");

    AudioEngine::end();
    EXPECT_FALSE(AudioEngine::hasShared());
    // Ending silences what was playing before the device goes.
    ASSERT_GE(log->size(), 3u);
    EXPECT_EQ(log->back().op, Op::End);
    // The order matters: the music stop is logged just before the end, while the backend is still
    // there to take it.
    EXPECT_EQ(log->at(log->size() - 2).op, Op::StopMusic);

    AudioEngine::shared();
    EXPECT_EQ(made, 2);
    AudioEngine::end();
    // The factory refers to this test's local variables, so it must be replaced before they go out
    // of scope.
    AudioEngine::setBackendFactory({});
}

TEST(NullAudioBackend, KeepsABoundedLogOnlyWhenGivenOne) {
    // Without a log nothing is kept, yet the backend still answers as a silent device would.
    NullAudioBackend quiet;
    EXPECT_EQ(quiet.log(), nullptr);
    const auto hum = quiet.playEffect("sounds/engine.ogg", engine::EffectParams{true, 1.f, 0.f, 1.f});
    // A thousand changes with no log to write to must leave the loop playing.
    for (int frame = 0; frame < 1000; ++frame) quiet.setEffectPitch(hum, 1.f + frame * 1e-3f);
    EXPECT_TRUE(quiet.isEffectPlaying(hum));

    // A pitch every frame for well over an hour at 60 frames a second: the log stays bounded and keeps
    // the latest calls.
    auto log = std::make_shared<AudioCallLog>();
    NullAudioBackend recording(log);
    const auto id = recording.playEffect("sounds/engine.ogg", engine::EffectParams{true, 1.f, 0.f, 1.f});
    // Calls the backend directly, past the engine's clamping, so the frame number itself can serve
    // as the pitch and show which call is the last one kept.
    for (int frame = 0; frame < 300000; ++frame) recording.setEffectPitch(id, float(frame));
    EXPECT_LE(log->size(), NullAudioBackend::kMaxCalls);
    // Trimming may drop old calls in bulk, but at least half the limit must remain.
    EXPECT_GE(log->size(), NullAudioBackend::kMaxCalls / 2);
    EXPECT_EQ(log->back().op, Op::SetEffectPitch);
    EXPECT_FLOAT_EQ(log->back().params.pitch, 299999.f);
}
