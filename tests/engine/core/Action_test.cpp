/*
 * Runs actions on a node in a live scene and checks where they have brought it after a known
 * number of frames. The director's main loop drives them at 1/60 s a frame, so a time in seconds
 * times 60 gives the frame at which an effect is due. Beyond the plain interval actions, the tests
 * cover sequences, repeats and spawns, stopping by tag, and who keeps a node alive while its
 * actions run.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"

namespace engine {
namespace {

using testing::DirectorTest;

// Starts each test with an empty node in a running scene. Both pointers are plain: the scene holds
// the node, so a test that removes the node must keep its own reference.
class ActionTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        director.runWithScene(scene);
        frames(1);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, SequenceRunsPartsInTurnAndCallsAtTheRightFrame) {
    std::vector<int> calls;
    int frame = 0;
    node->runAction(Sequence::create({MoveTo::create(0.5f, {30.f, 0.f}),
                                      CallFunc::create([&] { calls.push_back(frame); }), DelayTime::create(1.f),
                                      CallFunc::create([&] { calls.push_back(frame); }), FadeOut::create(0.5f)}));
    // The loop counts in the variable the callbacks capture, so each call records its own frame.
    // After 15 frames, 0.25 s of the 0.5 s move has passed and x is 15.
    for (frame = 1; frame <= 15; ++frame) director.mainLoop(testing::kFrame);
    EXPECT_NEAR(node->position().x, 15.f, 1e-3f);
    for (; frame <= 150; ++frame) director.mainLoop(testing::kFrame);
    // The move ends at 0.5 s, frame 30, and the one-second delay at frame 90. The fade is over by
    // frame 120, so 150 leaves some to spare.
    EXPECT_EQ(calls, (std::vector<int>{30, 90}));
    EXPECT_EQ(node->position(), Vec2(30.f, 0.f));
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TimeLeftByOnePartCarriesIntoTheNextWithinAFrame) {
    node->runAction(Sequence::create({MoveBy::create(1.f, {10.f, 0.f}), MoveBy::create(1.f, {0.f, 10.f})}));
    // A single step of 1.5 s finishes the first move and leaves 0.5 s for the second, hence y is
    // 5.
    director.mainLoop(1.5f);
    EXPECT_NEAR(node->position().x, 10.f, 1e-4f);
    EXPECT_NEAR(node->position().y, 5.f, 1e-4f);
}

TEST_F(ActionTest, RepeatCountsAndRepeatForeverRestartsWithoutDrift) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })}), 3));
    node->setOpacity(0);
    // A blink: up over 1 s, down over 1 s, for ever.
    node->runAction(RepeatForever::create(Sequence::create({FadeTo::create(1.f, 255), FadeTo::create(1.f, 0)})));
    frames(60);
    // Three rounds of 0.25 s end at 0.75 s. A fourth would fall at 1 s, inside these 60 frames,
    // and show up as a count of 4.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->opacity(), 255);
    frames(60 * 9 + 30);  // 10.5 s in total: halfway up again
    // 10.5 s is five blinks of 2 s and another 0.5 s, so the opacity is half of 255, or 127.5; the
    // tolerance allows either rounding.
    EXPECT_NEAR(node->opacity(), 128, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ScaleRotateAndFadeReachTheirTargets) {
    node->setRotation(350.f);
    node->runAction(RotateTo::create(1.f, 10.f));  // the short way: through 360
    node->runAction(ScaleTo::create(1.f, 2.f, 0.5f));
    node->runAction(FadeTo::create(1.f, 100));
    frames(30);
    // Halfway along the 20 degrees from 350 the angle is 360, not wrapped to 0. At the end it is
    // exactly 10, not 370.
    EXPECT_NEAR(node->rotation(), 360.f, 1e-3f);
    EXPECT_NEAR(node->scaleX(), 1.5f, 1e-4f);
    EXPECT_NEAR(node->scaleY(), 0.75f, 1e-4f);
    frames(30);
    EXPECT_FLOAT_EQ(node->rotation(), 10.f);
    EXPECT_FLOAT_EQ(node->scaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
    EXPECT_EQ(node->opacity(), 100);
}

TEST_F(ActionTest, SpawnRunsItsPartsTogetherForAsLongAsTheLongest) {
    node->runAction(Spawn::create({MoveBy::create(1.f, {60.f, 0.f}), FadeTo::create(0.5f, 0)}));
    frames(30);
    EXPECT_NEAR(node->position().x, 30.f, 1e-3f);
    EXPECT_EQ(node->opacity(), 0);
    // The fade is done at 0.5 s, but the spawn counts as one action and stays until its longer
    // move ends.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(30);
    EXPECT_NEAR(node->position().x, 60.f, 1e-3f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfAtTheEndOfASequenceFreesTheNodeSafely) {
    bool called = false;
    Node* doomed = Node::create();
    scene->addChild(doomed);
    // Without the pool's reference, removal from the scene drops the last one the test knows of
    // while the node's own sequence is still being stepped.
    AutoreleasePool::current().drain();  // the scene's reference is now the only one
    doomed->runAction(
        Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { called = true; })}));
    frames(10);
    EXPECT_EQ(scene->childrenCount(), 1u);  // only `node` is left
    EXPECT_FALSE(called);                   // the removal stopped the rest of the sequence
}

TEST_F(ActionTest, StopAllAndStopByTagAndActionsOfANodeThatLeft) {
    Action* tagged = node->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    tagged->setTag(4);
    node->runAction(RotateBy::create(1.f, 90.f));
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(4), tagged);
    node->stopActionByTag(4);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(1);
    // The tagged move was stopped before its first frame, so x has not changed.
    EXPECT_EQ(node->position().x, 0.f);

    // Not running: the action waits.
    RefPtr<Node> keep(node);
    scene->removeChild(node, false);
    frames(10);
    // 90 degrees per second for the one frame spent in the scene is 1.5; the ten frames after
    // removal add nothing.
    EXPECT_NEAR(node->rotation(), 1.5f, 1e-3f);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ARetainedCallKeepsItsOwnerAlive) {
    Node* owner = Node::create();
    owner->retain();
    bool called = false;
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create(owner, [&] { called = owner->referenceCount() > 0; })}));
    AutoreleasePool::current().drain();
    // One reference is the test's own retain and the other belongs to the CallFunc.
    EXPECT_EQ(owner->referenceCount(), 2u);
    owner->release();  // only the action holds it now
    frames(10);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace engine
