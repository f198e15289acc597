// The overlays drawn through GLES2 offscreen with the real content at twice the point size, over a plain
// background: the HUD (with a toast), the pause overlay, the summary and a pop-up. Each frame is saved as
// overlay-<name>.png in the test's folder (and in $RF_OVERLAY_PICTURES_DIR when set, which is how
// docs/overlay-*.png are made) and its tell-tale pixels are looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/AchievementLayer.h"
#include "game/overlays/EndGameLayer.h"
#include "game/overlays/PauseLayer.h"
#include "game/overlays/PopUp.h"
#include "game/overlays/UiLayer.h"
#include "game/progress/GameManager.h"
#include "tests/support/PictureTest.h"

namespace {

using testsupport::kHeightPx;
const engine::Color4B kBackground{96, 140, 176, 255};

class OverlayPictures : public testsupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(loadSheets({"game_sheet.plist", "menu_2_sheet.plist"}));
        GameManager* gm = GameManager::getSharedGameManager();
        gm->addCoins(1200);
        gm->addStarsToActiveLevel({0, 1, 2, 5, 8, 13, 21});

        // A plain background and a layer standing in for the level, which owns the HUD.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::ColorLayer::create(kBackground), -1);
        level = engine::Layer::create();
        scene->addChild(level, 0);
        hud = UiLayer::create();
        ASSERT_NE(hud, nullptr);
        level->addChild(hud, 2);
        toasts = AchievementLayer::create();
        ASSERT_NE(toasts, nullptr);
        hud->addChild(toasts, 2);
        director.runWithScene(scene);
        frames(1);
        hud->initCoinsAtStart();
        hud->initStarsAtStart();
        hud->showInfo();
    }
    engine::Image shoot(const std::string& name) {
        return PictureTest::shoot("overlay-" + name + ".png", "RF_OVERLAY_PICTURES_DIR");
    }
    static bool isGrey(engine::Image::Rgba p, int level) {
        return std::abs(p.r - level) <= 2 && std::abs(p.g - level) <= 2 && std::abs(p.b - level) <= 2;
    }
    void duringARun() {
        hud->updateTimeLabel(32);
        hud->updateCoinLabel(85);
        hud->updateStarLabel(1);
        hud->updateDistLabel(812);
        hud->updateMultiplierLabel(5);
        hud->setAirTimeLabelVisibility(true);
        hud->updateAirTimeLabel(150);
    }

    engine::Layer* level = nullptr;
    UiLayer* hud = nullptr;
    AchievementLayer* toasts = nullptr;
};

TEST_F(OverlayPictures, HudWithAToast) {
    duringARun();
    toasts->addNewKey("a_fly_time_5sec");
    seconds(1.2f);
    const engine::Image image = shoot("hud");
    // The vignette darkens the corners and leaves the middle as it is.
    const engine::Image::Rgba middle = at(image, {ScreenPoints::center.x, ScreenPoints::center.y - 60.f});
    const engine::Image::Rgba corner = at(image, {3.f, 3.f});
    EXPECT_NEAR(middle.b, kBackground.b, 12);
    EXPECT_LT(corner.b + 20, middle.b);
    // The toast's box hangs from the top edge, dark with its light border.
    const engine::Vec2 box = toasts->getBox()->convertToWorldSpace({4.f, 4.f});
    EXPECT_TRUE(isGrey(at(image, box), 25)) << int(at(image, box).r);
}

TEST_F(OverlayPictures, PauseOverlay) {
    duringARun();
    seconds(1.f);
    hud->pauseCallback(nullptr);
    seconds(0.5f);
    ASSERT_TRUE(hud->isGamePaused());
    const engine::Image image = shoot("pause");
    const engine::Vec2 c = ScreenPoints::center;
    EXPECT_TRUE(isGrey(at(image, {c.x, c.y - 55.f}), 25)) << "the panel";
    EXPECT_TRUE(isGrey(at(image, {c.x, c.y + 59.f}), 75)) << "its top border";
    const engine::Image::Rgba dimmed = at(image, {c.x, 40.f});
    EXPECT_LT(dimmed.b, kBackground.b * 3 / 4) << "the screen behind is dimmed";
}

TEST_F(OverlayPictures, Summary) {
    duringARun();
    seconds(0.5f);
    GameManager::getSharedGameManager()->setActiveLevelID(0);
    hud->showEndGame(1520, 345, 3, 1, true, true, 30000);
    seconds(4.f);
    const engine::Image image = shoot("summary");
    EXPECT_LT(at(image, ScreenPoints::center).b, kBackground.b * 3 / 4) << "slid up over the screen";
    // The lines are drawn in white text across the middle of the screen.
    int bright = 0;
    const EndGameLayer* summary = hud->getEndGameLayer();
    const float y = summary->getCoinsLine()->position().y;
    for (float x = 100.f; x < 380.f; x += 0.5f) bright += at(image, {x, y}).r > 200;
    EXPECT_GT(bright, 20);
}

TEST_F(OverlayPictures, PopUpOverTheSummary) {
    GameManager::getSharedGameManager()->setActiveLevelID(0);
    hud->showEndGame(1520, 345, 3, 1, false, false, 30000);
    seconds(3.6f);
    EndGameLayer* summary = hud->getEndGameLayer();
    summary->shareCallback(nullptr);
    seconds(0.3f);
    PopUp* popUp = nullptr;
    for (engine::Node* child : summary->children())
        if (auto* p = dynamic_cast<PopUp*>(child)) popUp = p;
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->isFullyVisible());
    const engine::Image image = shoot("popup");
    const engine::Vec2 corner = popUp->getBox()->convertToWorldSpace({4.f, 4.f});
    EXPECT_TRUE(isGrey(at(image, corner), 25));
    const engine::Vec2 border = popUp->getBox()->convertToWorldSpace({0.5f, 30.f});
    EXPECT_TRUE(isGrey(at(image, border), 75));
}

}  // namespace
