/*
 * Drives the app's screen set-up, background handling and native entry points against an in-memory
 * key-value store and an audio backend that records its calls. The fixture installs both before a
 * test body runs, so audio behaviour is read from a shared log. The screen tests feed sizes in and
 * read back the static points, the asset folder and the scale; the lifecycle tests look at the
 * Director, the GameManager flags and the log. These objects are shared singletons, so a test that
 * attaches a stream or a listener, or creates the Application, takes it away again at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/EntryPoints.h"
#include "game/app/ScreenPoints.h"
#include "game/progress/GameManager.h"
#include "tests/support/GameStateTest.h"

namespace {

using engine::AudioCall;
using engine::Director;
using engine::Vec2;

class AppTest : public testsupport::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        ASSERT_TRUE(engine::KeyValueStore::openShared(":memory:"));
        audioLog = std::make_shared<engine::AudioCallLog>();
        // The lambda holds its own shared_ptr to the log, so a backend made later writes into the
        // same log that the test reads, whoever lets go of it first.
        engine::AudioEngine::setBackendFactory(
            [log = audioLog] { return std::make_unique<engine::NullAudioBackend>(log); });
    }
    bool logged(AudioCall::Op op) const {
        return std::any_of(audioLog->begin(), audioLog->end(), [op](const AudioCall& c) { return c.op == op; });
    }
    std::shared_ptr<engine::AudioCallLog> audioLog;
};

TEST_F(AppTest, ScreenPointsFollowTheVisibleArea) {
    // The fractional width is kept in the points, where half of 533.4 is 266.7, but the integer
    // width drops the fraction and becomes 533.
    ScreenPoints::calculateScreenPoints({0.f, 0.f}, {533.4f, 320.f});
    EXPECT_EQ(ScreenPoints::bl, Vec2(0.f, 0.f));
    EXPECT_EQ(ScreenPoints::br, Vec2(533.4f, 0.f));
    EXPECT_EQ(ScreenPoints::tm, Vec2(266.7f, 320.f));
    EXPECT_EQ(ScreenPoints::center, Vec2(266.7f, 160.f));
    EXPECT_EQ(ScreenPoints::rm, Vec2(533.4f, 160.f));
    EXPECT_EQ(ScreenPoints::width, 533);
    EXPECT_EQ(ScreenPoints::height, 320);
}

TEST_F(AppTest, IsInsideUsesWholeHalfExtentsAndInclusiveBounds) {
    ScreenPoints::calculateScreenPoints({0.f, 0.f}, {480.f, 320.f});
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->setContentSize({31.f, 20.f});  // half width 15
    struct Case {
        float x, y;
        bool inside;
    };
    // The half extents are 15 and 10. At x 15 the left edge is exactly 0 and at x 465 the right
    // edge is exactly 480, both still inside; x 14 and x 466 are one point too far. In y, 10
    // touches the bottom edge, while 311 reaches 321, past 320.
    const Case cases[] = {{15.f, 160.f, true},   {14.f, 160.f, false}, {465.f, 160.f, true},
                          {466.f, 160.f, false}, {100.f, 10.f, true},  {100.f, 311.f, false}};
    for (const Case& c : cases) {
        node->setPosition(c.x, c.y);
        EXPECT_EQ(ScreenPoints::isInside(node.get()), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(AppTest, FrameWidthPicksTheAssetFolderAndContentScale) {
    struct Case {
        float width, height;
        const char* folder;
        float scale;
    };
    // A width of 640 is the last that takes the small folder; 641 already takes the medium one
    // with scale 2.
    const Case cases[] = {{640.f, 480.f, "small", 1.f},
                          {641.f, 480.f, "medium", 2.f},
                          {480.f, 320.f, "small", 1.f},
                          {1920.f, 1080.f, "medium", 2.f}};
    Director& director = Director::getInstance();
    for (const Case& c : cases) {
        director.setFrameSize(c.width, c.height);
        AppDelegate::setupResolution(director);
        EXPECT_EQ(engine::FileUtils::getInstance().searchPaths(), std::vector<std::string>{c.folder}) << c.width;
        EXPECT_EQ(director.contentScaleFactor(), c.scale) << c.width;
        EXPECT_EQ(director.designResolution().height, 320.f);
    }
    // At a design height of 320 this frame is 800 * 320 / 480 = 533.33 points wide. The expected
    // 534 shows that the width is rounded up to a whole point, and the middle then falls on 267.
    director.setFrameSize(800.f, 480.f);
    AppDelegate::setupResolution(director);
    EXPECT_EQ(ScreenPoints::br, Vec2(534.f, 0.f));
    EXPECT_EQ(ScreenPoints::tm, Vec2(267.f, 320.f));
    EXPECT_EQ(ScreenPoints::center, Vec2(267.f, 160.f));
    EXPECT_EQ(ScreenPoints::width, 534);
}

TEST_F(AppTest, ForegroundLeavesTheAudioPausedWhileTheGameIsPaused) {
    AppDelegate app;
    GameManager* gm = GameManager::getSharedGameManager();
    app.applicationDidEnterBackground();
    EXPECT_TRUE(Director::getInstance().isPaused());
    EXPECT_TRUE(gm->getWasInBG());
    EXPECT_TRUE(logged(AudioCall::Op::PauseAllEffects));
    EXPECT_TRUE(logged(AudioCall::Op::PauseMusic));

    gm->setIsPaused(true);
    // Clearing the log drops the calls made on the way to the background, so the checks below see
    // only what coming back to the foreground does.
    audioLog->clear();
    app.applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_TRUE(gm->getWasInBG()) << "only the pause overlay clears the flag";
    EXPECT_FALSE(logged(AudioCall::Op::ResumeAllEffects));
    EXPECT_FALSE(logged(AudioCall::Op::ResumeMusic));

    // The second round differs only in the paused flag, which shows that this flag is what holds
    // the sounds back.
    gm->setIsPaused(false);
    app.applicationDidEnterBackground();
    audioLog->clear();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(logged(AudioCall::Op::ResumeAllEffects));
    EXPECT_TRUE(logged(AudioCall::Op::ResumeMusic));
}

TEST_F(AppTest, RendererEntryStartsOnceAndLaterOnlyReloadsGraphics) {
    // The entry point creates the Application only when there is none, so an instance left over
    // from another test would make this one meaningless.
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    engine::FileUtils::getInstance().setAssetRoot(RF_ASSETS_DIR);
    Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeInit(nullptr, nullptr, 960, 640);
    ASSERT_NE(engine::Application::getInstance(), nullptr);
    Director& director = Director::getInstance();
    director.mainLoop(1.f / 60.f);
    engine::Scene* first = director.runningScene();
    ASSERT_NE(first, nullptr) << "the splash needs the built assets";
    ASSERT_FALSE(first->children().empty());
    EXPECT_EQ(first->children().front()->className(), "SplashScene");
    EXPECT_EQ(director.frameSize(), engine::Size(960.f, 640.f));
    EXPECT_EQ(director.animationInterval(), 1.0 / 60.0);

    // The flag serves as a marker: if the second call started the game anew, the state set here
    // would not be expected to survive.
    GameManager::getSharedGameManager()->setIsPaused(true);
    std::ostringstream events;
    engine::EventLog::setStream(&events);
    Java_com_ostrelworks_ridgefall_engine_EngineRenderer_nativeInit(nullptr, nullptr, 960, 640);
    director.mainLoop(1.f / 60.f);
    // The stream is a local of this test, so the log must let go of it before it is destroyed.
    engine::EventLog::setStream(nullptr);
    EXPECT_EQ(director.runningScene(), first);
    EXPECT_EQ(director.sceneStackSize(), 1u);
    EXPECT_TRUE(GameManager::getSharedGameManager()->getIsPaused());
    EXPECT_NE(events.str().find("\"gl_context_recreated\""), std::string::npos) << events.str();
    // The frame after end() lets the Director finish its shutdown before the Application is
    // deleted, and the deletion leaves no instance behind for a later test.
    director.end();
    director.mainLoop(0.f);
    delete engine::Application::getInstance();
}

TEST_F(AppTest, ApplicationLayerCallbacksSetFlagsAndCreditCoins) {
    GameManager* gm = GameManager::getSharedGameManager();
    Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedIn(nullptr, nullptr);
    EXPECT_TRUE(gm->getIsLoggedIn());
    Java_com_ostrelworks_ridgefall_JNIFunctions_setLoggedOut(nullptr, nullptr);
    EXPECT_FALSE(gm->getIsLoggedIn());
    Java_com_ostrelworks_ridgefall_JNIFunctions_setSyncFinished(nullptr, nullptr);
    EXPECT_TRUE(gm->getSyncFinished());
    // Each grant is one commit with the lifetime total it counts towards: a process killed before the
    // menu's next frame keeps both.
    int commits = 0;
    // The listener refers to a local counter, so it is replaced by an empty one before the test
    // returns. Counting commits shows that the balance and the lifetime total are written
    // together: two grants, two commits.
    engine::KeyValueStore::shared().setCommitListener([&commits] { ++commits; });
    Java_com_ostrelworks_ridgefall_JNIFunctions_addCoins(nullptr, nullptr, 750);
    EXPECT_EQ(gm->getCoins(), 750u);
    EXPECT_EQ(gm->a_getOverallCoins(), 750u);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(gm->getNewTJCoins(), 750u);
    // The like is worth 2000 coins, so 750 becomes 2750. It is reported through getNewCoins, apart
    // from the 750 that came in through getNewTJCoins.
    Java_com_ostrelworks_ridgefall_JNIFunctions_likeRewarded(nullptr, nullptr);
    EXPECT_TRUE(gm->getFBLike());
    EXPECT_EQ(gm->getCoins(), 2750u);
    EXPECT_EQ(gm->a_getOverallCoins(), 2750u);
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(gm->getNewCoins(), 2000u);
    engine::KeyValueStore::shared().setCommitListener({});
}

}  // namespace
