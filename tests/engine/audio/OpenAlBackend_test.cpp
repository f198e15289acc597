// Real playback through OpenAL Soft's null output driver: decoding, caching, the voice pool and music
// streaming run exactly as with a sound card, only nothing is heard.
#include "engine/audio/internal/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/audio/OggTone.h"

using engine::AudioBytes;
using engine::EffectParams;
using engine::OpenAlBackend;

namespace {

// Serves the backend from a map of in-memory files and counts how often each name is read.
// Playback is checked through the backend's own answers, and caching through those counts.
class OpenAlNullDevice : public ::testing::Test {
protected:
    // OpenAL Soft reads this variable when it starts up, so it has to be set before the first
    // device opens. The last argument overwrites a value already in the environment.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

    void SetUp() override {
        files["short.ogg"] = rftest::encodeOggTone(1, 22050, 0.2, 440.0);
        files["long.ogg"] = rftest::encodeOggTone(2, 22050, 3.0, 330.0);
        // Four bytes that are no Ogg stream: the name is found and read but cannot be decoded,
        // unlike a name absent from the map.
        files["broken.ogg"] = {'n', 'o', 'p', 'e'};
    }

    // The loader captures the fixture, so a backend must not outlive the test that opened it. An
    // unknown name yields null.
    std::unique_ptr<OpenAlBackend> open(size_t voices) {
        auto backend = OpenAlBackend::open(
            [this](const std::string& name) -> std::shared_ptr<const AudioBytes> {
                // Counted before the lookup, so a failed read counts as well.
                ++reads[name];
                auto it = files.find(name);
                return it == files.end() ? nullptr : std::make_shared<AudioBytes>(it->second);
            },
            voices);
        // ADD_FAILURE records the failure but does not leave the test, which is why callers still
        // assert the returned pointer before using it.
        if (!backend) ADD_FAILURE() << "OpenAL's null driver did not open";
        return backend;
    }

    // Waits (bounded) for a condition that real-time playback makes true; asserts nothing about time.
    template <class F>
    static bool eventually(F condition) {
        // 300 polls of 10 ms give a condition at least 3 s, far more than the 0.2 s effect needs.
        // One last check follows the final sleep.
        for (int i = 0; i < 300; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    std::map<std::string, AudioBytes> files;
    std::map<std::string, int> reads;
};

EffectParams once() { return {}; }
EffectParams looping() {
    EffectParams p;
    p.loop = true;
    return p;
}

}  // namespace

TEST_F(OpenAlNullDevice, PlaysAnEffectOnceAndDecodesEachFileOnce) {
    auto al = open(4);
    ASSERT_TRUE(al);
    const auto id = al->playEffect("short.ogg", once());
    ASSERT_NE(id, engine::kNoEffect);
    EXPECT_TRUE(al->isEffectPlaying(id));
    EXPECT_TRUE(eventually([&] { return !al->isEffectPlaying(id); }));  // 0.2 s, then done

    // Preloading and replaying a file already decoded must both come from the cache, so the count
    // stays at one read and one cached effect.
    EXPECT_TRUE(al->preloadEffect("short.ogg"));
    EXPECT_NE(al->playEffect("short.ogg", once()), engine::kNoEffect);
    EXPECT_EQ(reads["short.ogg"], 1);
    EXPECT_EQ(al->cachedEffects(), 1u);

    // One name fails in the loader and the other in the decoder. Both give kNoEffect, and neither
    // may leave an entry in the cache.
    EXPECT_EQ(al->playEffect("missing.ogg", once()), engine::kNoEffect);
    EXPECT_EQ(al->playEffect("broken.ogg", once()), engine::kNoEffect);
    EXPECT_FALSE(al->preloadEffect("broken.ogg"));
    EXPECT_EQ(al->cachedEffects(), 1u);
}

TEST_F(OpenAlNullDevice, ABusyPoolStealsTheOldestOneShotButNotTheLoop) {
    auto al = open(3);
    ASSERT_TRUE(al);
    // The loop, a and b fill the three voices, so c needs one taken from another effect. The loop
    // is older than a but exempt, so a is the one that stops. At 3 s per play, no voice is
    // expected to free itself before the checks.
    const auto hum = al->playEffect("long.ogg", looping());
    const auto a = al->playEffect("long.ogg", once());
    const auto b = al->playEffect("long.ogg", once());
    const auto c = al->playEffect("long.ogg", once());
    ASSERT_NE(c, engine::kNoEffect);
    EXPECT_TRUE(al->isEffectPlaying(hum));
    EXPECT_FALSE(al->isEffectPlaying(a));
    EXPECT_TRUE(al->isEffectPlaying(b));
    EXPECT_TRUE(al->isEffectPlaying(c));

    al->setEffectPitch(hum, 2.f);
    al->pauseEffect(hum);
    EXPECT_FALSE(al->isEffectPlaying(hum));
    al->resumeEffect(hum);
    EXPECT_TRUE(al->isEffectPlaying(hum));

    al->pauseAllEffects();
    // The negated "or" demands that all three are silent; a single one still playing fails it.
    EXPECT_FALSE(al->isEffectPlaying(hum) || al->isEffectPlaying(b) || al->isEffectPlaying(c));
    al->resumeAllEffects();
    EXPECT_TRUE(al->isEffectPlaying(hum) && al->isEffectPlaying(b) && al->isEffectPlaying(c));

    // Unloading a file stops whatever still plays it, then frees the buffer.
    al->unloadEffect("long.ogg");
    EXPECT_FALSE(al->isEffectPlaying(hum));
    EXPECT_EQ(al->cachedEffects(), 0u);
    EXPECT_NE(al->playEffect("long.ogg", once()), engine::kNoEffect);
    // The second read shows that unloading dropped the decoded data, so the last play had to load
    // the file again.
    EXPECT_EQ(reads["long.ogg"], 2);
}

TEST_F(OpenAlNullDevice, AllLoopsLeaveNoVoice) {
    auto al = open(2);
    ASSERT_TRUE(al);
    // Loops do not finish, so with both voices looping a one-shot has nothing to take and is
    // refused. Stopping everything makes the voices usable again.
    al->playEffect("short.ogg", looping());
    al->playEffect("short.ogg", looping());
    EXPECT_EQ(al->playEffect("short.ogg", once()), engine::kNoEffect);
    al->stopAllEffects();
    EXPECT_NE(al->playEffect("short.ogg", once()), engine::kNoEffect);
}

TEST_F(OpenAlNullDevice, MusicStreamsLoopsPausesAndEnds) {
    auto al = open(2);
    ASSERT_TRUE(al);
    EXPECT_FALSE(al->playMusic("missing.ogg", true));
    EXPECT_FALSE(al->isMusicPlaying());

    // A 0.2 s loop has to be rewound by the streamer many times to still be playing after half a second.
    ASSERT_TRUE(al->playMusic("short.ogg", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(al->isMusicPlaying());
    al->pauseMusic();
    EXPECT_FALSE(al->isMusicPlaying());
    al->resumeMusic();
    EXPECT_TRUE(al->isMusicPlaying());

    // Started while the looping track still plays: the new track replaces it, and its own loop
    // flag decides that it ends.
    ASSERT_TRUE(al->playMusic("short.ogg", false));
    EXPECT_TRUE(eventually([&] { return !al->isMusicPlaying(); }));  // played out, then stopped itself

    ASSERT_TRUE(al->playMusic("long.ogg", true));
    al->setMusicVolume(0.5f);
    al->stopMusic();
    EXPECT_FALSE(al->isMusicPlaying());
    EXPECT_TRUE(al->preloadMusic("long.ogg"));
    EXPECT_EQ(reads["long.ogg"], 1);  // kept compressed after the first read
}

TEST_F(OpenAlNullDevice, TheSharedEngineOpensTheDeviceAndFindsAssetsByName) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("rf_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sounds");
    rftest::writeOggTone((root / "sounds/click.ogg").string(), 1, 8000, 0.1, 500.0);
    auto& fileUtils = engine::FileUtils::getInstance();
    // The asset root is shared by the whole process, so it is saved here and put back at the end.
    const auto oldRoot = fileUtils.assetRoot();
    fileUtils.setAssetRoot(root.string());

    // An engine left by an earlier test is ended first, so that shared() builds a new one under
    // the empty factory. The backend name then shows what the engine picks without one.
    engine::AudioEngine::end();
    engine::AudioEngine::setBackendFactory({});
    auto& audio = engine::AudioEngine::shared();
    EXPECT_STREQ(audio.backendName(), "openal");
    EXPECT_NE(audio.playEffect("sounds/click.ogg"), engine::kNoEffect);
    EXPECT_EQ(audio.playEffect("sounds/none.ogg"), engine::kNoEffect);
    engine::AudioEngine::end();

    fileUtils.setAssetRoot(oldRoot);
    std::filesystem::remove_all(root);
}
