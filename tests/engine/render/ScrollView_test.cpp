/*
 * Drives a scroll view by hand: the tests pass touches straight to it, step time with update, and
 * read back the content offset. The fixture puts a 200 x 100 window over a 200 x 400 column in an
 * entered scene, which gives y offsets from -300 to 0. A touch is claimed before it is moved or
 * ended, and coasting, springing back and animation advance through update. Clipping is checked
 * both as recorded clip commands and as GLES pixels, and a menu inside the column gets its touches
 * by way of the view.
 */
#include "engine/render/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Autoreleased objects of a test go when it ends (declared first, so it runs after the test's own
// references are gone).
struct PoolScope {
    ~PoolScope() { engine::AutoreleasePool::current().drain(); }
};

struct ScrollFixture : ::testing::Test {
    PoolScope pool;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> content = Node::create();
    RefPtr<ScrollView> view;

    // A 200 x 100 view at (10, 20) over a 200 x 400 column.
    void SetUp() override {
        content->setContentSize({200, 400});
        view = ScrollView::create({200, 100}, content.get());
        view->setPosition(10, 20);
        view->setDirection(ScrollDirection::Vertical);
        scene->addChild(view.get());
        // No director runs here, so the fixture enters the scene itself and leaves it in TearDown.
        scene->onEnter();
    }
    void TearDown() override { scene->onExit(); }

    void run(float seconds) {
        // Rounds to whole frames: 0.1 s gives 6. Without the added half, a quotient just under a
        // whole number would lose a frame.
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) view->update(kFrame);
    }
    // Drags from `from` by `by` in `steps` moves, one per frame.
    void drag(Vec2 from, Vec2 by, int steps, bool release = true) {
        Touch t{1, from, from, from};
        // Inside a helper a failed assertion returns from the helper only; the test is marked
        // failed but goes on.
        ASSERT_TRUE(view->claimTouch(t));
        for (int i = 1; i <= steps; ++i) {
            t.previousLocation = t.location;
            // Worked out from the start point and not summed up, so the last move lands on from +
            // by.
            t.location = from + by * (float(i) / steps);
            view->touchMoved(t);
            view->update(kFrame);
        }
        if (release) view->touchEnded(t);
    }
};

}  // namespace

TEST_F(ScrollFixture, DragsAlongItsDirectionOnceBeyondTheTapThreshold) {
    view->setContentOffset({0, -150});
    Touch t{1, {50, 50}, {50, 50}, {50, 50}};
    ASSERT_TRUE(view->claimTouch(t));
    // A move of (3, 4) is 5 points long and still counts as a tap.
    t.location = {53, 54};
    view->touchMoved(t);
    EXPECT_EQ(view->contentOffset(), Vec2(0, -150)) << "a tap's wobble does not scroll";
    EXPECT_FALSE(view->isTouchMoved());
    t.location = {80, 70};
    view->touchMoved(t);
    EXPECT_TRUE(view->isTouchMoved());
    t.location = {120, 90};
    // The move that crossed the threshold scrolled nothing itself. From (80, 70) to (120, 90) the
    // finger rises 20, so -150 becomes -130, and the 40 sideways are dropped. The touch's other
    // positions stay at (50, 50) throughout, so the distance has to come from what the view
    // remembers.
    view->touchMoved(t);
    EXPECT_EQ(view->contentOffset(), Vec2(0, -130)) << "only vertical, by the finger's travel after the threshold";
    view->touchEnded(t);
    EXPECT_FALSE(view->isDragging());

    EXPECT_FALSE(view->claimTouch(Touch{2, {300, 50}, {300, 50}, {300, 50}})) << "outside the view";
}

TEST_F(ScrollFixture, BouncesBackPastAnEndOrStopsHardWhenNotBounceable) {
    view->setContentOffset({0, -300});
    // View height less column height, 100 - 400: here the column's top edge meets the view's top
    // edge.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -300));
    drag({50, 50}, {0, -60}, 10);
    EXPECT_LT(view->contentOffset().y, -300.f) << "dragged past the bottom end";
    EXPECT_GT(view->contentOffset().y, -360.f) << "with resistance";
    run(1.f);
    EXPECT_EQ(view->contentOffset(), Vec2(0, -300));
    EXPECT_FALSE(view->isScrolling());

    view->setBounceable(false);
    // The same drag as before, now without give: the offset must not leave -300 at all.
    drag({50, 50}, {0, -60}, 10);
    EXPECT_EQ(view->contentOffset(), Vec2(0, -300));
    view->setContentOffset({0, 50});
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0)) << "clamped to the top";
}

TEST_F(ScrollFixture, AFlingCoastsOnAndSettlesInsideTheRange) {
    view->setContentOffset({0, -300});
    drag({50, 20}, {0, 60}, 4);  // 15 points a frame upwards
    float atRelease = view->contentOffset().y;
    run(0.1f);
    EXPECT_GT(view->contentOffset().y, atRelease) << "keeps moving after the finger left";
    run(3.f);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_GE(view->contentOffset().y, -300.f);
    EXPECT_LE(view->contentOffset().y, 0.f);

    // A finger that stops before lifting leaves no fling.
    drag({50, 20}, {0, 30}, 3, false);
    // Six frames pass without a move before the finger lifts, which must use up the drag's speed.
    // The expected offset is clamped because the drag may have pulled past 0, from where the
    // content springs back.
    run(0.1f);
    float held = view->contentOffset().y;
    view->touchEnded(Touch{1, {50, 50}, {50, 50}, {50, 20}});
    run(0.5f);
    EXPECT_NEAR(view->contentOffset().y, std::clamp(held, -300.f, 0.f), 0.01f);
}

TEST_F(ScrollFixture, SetsItsOffsetAtOnceOrAnimatedAndLinesAShortColumnUpWithTheTop) {
    view->setContentOffset({0, -200}, true);
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
    EXPECT_TRUE(view->isScrolling());
    // One frame more than the duration, so rounding in the summed frame times cannot leave the
    // animation short of its end.
    run(ScrollView::kAnimationDuration + kFrame);
    EXPECT_EQ(view->contentOffset(), Vec2(0, -200));
    view->setContentOffset({0, -10});
    EXPECT_EQ(view->contentOffset(), Vec2(0, -10));

    // A column shorter than the view has a single resting offset, 100 - 60 = 40, so -100 is
    // brought up to it.
    content->setContentSize({200, 60});
    view->setBounceable(false);
    view->setContentOffset({0, -100});
    EXPECT_EQ(view->contentOffset(), Vec2(0, 40)) << "the column's top meets the view's top";
}

TEST_F(ScrollFixture, ClipsWhatItDrawsToItsView) {
    RefPtr<Texture> white = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "scroll-white");
    Sprite* tall = Sprite::createWithTexture(white.get());
    tall->setAnchorPoint({0, 0});
    tall->setScaleY(400.f);
    tall->setScaleX(200.f);
    content->addChild(tall);
    NullRenderer r;
    r.beginFrame({0, 0, 480, 320}, {});
    scene->visit(r, AffineTransform::identity());
    r.endFrame();
    ASSERT_EQ(r.clips().size(), 2u);
    EXPECT_TRUE(r.clips()[0].push);
    EXPECT_EQ(r.clips()[0].worldRect, Rect(10, 20, 200, 100));
    // An index into the draw commands: pushed before command 0 and popped before command 1, the
    // clip encloses the one sprite.
    EXPECT_EQ(r.clips()[0].beforeCommand, 0u);
    EXPECT_FALSE(r.clips()[1].push);
    EXPECT_EQ(r.clips()[1].beforeCommand, 1u) << "the content is drawn inside the clip";
    EXPECT_EQ(r.openClipsAtEnd(), 0u);
}

TEST_F(ScrollFixture, MenusInsideGetTapsButNotDrags) {
    RefPtr<Texture> white = Texture::createFromPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255), "scroll-item");
    int taps = 0;
    MenuItemSprite* item = MenuItemSprite::create(Sprite::createWithTexture(white.get()), nullptr, nullptr,
                                                  [&](MenuItem*) { ++taps; });
    item->setPosition(100, 50);  // world (110, 70)
    Menu* menu = Menu::create({item});
    content->addChild(menu);
    // Leaving and entering again means that whatever is set up on entry finds the menu already in
    // the tree.
    scene->onExit();
    scene->onEnter();

    Touch tap{1, {110, 70}, {110, 70}, {110, 70}};
    EXPECT_FALSE(menu->claimTouch(tap)) << "the scroll view routes touches to its menus";
    ASSERT_TRUE(view->claimTouch(tap));
    EXPECT_TRUE(item->isSelected());
    // A wobble of (2, 2) is shorter than the 5 points that still count as a tap, so the release
    // presses the item.
    tap.location = {112, 72};
    view->touchMoved(tap);
    view->touchEnded(tap);
    EXPECT_EQ(taps, 1);

    drag({110, 70}, {0, -40}, 4);
    EXPECT_EQ(taps, 1) << "a drag that began on the item does not press it";
    EXPECT_FALSE(item->isSelected());

    view->setContentOffset({0, -100});  // the item moves up to world y 170, above the view
    EXPECT_FALSE(menu->wouldClaim({110, 170})) << "scrolled out of the window";
    view->setContentOffset({0, 0});
    EXPECT_TRUE(menu->wouldClaim({110, 70}));
}

TEST_F(ScrollFixture, DrawsOnlyInsideItsViewThroughGles) {
    RF_REQUIRE_GL();
    RefPtr<Texture> white = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "scroll-gl-white");
    Sprite* tall = Sprite::createWithTexture(white.get());
    tall->setAnchorPoint({0, 0});
    // Covers world x -40 to 260 and y -30 to 270, more than the whole frame, so the black pixels
    // below can only come from the clip.
    tall->setPosition(-50, -50);
    tall->setScale(300.f);  // far larger than the frame
    content->addChild(tall);

    GlesRenderer r;
    r.setViewport(0, 0, rendertest::kGlSize, rendertest::kGlSize);
    r.beginFrame({0, 0, float(rendertest::kGlSize), float(rendertest::kGlSize)}, {0, 0, 0, 1});
    scene->visit(r, AffineTransform::identity());
    r.endFrame();
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // The view covers world x 10..210, y 20..120: rows 8..108 from the top of the 128-pixel frame.
    const Image::Rgba white4{255, 255, 255, 255}, black{0, 0, 0, 255};
    // Row 115 is world y 127 - 115 = 12, under the view's bottom at 20; row 4 is world y 123, over
    // its top at 120. The right edge at 210 lies outside the frame and is not probed.
    EXPECT_EQ(img.pixel(60, 60), white4);
    EXPECT_EQ(img.pixel(5, 60), black) << "left of the view";
    EXPECT_EQ(img.pixel(60, 115), black) << "below the view";
    EXPECT_EQ(img.pixel(60, 4), black) << "above the view";
}
