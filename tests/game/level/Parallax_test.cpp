// The background follows the camera by its ratios, and the level wraps each copy round as it scrolls
// out of view.
#include "tests/game/level/LevelTestSupport.h"

#include "game/level/ParallaxNode.h"

namespace leveltest {
namespace {

TEST(ParallaxNodeTest, ChildrenFollowThePointByTheirRatiosAndOffsets) {
    engine::RefPtr<ParallaxNode> node(ParallaxNode::create());
    engine::RefPtr<engine::Node> root(engine::Node::create());
    root->addChild(node.get());
    engine::Node* terrainLike = engine::Node::create();
    engine::Node* far = engine::Node::create();
    node->addChild(terrainLike, 1, {1.f, 1.f}, {0.f, 0.f});
    node->addChild(far, 0, {0.125f, 0.125f}, {960.f, 0.f});
    engine::NullRenderer renderer;
    auto visit = [&](engine::Vec2 follow) {
        node->setFollowPoint(follow);
        renderer.beginFrame({0, 0, 480, 320}, {});
        root->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    };
    visit({-800.f, -160.f});
    // Seen from the game layer a child sits at follow * ratio + offset; the game layer itself already
    // moves by the follow point, so the child's own position is that minus the follow point.
    EXPECT_EQ(terrainLike->position(), (engine::Vec2{0.f, 0.f})) << "ratio 1 stays fixed on the terrain";
    EXPECT_EQ(far->position(), (engine::Vec2{-800.f * 0.125f + 800.f + 960.f, -160.f * 0.125f + 160.f}));
    node->incrementOffset({-1920.f, 0.f}, far);
    visit({-800.f, -160.f});
    EXPECT_FLOAT_EQ(far->position().x, -800.f * 0.125f + 800.f - 960.f) << "an offset change shows at once";
    node->incrementOffset({5.f, 5.f}, root.get());  // not a child: nothing happens
    visit({-800.f, -160.f});
    EXPECT_FLOAT_EQ(far->position().x, -800.f * 0.125f + 800.f - 960.f);
}

using BackgroundWrap = LevelTest;

TEST_F(BackgroundWrap, CopiesThatScrollOutOfViewJumpToTheOtherSide) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->getBackgroundLayers().size(), 8u);
    auto shownX = [&](const engine::Layer* layer) {
        return run->getParallaxNode()->convertToWorldSpace(layer->position()).x / run->getGameLayer()->scale();
    };
    // Far to the right, every copy of each level is wrapped back into [-980, 940] within a few frames,
    // and the two copies of a level lie 960 points apart.
    placeAtDistance(*run->getVehicle(), 300);
    frames(8);
    const auto& layers = run->getBackgroundLayers();
    for (size_t i = 0; i < layers.size(); ++i) {
        EXPECT_GE(shownX(layers[i]), -980.f) << "layer " << i;
        EXPECT_LE(shownX(layers[i]), 940.f) << "layer " << i;
    }
    for (size_t i = 0; i < layers.size(); i += 2)
        EXPECT_NEAR(std::abs(shownX(layers[i]) - shownX(layers[i + 1])), 960.f, 0.5f) << "level " << i / 2 + 1;
}

}  // namespace
}  // namespace leveltest
