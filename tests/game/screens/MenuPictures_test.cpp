// The splash and the menu's states drawn through GLES2 offscreen with the real content at twice the
// point size. Each frame is saved as <name>.png in the test's folder (and in $RF_MENU_PICTURES_DIR when
// set, which is how docs/splash.png, docs/menu-*.png and docs/purchase.png are made) and a few tell-tale
// pixels are looked at.
#include <gtest/gtest.h>

#include "tests/support/PictureTest.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/PopUp.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/screens/MenuScene.h"
#include "game/screens/SplashScene.h"
#include "tests/game/screens/MenuSceneProbe.h"

namespace {

using testsupport::kHeightPx;

// Gives the picture tests a tap, a way to save a named frame and a colour check with a tolerance,
// on top of the offscreen drawing of the base class.
class MenuPictures : public testsupport::PictureTest {
protected:
    // Began and Ended are each followed by a frame, so the scene runs once with the finger down
    // before it is lifted.
    void tap(engine::Vec2 at) {
        engine::InputDispatcher::shared().touches(engine::TouchPhase::Began, {{1, at}});
        frames(1);
        engine::InputDispatcher::shared().touches(engine::TouchPhase::Ended, {{1, at}});
        frames(1);
    }
    engine::Image shoot(const std::string& name) { return PictureTest::shoot(name + ".png", "RF_MENU_PICTURES_DIR"); }
    // The point is given in screen points, not pixels, and the tolerance applies to each channel
    // by itself. The channels are turned into int for the message so that they print as numbers
    // and not as characters.
    static void expectColour(const engine::Image& image, engine::Vec2 point, int r, int g, int b, int tolerance = 3) {
        const engine::Image::Rgba p = at(image, point);
        EXPECT_TRUE(std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
            << "at (" << point.x << ", " << point.y << "): " << int(p.r) << "," << int(p.g) << "," << int(p.b)
            << " instead of " << r << "," << g << "," << b;
    }
};

TEST_F(MenuPictures, Splash) {
    director.runWithScene(SplashScene::scene());
    seconds(1.f);
    const engine::Image image = shoot("splash");
    // A point 4 in from the left and 4 down from the top, since y grows upwards; the background
    // has to be white there.
    expectColour(image, {4.f, ScreenPoints::height - 4.f}, 255, 255, 255);
    const engine::Image::Rgba middle = at(image, ScreenPoints::center);
    EXPECT_FALSE(middle.r == 255 && middle.g == 255 && middle.b == 255) << "the logo is drawn in the middle";
}

TEST_F(MenuPictures, MenuStatesAndAPurchase) {
    // The sheets go into the frame cache before the menu scene is built, as the menu takes its
    // sprite frames from it. The error text names what went wrong with a sheet.
    for (const char* sheet : {"cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist", "game_sheet.plist"}) {
        std::string error;
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet, &error)) << error;
    }
    GameManager* gm = GameManager::getSharedGameManager();
    gm->addCoins(52480);
    gm->setActiveLevelID(0);
    gm->setRecord(2817);
    gm->addStarsToActiveLevel({0, 1, 2, 5, 8, 13, 21, 34});
    // The second argument is the level the line has before the upgrade, so 0 and then 1 bring the
    // engine to level 2, and the single call for the tires brings them to level 1.
    gm->upgradeEngineLevel(0, 0);
    gm->upgradeEngineLevel(0, 1);
    gm->upgradeTiresLevel(0, 0);
    engine::Scene* scene = MenuScene::scene();
    ASSERT_NE(scene, nullptr);
    // The cast is unchecked and relies on the menu layer being the first child of its scene.
    auto* menu = static_cast<MenuScene*>(scene->children().front());
    director.runWithScene(scene);
    // At most 600 frames, 10 s of game time, so an intro that never ends fails at the assertion
    // below instead of looping for ever.
    for (int i = 0; i < 60 * 10 && probe(menu).getState() == MenuScene::kIntro; ++i) frames(1);
    ASSERT_EQ(probe(menu).getState(), MenuScene::kTitle);
    seconds(1.f);
    shoot("menu-title");

    // A point below the middle of the screen, where a tap counts as a tap on the vehicle or
    // landscape on show.
    const engine::Vec2 showcase{ScreenPoints::center.x, ScreenPoints::center.y - 40.f};
    menu->playCallback(nullptr);
    // Longer than the one second the header swap takes, so the picture shows the state at rest.
    seconds(1.2f);
    const engine::Image vehicle = shoot("menu-vehicle");
    // The top bar: grey 100 at opacity 150 over the dark sky, left of the header.
    const engine::Image::Rgba bar = at(vehicle, {ScreenPoints::width * 0.3f, ScreenPoints::height - 2.f});
    // Grey 100 at opacity 150 gives 100 * 150 / 255, about 59, before the sky adds its share; 55
    // leaves room for rounding. Equal red and green show that the bar brings no tint of its own.
    EXPECT_GE(bar.r, 55);
    EXPECT_EQ(bar.r, bar.g);

    tap(showcase);
    seconds(1.2f);
    ASSERT_EQ(probe(menu).getState(), MenuScene::kLandscapeSelection);
    shoot("menu-landscape");

    tap(showcase);
    seconds(1.2f);
    ASSERT_EQ(probe(menu).getState(), MenuScene::kUpgrades);
    shoot("menu-upgrades");

    // Two steps back, from the upgrades through the landscapes to the vehicles, each given time to
    // settle.
    menu->backCallback(nullptr);
    seconds(1.2f);
    menu->backCallback(nullptr);
    seconds(1.2f);
    ASSERT_EQ(probe(menu).getState(), MenuScene::kVehicleSelection);
    // The next vehicle is not owned, so the tap further down opens the purchase dialog instead of
    // moving on to the landscapes.
    menu->nextCar();
    for (int i = 0; i < 600 && probe(menu).isChangingVehicle(); ++i) frames(1);
    seconds(0.6f);
    tap(showcase);
    // Lets the dialog slide in fully before it is photographed.
    seconds(0.5f);
    ASSERT_NE(probe(menu).getOpenDialog(), nullptr);
    shoot("purchase");
}

}  // namespace
