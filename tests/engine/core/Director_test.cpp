/*
 * Drives the director frame by frame and compares the order in which layers enter, leave and are
 * destroyed. A scene change is requested first and takes effect in a following main loop, so tests
 * step frames before they look at the log. Fades spread a change over time: the old scene starts
 * to leave and the new one enters when the fade starts, and the remaining callbacks come when it
 * ends. Further tests cover the fade's drawing, the mapping between frame pixels and world points,
 * and the emptying of the autorelease pool after a frame.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestSupport.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/TransitionScene.h"

namespace engine {
namespace {

using testing::DirectorTest;
using testing::LoggingLayer;
using testing::sceneWith;
using Log = std::vector<std::string>;

// Builds scenes whose single layer writes its callbacks to one log shared by the whole test.
class SceneStackTest : public DirectorTest {
protected:
    Scene* make(const std::string& name) { return sceneWith(LoggingLayer::create(name, &log)); }
    // Hands over the entries and leaves the log empty, so each check sees just what happened since
    // the one before.
    Log take() { return std::exchange(log, {}); }
    Log log;
};

TEST_F(SceneStackTest, RunThenPushAndPopWithoutTransitions) {
    director.runWithScene(make("A"));
    frames(1);
    EXPECT_EQ(take(), (Log{"A:enter", "A:enterDone"}));
    director.pushScene(make("B"));
    frames(1);
    // Without a transition the old scene leaves completely before the new one enters, all within
    // one frame.
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "B:enter", "B:enterDone"}));
    EXPECT_EQ(director.sceneStackSize(), 2u);
    director.popScene();
    frames(1);
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit", "A:enter", "A:enterDone"}));
    EXPECT_EQ(director.sceneStackSize(), 1u);
}

// A layer that notes when it is destroyed, to check that scenes leave before any of them goes.
class DyingLayer : public LoggingLayer {
public:
    // Repeats the base class's create because that one would construct a plain LoggingLayer, whose
    // destruction goes unnoticed.
    static DyingLayer* create(std::string name, std::vector<std::string>* log) {
        auto* layer = new DyingLayer(std::move(name), log);
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Writes to the log while the scene is torn down, so the log must outlive the layer.
    ~DyingLayer() override { log_->push_back(name() + ":destroyed"); }

private:
    DyingLayer(std::string name, std::vector<std::string>* log) : LoggingLayer(std::move(name), log), log_(log) {}
    // A second copy of the pointer, since the base class keeps its own private.
    std::vector<std::string>* log_;
};

TEST_F(SceneStackTest, EndDuringAPushLetsEverySceneLeaveBeforeAnyGoesAndTheBottomGoesLast) {
    director.runWithScene(sceneWith(DyingLayer::create("Menu", &log)));
    frames(1);
    director.pushScene(TransitionFade::create(1.f, sceneWith(DyingLayer::create("Run", &log))));
    frames(10);  // mid-fade
    take();
    director.end();
    frames(1);
    Log seen = take();
    // Gives an entry's position, or the log's size when it is absent. The two assertions against
    // the size therefore prove presence first; a missing "Run:destroyed" would also fail the last
    // comparison, as its position would be the largest.
    auto at = [&](const std::string& entry) { return std::find(seen.begin(), seen.end(), entry) - seen.begin(); };
    ASSERT_LT(at("Run:exit"), static_cast<long>(seen.size()));
    ASSERT_LT(at("Menu:destroyed"), static_cast<long>(seen.size()));
    EXPECT_LT(at("Run:exit"), at("Menu:destroyed"));
    EXPECT_LT(at("Run:destroyed"), at("Menu:destroyed"));
}

TEST_F(SceneStackTest, PushThroughAFadeAndPopThroughAFadeShowingTheSceneBelow) {
    Scene* a = make("A");
    director.runWithScene(a);
    frames(1);
    take();

    director.pushScene(TransitionFade::create(1.f, make("B")));
    frames(1);
    // Starting the fade brings only the first half of the callbacks; A has not had its exit and B
    // has not had its enterDone.
    EXPECT_EQ(take(), (Log{"A:exitStart", "B:enter"}));
    EXPECT_TRUE(director.isTransitionRunning());
    frames(59);
    EXPECT_TRUE(take().empty());
    frames(1);  // the fade's first second counts from the frame after it started
    EXPECT_EQ(take(), (Log{"A:exit", "B:enterDone"}));
    EXPECT_FALSE(director.isTransitionRunning());
    EXPECT_EQ(director.sceneStackSize(), 2u);

    director.popSceneWithFade(1.f);
    frames(1);
    EXPECT_EQ(take(), (Log{"B:exitStart", "A:enter"}));
    frames(60);
    EXPECT_EQ(take(), (Log{"B:exit", "A:enterDone"}));
    // The same scene object comes back: the stack kept A while B covered it.
    EXPECT_EQ(director.runningScene(), a);
    EXPECT_EQ(director.sceneStackSize(), 1u);
}

TEST_F(SceneStackTest, ReplaceThroughAFadeCleansUpTheOldSceneButPushKeepsItsActions) {
    Scene* a = make("A");
    director.runWithScene(a);
    frames(1);
    Node* aLayer = a->children()[0];
    aLayer->runAction(MoveBy::create(10.f, {10.f, 0.f}));
    director.pushScene(TransitionFade::create(0.5f, make("B")));
    // One frame starts the fade and 30 more make up its 0.5 s.
    frames(31);
    EXPECT_EQ(aLayer->numberOfRunningActions(), 1u);  // covered, held, not cleaned up
    const float heldAt = aLayer->position().x;
    frames(30);
    // A covered scene's actions stand still rather than run on unseen, so another half second
    // leaves the position as it was.
    EXPECT_EQ(aLayer->position().x, heldAt);

    Node* bLayer = director.runningScene()->children()[0];
    bLayer->runAction(MoveBy::create(10.f, {10.f, 0.f}));
    // Replacing lets go of B's scene, so this reference keeps its layer valid for the action count
    // below.
    RefPtr<Node> keepB(bLayer);
    take();
    director.replaceScene(TransitionFade::create(0.5f, make("C")));
    frames(31);
    EXPECT_EQ(take(), (Log{"B:exitStart", "C:enter", "B:exit", "C:enterDone"}));
    EXPECT_EQ(bLayer->numberOfRunningActions(), 0u);
    // Replacing swaps the top entry: A is still underneath, now with C above it.
    EXPECT_EQ(director.sceneStackSize(), 2u);
}

TEST_F(SceneStackTest, ChangesAskedForDuringATransitionWaitForItsEnd) {
    director.runWithScene(make("A"));
    frames(1);
    take();
    director.replaceScene(TransitionFade::create(1.f, make("B")));
    frames(1);
    // Asked for one frame into the fade to B. After 30 more frames nothing of C may show; once the
    // fade ends, B finishes entering and then leaves for C in the same frame.
    director.replaceScene(make("C"));
    frames(30);
    EXPECT_EQ(take(), (Log{"A:exitStart", "B:enter"}));
    frames(30);
    EXPECT_EQ(take(), (Log{"A:exit", "B:enterDone", "B:exitStart", "B:exit", "C:enter", "C:enterDone"}));
}

TEST_F(SceneStackTest, TheFadeCoversTheOldSceneThenUncoversTheNew) {
    testing::RecordingRenderer renderer;
    director.setRenderer(&renderer);
    director.runWithScene(Scene::create());
    frames(1);
    director.pushScene(TransitionFade::create(1.f, Scene::create(), {255, 0, 0}));
    frames(1);
    std::vector<int> alphas;
    for (int i = 0; i < 3; ++i) {
        frames(15);
        // Both scenes are empty, so the one command is the fade's own cover.
        ASSERT_EQ(renderer.commands.size(), 1u);
        alphas.push_back(renderer.commands[0].vertices[0].color.a);
        // With premultiplied alpha, a red of 255 is scaled down to the alpha itself, so the two
        // must match.
        EXPECT_EQ(renderer.commands[0].vertices[0].color.r, renderer.commands[0].vertices[0].color.a)
            << "white, premultiplied";
    }
    // At 0.25 s, 0.5 s and 0.75 s; at 1 s the transition is gone and nothing covers the scene.
    EXPECT_NEAR(alphas[0], 128, 3);
    EXPECT_EQ(alphas[1], 255);
    EXPECT_NEAR(alphas[2], 128, 3);
    frames(15);
    EXPECT_TRUE(renderer.commands.empty());
    EXPECT_FALSE(director.isTransitionRunning());
}

TEST_F(SceneStackTest, EndLetsTheRunningSceneLeaveAndEmptiesTheStack) {
    director.runWithScene(make("A"));
    director.pushScene(make("B"));
    frames(1);
    take();
    director.end();
    frames(1);
    // A is on the stack but covered, so it has nothing to leave and only B logs an exit.
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit"}));
    EXPECT_TRUE(director.hasEnded());
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_EQ(director.sceneStackSize(), 0u);
}

struct ResolutionCase {
    Size frame;
    Size visible;
    Vec2 topLeftPixel;  // frame pixel (0, 0) is the top-left corner...
    Vec2 centrePixel;
    Vec2 centreWorld;  // ...and the frame centre is the visible centre
};

// The visible height stays at 320 and the width follows the frame's shape, rounded up: 800 / 480 *
// 320 is 533.3, so 534.
TEST_F(DirectorTest, FixedHeightDesignResolutionMapsFramePixelsToPoints) {
    const ResolutionCase cases[] = {
        {{480.f, 320.f}, {480.f, 320.f}, {0.f, 320.f}, {240.f, 160.f}, {240.f, 160.f}},
        {{800.f, 480.f},
         {534.f, 320.f},  // 533.3 rounded up
         {0.f, 320.f},
         {400.f, 240.f},
         {267.f, 160.f}},
        {{2400.f, 1080.f},
         {712.f, 320.f},  // 711.1 rounded up
         {0.f, 320.f},
         {1200.f, 540.f},
         {356.f, 160.f}},
    };
    director.setDesignResolution(480.f, 320.f);
    for (const auto& c : cases) {
        director.setFrameSize(c.frame.width, c.frame.height);
        EXPECT_NEAR(director.visibleSize().width, c.visible.width, 1e-3f);
        EXPECT_EQ(director.visibleSize().height, c.visible.height);
        EXPECT_EQ(director.visibleOrigin(), Vec2());
        // Frame pixels count downwards from the top and world points upwards from the bottom, so
        // pixel row 0 lands at y 320.
        Vec2 corner = director.convertFrameToWorld({0.f, 0.f});
        EXPECT_NEAR(corner.x, c.topLeftPixel.x, 1e-3f);
        EXPECT_NEAR(corner.y, c.topLeftPixel.y, 1e-3f);
        // The horizontal mapping spans the rounded width: pixel 400 of 800 is 267, half of 534,
        // where a plain division by 1.5 would give 266.67.
        Vec2 centre = director.convertFrameToWorld(c.centrePixel);
        EXPECT_NEAR(centre.x, c.centreWorld.x, 1e-3f);
        EXPECT_NEAR(centre.y, c.centreWorld.y, 1e-3f);
        Vec2 back = director.convertWorldToFrame(centre);
        EXPECT_NEAR(back.x, c.centrePixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.centrePixel.y, 1e-3f);
    }
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    Node* loose = Node::create();
    loose->retain();
    Node::create();
    // A lower bound, since the pool may hold other objects besides these two.
    EXPECT_GE(AutoreleasePool::current().size(), 2u);
    frames(1);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    // The frame's end took the pool's reference and left the one retained above, which the test
    // must release itself.
    EXPECT_EQ(loose->referenceCount(), 1u);
    loose->release();
}

}  // namespace
}  // namespace engine
