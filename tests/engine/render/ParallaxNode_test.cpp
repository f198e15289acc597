/*
 * Checks that a ParallaxNode puts each child at the node's position times the child's ratio, plus
 * its offset, in world space. The placing happens during a visit, so the tests move the node,
 * visit it once and then read positions. They also check that entries vanish with their children,
 * and that a subclass can follow another point through updateChildPositions and placeChildren.
 */
#include "engine/render/ParallaxNode.h"

#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"

using namespace engine;

namespace {

// Autoreleased objects of a test go when it ends (declared first, so it runs after the test's own
// references are gone).
struct PoolScope {
    ~PoolScope() { engine::AutoreleasePool::current().drain(); }
};

// Needed after every move and before reading a position, since children are placed during the
// visit; the drawing itself is thrown away.
void visitOnce(Node& node) {
    NullRenderer r;
    r.beginFrame({0, 0, 480, 320}, {});
    node.visit(r, AffineTransform::identity());
    r.endFrame();
}

Vec2 worldOf(const Node* n) { return n->convertToWorldSpace({}); }

// Follows a point of its own instead of its position, and only repositions when it changed.
class FollowingParallax : public ParallaxNode {
public:
    static FollowingParallax* create() {
        auto* node = new FollowingParallax();
        node->autorelease();
        return node;
    }
    // Runs on each visit but places the children only for a new follow point, so a child moved by
    // hand in between stays put.
    void updateChildPositions() override {
        ++calls;
        if (follow == last) return;
        placeChildren(follow);
        last = follow;
    }
    Vec2 follow, last;
    int calls = 0;
};

}  // namespace

TEST(ParallaxNode, ChildrenMoveByTheirRatioOfTheNodesMovement) {
    PoolScope pool;
    RefPtr<ParallaxNode> parallax = ParallaxNode::create();
    Node* near = Node::create();
    Node* far = Node::create();
    Node* plain = Node::create();
    parallax->addChild(near, 1, {1.f, 1.f}, {0.f, 0.f});
    parallax->addChild(far, 0, {0.125f, 0.5f}, {960.f, 10.f});
    // Added without a ratio, it moves fully with the node.
    parallax->addChild(plain, 2);
    ASSERT_EQ(parallax->entries().size(), 3u);

    parallax->setPosition(-800.f, -40.f);
    visitOnce(*parallax);
    EXPECT_EQ(worldOf(near), Vec2(-800.f, -40.f)) << "ratio 1 moves with the terrain";
    // x is -800 / 8 + 960 = 860. As the parent itself is at -800, the child's local x has to be
    // 1660.
    EXPECT_EQ(worldOf(far), Vec2(-100.f + 960.f, -20.f + 10.f)) << "an eighth as far, plus its offset";
    EXPECT_EQ(worldOf(plain), Vec2(-800.f, -40.f));

    // entryFor gives access to the live entry, and the changed offset takes effect at the next
    // visit.
    parallax->entryFor(far)->offset.x -= 1920.f;  // wrapped round
    visitOnce(*parallax);
    EXPECT_EQ(worldOf(far), Vec2(-100.f - 960.f, -10.f));
    EXPECT_EQ(parallax->entryFor(Node::create()), nullptr);
}

TEST(ParallaxNode, ForgetsChildrenHoweverTheyLeave) {
    PoolScope pool;
    RefPtr<ParallaxNode> parallax = ParallaxNode::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parallax->addChild(a, 0, {0.5f, 0.5f}, {});
    parallax->addChild(b, 0, {0.5f, 0.5f}, {});
    // The child leaves by its own call, not through the parallax node, and its entry must go at
    // once.
    a->removeFromParent();
    EXPECT_EQ(parallax->entries().size(), 1u);
    parallax->removeAllChildren();
    // The plain pointers hold no reference, so an entry left behind would now point to freed
    // memory in the visit below.
    AutoreleasePool::current().drain();  // a and b are gone now
    parallax->setPosition(10.f, 10.f);
    visitOnce(*parallax);  // must not touch them
    EXPECT_TRUE(parallax->entries().empty());
}

TEST(ParallaxNode, SubclassesDecideHowChildrenFollow) {
    PoolScope pool;
    RefPtr<FollowingParallax> parallax = FollowingParallax::create();
    Node* layer = Node::create();
    parallax->addChild(layer, 0, {0.25f, 0.125f}, {960.f, 0.f});
    parallax->follow = {-400.f, -80.f};
    visitOnce(*parallax);
    // The node stays at the origin, so the follow point is subtracted instead: -100 + 400 + 960 =
    // 1260 and -10 + 80 = 70.
    EXPECT_EQ(layer->position(), Vec2(-400.f * 0.25f + 400.f + 960.f, -80.f * 0.125f + 80.f));
    layer->setPosition(0.f, 0.f);
    visitOnce(*parallax);
    EXPECT_EQ(layer->position(), Vec2(0.f, 0.f)) << "unchanged follow point: left alone";
    // The second visit did call the override, which returned early.
    EXPECT_EQ(parallax->calls, 2);
}
