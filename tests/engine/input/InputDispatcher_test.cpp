/*
 * Checks who receives touches and the back key. A touch is first offered to claimers, by priority
 * and then front to back, and whoever claims it gets the rest of it; unclaimed touches go to the
 * touch-enabled layers from front to back. The fixture stacks three layers with a button in the
 * rearmost one and feeds touches straight into the dispatcher. Buttons and layers write to one
 * shared log, so its order is the order of delivery, and take() empties it between steps.
 */
#include "engine/input/InputDispatcher.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/TouchClaimer.h"
#include "engine/core/TransitionScene.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Claims touches that begin inside its content rectangle, like a menu item.
class Button : public Node, public TouchClaimer {
public:
    // With the default anchor, position and size make up the given area in the parent's space,
    // which is also world space here because the layers stay at the origin.
    static Button* create(std::string name, Rect area, Log* log, int priority = kMenuPriority) {
        auto* b = new Button(std::move(name), log, priority);
        b->setPosition(area.origin);
        b->setContentSize(area.size);
        b->autorelease();
        return b;
    }
    bool claimTouch(const Touch& touch) override {
        // Goes through node space, so the button's own placement and that of its parents are taken
        // into account.
        Vec2 local = convertToNodeSpace(touch.location);
        bool inside = Rect({}, contentSize()).contains(local);
        // Logs successful claims only; an offer that is turned down leaves no trace in the
        // expected logs.
        if (inside) log_->push_back(name_ + ":claim" + std::to_string(touch.id));
        return inside;
    }
    // Tests no position: once claimed, a touch is followed wherever it goes.
    void touchMoved(const Touch& t) override { log_->push_back(name_ + ":moved" + std::to_string(t.id)); }
    void touchEnded(const Touch& t) override { log_->push_back(name_ + ":ended" + std::to_string(t.id)); }
    void touchCancelled(const Touch& t) override { log_->push_back(name_ + ":cancelled" + std::to_string(t.id)); }
    int touchPriority() const override { return priority_; }

private:
    Button(std::string name, Log* log, int priority) : name_(std::move(name)), log_(log), priority_(priority) {}
    std::string name_;
    Log* log_;
    int priority_;
};

class InputLayer : public Layer {
public:
    // Autoreleased like the other nodes; the scene's addChild has to take hold of it. The two
    // switches decide whether touches and the back key reach the layer.
    static InputLayer* create(std::string name, Log* log, bool touch = true, bool back = true) {
        auto* l = new InputLayer(std::move(name), log);
        l->init();
        l->setTouchEnabled(touch);
        l->setBackKeyEnabled(back);
        l->autorelease();
        return l;
    }
    void touchesBegan(const std::vector<Touch>& t) override {
        record("began", t);
        // Runs after the entry is written, so a hook that changes the scene acts in the middle of
        // the delivery.
        if (onBegan) onBegan();
    }
    void touchesMoved(const std::vector<Touch>& t) override { record("moved", t); }
    void touchesEnded(const std::vector<Touch>& t) override {
        record("ended", t);
        // Copied, so a test can look at the start and previous locations after the call has
        // returned.
        lastEnded = t;
    }
    void touchesCancelled(const std::vector<Touch>& t) override { record("cancelled", t); }
    void keyBackClicked() override { log_->push_back(name_ + ":back"); }
    std::vector<Touch> lastEnded;
    std::function<void()> onBegan;

private:
    InputLayer(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    // Writes one entry per call, not per touch, with the ids joined on: touch 2 gives
    // "front:began2", and touches 1 and 2 in one call would give "front:began12".
    void record(const char* what, const std::vector<Touch>& touches) {
        std::string entry = name_ + ":" + what;
        for (const Touch& t : touches) entry += std::to_string(t.id);
        log_->push_back(entry);
    }
    std::string name_;
    Log* log_;
};

class InputTest : public testing::DirectorTest {
protected:
    void SetUp() override {
        testing::DirectorTest::SetUp();
        scene = Scene::create();
        back = InputLayer::create("back", &log);
        off = InputLayer::create("off", &log, false, false);
        front = InputLayer::create("front", &log);
        // The z order makes the layer named front the topmost one and thereby first in line. The
        // middle layer starts with both switches off, so it should stay silent until a test turns
        // it on.
        scene->addChild(back, 0);
        scene->addChild(off, 1);
        scene->addChild(front, 2);
        // A menu item in the back layer: menus still come before any layer.
        back->addChild(Button::create("item", {100.f, 100.f, 50.f, 50.f}, &log));
        director.runWithScene(scene);
        // Lets the scene start running, so that the tests begin with a live scene.
        frames(1);
    }
    void touch(TouchPhase phase, std::vector<TouchPoint> points) { input.touches(phase, points); }
    // Hands over the entries and leaves the log empty, so each expectation covers just what
    // happened since the last one.
    Log take() { return std::exchange(log, {}); }

    // Built after the base class, so the fixture's director already exists when the dispatcher is
    // given it.
    InputDispatcher input{director};
    Log log;
    Scene* scene = nullptr;
    InputLayer* back = nullptr;
    InputLayer* off = nullptr;
    InputLayer* front = nullptr;
};

TEST_F(InputTest, AMenuItemUnderTheTouchTakesItAndOtherTouchesGoToEnabledLayersFrontToBack) {
    touch(TouchPhase::Began, {{1, {120.f, 120.f}}, {2, {300.f, 50.f}}});
    EXPECT_EQ(take(), (Log{"item:claim1", "front:began2", "back:began2"}));
    // Touch 1 has left the button's area, yet it still belongs to the button that claimed it and
    // must not reach the layers.
    touch(TouchPhase::Moved, {{1, {200.f, 200.f}}, {2, {310.f, 60.f}}});
    EXPECT_EQ(take(), (Log{"item:moved1", "front:moved2", "back:moved2"}));
    touch(TouchPhase::Ended, {{1, {200.f, 200.f}}, {2, {320.f, 70.f}}});
    EXPECT_EQ(take(), (Log{"item:ended1", "front:ended2", "back:ended2"}));
    ASSERT_EQ(front->lastEnded.size(), 1u);
    // The start stays at the point where the touch began, while the previous location is that of
    // the last move, not of this end.
    EXPECT_EQ(front->lastEnded[0].startLocation, Vec2(300.f, 50.f));
    EXPECT_EQ(front->lastEnded[0].previousLocation, Vec2(310.f, 60.f));
    EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(InputTest, ClaimersGoByPriorityThenFrontToBackAndHiddenOnesAreSkipped) {
    // Overlapping the item: a default-priority claimer in front, and a hidden menu-priority one.
    front->addChild(Button::create("scroll", {0.f, 0.f, 480.f, 320.f}, &log, TouchClaimer::kDefaultPriority));
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    // This one covers the whole screen at menu priority and in front of the item. If it were not
    // hidden through its parent, it would win both touches.
    hiddenParent->addChild(Button::create("hidden", {0.f, 0.f, 480.f, 320.f}, &log));
    front->addChild(hiddenParent);

    touch(TouchPhase::Began, {{1, {120.f, 120.f}}, {2, {10.f, 10.f}}});
    // The item wins touch 1 by priority although it lies in the rear layer. Touch 2 misses the
    // item and falls to the scroller, which leaves nothing for the layers.
    EXPECT_EQ(take(), (Log{"item:claim1", "scroll:claim2"}));
    touch(TouchPhase::Cancelled, {{1, {120.f, 120.f}}, {2, {10.f, 10.f}}});
    EXPECT_EQ(take(), (Log{"item:cancelled1", "scroll:cancelled2"}));
}

TEST_F(InputTest, NothingIsDeliveredWhileATransitionRuns) {
    touch(TouchPhase::Began, {{1, {120.f, 120.f}}});
    // Drops the claim entry; what matters from here on is that the item holds touch 1 as the
    // transition begins.
    take();
    director.pushScene(TransitionFade::create(1.f, Scene::create()));
    // Refused as soon as the transition is asked for, before it even starts.
    touch(TouchPhase::Began, {{2, {300.f, 50.f}}});
    input.backKey();
    EXPECT_TRUE(take().empty());
    // Two frames bring the transition under way, so the moves below meet a running one, not just a
    // requested one.
    frames(2);
    touch(TouchPhase::Moved, {{1, {121.f, 120.f}}, {2, {301.f, 50.f}}});
    EXPECT_TRUE(take().empty());
    // A pressed item must not stay pressed: its touch is cancelled instead of ended.
    touch(TouchPhase::Ended, {{1, {121.f, 120.f}}});
    EXPECT_EQ(take(), (Log{"item:cancelled1"}));
    // Together with the two frames before, these outlast the one-second fade.
    frames(60);
    ASSERT_FALSE(director.isTransitionRunning());
    // A touch that began during the transition stays ignored after it.
    director.popScene();
    // Puts the first scene back, whose layers would take a touch at this spot, so silence below
    // comes from the touch's own past.
    frames(1);
    touch(TouchPhase::Ended, {{2, {301.f, 50.f}}});
    EXPECT_TRUE(take().empty());
    // Nothing is left tracked: neither the cancelled touch nor the one refused at its start.
    EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(InputTest, TheBackKeyGoesToEveryBackKeyEnabledLayer) {
    input.backKey();
    // Unlike a touch, the key has no single taker: each enabled layer gets it, front to back.
    EXPECT_EQ(take(), (Log{"front:back", "back:back"}));
    front->setBackKeyEnabled(false);
    off->setBackKeyEnabled(true);
    input.backKey();
    EXPECT_EQ(take(), (Log{"off:back", "back:back"}));
}

TEST_F(InputTest, TouchFlagsAreReadAtDeliveryEvenWhenAnEarlierLayerChangesThem) {
    front->setTouchEnabled(false);
    off->setTouchEnabled(true);
    touch(TouchPhase::Began, {{3, {300.f, 50.f}}});
    EXPECT_EQ(take(), (Log{"off:began3", "back:began3"}));
    back->setTouchEnabled(false);
    touch(TouchPhase::Ended, {{3, {300.f, 50.f}}});
    // The rear layer received the beginning but has been switched off since, so it doesn't hear of
    // the end.
    EXPECT_EQ(take(), (Log{"off:ended3"}));

    // A layer that removes the one behind it (a dialog closing the screen) within the same set.
    back->setTouchEnabled(true);
    // The hook removes the rear layer while the set is still being delivered. The dispatcher must
    // notice this and not call a layer that has left the scene.
    off->onBegan = [this] { scene->removeChild(back); };
    touch(TouchPhase::Began, {{4, {300.f, 50.f}}});
    EXPECT_EQ(take(), (Log{"off:began4"}));
}

TEST_F(InputTest, FramePixelsAreMappedToWorldPoints) {
    director.setFrameSize(960.f, 640.f);                             // two pixels per point; pixel y runs down
    input.touchesInFrame(TouchPhase::Began, {{5, {250.f, 340.f}}});  // point (125, 150): on the item
    // Halving gives x = 250 / 2 = 125 and y = (640 - 340) / 2 = 150. That is the top edge of the
    // 50-point item, so the test also relies on the edge counting as inside.
    EXPECT_EQ(take(), (Log{"item:claim5"}));
    input.touchesInFrame(TouchPhase::Ended, {{5, {250.f, 340.f}}});
    EXPECT_EQ(take(), (Log{"item:ended5"}));
}

}  // namespace
}  // namespace engine
