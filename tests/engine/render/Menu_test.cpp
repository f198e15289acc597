/*
 * Feeds touches straight into a Menu that sits in a running Scene, and checks which picture each
 * item shows and whether its callback fires. The fixture enters the scene before each test because
 * a menu claims touches only while it runs, and its items push themselves into one shared list
 * when activated. A touch goes through claimTouch first, then any moves, then an end or a cancel.
 * Other tests draw the same tree to check opacity, or look at layout, shared pictures and a
 * callback that removes its own menu.
 */
#include "engine/render/Menu.h"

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

// The first point fills both middle fields; calls that follow a press pass the press point as
// start.
Touch at(Vec2 p, Vec2 start) { return Touch{1, p, p, start}; }
Touch at(Vec2 p) { return at(p, p); }

// Autoreleased objects of a test go when it ends (declared first, so it runs after the test's own
// references are gone).
struct PoolScope {
    ~PoolScope() { engine::AutoreleasePool::current().drain(); }
};

struct MenuFixture : ::testing::Test {
    PoolScope pool;
    // Opaque white, four bytes a pixel, so a drawn colour or alpha differs from 255 only through
    // the opacity under test.
    RefPtr<Texture> texture = Texture::createFromPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255), "menu-white");
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Menu> menu = Menu::create();
    std::vector<MenuItem*> activated;

    Sprite* picture() { return Sprite::createWithTexture(texture.get()); }

    // A 40 x 20 item centred at `centre` (its anchor is its middle).
    MenuItemSprite* addItem(Vec2 centre, bool withDisabled = true) {
        // Each picture() call makes a new sprite, so the tests can tell the three states apart by
        // pointer.
        MenuItemSprite* item = MenuItemSprite::create(picture(), picture(), withDisabled ? picture() : nullptr,
                                                      [this](MenuItem* i) { activated.push_back(i); });
        item->setPosition(centre);
        menu->addItem(item);
        return item;
    }

    void SetUp() override {
        scene->addChild(menu.get());
        // The menu is already a child here, so entering the scene sets it running too.
        scene->onEnter();
    }
    void TearDown() override { scene->onExit(); }
};

}  // namespace

TEST_F(MenuFixture, PressShowsPressedPictureAndReleaseOnTheItemActivatesIt) {
    MenuItemSprite* item = addItem({100, 100});
    EXPECT_EQ(item->contentSize(), Size(40, 20));
    EXPECT_EQ(item->visibleImage(), item->normalImage());

    // 10 right of the centre and 5 above it, inside the half extents of 20 and 10.
    ASSERT_TRUE(menu->claimTouch(at({110, 105})));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->visibleImage(), item->pressedImage());
    EXPECT_FALSE(item->normalImage()->isVisible());
    // Released at another point than the press, but still on the item: 15 right and 5 below the
    // centre.
    menu->touchEnded(at({115, 95}, {110, 105}));
    EXPECT_EQ(activated, std::vector<MenuItem*>{item});
    EXPECT_EQ(item->visibleImage(), item->normalImage());
    EXPECT_FALSE(menu->isTracking());
}

TEST_F(MenuFixture, ReleaseOffTheItemOrCancelDoesNotActivate) {
    MenuItemSprite* item = addItem({100, 100});
    ASSERT_TRUE(menu->claimTouch(at({100, 100})));
    // 100 points off the centre unselects the item, yet the menu goes on tracking, so moving back
    // selects it again.
    menu->touchMoved(at({200, 100}, {100, 100}));
    EXPECT_FALSE(item->isSelected()) << "the press follows the finger";
    menu->touchMoved(at({101, 101}, {100, 100}));
    EXPECT_TRUE(item->isSelected());
    // No move comes before this release, so the item is still selected; the release point alone
    // must prevent the activation.
    menu->touchEnded(at({200, 200}, {100, 100}));
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(item->visibleImage(), item->normalImage());

    // A second claim also shows that the first touch was let go. The cancel comes right over the
    // item and still must not activate it.
    ASSERT_TRUE(menu->claimTouch(at({100, 100})));
    menu->touchCancelled(at({100, 100}));
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->visibleImage(), item->normalImage());
}

TEST_F(MenuFixture, ClaimsOnlyTouchesOnEnabledShownItems) {
    MenuItemSprite* item = addItem({100, 100});
    MenuItemSprite* second = addItem({300, 100}, false);
    // The items cover x 80 to 120 and 280 to 320.
    EXPECT_FALSE(menu->claimTouch(at({200, 100}))) << "between items";

    item->setEnabled(false);
    EXPECT_EQ(item->visibleImage(), item->disabledImage());
    EXPECT_FALSE(menu->claimTouch(at({100, 100})));
    second->setEnabled(false);
    EXPECT_EQ(second->visibleImage(), second->normalImage()) << "no disabled picture: the normal one shows";
    second->activate();
    EXPECT_TRUE(activated.empty()) << "a disabled item never calls back";
    // Enabled again, so that the refusals below come from the menu and the scene, not from the
    // item.
    item->setEnabled(true);

    menu->setEnabled(false);
    EXPECT_FALSE(menu->claimTouch(at({100, 100})));
    menu->setEnabled(true);
    scene->setVisible(false);
    EXPECT_FALSE(menu->claimTouch(at({100, 100}))) << "hidden ancestor";
    scene->setVisible(true);
    // At scale 0 the whole menu falls on (0, 0), so a touch there is the one that might be taken
    // for a hit.
    menu->setScale(0.f);
    EXPECT_FALSE(menu->claimTouch(at({0, 0}))) << "scaled to nothing";
    menu->setScale(2.f);
    // The scaled item covers x 160 to 240 and y 180 to 220; without the scale it would end at x
    // 120 and miss this touch.
    EXPECT_TRUE(menu->claimTouch(at({235, 210}))) << "item at (200, 200), 80 x 40 once scaled";
    // Ends the tracking, so the next refusal can only come from the scene having exited.
    menu->touchCancelled(at({}));
    scene->onExit();
    EXPECT_FALSE(menu->claimTouch(at({200, 200}))) << "not running";
    // Entered again to pair with the onExit in TearDown.
    scene->onEnter();
}

TEST_F(MenuFixture, OneSpriteAsNormalAndPressedPictureStaysShownWhenPressed) {
    Sprite* flag = picture();
    // Hiding the normal picture on a press would hide the pressed one as well, since both are one
    // sprite, which must also be added as a child just once.
    MenuItemSprite* item = MenuItemSprite::create(flag, flag, nullptr, {});
    item->setPosition(50, 50);
    menu->addItem(item);
    EXPECT_EQ(item->childrenCount(), 1u);
    ASSERT_TRUE(menu->claimTouch(at({50, 50})));
    EXPECT_TRUE(flag->isVisible());
    menu->touchEnded(at({50, 50}));
    item->setPressedImage(nullptr);
    EXPECT_EQ(flag->parent(), item) << "still the normal picture";
}

TEST_F(MenuFixture, OpacityCascadesFromTheMenuToThePictures) {
    addItem({100, 100});
    menu->setOpacity(128);
    NullRenderer r;
    r.beginFrame({0, 0, 480, 320}, {});
    scene->visit(r, AffineTransform::identity());
    r.endFrame();
    // Without a command the loop below would pass with nothing checked.
    ASSERT_FALSE(r.commands().empty());
    for (const DrawCommand& c : r.commands())
        for (const Vertex& v : c.vertices) EXPECT_EQ(v.color.a, 128);
}

TEST_F(MenuFixture, HalfOpaqueMenuShowsItsItemHalfBlendedThroughGles) {
    RF_REQUIRE_GL();
    addItem({64, 64});
    menu->setOpacity(128);
    GlesRenderer r;
    r.setViewport(0, 0, rendertest::kGlSize, rendertest::kGlSize);
    r.beginFrame({0, 0, float(rendertest::kGlSize), float(rendertest::kGlSize)}, {0, 0, 0, 1});
    scene->visit(r, AffineTransform::identity());
    r.endFrame();
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    Image::Rgba inside = img.pixel(64, 64);
    // White at 128/255 over black gives about 128; the tolerance covers rounding in the blend.
    EXPECT_NEAR(inside.r, 128, 2);
    EXPECT_NEAR(inside.g, 128, 2);
    EXPECT_EQ(img.pixel(64, 90), (Image::Rgba{0, 0, 0, 255})) << "below the 20-point item";
}

TEST_F(MenuFixture, CallbackMayRemoveItsItemAndTheMenu) {
    // Drops the item, the menu and the fixture's own reference while touchEnded is still running.
    MenuItemSprite* item = MenuItemSprite::create(picture(), nullptr, nullptr, [this](MenuItem* i) {
        i->removeFromParent();
        menu->removeFromParent();
        menu.reset();
    });
    item->setPosition(100, 100);
    menu->addItem(item);
    // The callback resets menu, so the calls go through a plain pointer that holds no reference.
    Menu* raw = menu.get();
    ASSERT_TRUE(raw->claimTouch(at({100, 100})));
    raw->touchEnded(at({100, 100}));
    EXPECT_EQ(scene->childrenCount(), 0u);
}

TEST_F(MenuFixture, AlignsItemsInAColumnAndARow) {
    MenuItemSprite* a = addItem({});
    MenuItemSprite* b = addItem({});
    // Two heights of 20 and a gap of 10 make 50, centred on the menu's origin: the first item's
    // centre is at 25 - 10 = 15, the second's at -15.
    menu->alignItemsVertically(10.f);
    EXPECT_EQ(a->position(), Vec2(0.f, 15.f));
    EXPECT_EQ(b->position(), Vec2(0.f, -15.f));
    menu->alignItemsHorizontally(0.f);
    EXPECT_EQ(a->position(), Vec2(-20.f, 0.f));
    EXPECT_EQ(b->position(), Vec2(20.f, 0.f));
}

TEST(MenuItemSprite, NeedsANormalPicture) {
    // A plain TEST has no fixture, so the pool is drained from here.
    PoolScope pool;
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr, nullptr, {}), nullptr);
    // An unknown frame or file leaves no normal picture, so creation fails as it does for null.
    EXPECT_EQ(MenuItemSprite::createWithSpriteFrameNames("no_such_frame.png", ""), nullptr);
    EXPECT_EQ(MenuItemSprite::createWithImages("no_such_image.png", ""), nullptr);
}
