// The four screens drawn through GLES2 offscreen with the real content at twice the point size, each
// pushed over a plain scene as the menu pushes it. Each frame is saved as screen-<name>.png in the test's
// folder (and in $RF_SCREEN_PICTURES_DIR when set, which is how docs/screen-*.png are made) and its
// tell-tale pixels are looked at.
#include <gtest/gtest.h>

#include "tests/support/PictureTest.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ScrollView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/ScreenPoints.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/screens/AboutScene.h"
#include "game/screens/AchiScene.h"
#include "game/screens/DriverScene.h"
#include "game/screens/ShopScene.h"

namespace {

using testsupport::kHeightPx;

// Each test fills in the shared game state, opens one screen over a plain coloured scene, takes
// its picture and checks a few pixels against expected grey levels. The state has to be set before
// open(), so that the screen is built from it. The pixel points come from the screen size or from
// the list view's own rectangle, so they follow the layout.
class ScreenPictures : public testsupport::PictureTest {
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it is tested
    // for here before any sheet is loaded or scene run.
    void SetUp() override {
        PictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(loadSheets({"game_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist"}));
        engine::Scene* below = engine::Scene::create();
        // This colour is deliberately checkable: its red 96 and green 140 lie too far apart to
        // pass as any grey, so a spot where only this layer shows fails expectGrey.
        below->addChild(engine::ColorLayer::create({96, 140, 176, 255}));
        director.runWithScene(below);
        frames(1);
    }
    // Returns the scene's first child as the wanted screen type, or null when the scene is null or
    // that child is of another type; callers assert on the result. EXPECT is used because ASSERT
    // macros need a function returning void.
    template <class Screen>
    Screen* open(engine::Scene* scene) {
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        auto* layer = dynamic_cast<Screen*>(scene->children().front());
        director.pushScene(engine::TransitionFade::create(1.f, scene));
        // The fade lasts one second, which is 60 frames at 1/60 s; 70 leaves ten to spare, so the
        // picture shows the finished screen and not a blend.
        frames(70);
        return layer;
    }
    engine::Image shoot(const std::string& name) {
        return PictureTest::shoot("screen-" + name + ".png", "RF_SCREEN_PICTURES_DIR");
    }
    // Each channel may be off by 2, so level 50 accepts 48 to 52. The int casts make the channels
    // print as numbers even if their type is a character type.
    static void expectGrey(const engine::Image& image, engine::Vec2 point, int level) {
        const engine::Image::Rgba p = at(image, point);
        EXPECT_TRUE(std::abs(p.r - level) <= 2 && std::abs(p.g - level) <= 2 && std::abs(p.b - level) <= 2)
            << "at (" << point.x << ", " << point.y << "): " << int(p.r) << "," << int(p.g) << "," << int(p.b)
            << " instead of grey " << level;
    }
    // A point just under the top edge of a list's view, x points in from its left edge.
    static engine::Vec2 underTopOf(const engine::ScrollView* list, float x) {
        // World y grows upwards, so the top edge is origin plus height. A view at (100, 20) that
        // is 250 high gives (103, 268) for x = 3.
        const engine::Rect r = list->viewRectInWorld();
        return {r.origin.x + x, r.origin.y + r.size.height - 2.f};
    }
};

TEST_F(ScreenPictures, Achievements) {
    GameManager* gm = GameManager::getSharedGameManager();
    const auto keys = gm->getAllAchievementKeysInOrder();
    // Completes a run of two and a separate one, leaving a gap between them; the size check skips
    // an index past the end of a shorter list.
    for (size_t i : {0u, 1u, 4u})
        if (i < keys.size()) gm->completeAchievement(keys[i]);
    AchiScene* screen = open<AchiScene>(AchiScene::scene());
    ASSERT_NE(screen, nullptr);
    const engine::Image image = shoot("achievements");
    const float H = static_cast<float>(ScreenPoints::height);
    expectGrey(image, {3.f, H - 2.f}, 50);                                        // title bar
    expectGrey(image, {static_cast<float>(ScreenPoints::width) - 1.f, 1.f}, 50);  // tab column
    expectGrey(image, underTopOf(screen->getList(1), 3.f), 18);                   // first row
}

TEST_F(ScreenPictures, DriverProfile) {
    GameManager* gm = GameManager::getSharedGameManager();
    gm->a_updateOverallCoins(48210);
    gm->a_updateOverallDistance(73544);
    // The sum is 18,751,000 milliseconds, or 5 h 12 min 31 s.
    gm->a_updateOverallPlayTime(5 * 3600000ull + 12 * 60000ull + 31000ull);
    gm->a_updateOverallFlyTime(754);
    for (int i = 0; i < 9; ++i) gm->a_updateOverallUpgrades();
    gm->setVehicleUnlocked(1);
    gm->setVehicleUnlocked(4);
    gm->addStarsToActiveLevel({1, 2, 3, 10, 20, 30, 40});
    const auto keys = gm->getAllAchievementKeysInOrder();
    for (size_t i = 0; i < keys.size() && i < 5; ++i) gm->completeAchievement(keys[i]);
    DriverScene* screen = open<DriverScene>(DriverScene::scene());
    ASSERT_NE(screen, nullptr);
    const engine::Image image = shoot("driver");
    const float H = static_cast<float>(ScreenPoints::height);
    expectGrey(image, {ScreenPoints::width * 0.3f, H - 2.f}, 50);
    // One point in must still be the edge's 50 and five points in already the darker 18, so the
    // two checks together bound the edge's width.
    expectGrey(image, underTopOf(screen->getList(), 1.f), 50);  // the panel's edge
    expectGrey(image, underTopOf(screen->getList(), 5.f), 18);
}

TEST_F(ScreenPictures, Credits) {
    AboutScene* screen = open<AboutScene>(AboutScene::scene());
    ASSERT_NE(screen, nullptr);
    const engine::Image image = shoot("credits");
    const float H = static_cast<float>(ScreenPoints::height);
    expectGrey(image, {ScreenPoints::width * 0.25f, H - 2.f}, 50);
    // The bottom left corner, clear of the title bar, has a grey of its own, 36.
    expectGrey(image, {4.f, 4.f}, 36);
}

TEST_F(ScreenPictures, Shop) {
    // The coins are added before the shop is opened, so its scene is created with that balance in
    // place.
    GameManager::getSharedGameManager()->addCoins(3250);
    ShopScene* screen = open<ShopScene>(ShopScene::scene());
    ASSERT_NE(screen, nullptr);
    const engine::Image image = shoot("shop");
    const float H = static_cast<float>(ScreenPoints::height);
    expectGrey(image, {ScreenPoints::width * 0.3f, H - 2.f}, 50);
    expectGrey(image, underTopOf(screen->getScrollView(), 2.f), 18);
    expectGrey(image, {4.f, 4.f}, 36);
}

}  // namespace
