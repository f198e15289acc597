// The HUD: counters over the totals owned, their placement beside the icons, the clock's text, the
// praise for a jump, one pulse for a burst of updates, and what is left after the HUD is stripped.
#include "game/overlays/UiLayer.h"

#include "engine/render/Label.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "tests/game/overlays/OverlayFixture.h"

namespace overlaytest {
namespace {

class UiLayerTest : public OverlayTest {
protected:
    UiLayer* runHud() {
        engine::Layer* level = runLayer();
        UiLayer* hud = UiLayer::create();
        EXPECT_NE(hud, nullptr);
        if (hud) level->addChild(hud, 2);
        return hud;
    }
    static float leftEdge(const engine::Node* n) { return n->boundingBox().minX(); }
    static float rightEdge(const engine::Node* n) { return n->boundingBox().maxX(); }
};

TEST_F(UiLayerTest, ClockTextWrapsMinutesAtAnHour) {
    UiLayer* hud = runHud();
    ASSERT_NE(hud, nullptr);
    const std::pair<int, const char*> cases[] = {{40, "0:40"}, {5, "0:05"}, {75, "1:15"}, {0, "0:00"}, {3600, "0:00"}};
    for (auto [secondsLeft, text] : cases) {
        hud->updateTimeLabel(secondsLeft);
        EXPECT_EQ(hud->getTimeLabel()->string(), text) << secondsLeft;
    }
}

TEST_F(UiLayerTest, CountersShowTotalsOwnedAndStayBesideTheirIcons) {
    gm().addCoins(1200);
    gm().addStarsToActiveLevel({0, 1, 2, 3, 4, 5, 6});
    UiLayer* hud = runHud();
    ASSERT_NE(hud, nullptr);
    hud->initCoinsAtStart();
    hud->initStarsAtStart();
    EXPECT_EQ(hud->getCoinLabel()->string(), "1200");
    EXPECT_EQ(hud->getStarLabel()->string(), "7/100");

    hud->updateCoinLabel(30);
    hud->updateStarLabel(3);
    EXPECT_EQ(hud->getCoinLabel()->string(), "1230") << "coins owned, not those of the run";
    EXPECT_EQ(hud->getStarLabel()->string(), "10/100");

    // The near edge (at the resting scale) keeps its gap of 0.01 W to the icon while the text grows.
    const float gap = 0.01f * ScreenPoints::width;
    for (long coins : {30L, 123456789L}) {
        hud->updateCoinLabel(coins);
        hud->getCoinLabel()->setScale(0.65f);
        EXPECT_NEAR(leftEdge(hud->getCoinLabel()), rightEdge(hud->getCoinIcon()) + gap, 1e-3) << coins;
    }
    for (int m : {5, 12345}) {
        hud->updateMultiplierLabel(m);
        hud->getMultiplierLabel()->setScale(0.65f);
        EXPECT_EQ(hud->getMultiplierLabel()->string(), std::to_string(m) + "x");
        EXPECT_NEAR(rightEdge(hud->getMultiplierLabel()), leftEdge(hud->getMultiplierIcon()) - gap + 5.f, 1e-3);
        EXPECT_EQ(hud->getCentreLabel()->string(), "x" + std::to_string(m));
    }
    // At the top of a pulse the counters grow away from their icons, never over them.
    hud->updateCoinLabel(123456);
    hud->updateMultiplierLabel(265);
    for (engine::Label* label : {hud->getCoinLabel(), hud->getMultiplierLabel()}) label->setScale(0.85f);
    EXPECT_NEAR(leftEdge(hud->getCoinLabel()), rightEdge(hud->getCoinIcon()) + gap, 1e-3);
    EXPECT_NEAR(rightEdge(hud->getMultiplierLabel()), leftEdge(hud->getMultiplierIcon()) - gap + 5.f, 1e-3);
    hud->updateDistLabel(1520);
    EXPECT_EQ(hud->getDistLabel()->string(), "1520m");
    EXPECT_FLOAT_EQ(hud->getDistLabel()->position().x, ScreenPoints::bm.x);
}

TEST_F(UiLayerTest, JumpPraiseFollowsTheBonus) {
    UiLayer* hud = runHud();
    ASSERT_NE(hud, nullptr);
    hud->setAirTimeLabelVisibility(true);
    const std::pair<long, const char*> cases[] = {
        {99, "good"}, {100, "great"}, {299, "great"}, {300, "super"}, {500, "awesome"}};
    for (auto [bonus, key] : cases) {
        hud->updateAirTimeLabel(bonus);
        EXPECT_EQ(hud->getAirBonusLabel()->string(), "+" + std::to_string(bonus));
        EXPECT_EQ(hud->getAirPraiseLabel()->string(), phrase(key)) << bonus;
        EXPECT_NE(hud->getAirPraiseLabel()->string(), key) << "the English text, not the key";
    }
    EXPECT_TRUE(playedEffect("sounds/coin.ogg"));
    // Landing fades both away; the next take-off starts them blank and opaque.
    hud->setAirTimeLabelVisibility(false);
    seconds(0.6f);
    EXPECT_EQ(hud->getAirPraiseLabel()->opacity(), 0);
    hud->setAirTimeLabelVisibility(true);
    EXPECT_EQ(hud->getAirPraiseLabel()->string(), "");
    EXPECT_EQ(hud->getAirPraiseLabel()->opacity(), 255);
}

TEST_F(UiLayerTest, ABurstOfPickupsGivesOnePulseWithTheExactFinalText) {
    UiLayer* hud = runHud();
    ASSERT_NE(hud, nullptr);
    hud->initCoinsAtStart();
    engine::Label* coins = hud->getCoinLabel();
    float highest = 0.f;
    for (long run : {1L, 2L, 3L}) {  // 0.05 s apart
        hud->updateCoinLabel(run);
        for (int i = 0; i < 3; ++i) {
            frames(1);
            highest = std::max(highest, coins->scale());
        }
    }
    EXPECT_EQ(coins->string(), "3");
    EXPECT_GT(highest, 0.8f);
    // One pulse of 0.15 s has ended; a pulse restarted by the later pickups would still be running.
    frames(1);
    EXPECT_EQ(coins->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(coins->scale(), 0.65f);
}

TEST_F(UiLayerTest, PauseButtonDoesNothingOutsideALevel) {
    runLayer();
    engine::RefPtr<UiLayer> hud(UiLayer::create());
    ASSERT_TRUE(hud);
    hud->pauseCallback(nullptr);
    EXPECT_TRUE(hud->getPauseItem()->isEnabled());
    EXPECT_FALSE(hud->isGamePaused());
    EXPECT_FALSE(gm().getIsPaused());
}

TEST_F(UiLayerTest, StrippedHudKeepsVignetteAndIgnoresLateUpdates) {
    UiLayer* hud = runHud();
    ASSERT_NE(hud, nullptr);
    const size_t batchBefore = hud->getHudBatch()->childrenCount();
    hud->hideUI();
    for (engine::Node* n :
         std::initializer_list<engine::Node*>{hud->getCoinLabel(), hud->getTimeLabel(), hud->getDistLabel(),
                                              hud->getCoinIcon(), hud->getBigClock(), hud->getAirPraiseLabel()})
        EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(hud->getHudBatch()->childrenCount(), batchBefore - 5) << "only the vignette stays";
    EXPECT_FALSE(hud->getPauseItem()->isVisible());
    EXPECT_FALSE(hud->getPauseItem()->isEnabled());

    // The level keeps calling for a moment after the run ends.
    hud->updateCoinLabel(5);
    hud->updateTimeLabel(3);
    hud->showRemindClock();
    hud->updateAirTimeLabel(150);
    frames(30);
    size_t labelDraws = 0;
    for (const engine::DrawCommand& c : renderer.commands())
        labelDraws += c.texture == hud->getCoinLabel()->font()->page(0);
    EXPECT_EQ(labelDraws, 0u);
}

// Whether or not the HUD was stripped, it lets go of every node it held, once and only once: whoever
// still holds one afterwards is its only owner.
TEST_F(UiLayerTest, DestroyedHudLeavesItsNodesToTheirOtherOwners) {
    runLayer();
    for (bool stripped : {false, true}) {
        engine::RefPtr<UiLayer> hud(UiLayer::create());
        ASSERT_TRUE(hud);
        engine::AutoreleasePool::current().drain();
        if (stripped) hud->hideUI();
        std::vector<engine::RefPtr<engine::Node>> kept;
        for (engine::Node* n :
             std::initializer_list<engine::Node*>{hud->getCoinLabel(), hud->getCentreLabel(), hud->getAirPraiseLabel(),
                                                  hud->getCoinIcon(), hud->getMultiplierIcon()})
            kept.emplace_back(n);
        hud.reset();
        for (const auto& n : kept) {
            EXPECT_EQ(n->referenceCount(), 1u) << "stripped " << stripped;
            EXPECT_EQ(n->parent(), nullptr) << "stripped " << stripped;
        }
    }
}

}  // namespace
}  // namespace overlaytest
