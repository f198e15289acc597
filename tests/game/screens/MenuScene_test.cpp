/*
 * Plays the real menu headless, frame by frame, through touches, the back key and direct calls of
 * its callbacks, and reads the outcome through the probe and the progress store. The tests follow
 * the menu from the intro to the title, then to the choice of vehicle, of landscape and the
 * upgrades, and back. Others cover purchases, achievement payments, and changes reported by the
 * application layer, which the menu picks up on its next frame. Animations run on game time, so
 * each step waits long enough for input to return or for an element to settle before the next one.
 */
#include <box2d/box2d.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "game/overlays/AchievementLayer.h"
#include "game/scene/WorldUnits.h"
#include "game/screens/LandscapeStrip.h"
#include "game/vehicles/Vehicle.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace menutest {
namespace {

// Body positions are in metres, so the middle of the screen below is converted to metres as well
// and the two can be compared directly.
float chassisX(MenuScene* m, int id) { return probe(m).getVehicle(id)->getBody()->GetPosition().x; }
float middle() { return ScreenPoints::center.x / world_units::kPointsPerMetre; }

TEST_F(MenuTest, IntroDrivesTheFirstVehicleToTheMiddleThenShowsTheTitle) {
    MenuScene* m = startMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isTouchEnabled() && m->isBackKeyEnabled()) << "input is on during the intro";
    const float start = chassisX(m, 0);
    ASSERT_LT(start, middle()) << "the showcase scene starts the jeep left of the middle";
    // Vehicle 0 is the one that drives in; the others are switched off in the physics world until
    // they are chosen.
    for (int id = 1; id < MenuScene::kVehicleCount; ++id)
        EXPECT_FALSE(probe(m).getVehicle(id)->getBody()->IsEnabled()) << id;

    // 1.5 s stays short of the 2 s delay. The tolerance of 0.2 m lets the body move a little
    // without counting as driving.
    seconds(1.5f);
    EXPECT_NEAR(chassisX(m, 0), start, 0.2f) << "nothing drives before the 2 s delay";
    // Counted as a difference, because sounds played earlier in the test are in the same log.
    const size_t clicksBefore = clicks();
    engine::InputDispatcher::shared().backKey();
    frames(1);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(probe(m).getState(), MenuScene::kIntro) << "the back key in the intro only clicks";
    EXPECT_EQ(probe(m).getOpenDialog(), nullptr);

    // The length of the drive depends on the simulation, so the test waits for the state and not
    // for a time; 600 frames, 10 s, bound the wait.
    for (int i = 0; i < 600 && probe(m).getState() == MenuScene::kIntro; ++i) frames(1);
    ASSERT_EQ(probe(m).getState(), MenuScene::kTitle);
    // At or past the middle: the vehicle is stopped on the first step that finds it there, not
    // placed on the exact point.
    EXPECT_GE(chassisX(m, 0), middle());
    EXPECT_FALSE(probe(m).getVehicle(0)->getBody()->IsEnabled()) << "parked vehicles are not simulated";
    EXPECT_TRUE(probe(m).getMainMenu()->isEnabled());
    // All three menus stay visible in every state. They are hidden by opacity and kept from input
    // by being disabled, so both of those have to be right when the state changes.
    EXPECT_TRUE(probe(m).getMainMenu()->isVisible() && probe(m).getSelectionMenu()->isVisible() &&
                probe(m).getUpgradeMenu()->isVisible());
    seconds(0.6f);
    EXPECT_EQ(probe(m).getMainMenu()->opacity(), 255);
    EXPECT_GT(probe(m).getTitleSprite()->position().y, ScreenPoints::tm.y) << "the title leaves upward";
}

TEST_F(MenuTest, TitleToVehicleToLandscapeToUpgradesAndBack) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    // The world layer rests a fifth of the screen height up, and rises from there for the
    // upgrades.
    const float low = 0.2f * ScreenPoints::height;
    EXPECT_FLOAT_EQ(probe(m).getWorldLayer()->position().y, low);

    m->playCallback(nullptr);
    seconds(0.6f);
    EXPECT_EQ(probe(m).getState(), MenuScene::kVehicleSelection);
    EXPECT_EQ(probe(m).getHeaderLabel()->string(), phrase("select_vehicle"));
    EXPECT_EQ(probe(m).getNameLabel()->string(), phrase("vehicle_jeep"));
    EXPECT_FALSE(probe(m).getMainMenu()->isEnabled());
    EXPECT_EQ(probe(m).getTopBar()->opacity(), 150);
    // A fresh store: the jeep is owned (pick icon, no price); the previous arrow is hidden at the start.
    EXPECT_EQ(probe(m).getPickIcon()->opacity(), MenuScene::kPickOpacity);
    EXPECT_EQ(probe(m).getLockIcon()->opacity(), 0);
    EXPECT_EQ(probe(m).getPriceLabel()->opacity(), 0);
    // Hiding an arrow means two things, no opacity and not enabled; with the first alone an unseen
    // arrow could still take a tap.
    EXPECT_FALSE(probe(m).getPrevArrow()->isEnabled());
    EXPECT_EQ(probe(m).getPrevArrow()->opacity(), 0);
    EXPECT_TRUE(probe(m).getNextArrow()->isEnabled());

    // The jeep is owned, so the tap goes on to the landscapes; on a locked vehicle the same tap
    // would ask about buying it.
    tapShowcase();
    EXPECT_EQ(probe(m).getState(), MenuScene::kLandscapeSelection);
    EXPECT_FALSE(m->isTouchEnabled()) << "input is off while the header swaps";
    // The header swap takes one second, and the extra tenth makes sure that input is on again
    // before the next tap.
    seconds(1.1f);
    EXPECT_TRUE(m->isTouchEnabled());
    EXPECT_EQ(probe(m).getHeaderLabel()->string(), phrase("select_level"));
    EXPECT_EQ(probe(m).getNameLabel()->string(), phrase("level_forest"));
    EXPECT_EQ(probe(m).getRecordLabel()->opacity(), 255);
    EXPECT_EQ(probe(m).getStarCountLabel()->string(), "0/100");
    EXPECT_EQ(probe(m).getRecordLabel()->string(), std::string(phrase("record")) + ": 0m");
    EXPECT_FALSE(probe(m).getPrevArrow()->isEnabled());

    tapShowcase();
    EXPECT_EQ(probe(m).getState(), MenuScene::kUpgrades);
    seconds(1.1f);
    EXPECT_EQ(probe(m).getHeaderLabel()->string(), phrase("upgrade"));
    // A further height / 2.5 on top of the resting fifth: 0.2 + 0.4 puts the layer at 0.6 of the
    // screen height, which makes room for the upgrade buttons. The HUD layer has to end at the
    // same height, or its elements would part from the scene.
    EXPECT_FLOAT_EQ(probe(m).getWorldLayer()->position().y, low + ScreenPoints::height / 2.5f);
    EXPECT_FLOAT_EQ(probe(m).getHudLayer()->position().y, probe(m).getWorldLayer()->position().y);
    EXPECT_TRUE(probe(m).getUpgradeMenu()->isEnabled());
    EXPECT_FALSE(probe(m).getNextArrow()->isEnabled() || probe(m).getPrevArrow()->isEnabled())
        << "no arrows in state 4";
    // The labels show the current level out of 15 and the price of the next one, here the first.
    EXPECT_EQ(probe(m).getUpgradeLevelLabel(0)->string(), "0/15");
    EXPECT_EQ(probe(m).getUpgradePriceLabel(0)->string(), "400");
    EXPECT_EQ(probe(m).getUpgradePriceLabel(3)->opacity(), 255);

    // One back key per state, in reverse order. The state changes at once and is checked after a
    // single frame, but the following key has to wait until the swap has given input back.
    const int expectedStates[] = {MenuScene::kLandscapeSelection, MenuScene::kVehicleSelection, MenuScene::kTitle};
    for (int expected : expectedStates) {
        engine::InputDispatcher::shared().backKey();
        frames(1);
        EXPECT_EQ(probe(m).getState(), expected);
        seconds(1.1f);
    }
    EXPECT_FLOAT_EQ(probe(m).getWorldLayer()->position().y, low);
    // The upgrade menu has to be off as well as unseen, or its buttons would take the taps meant
    // for the title.
    EXPECT_EQ(probe(m).getUpgradeMenu()->opacity(), 0);
    EXPECT_FALSE(probe(m).getUpgradeMenu()->isEnabled());
    EXPECT_EQ(probe(m).getSelectionMenu()->opacity(), 0);
    EXPECT_TRUE(probe(m).getMainMenu()->isEnabled());
    EXPECT_EQ(probe(m).getMainMenu()->opacity(), 255);
    EXPECT_TRUE(m->isTouchEnabled()) << "1 <-> 2 leave input on";
}

TEST_F(MenuTest, LifetimeCoinsAchievementsOfAGrantArePaidOnTheNextFrameOrAtTheNextStart) {
    // A grant stored with its lifetime total (the application layer's entry), whose process ended before
    // the menu paid the achievement it reached: the next menu pays it once.
    progress().grantCoins(1200);
    // The store alone does not complete the achievement on reaching the total; the menu does that
    // when it starts.
    ASSERT_FALSE(progress().getAchievementStatus("a_collect_coins_1000"));
    MenuScene* m = startMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(progress().getAchievementStatus("a_collect_coins_1000"));
    // The reward is read from the store, so the test holds when the rewards are changed.
    const uint32_t reward = progress().getAchievementCoins("a_collect_coins_1000");
    EXPECT_EQ(progress().getCoins(), 1200u + reward);
    // A reward counts towards the lifetime total too, so the balance and the total both stand at
    // 1200 plus the reward.
    EXPECT_EQ(progress().a_getOverallCoins(), 1200u + reward);
    // A grant while the menu runs: paid on its next frame, counted once.
    const uint32_t before = progress().getCoins();
    progress().grantCoins(9000);
    // The grant already holds the 9000 coins in the balance and in the total. This number only
    // tells the menu to look, and adding it again would put the total 9000 too high in the check
    // below.
    progress().setNewTJCoins(9000);
    frames(1);
    EXPECT_TRUE(progress().getAchievementStatus("a_collect_coins_10000"));
    const uint32_t second = progress().getAchievementCoins("a_collect_coins_10000");
    EXPECT_EQ(progress().getCoins(), before + 9000u + second);
    EXPECT_EQ(progress().a_getOverallCoins(), 1200u + reward + 9000u + second);
    // A second frame with nothing new must not pay again.
    frames(1);
    EXPECT_EQ(progress().a_getOverallCoins(), 1200u + reward + 9000u + second);
}

TEST_F(MenuTest, SwipesOfMoreThanThirtyPointsChangeAndThirtyIsATap) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    seconds(0.6f);
    const engine::Vec2 start = showcasePoint();

    // 31 points is the shortest swipe that counts. For vehicles a swipe to the right leads to the
    // next one; for landscapes the next one comes with a swipe to the left.
    swipe(start, {start.x + 31.f, start.y});
    EXPECT_EQ(probe(m).getVehicleIndex(), 1);
    EXPECT_TRUE(probe(m).isChangingVehicle());
    EXPECT_EQ(probe(m).getNameLabel()->string(), phrase("vehicle_quad"));
    // During a change both bodies are simulated, the one that leaves and the one that arrives.
    EXPECT_TRUE(probe(m).getVehicle(0)->getBody()->IsEnabled() && probe(m).getVehicle(1)->getBody()->IsEnabled());
    swipe(start, {start.x + 40.f, start.y});
    EXPECT_EQ(probe(m).getVehicleIndex(), 1) << "no second change while one is under way";
    // No movement at all, so this is a tap; on the locked quad it would open the purchase dialog
    // if the change were over.
    swipe(start, start);
    EXPECT_EQ(probe(m).getOpenDialog(), nullptr) << "no taps during a change";

    for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
    ASSERT_FALSE(probe(m).isChangingVehicle());
    EXPECT_GE(chassisX(m, 1), middle());
    // The vehicle that leaves drives on until it is 5 m past the right edge, well out of sight,
    // before it is parked.
    EXPECT_GE(chassisX(m, 0), ScreenPoints::rm.x / world_units::kPointsPerMetre + 5.f);
    EXPECT_FALSE(probe(m).getVehicle(0)->getBody()->IsEnabled() || probe(m).getVehicle(1)->getBody()->IsEnabled());
    EXPECT_TRUE(probe(m).getNextArrow()->isEnabled() && probe(m).getPrevArrow()->isEnabled());
    EXPECT_GT(probe(m).getTapHint()->numberOfRunningActions(), 0u) << "the tap hint blinks again";
    // The quad is not owned: its lock and price show.
    seconds(0.6f);
    EXPECT_EQ(probe(m).getLockIcon()->opacity(), 255);
    EXPECT_EQ(probe(m).getPriceLabel()->string(), "40000");

    // The limit itself, 30 points, is not a swipe. As a tap on the locked quad it opens the
    // purchase dialog, whose text carries the price.
    swipe(start, {start.x + 30.f, start.y});
    EXPECT_EQ(probe(m).getVehicleIndex(), 1) << "30 points is a tap";
    EXPECT_NE(dialogText().find("40000"), std::string::npos) << dialogText();
    probe(m).getOpenDialog()->cancelCallback(nullptr);
    // The dialog needs this time to slide out; until then the menu does not take the next swipe.
    seconds(0.3f);

    swipe(start, {start.x - 31.f, start.y});
    EXPECT_EQ(probe(m).getVehicleIndex(), 0);
    for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
    // Going back, the vehicle comes from the right and drives left, so it stops at or before the
    // middle, the mirror image of the check above.
    EXPECT_LE(chassisX(m, 0), middle());
    EXPECT_FALSE(probe(m).getPrevArrow()->isEnabled());

    // A touch that starts on an arrow is no showcase swipe, wherever it ends.
    const engine::Vec2 arrow = probe(m).getPrevArrow()->position();
    engine::InputDispatcher::shared().touches(engine::TouchPhase::Began, {{2, {arrow.x, arrow.y}}});
    frames(1);
    // The finger ends 100 points away, far over the swipe limit, so it is the starting point that
    // keeps this from being a swipe.
    engine::InputDispatcher::shared().touches(engine::TouchPhase::Ended, {{2, {arrow.x + 100.f, arrow.y}}});
    frames(1);
    EXPECT_EQ(probe(m).getVehicleIndex(), 0);
    EXPECT_FALSE(probe(m).isChangingVehicle());
}

// Goes to both ends by single steps and checks that one more step changes neither the index nor
// the position.
TEST_F(MenuTest, TheLastVehicleAndLandscapeRefuseTheNextOne) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    for (int id = 1; id < MenuScene::kVehicleCount; ++id) {
        m->nextCar();
        // Each change has to finish before the next call, because a change is refused while
        // another is under way.
        for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
    }
    ASSERT_EQ(probe(m).getVehicleIndex(), 7);
    seconds(0.6f);
    EXPECT_FALSE(probe(m).getNextArrow()->isEnabled());
    EXPECT_EQ(probe(m).getNextArrow()->opacity(), 0);
    swipe(showcasePoint(), {showcasePoint().x + 31.f, showcasePoint().y});
    EXPECT_EQ(probe(m).getVehicleIndex(), 7);
    EXPECT_FALSE(probe(m).isChangingVehicle());
    // Whether or not the refused swipe opened a dialog, none may be left over for the steps that
    // follow.
    probe(m).getOpenDialog() ? probe(m).getOpenDialog()->cancelCallback(nullptr) : void();
    seconds(0.3f);

    // The landscapes, from the owned jeep.
    for (int id = 7; id > 0; --id) {
        m->prevCar();
        for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
    }
    tapShowcase();
    seconds(1.1f);
    ASSERT_EQ(probe(m).getState(), MenuScene::kLandscapeSelection);
    const float stripX = probe(m).getLandscapeStrip()->position().x;
    for (int id = 1; id < 4; ++id) {
        swipe(showcasePoint(), {showcasePoint().x - 31.f, showcasePoint().y});
        EXPECT_EQ(probe(m).getLandscapeIndex(), id);
        // Gives the strip time to finish its slide; the sum at the end counts on three complete
        // steps.
        seconds(0.7f);
    }
    // The strip moves left by one panel width per landscape, so the fourth landscape puts it three
    // widths from its start.
    EXPECT_FLOAT_EQ(probe(m).getLandscapeStrip()->position().x, stripX - 3 * LandscapeStrip::kPanelWidth);
    EXPECT_FALSE(probe(m).getNextArrow()->isEnabled());
    EXPECT_EQ(probe(m).getNameLabel()->string(), phrase("level_mountains"));
    EXPECT_EQ(probe(m).getPriceLabel()->string(), "120000");
    swipe(showcasePoint(), {showcasePoint().x - 31.f, showcasePoint().y});
    EXPECT_EQ(probe(m).getLandscapeIndex(), 3);
    // The refused swipe must not start a slide either; a running action would mean the strip is
    // about to leave its place.
    EXPECT_EQ(probe(m).getLandscapeStrip()->numberOfRunningActions(), 0u);
}

// A starting balance and whether it is enough for the vehicle that costs 40000.
struct PurchaseCase {
    uint32_t coins;
    bool bought;
};

class VehiclePurchase : public MenuTest, public testing::WithParamInterface<PurchaseCase> {};

// The dialog opens whatever the balance is, and only accepting it leads to the purchase or to the
// message that the coins are not enough.
TEST_P(VehiclePurchase, IsComparedWithTheBalanceOnlyWhenAccepted) {
    loadSheets();
    GameManager& gm = progress();
    // These coins enter the balance but not the lifetime total, which is why that total holds
    // nothing but the rewards at the end.
    gm.addCoins(GetParam().coins);
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    m->nextCar();
    for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
    tapShowcase();
    // Put together from the phrases of the language in use, with the name in quotes and the price
    // between the words.
    const std::string expected = std::string(phrase("msg_unlock")) + " \"" + phrase("vehicle_quad") + "\" " +
                                 phrase("msg_for") + " 40000 " + phrase("msg_coins") + "?";
    EXPECT_EQ(dialogText(), expected);
    EXPECT_FALSE(probe(m).getSelectionMenu()->isEnabled());
    acceptDialog();

    // With 39999 coins a second dialog takes the place of the first. Nothing is paid, and neither
    // the store nor the menu counts the quad as owned.
    if (!GetParam().bought) {
        EXPECT_EQ(dialogText(), phrase("msg_not_enough"));
        EXPECT_EQ(gm.getCoins(), GetParam().coins);
        EXPECT_FALSE(gm.isVehicleUnlocked(1));
        EXPECT_FALSE(probe(m).isVehicleOwned(1));
        return;
    }
    EXPECT_EQ(probe(m).getOpenDialog(), nullptr);
    EXPECT_TRUE(gm.isVehicleUnlocked(1));
    EXPECT_TRUE(probe(m).isVehicleOwned(1));
    EXPECT_TRUE(gm.getAchievementStatus("a_buy_quad"));
    // The quad's reward counts towards the lifetime coins, which passes 1000 and pays that one too.
    const uint32_t rewards = gm.getAchievementCoins("a_buy_quad") + gm.getAchievementCoins("a_collect_coins_1000");
    EXPECT_TRUE(gm.getAchievementStatus("a_collect_coins_1000"));
    // The 40000 coins are spent to the last one, so the balance is exactly what the achievements
    // paid afterwards.
    EXPECT_EQ(gm.getCoins(), rewards);
    EXPECT_EQ(gm.a_getOverallCoins(), rewards);
    EXPECT_EQ(probe(m).getCoinLabel()->string(), std::to_string(rewards));
    seconds(0.6f);
    EXPECT_EQ(probe(m).getPickIcon()->opacity(), MenuScene::kPickOpacity);
    EXPECT_EQ(probe(m).getLockIcon()->opacity(), 0);
    // The toast on show is no longer in the queue, so one queued key plus that one makes two.
    EXPECT_EQ(probe(m).getAchievementLayer()->queuedKeys() + 1, 2u) << "two toasts: one showing, one queued";
}

// 39999 and 40000 lie on the two sides of the price, which shows that a balance equal to the price
// is enough.
INSTANTIATE_TEST_SUITE_P(OneShortAndExact, VehiclePurchase,
                         testing::Values(PurchaseCase{39999, false}, PurchaseCase{40000, true}));

TEST_F(MenuTest, BuyingALandscapeUnlocksItAndPaysItsAchievement) {
    loadSheets();
    // The exact price: after the purchase the balance consists of the two rewards alone.
    progress().addCoins(30000);
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    tapShowcase();
    seconds(1.1f);
    m->nextLevel();
    seconds(0.7f);
    EXPECT_EQ(probe(m).getStarIcon()->opacity(), 0) << "stats hidden on a locked landscape";
    tapShowcase();
    EXPECT_NE(dialogText().find(phrase("level_city")), std::string::npos);
    acceptDialog();
    EXPECT_TRUE(progress().isLevelUnlocked(1));
    EXPECT_TRUE(progress().getAchievementStatus("a_unlock_map_2"));
    EXPECT_EQ(progress().getCoins(), progress().getAchievementCoins("a_unlock_map_2") +
                                         progress().getAchievementCoins("a_collect_coins_1000"));
    seconds(0.6f);
    EXPECT_EQ(probe(m).getStarIcon()->opacity(), 255);
    // The tap that opened the purchase dialog before now moves on to the upgrades, since the
    // landscape is owned.
    tapShowcase();
    EXPECT_EQ(probe(m).getState(), MenuScene::kUpgrades);
}

TEST_F(MenuTest, UpgradeFromFourteenToFifteenIsTheLast) {
    loadSheets();
    GameManager& gm = progress();
    // 13 is the level before the upgrade, so the engine starts at 14, one below the last. It is
    // done before the menu starts, which reads the levels into its own copy.
    gm.upgradeEngineLevel(0, 13);
    // 90000 is the price of the last level; the 50 on top show that the price is taken and nothing
    // more.
    gm.addCoins(90000 + 50);
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(probe(m).getUpgradeLevel(0, 0), 14);
    m->playCallback(nullptr);
    tapShowcase();
    seconds(1.1f);
    tapShowcase();
    seconds(1.1f);
    ASSERT_EQ(probe(m).getState(), MenuScene::kUpgrades);
    EXPECT_EQ(probe(m).getUpgradeLevelLabel(0)->string(), "14/15");
    EXPECT_EQ(probe(m).getUpgradePriceLabel(0)->string(), "90000");

    m->engineCallback(nullptr);
    // The cost is kept from the opening of the dialog until it is answered and goes back to 0 once
    // the purchase is done.
    EXPECT_EQ(probe(m).getPendingUpgradeCost(), 90000);
    EXPECT_EQ(dialogText(), std::string(phrase("upgrade_engine")) + " 90000 " + phrase("msg_coins") + "?");
    EXPECT_FALSE(probe(m).getUpgradeMenu()->isEnabled());
    acceptDialog();
    EXPECT_EQ(gm.getEngineLevel(0), 15);
    EXPECT_EQ(probe(m).getUpgradeLevel(0, 0), 15);
    EXPECT_EQ(gm.getCoins(), 50u);
    // One, although the engine is at 15: raising the level directly in the store does not count as
    // an upgrade bought.
    EXPECT_EQ(gm.a_getOverallUpgrades(), 1);
    EXPECT_EQ(probe(m).getPendingUpgradeCost(), 0);
    EXPECT_EQ(probe(m).getUpgradeLevelLabel(0)->string(), "15/15");
    // At the last level there is no next price to show, so the label is hidden.
    EXPECT_EQ(probe(m).getUpgradePriceLabel(0)->opacity(), 0);
    EXPECT_TRUE(probe(m).getUpgradeMenu()->isEnabled());

    const size_t clicksBefore = clicks();
    m->engineCallback(nullptr);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(probe(m).getOpenDialog(), nullptr) << "a full line only clicks";

    // One coin short of the next suspension level: the shop is offered, nothing is taken.
    m->suspCallback(nullptr);
    acceptDialog();
    EXPECT_EQ(dialogText(), phrase("msg_not_enough"));
    EXPECT_EQ(gm.getCoins(), 50u);
    // The refused purchase leaves the suspension at 0 and the 50 coins in place.
    EXPECT_EQ(gm.getSuspLevel(0), 0);
}

TEST_F(MenuTest, ADialogOpenedDuringAHeaderSwapKeepsInputOffUntilItGoesThenGivesItBack) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    tapShowcase();
    seconds(1.1f);
    tapShowcase();  // to the upgrades: the header swaps for a second, input off
    // Called directly, since a tap would not arrive while input is off. This puts the dialog right
    // into the swap.
    m->engineCallback(nullptr);
    ASSERT_NE(probe(m).getOpenDialog(), nullptr);
    // 1.5 s goes past the end of the swap, which would normally turn input on; with a dialog open
    // it has to leave it off.
    seconds(1.5f);
    EXPECT_FALSE(m->isTouchEnabled() || m->isBackKeyEnabled()) << "nothing reaches the menu behind the dialog";
    probe(m).getOpenDialog()->cancelCallback(nullptr);
    // Input comes back when the dialog has slid out, not at the moment of the cancel.
    seconds(0.3f);
    EXPECT_TRUE(m->isTouchEnabled() && m->isBackKeyEnabled());
    EXPECT_TRUE(probe(m).getUpgradeMenu()->isEnabled());
}

TEST_F(MenuTest, TheFifthLifetimeUpgradeCompletesItsAchievementOnce) {
    loadSheets();
    GameManager& gm = progress();
    // Four upgrades are counted before the menu starts, so the next one reaches the threshold of
    // five.
    for (int i = 0; i < 4; ++i) gm.a_updateOverallUpgrades();
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    gm.a_updateOverallUpgrades();
    // The count in the store does not inform the menu; the new total is handed over here by hand.
    m->updateOverallUpgradesAchi(gm.a_getOverallUpgrades());
    EXPECT_TRUE(gm.getAchievementStatus("a_total_upgrades_5"));
    const uint32_t coins = gm.getCoins();
    // The reward for the upgrades lifts the lifetime coins past 1000, so a second achievement is
    // paid along with it.
    EXPECT_EQ(coins, gm.getAchievementCoins("a_total_upgrades_5") + gm.getAchievementCoins("a_collect_coins_1000"));
    gm.a_updateOverallUpgrades();
    m->updateOverallUpgradesAchi(gm.a_getOverallUpgrades());
    EXPECT_EQ(gm.getCoins(), coins) << "the sixth upgrade completes nothing";
}

TEST_F(MenuTest, ALargeGrantCompletesSeveralCoinAchievementsInARow) {
    loadSheets();
    GameManager& gm = progress();
    // 500 stays below the first threshold of 1000 and goes to the lifetime total alone, not to the
    // balance.
    gm.a_updateOverallCoins(500);
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    // As the application layer's entries grant: the coins and their lifetime total in one commit.
    gm.grantCoins(20000);
    // Signals the grant to the menu, which sets the number back to 0 on the frame in which it
    // deals with it.
    gm.setNewCoins(20000);
    frames(1);
    EXPECT_EQ(gm.getNewCoins(), 0u);
    // 500 + 20000 passes the thresholds of 1000 and 10000 in one step, so both are completed in
    // the same frame, while 100000 is still far off.
    EXPECT_TRUE(gm.getAchievementStatus("a_collect_coins_1000"));
    EXPECT_TRUE(gm.getAchievementStatus("a_collect_coins_10000"));
    EXPECT_FALSE(gm.getAchievementStatus("a_collect_coins_100000"));
    const uint32_t rewards = gm.getAchievementCoins("a_collect_coins_1000") +
                             gm.getAchievementCoins("a_collect_coins_10000");
    EXPECT_EQ(gm.a_getOverallCoins(), 500u + 20000u + rewards);
    // 500 less than the lifetime total, because those coins were never in the balance.
    EXPECT_EQ(gm.getCoins(), 20000u + rewards);

    gm.grantCoins(10);
    // The second signal has its own number and is cleared in the same way. Ten coins reach no new
    // threshold, so the total grows by 10 alone.
    gm.setNewTJCoins(10);
    frames(1);
    EXPECT_EQ(gm.getNewTJCoins(), 0u);
    EXPECT_EQ(gm.a_getOverallCoins(), 500u + 20000u + rewards + 10u);
}

TEST_F(MenuTest, ALanguageSwitchRenamesVehiclesLandscapesAndHints) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    // A copy and not a reference, because the menu replaces its own string when the language
    // changes.
    const std::string englishForest = probe(m).getLandscapeName(0);
    engine::SpriteFrame* englishFlag = probe(m).getFlagSprite()->spriteFrame();
    m->flagCallback(nullptr);
    EXPECT_EQ(LangManager::getSharedLangManager()->getLang(), LangManager::LANG_DE);
    EXPECT_NE(probe(m).getFlagSprite()->spriteFrame(), englishFlag);
    // The first and last vehicle and landscape stand for the lists, so a loop that stops early
    // would show.
    EXPECT_EQ(probe(m).getVehicle(0)->getName(), phrase("vehicle_jeep"));
    EXPECT_NE(probe(m).getLandscapeName(0), englishForest);
    EXPECT_EQ(probe(m).getLandscapeName(0), phrase("level_forest"));
    EXPECT_EQ(probe(m).getVehicle(7)->getName(), phrase("vehicle_super"));
    EXPECT_EQ(probe(m).getLandscapeName(3), phrase("level_mountains"));
    EXPECT_EQ(probe(m).getTapHint()->string(), phrase("tap_to_pick"));
    EXPECT_EQ(probe(m).getFollowLabel()->string(), phrase("follow"));
    // Placed again for its new text: centred under the pick icon, clear of the top bar's corner.
    EXPECT_FLOAT_EQ(probe(m).getTapHint()->position().x, ScreenPoints::center.x);
    EXPECT_LT(probe(m).getTapHint()->position().y, probe(m).getPickIcon()->position().y);
    m->playCallback(nullptr);
    EXPECT_EQ(probe(m).getNameLabel()->string(), phrase("vehicle_jeep"));
}

TEST_F(MenuTest, ACloudRestoreInTheUpgradesEndsAtTheTitleWithItsDialog) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    tapShowcase();
    seconds(1.1f);
    tapShowcase();
    seconds(1.1f);
    ASSERT_EQ(probe(m).getState(), MenuScene::kUpgrades);

    // The application layer rewrote the store: more coins and an unlocked quad.
    progress().addCoins(777);
    progress().setVehicleUnlocked(1);
    progress().setSyncFinished(true);
    frames(1);
    // The menu clears the flag as it handles it, so the restore is handled once.
    EXPECT_FALSE(progress().getSyncFinished());
    EXPECT_EQ(probe(m).getState(), MenuScene::kTitle);
    EXPECT_TRUE(probe(m).isVehicleOwned(1));
    EXPECT_EQ(probe(m).getCoinLabel()->string(), "777");
    ASSERT_NE(m->getChildByTag(MenuScene::kSyncDialogTag), nullptr);
    EXPECT_EQ(dialogText(), phrase("cloud_data_downloaded"));
    // Longer than the move back to the title, whose end must not turn input on while the dialog is
    // up.
    seconds(1.5f);
    EXPECT_FALSE(m->isTouchEnabled() || m->isBackKeyEnabled()) << "input stays off while the dialog is open";
    EXPECT_FALSE(probe(m).getMainMenu()->isEnabled());
    probe(m).getOpenDialog()->cancelCallback(nullptr);
    seconds(0.3f);
    // The dialog is found by its tag and has to be removed once it is dismissed, not just moved
    // out of view.
    EXPECT_EQ(m->getChildByTag(MenuScene::kSyncDialogTag), nullptr);
    EXPECT_TRUE(m->isTouchEnabled() && m->isBackKeyEnabled());
    EXPECT_TRUE(probe(m).getMainMenu()->isEnabled());
    // The restore came while the layer was raised for the upgrades, so it has to be back at its
    // resting height.
    EXPECT_FLOAT_EQ(probe(m).getWorldLayer()->position().y, 0.2f * ScreenPoints::height);
}

TEST_F(MenuTest, TheLoginImageFollowsTheReportedStateNotThePress) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    engine::SpriteFrame* loggedOut = probe(m).getLoginSprite()->spriteFrame();
    m->fbLogCallback(nullptr);
    EXPECT_EQ(dialogText(), phrase("fb_login"));
    acceptDialog();
    // Accepting the dialog only asks for the login. The image waits for the state that is reported
    // afterwards.
    EXPECT_EQ(probe(m).getLoginSprite()->spriteFrame(), loggedOut);
    progress().setLoggedIn(true);
    // The menu compares the reported state in its frame update, so one frame is enough for the new
    // image.
    frames(1);
    EXPECT_NE(probe(m).getLoginSprite()->spriteFrame(), loggedOut);
    m->fbLogCallback(nullptr);
    EXPECT_EQ(dialogText(), phrase("fb_logout"));
}

TEST_F(MenuTest, QuittingThroughTheDialogEndsTheDirector) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    engine::InputDispatcher::shared().backKey();
    frames(1);
    EXPECT_EQ(dialogText(), phrase("msg_quit"));
    EXPECT_FALSE(probe(m).getMainMenu()->isEnabled());
    probe(m).getOpenDialog()->cancelCallback(nullptr);
    // After a cancel the game goes on and the title menu has to take presses again.
    seconds(0.3f);
    EXPECT_FALSE(director.hasEnded());
    EXPECT_TRUE(probe(m).getMainMenu()->isEnabled());

    engine::InputDispatcher::shared().backKey();
    frames(1);
    menu = nullptr;  // the director's end destroys the menu, which frees the progress store
    // The plain pointer still works here, because the running scene keeps the menu alive until the
    // director ends.
    probe(m).getOpenDialog()->acceptCallback(nullptr);
    seconds(0.3f);
    EXPECT_TRUE(director.hasEnded());
    EXPECT_EQ(director.sceneStackSize(), 0u);
}

TEST_F(MenuTest, ARunStoresTheChosenVehicleAndLandscape) {
    loadSheets();
    // Unlocked before the menu starts, so that vehicle 2 and landscape 1 are owned and the taps
    // pass without a dialog.
    progress().setVehicleUnlocked(2);
    progress().setLevelUnlocked(1);
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    m->nextCar();
    for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
    m->nextCar();
    // The way to vehicle 2 leads through the locked quad; looking at a vehicle does not need it to
    // be owned.
    for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
    tapShowcase();
    seconds(1.1f);
    m->nextLevel();
    seconds(0.7f);
    tapShowcase();
    seconds(1.1f);
    ASSERT_EQ(probe(m).getState(), MenuScene::kUpgrades);
    m->startGameCallback(nullptr);
    frames(1);
    EXPECT_FALSE(m->isTouchEnabled() || m->isBackKeyEnabled());
    // The choice has to be in the store for the run that is being opened.
    EXPECT_EQ(progress().getActiveVehicleID(), 2);
    EXPECT_EQ(progress().getActiveLevelID(), 1);
    // The run is pushed over the menu, which stays below it on the stack.
    EXPECT_EQ(director.sceneStackSize(), 2u);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// A name for the test report and the press that opens a screen. The press is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct Navigation {
    const char* name;
    void (*press)(MenuScene&);
};

class MenuNavigation : public MenuTest, public testing::WithParamInterface<Navigation> {};

// Runs the same round trip for each way out of the garage: input off at the press, the new screen
// on top, then back to the vehicles.
TEST_P(MenuNavigation, PushesTheScreenWithInputOffAndComesBackToTheSameState) {
    MenuScene* m = startAtTitle();
    ASSERT_NE(m, nullptr);
    m->playCallback(nullptr);
    seconds(0.6f);
    engine::Scene* menuScene = director.runningScene();
    GetParam().press(*m);
    frames(1);
    // Input goes off with the press and not at the end of the fade, so a second press cannot push
    // another screen.
    EXPECT_FALSE(m->isTouchEnabled() || m->isBackKeyEnabled());
    seconds(1.1f);
    EXPECT_EQ(director.sceneStackSize(), 2u);
    EXPECT_NE(director.runningScene(), menuScene);
    // Coins and a record earned meanwhile show at once.
    progress().addCoins(1234);
    progress().setActiveLevelID(0);
    progress().setRecord(321);
    // The screen is closed through the director, so the test needs no knowledge of that screen's
    // own back button.
    director.popSceneWithFade(MenuScene::kScreenFade);
    seconds(1.1f);
    EXPECT_EQ(director.runningScene(), menuScene);
    // The labels are brought up to date on the return, without another state change.
    EXPECT_EQ(probe(m).getCoinLabel()->string(), "1234");
    EXPECT_EQ(probe(m).getRecordLabel()->string(), std::string(phrase("record")) + ": 321m");
    EXPECT_EQ(probe(m).getState(), MenuScene::kVehicleSelection);
    EXPECT_TRUE(m->isTouchEnabled() && m->isBackKeyEnabled());
}

// The last argument turns each name into the suffix of its test; googletest asks for unique names
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuNavigation,
    testing::Values(Navigation{"shop", [](MenuScene& m) { m.shopCallback(nullptr); }},
                    Navigation{"achievements", [](MenuScene& m) { m.achiCallback(nullptr); }},
                    Navigation{"driver", [](MenuScene& m) { m.driverCallback(nullptr); }},
                    Navigation{"credits", [](MenuScene& m) { m.infoCallback(nullptr); }},
                    // A tap on the coin counter is a shortcut to the shop.
                    Navigation{"coins",
                               [](MenuScene& m) {
                                   const engine::Vec2 at = probe(&m).getCoinIcon()->position();
                                   // This case goes through the real touch path, so it also covers
                                   // the hit area of the coin counter.
                                   engine::InputDispatcher::shared().touches(engine::TouchPhase::Began, {{3, at}});
                                   engine::InputDispatcher::shared().touches(engine::TouchPhase::Ended, {{3, at}});
                               }}),
    [](const testing::TestParamInfo<Navigation>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace menutest
