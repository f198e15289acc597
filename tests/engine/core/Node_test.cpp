/*
 * Checks nodes from the ground up: how geometry turns into a transform, how parents and children
 * compose, draw, fade and own each other, and what joining or leaving a running scene sets off.
 * Cases that need no frames build free-standing nodes and read the results straight back. Those on
 * the DirectorTest fixture can put a scene on the director and step it with frames(), since
 * entering, timers, actions and drawing hang on a running scene. Raw pointers from create() are
 * autoreleased, so a test holds a node in a RefPtr, retains it or adds it to a parent before it
 * relies on the node for long.
 */
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/IntervalActions.h"

namespace engine {
namespace {

using testing::DirectorTest;
using testing::RecordingRenderer;

// Compares with a tolerance, because rotation goes through sines and cosines in float and seldom
// lands on round numbers.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(NodeTransform, PositionAnchorScaleAndClockwiseRotation) {
    RefPtr<Node> node = Node::create();
    node->setContentSize({100.f, 50.f});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200.f, 100.f);
    // The anchor sits on the position.
    expectNear(node->convertToWorldSpace({50.f, 25.f}), {200.f, 100.f});
    // The local origin lies half the size from the anchor: 200 - 50 = 150 and 100 - 25 = 75.
    expectNear(node->convertToWorldSpace({0.f, 0.f}), {150.f, 75.f});

    node->setScaleX(2.f);
    node->setScaleY(3.f);
    // Scale pivots on the anchor, so the distance to the origin grows and the anchor stays put:
    // 200 - 2 * 50 = 100 and 100 - 3 * 25 = 25.
    expectNear(node->convertToWorldSpace({0.f, 0.f}), {100.f, 25.f});

    // Sets both axes at once, which undoes the separate x and y factors before rotation is looked
    // at alone.
    node->setScale(1.f);
    node->setRotation(90.f);  // clockwise: the node's +x now points down
    // The point is 10 to the right of the anchor (50, 25); a quarter turn clockwise puts it 10
    // below the position, at y = 100 - 10.
    expectNear(node->convertToWorldSpace({60.f, 25.f}), {200.f, 90.f});

    // World-to-node undoes node-to-world.
    Vec2 world{123.f, 45.f};
    expectNear(node->convertToWorldSpace(node->convertToNodeSpace(world)), world);
}

// A node's transform is kept between reads: every change of geometry after a read must show in the next one,
// exactly as a node given the same geometry from the start computes it.
TEST(NodeTransform, AReadTransformFollowsEveryLaterChangeOfGeometry) {
    struct Change {
        const char* name;
        void (*apply)(Node&);
    };
    // One entry for each setter that feeds the transform. A new geometry setter belongs here too,
    // or a stale transform after it would go unnoticed.
    const Change changes[] = {
        {"position", [](Node& n) { n.setPosition(7.f, -3.f); }},
        {"position vec",
         [](Node& n) {
             // Negative zero compares equal to zero, so this entry relies on the separate signbit
             // check below to tell the two apart.
             n.setPosition(Vec2{-0.f, 4.f});
         }},
        {"anchor",
         [](Node& n) {
             n.setAnchorPoint({0.25f, 1.f});
         }},
        {"ignore anchor", [](Node& n) { n.setIgnoreAnchorPointForPosition(true); }},
        {"size",
         [](Node& n) {
             n.setContentSize({30.f, 8.f});
         }},
        {"scale", [](Node& n) { n.setScale(0.5f); }},
        {"scale x", [](Node& n) { n.setScaleX(-1.f); }},
        {"scale y", [](Node& n) { n.setScaleY(2.f); }},
        {"rotation", [](Node& n) { n.setRotation(33.f); }},
    };
    // Both nodes start from the same geometry with no trivial part, so that a change to any one
    // value has something to act on.
    auto start = [](Node& n) {
        n.setContentSize({100.f, 50.f});
        n.setAnchorPoint({0.5f, 0.5f});
        n.setPosition(200.f, 100.f);
        n.setRotation(10.f);
    };
    for (const Change& change : changes) {
        RefPtr<Node> read = Node::create();
        start(*read);
        (void)read->nodeToParentTransform();
        // The transform of this node has already been computed and kept; the fresh node below gets
        // the same calls without that read in between.
        change.apply(*read);
        RefPtr<Node> fresh = Node::create();
        start(*fresh);
        change.apply(*fresh);
        const AffineTransform a = read->nodeToParentTransform(), b = fresh->nodeToParentTransform();
        // Exact equality is meant: both nodes must end in the same arithmetic on the same inputs,
        // so not even a rounding difference is allowed.
        EXPECT_EQ((std::vector<float>{a.a, a.b, a.c, a.d, a.tx, a.ty}),
                  (std::vector<float>{b.a, b.b, b.c, b.d, b.tx, b.ty}))
            << change.name;
        EXPECT_EQ(std::signbit(a.tx), std::signbit(b.tx)) << change.name;
    }
}

TEST(NodeTransform, ChildrenComposeWithTheirParents) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(10.f, 20.f);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setPosition(5.f, 5.f);
    parent->addChild(child);
    // The child maps (1, 0) to (6, 5) in its parent, which doubles it to (12, 10) and then shifts
    // it to (22, 30).
    expectNear(child->convertToWorldSpace({1.f, 0.f}), {10.f + 2.f * 6.f, 20.f + 2.f * 5.f});
}

TEST_F(DirectorTest, LayersArePlacedByTheirLowerLeftCornerUntilAnAnchorIsSet) {
    RefPtr<Layer> layer = ColorLayer::create({0, 0, 0, 255}, 100.f, 40.f);
    layer->setPosition(30.f, 10.f);
    expectNear(layer->convertToWorldSpace({0.f, 0.f}), {30.f, 10.f});
    // Scaling still pivots on the centre.
    layer->setScale(2.f);
    // The centre stays at (80, 30) while the half size doubles to (100, 40), which puts the corner
    // at (-20, -10).
    expectNear(layer->convertToWorldSpace({0.f, 0.f}), {-20.f, -10.f});

    layer->setScale(1.f);
    layer->setAnchorPoint({0.5f, 0.5f});  // now the centre is placed
    expectNear(layer->convertToWorldSpace({50.f, 20.f}), {30.f, 10.f});
}

TEST(NodeTransform, BoundingBoxIsInParentSpaceAndCoversRotation) {
    RefPtr<Node> node = Node::create();
    node->setContentSize({10.f, 20.f});
    node->setPosition(100.f, 100.f);
    // With the default anchor the box starts at the position itself, so an exact comparison works
    // as long as nothing is rotated.
    EXPECT_EQ(node->boundingBox(), Rect(100.f, 100.f, 10.f, 20.f));
    node->setRotation(90.f);
    // A quarter turn swaps width and height. The box is the upright rectangle around the turned
    // node.
    Rect box = node->boundingBox();
    EXPECT_NEAR(box.size.width, 20.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 10.f, 1e-3f);
}

// Records its tag into the log when drawn.
class DrawProbe : public Node {
public:
    // The probe is returned autoreleased, so the caller has to retain it or add it to a parent.
    // The log is borrowed and must outlive the drawing.
    static DrawProbe* create(int tag, std::vector<int>* log) {
        auto* n = new DrawProbe(log);
        n->setTag(tag);
        n->autorelease();
        return n;
    }
    // Logs just its own tag; visit() takes care of the children, so the log shows the order of the
    // walk.
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(tag()); }

private:
    explicit DrawProbe(std::vector<int>* log) : log_(log) {}
    std::vector<int>* log_;
};

TEST(NodeTree, DrawOrderFollowsZWithTiesInInsertionOrderAndSkipsHiddenSubtrees) {
    std::vector<int> drawn;
    RefPtr<DrawProbe> root = DrawProbe::create(0, &drawn);
    root->addChild(DrawProbe::create(1, &drawn), 1);
    root->addChild(DrawProbe::create(2, &drawn), -1);
    root->addChild(DrawProbe::create(3, &drawn), 1);
    root->addChild(DrawProbe::create(4, &drawn), 0);
    root->addChild(DrawProbe::create(5, &drawn), -1);
    Node* hidden = DrawProbe::create(6, &drawn);
    hidden->addChild(DrawProbe::create(7, &drawn));
    // Hiding the parent must also keep its child 7 from drawing, although 7 is itself still
    // visible.
    hidden->setVisible(false);
    root->addChild(hidden, 0);

    RecordingRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    // Negative z comes before the parent's own draw, zero and above after it: 2 and 5 at -1, then
    // the root 0, then 4 at 0, then 1 and 3 at 1.
    EXPECT_EQ(drawn, (std::vector<int>{2, 5, 0, 4, 1, 3}));

    // A reorder puts the node last among its new z.
    drawn.clear();
    root->reorderChild(root->getChildByTag(1), 0);
    root->visit(renderer, AffineTransform::identity());
    // The list is the same as before, but for another reason: 1 now shares z 0 with 4 and follows
    // it as the later arrival, leaving 3 alone at z 1.
    EXPECT_EQ(drawn, (std::vector<int>{2, 5, 0, 4, 1, 3}));
    root->reorderChild(root->getChildByTag(4), 1);
    drawn.clear();
    root->visit(renderer, AffineTransform::identity());
    // 4 has moved to z 1 and goes behind 3, which was there first; 1 is what remains visible at z
    // 0.
    EXPECT_EQ(drawn, (std::vector<int>{2, 5, 0, 1, 3, 4}));
}

TEST(NodeTree, OpacityAndColourCascadeOnlyWhereAsked) {
    RefPtr<Node> root = Node::create();
    Node* menu = Node::create();
    Node* item = Node::create();
    root->addChild(menu);
    menu->addChild(item);
    // Fully transparent, so that any leak from the root into its descendants would show as 0 in
    // the checks below.
    root->setOpacity(0);
    menu->setOpacity(128);
    item->setOpacity(128);
    EXPECT_EQ(item->displayedOpacity(), 128);  // menu does not cascade yet
    menu->setCascadeOpacityEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(item->displayedOpacity(), 64);
    EXPECT_EQ(menu->displayedOpacity(), 128);  // the root does not cascade

    menu->setColor({255, 0, 128});
    menu->setCascadeColorEnabled(true);
    item->setColor({100, 200, 255});
    // Each channel multiplies by the menu's: 100 * 255 / 255 = 100, 200 * 0 = 0 and 255 * 128 /
    // 255 = 128.
    EXPECT_EQ(item->displayedColor(), (Color3B{100, 0, 128}));
}

TEST(NodeTree, ParentsRetainChildrenAndCreateAutoreleases) {
    // Starts from an empty pool, so the drain further down concerns just the objects made in this
    // test.
    AutoreleasePool::current().drain();
    Node* parent = Node::create();
    Node* child = Node::create();
    EXPECT_TRUE(AutoreleasePool::current().contains(parent));
    // Without this reference the drain below would destroy the parent, and the child with it.
    parent->retain();
    parent->addChild(child, 0, 7);
    AutoreleasePool::current().drain();
    // The pool has given up its reference, so the one left is the parent's.
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->parent(), parent);

    // Keeps the child alive through its removal, so that its parent pointer can still be read
    // afterwards.
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(parent->childrenCount(), 0u);
    child->release();
    parent->release();
}

TEST_F(DirectorTest, ChildrenJoiningOrLeavingARunningSceneGetEnterAndExitAndCleanupStopsThem) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    // The scene starts running during this frame; the layer has to join after that for addChild
    // itself to send the enter calls.
    frames(1);
    auto* layer = testing::LoggingLayer::create("L", &log);
    scene->addChild(layer);
    EXPECT_TRUE(layer->isRunning());
    // Both calls have arrived by the time addChild returns, with no frame run in between.
    EXPECT_EQ(log, (std::vector<std::string>{"L:enter", "L:enterDone"}));

    layer->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    layer->schedule(
        "tick", [](float) {}, 0.5f);
    // A reference of the test's own, so the layer outlives both removals and can be added again
    // and asked about its timers.
    RefPtr<Layer> keep(layer);
    scene->removeChild(layer, false);  // without cleanup: parked, resumable
    EXPECT_EQ(log.back(), "L:exit");
    EXPECT_EQ(layer->numberOfRunningActions(), 1u);
    EXPECT_TRUE(layer->isScheduled("tick"));

    scene->addChild(layer);
    // The action and the timer survived the first removal, so it is the cleanup flag here that
    // stops them.
    scene->removeChild(layer, true);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
    EXPECT_FALSE(layer->isScheduled("tick"));
}

TEST_F(DirectorTest, ColorLayerDrawsTwoTrianglesInWorldPointsWithDisplayedColour) {
    RecordingRenderer renderer;
    director.setRenderer(&renderer);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->setPosition(100.f, 0.f);
    auto* layer = ColorLayer::create({25, 50, 75, 255}, 40.f, 20.f);
    layer->setPosition(10.f, 5.f);
    parent->addChild(layer);
    director.runWithScene(testing::sceneWith(parent));
    frames(1);

    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.lastWorldRect, Rect(0.f, 0.f, 480.f, 320.f));
    // The parent is a plain node and draws nothing, which leaves the layer's single command.
    ASSERT_EQ(renderer.commands.size(), 1u);
    const DrawCommand& c = renderer.commands[0];
    EXPECT_EQ(c.texture, nullptr);
    ASSERT_EQ(c.vertices.size(), 6u);
    // The extremes start far outside the scene, so the first vertex replaces them. Taking the
    // bounds keeps the test independent of vertex order.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : c.vertices) {
        // The parent's opacity gives an alpha of 128, and each channel is scaled by 128 / 255 and
        // rounded: 25 becomes 13, 50 becomes 25 and 75 becomes 38.
        EXPECT_EQ(v.color, (Color4B{13, 25, 38, 128}));  // premultiplied
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // The vertices are already in world points: 100 + 10 across and 0 + 5 up, with the size
    // unchanged.
    EXPECT_EQ(Rect(minX, minY, maxX - minX, maxY - minY), Rect(110.f, 5.f, 40.f, 20.f));
}

TEST(NodeName, ClassNameIsTheDynamicTypeWithoutNamespaces) {
    // The pointer's static type is Node on purpose, so the name has to come from the object
    // itself.
    RefPtr<Node> layer = Layer::create();
    EXPECT_EQ(layer->className(), "Layer");
}

}  // namespace
}  // namespace engine
