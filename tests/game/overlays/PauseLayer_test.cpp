// The pause overlay inside a level: what it freezes, when it counts as paused, what the back key does
// through the level, the audio, and leaving the run by restart or exit.
#include "game/overlays/PauseLayer.h"

#include "engine/core/CompositeActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/render/MenuItem.h"
#include "game/overlays/UiLayer.h"
#include "tests/game/overlays/OverlayFixture.h"

namespace overlaytest {
namespace {

// The level's side of pausing, as the level does it: the back key resumes when paused and pauses otherwise.
class TestLevel : public engine::Layer {
public:
    // The new level is handed to the autorelease pool, so it belongs to nobody yet; SetUp adds it
    // to the scene at once, and the scene then keeps it alive.
    static TestLevel* create() {
        auto* level = new TestLevel();
        level->init();
        level->autorelease();
        return level;
    }
    void keyBackClicked() override {
        if (hud->isGamePaused()) hud->hidePause();
        else hud->pauseCallback(nullptr);
    }
    // Null until SetUp fills it, and keyBackClicked uses it without a check, so it must be set
    // before the back key can reach the level.
    UiLayer* hud = nullptr;
};

class PauseLayerTest : public OverlayTest {
protected:
    // Builds a stack of two scenes, the menu below and the game pushed on top, so that an exit has
    // a scene to return to. A failed assertion in here also keeps the test body from running.
    void SetUp() override {
        OverlayTest::SetUp();
        engine::Scene* menu = engine::Scene::create();
        director.runWithScene(menu);
        frames(1);
        engine::Scene* game = engine::Scene::create();
        level = TestLevel::create();
        game->addChild(level);
        level->hud = UiLayer::create();
        ASSERT_NE(level->hud, nullptr);
        level->addChild(level->hud, 2);
        mover = engine::Node::create();
        level->addChild(mover);
        // A probe for freezing: it moves one point a second for 100 seconds, far longer than a
        // test lasts, so a standing mover means paused actions and not a finished one.
        mover->runAction(engine::MoveBy::create(100.f, {100.f, 0.f}));
        director.pushScene(game);
        frames(1);
        ASSERT_EQ(director.runningScene(), game);
        // Starts enabled, so the tests can see the overlay take the back key away and give it
        // back.
        level->setBackKeyEnabled(true);
        menuScene = menu;
        gameScene = game;
    }
    // Asks the HUD on each call, since the overlay belongs to the HUD and the fixture keeps no
    // pointer of its own.
    PauseLayer* pause() { return level->hud->getPauseLayer(); }
    void backKey() { engine::InputDispatcher::shared().backKey(); }

    TestLevel* level = nullptr;
    engine::Node* mover = nullptr;
    engine::Scene* menuScene = nullptr;
    engine::Scene* gameScene = nullptr;
};

TEST_F(PauseLayerTest, PausingFreezesTheLevelAndOpensAfterItsAnimation) {
    level->hud->pauseCallback(nullptr);
    // There are two pause flags: the game manager's is set within the call, while the overlay's
    // own follows only when the opening has ended.
    EXPECT_TRUE(gm().getIsPaused());
    EXPECT_EQ(audioCalls(engine::AudioCall::Op::PauseMusic), 1u);
    EXPECT_EQ(audioCalls(engine::AudioCall::Op::PauseAllEffects), 1u);
    EXPECT_FALSE(level->hud->getPauseItem()->isEnabled());
    EXPECT_TRUE(pause()->isVisible());

    const float x = mover->position().x;
    seconds(0.2f);
    EXPECT_FLOAT_EQ(mover->position().x, x) << "the level's actions are frozen";
    EXPECT_FALSE(pause()->getIsPaused()) << "still opening";
    EXPECT_FALSE(level->isBackKeyEnabled());
    backKey();  // the level does not hear it while the overlay opens
    // Together with the 0.2 s above this makes 0.35 s, so the opening must end somewhere between
    // those two moments.
    seconds(0.15f);
    EXPECT_TRUE(pause()->getIsPaused());
    EXPECT_TRUE(level->isBackKeyEnabled());
    EXPECT_FLOAT_EQ(pause()->getPanel()->scale(), 1.f);
    EXPECT_FLOAT_EQ(mover->position().x, x);
}

TEST_F(PauseLayerTest, PausingAgainDuringTheOpeningStillEndsOpen) {
    level->hud->pauseCallback(nullptr);
    seconds(0.1f);
    // The second call arrives 0.1 s into the opening. It must neither leave the panel at a
    // half-grown scale nor lose the step that gives the level its back key again.
    level->hud->pauseCallback(nullptr);  // the application went to the background meanwhile
    seconds(0.4f);
    EXPECT_TRUE(pause()->getIsPaused());
    EXPECT_FLOAT_EQ(pause()->getPanel()->scale(), 1.f);
    EXPECT_TRUE(level->isBackKeyEnabled());
}

TEST_F(PauseLayerTest, BackKeyResumesAndThePauseButtonReturnsWhenTheOverlayHasGone) {
    level->hud->pauseCallback(nullptr);
    seconds(0.4f);
    // Raised by hand, so that the check below can show resuming clears it.
    gm().setWasInBG(true);
    // Taken while the level is still frozen, so the comparison after the closing measures only
    // movement made since the resume.
    const float x = mover->position().x;
    backKey();
    // Resuming mirrors the opening: the manager's flag falls at once and the sound returns, but
    // the overlay's own flag stays up until it has gone from the screen.
    EXPECT_FALSE(gm().getIsPaused());
    EXPECT_FALSE(gm().getWasInBG());
    EXPECT_EQ(audioCalls(engine::AudioCall::Op::ResumeMusic), 1u);
    EXPECT_EQ(audioCalls(engine::AudioCall::Op::ResumeAllEffects), 1u);
    seconds(0.1f);
    EXPECT_TRUE(pause()->getIsPaused()) << "closing";
    EXPECT_FALSE(level->hud->getPauseItem()->isEnabled());
    backKey();  // ignored while closing
    // Closing therefore ends between 0.1 s and 0.25 s after the first key press.
    seconds(0.15f);
    EXPECT_FALSE(pause()->getIsPaused());
    EXPECT_FALSE(pause()->isVisible());
    EXPECT_TRUE(level->hud->getPauseItem()->isEnabled());
    EXPECT_TRUE(level->isBackKeyEnabled());
    frames(5);
    EXPECT_GT(mover->position().x, x) << "the level runs again";

    backKey();  // and the back key pauses again
    EXPECT_FALSE(level->hud->getPauseItem()->isEnabled());
    EXPECT_TRUE(gm().getIsPaused());
}

TEST_F(PauseLayerTest, ThePlayButtonResumesByTouch) {
    level->hud->pauseCallback(nullptr);
    seconds(0.4f);
    // Half the item's size is its centre in its own coordinates, which is converted because the
    // tap is given in world coordinates. Unlike the exit and restart tests, this one goes through
    // touch and not straight to the callback.
    tap(pause()->getPlayItem()->convertToWorldSpace(
        {pause()->getPlayItem()->contentSize().width / 2, pause()->getPlayItem()->contentSize().height / 2}));
    EXPECT_TRUE(playedEffect("sounds/click.ogg"));
    seconds(0.3f);
    EXPECT_FALSE(pause()->getIsPaused());
    EXPECT_FALSE(pause()->isVisible());
}

TEST_F(PauseLayerTest, ExitPopsTheRunWithMenuMusic) {
    level->hud->pauseCallback(nullptr);
    seconds(0.4f);
    // Music may have been started before this point, so the exit is judged by the increase and not
    // by the bare count.
    const size_t musicBefore = audioCalls(engine::AudioCall::Op::PlayMusic);
    pause()->exitCallback(nullptr);
    EXPECT_FALSE(gm().getIsPaused());
    // Input goes off within the call, while the menu scene is checked only 1.2 s later; in
    // between, a second press must not leave the run again.
    EXPECT_FALSE(level->isBackKeyEnabled());
    EXPECT_FALSE(pause()->getRestartItem()->isEnabled());
    EXPECT_GE(audioCalls(engine::AudioCall::Op::StopMusic), 1u);
    EXPECT_EQ(audioCalls(engine::AudioCall::Op::PlayMusic), musicBefore + 1);
    seconds(1.2f);
    EXPECT_EQ(director.runningScene(), menuScene);
    // A size of one shows that the game scene was popped, not covered by another menu scene.
    EXPECT_EQ(director.sceneStackSize(), 1u);
}

TEST_F(PauseLayerTest, RestartLetsGoOfTheRunThenRunsTheLevelsAction) {
    int restarts = 0;
    // Starts as true, so it can turn false only if the action really ran and found the pause
    // already lifted.
    bool pausedWhenRestarted = true;
    // Captures the test's locals by reference; the action is replaced by null further down, before
    // they go out of scope.
    pause()->setRestartAction([&] {
        ++restarts;
        pausedWhenRestarted = gm().getIsPaused();
    });
    level->hud->pauseCallback(nullptr);
    seconds(0.4f);
    pause()->restartCallback(nullptr);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(pausedWhenRestarted);
    EXPECT_FALSE(level->isBackKeyEnabled());
    EXPECT_FALSE(pause()->getPlayItem()->isEnabled());
    EXPECT_FALSE(pause()->getRestartItem()->isEnabled());
    EXPECT_GE(audioCalls(engine::AudioCall::Op::StopMusic), 1u);

    // With no action the button still leaves the run, and the run stays where it is.
    pause()->setRestartAction(nullptr);
    // The button was disabled by the first restart, but a direct call does not pass through the
    // menu, so the null action is really reached.
    pause()->restartCallback(nullptr);
    seconds(1.2f);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(director.runningScene(), gameScene);
}

}  // namespace
}  // namespace overlaytest
