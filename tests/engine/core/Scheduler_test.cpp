/*
 * Checks when per-frame updates, timers and actions run, and in which order. Time moves only as
 * the tests step it, with frames() or with a direct call to mainLoop() and a chosen length, so
 * firings can be pinned to exact frame numbers. A scene handed to the director starts running
 * during the next frame, which is why the timer tests spend one frame before they schedule
 * anything. Callbacks write to locals captured by reference, and the expectations read these once
 * the frames have run.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"

namespace engine {
namespace {

using testing::DirectorTest;

// Appends its name to a shared log on each update, so the log shows the order across nodes. The
// log is borrowed, and create() returns the node autoreleased.
class Updater : public Node {
public:
    static Updater* create(std::string name, std::vector<std::string>* log) {
        auto* n = new Updater(std::move(name), log);
        n->autorelease();
        return n;
    }
    void update(float) override { log_->push_back(name_); }

private:
    Updater(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    std::vector<std::string>* log_;
};

TEST_F(DirectorTest, UpdatesRunByPriorityThenSchedulingOrderOnlyWhileRunning) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    // Scheduled in an order that matches neither the priorities nor the names, so the sorted
    // result can't come about by chance.
    for (auto [name, priority] : {std::pair{"b", 0}, {"c", 5}, {"a", -3}, {"b2", 0}}) {
        Updater* u = Updater::create(name, &log);
        scene->addChild(u);
        u->scheduleUpdate(priority);
    }
    // Never added to the scene, so it is scheduled but never running. The retain keeps it alive
    // without a parent while frames run.
    Updater* offstage = Updater::create("off", &log);
    offstage->retain();
    offstage->scheduleUpdate();
    director.runWithScene(scene);
    frames(1);  // the scene enters after this frame's updates
    EXPECT_TRUE(log.empty());
    frames(1);
    // Lower priorities go first: -3, then the two at 0 in the order they were scheduled, then 5.
    // The node outside the scene is absent.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b2", "c"}));
    offstage->release();
}

struct TimerCase {
    const char* name;
    // Seconds between firings; 0 means once per frame.
    float interval;
    // Counts the firings after the first, so 2 gives three in all.
    unsigned repeat;
    // When above zero it takes the place of the first interval: a delay of 1 with an interval of
    // 0.5 fires at 1.0, 1.5 and 2.0 seconds, which is frames 60, 90 and 120.
    float delay;
    std::vector<int> firingFrames;  // within the first 200 frames of 1/60 s
};

class TimerTiming : public DirectorTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    std::vector<int> fired;
    // The callback captures this by reference, and the loop below counts with the same variable,
    // so each firing records the frame it happened in.
    int frame = 0;
    scene->schedule(
        "t", [&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay);
    for (frame = 1; frame <= 200; ++frame) director.mainLoop(testing::kFrame);
    EXPECT_EQ(fired, c.firingFrames);
    // The limited timers have used up their firings within the 200 frames and must be gone; the
    // endless one must remain.
    EXPECT_EQ(scene->isScheduled("t"), c.repeat == Node::kRepeatForever);
}

// A new case must finish its limited firings within 200 frames, as the test also checks that the
// timer has gone. The lambda turns the case's name into the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Clock, TimerTiming,
                         ::testing::Values(TimerCase{"everySecond", 1.f, Node::kRepeatForever, 0.f, {60, 120, 180}},
                                           TimerCase{"repeatTwiceAfterDelay", 0.5f, 2, 1.f, {60, 90, 120}},
                                           TimerCase{"onceAfterDelay", 0.f, 0, 2.f, {120}},
                                           TimerCase{"everyFrameThreeTimes", 0.f, 2, 0.f, {1, 2, 3}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DirectorTest, ALateFrameCatchesUpOnEveryFiringThatFellDue) {
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    int fired = 0;
    scene->schedule(
        "t",
        [&](float dt) {
            ++fired;
            EXPECT_FLOAT_EQ(dt, 1.f);
        },
        1.f);
    // One frame of 3.5 seconds covers three whole intervals, and each call is told 1 second
    // instead of the frame's length. The half second left over is kept, so the next 0.5 completes
    // the fourth.
    director.mainLoop(3.5f);
    EXPECT_EQ(fired, 3);
    director.mainLoop(0.5f);
    EXPECT_EQ(fired, 4);
}

TEST_F(DirectorTest, CallbacksMayUnscheduleOrRescheduleThemselves) {
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    int a = 0, b = 0;
    scene->schedule("a", [&](float) {
        // Unschedules from inside its own second call; the remaining three of the five frames must
        // not reach it.
        if (++a == 2) scene->unschedule("a");
    });
    scene->schedule("b", [&](float) {
        ++b;
        // The same key is taken again while its callback is still running, so the new timer
        // replaces the old one instead of joining it.
        scene->schedule(
            "b", [&](float) { b += 100; }, 1.f);  // replaces itself
    });
    frames(5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    frames(60);
    // The replacement was made in the first of the 65 frames and fires 60 frames later, once,
    // adding 100 to the 1 already there.
    EXPECT_EQ(b, 101);
}

TEST_F(DirectorTest, TimeCountsFromTheFrameAfterSomethingIsStartedWhoeverStartsIt) {
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    int frame = 0;
    std::vector<int> fired;
    // Started by an action (which runs before the callbacks of its frame) and by a callback.
    scene->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                           fired.push_back(frame);
                                           scene->scheduleOnce(
                                               "fromAction", [&](float) { fired.push_back(frame); }, 1.f);
                                       })}));
    scene->scheduleOnce(
        "outer",
        [&](float) {
            fired.push_back(frame);
            scene->runAction(
                Sequence::create({DelayTime::create(1.f), CallFunc::create([&] { fired.push_back(frame); })}));
        },
        0.25f);
    // Expected course: the outer timer fires at 15 and starts an action that ends at 15 + 60 = 75;
    // the action ends at 30 and starts a timer that fires at 30 + 60 = 90. Counting the starting
    // frame as well would bring the timer forward to 89.
    for (frame = 1; frame <= 120; ++frame) director.mainLoop(testing::kFrame);
    EXPECT_EQ(fired, (std::vector<int>{15, 30, 75, 90}));
}

TEST_F(DirectorTest, PausingHoldsWhatTheNodeHasNowButNotWhatIsStartedAfterwards) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    director.runWithScene(scene);
    frames(1);
    int before = 0, after = 0;
    node->schedule("before", [&](float) { ++before; });
    node->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    frames(1);
    // Holds the timer and the move that exist at this moment. The two started below run on even
    // though the node has been paused.
    node->pauseSchedulerAndActions();
    node->schedule("after", [&](float) { ++after; });
    node->runAction(RotateBy::create(1.f, 60.f));
    frames(30);
    EXPECT_EQ(before, 1);
    // One frame of a 60-point move over one second is 1 point, and the pause holds it there.
    EXPECT_NEAR(node->position().x, 1.f, 1e-3f);
    EXPECT_EQ(after, 30);
    EXPECT_NEAR(node->rotation(), 30.f, 1e-3f);

    node->resumeSchedulerAndActions();
    frames(30);
    // Picks up where it stopped, 1 + 30, with no catching up for the frames spent paused. The same
    // goes for the move.
    EXPECT_EQ(before, 31);
    EXPECT_NEAR(node->position().x, 31.f, 1e-3f);
    EXPECT_NEAR(node->rotation(), 60.f, 1e-3f);
}

TEST_F(DirectorTest, APausedDirectorRunsNothingButStillDraws) {
    testing::RecordingRenderer renderer;
    director.setRenderer(&renderer);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    int fired = 0;
    scene->schedule("t", [&](float) { ++fired; });
    director.pause();
    frames(10);
    EXPECT_EQ(fired, 0);
    // One frame before the pause and ten during it: drawing goes on while the timer stands still.
    EXPECT_EQ(renderer.frames, 11);
    director.resume();
    frames(1);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace engine
