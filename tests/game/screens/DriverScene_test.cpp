// The driver profile: the time format, the statistics as shown and shared, and sharing through the
// pop-up to the social service.
#include "game/screens/DriverScene.h"

#include "engine/io/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "game/app/PlatformServices.h"
#include "game/overlays/PopUp.h"
#include "game/progress/LangManager.h"
#include "tests/game/screens/InfoScreenFixture.h"

namespace {

using screenstest::InfoScreenTest;

// The cases pin down truncation and the day wrap. 999 ms shows 0sec, because part seconds are cut
// and not rounded. 90000000 ms is 25 hours and shows as 1hr. The largest uint32_t, 4294967295 ms,
// is 4294967 whole seconds, or 1193 hours, 2 minutes and 47 seconds; 1193 modulo 24 leaves 17hr.
TEST(DriverSceneTimeTest, HoursMinutesAndSecondsWithHoursWrappingAtADay) {
    const struct {
        uint32_t ms;
        const char* shown;
    } cases[] = {
        {0, "0hr 0min 0sec"},
        {999, "0hr 0min 0sec"},
        {3723000, "1hr 2min 3sec"},
        {75000, "0hr 1min 15sec"},
        {86399999, "23hr 59min 59sec"},
        {90000000, "1hr 0min 0sec"},
        {4294967295u, "17hr 2min 47sec"},
    };
    for (const auto& c : cases) EXPECT_EQ(DriverScene::timeToString(c.ms), c.shown) << c.ms;
}

// Adds the one gesture these tests share, pressing the share button and waiting for its pop-up, to
// the headless screen fixture.
class DriverSceneTest : public InfoScreenTest {
protected:
    // The pop-up the share button opened, once it has slid in.
    PopUp* sharePopUp(DriverScene* screen) {
        tap(screen->getShareItem());
        // 0.3 s is 18 frames, enough for the slide, so the caller can tap the pop-up's buttons
        // where they come to rest.
        seconds(0.3f);
        // The pop-up is looked for among the screen's direct children by type. Null comes back if
        // the button opened none, so callers assert on the result before using it.
        for (engine::Node* child : screen->children())
            if (auto* popUp = dynamic_cast<PopUp*>(child)) return popUp;
        return nullptr;
    }
};

TEST_F(DriverSceneTest, AFreshStoreShowsZerosAndOneVehicleAndSharesThem) {
    DriverScene* screen = open<DriverScene>(DriverScene::scene());
    ASSERT_NE(screen, nullptr);
    // The order is that of the statistic indices, and the share text below lists its lines in the
    // same order. The last value is 1 and not 0, because one vehicle counts as owned before
    // anything is stored.
    const char* expected[] = {"0", "0", "0m", "0hr 0min 0sec", "0hr 0min 0sec", "0", "0", "1"};
    for (int i = 0; i < DriverScene::kStatisticCount; ++i) EXPECT_EQ(screen->statisticValue(i), expected[i]) << i;

    EXPECT_EQ(screen->generateShareText(),
              "My Ridgefall driver profile:\n\n"
              "Achievements: 0\n"
              "Coins collected: 0\n"
              "Total distance: 0m\n"
              "Time played: 0hr 0min 0sec\n"
              "Time in the air: 0hr 0min 0sec\n"
              "Upgrades bought: 0\n"
              "Stars collected: 0\n"
              "Vehicles owned: 1\n"
              "\n"
              "Can you beat me in Ridgefall?");

    // On screen each value stands under its phrase, statistic 1 at the top, rows alternating dark and light.
    engine::Node* container = screen->getList()->container();
    ASSERT_EQ(container->childrenCount(), 8u);
    const engine::Node* topRow = nullptr;
    // The top row is the one with the greatest y, since y grows upwards. Searching for it keeps
    // the check independent of the order in which the rows were added.
    for (engine::Node* row : container->children())
        if (!topRow || row->position().y > topRow->position().y) topRow = row;
    auto* topLabel = dynamic_cast<engine::Label*>(topRow->children().front());
    ASSERT_NE(topLabel, nullptr);
    EXPECT_EQ(topLabel->string(), "Achievements:\n0");
    EXPECT_EQ(topRow->color(), (engine::Color3B{18, 18, 18}));
}

TEST_F(DriverSceneTest, StatisticsComeFromTheStore) {
    const auto keys = progress().getAllAchievementKeysInOrder();
    // keys[0] and keys[1] are read next, so a shorter list has to stop the test here.
    ASSERT_GE(keys.size(), 2u);
    progress().completeAchievement(keys[0]);
    progress().completeAchievement(keys[1]);
    progress().a_updateOverallCoins(12345);
    progress().a_updateOverallDistance(4200);
    // The two times go in with different units. 90000000 is read as milliseconds, 25 hours, and
    // wraps to 1hr, while the 75 of the flight time is read as seconds and shows as 1min 15sec.
    progress().a_updateOverallPlayTime(90000000);
    progress().a_updateOverallFlyTime(75);
    progress().a_updateOverallUpgrades();
    // Vehicles 3 and 7 join the one owned from the start, which makes the 3 expected in the last
    // place.
    progress().setVehicleUnlocked(3);
    progress().setVehicleUnlocked(7);
    // The stars go to whichever level is active, so the level is chosen before they are added.
    // Three star indices give the 3 expected for statistic 6.
    progress().setActiveLevelID(2);
    progress().addStarsToActiveLevel({0, 5, 99});

    DriverScene* screen = open<DriverScene>(DriverScene::scene());
    ASSERT_NE(screen, nullptr);
    const char* expected[] = {"2", "12345", "4200m", "1hr 0min 0sec", "0hr 1min 15sec", "1", "3", "3"};
    for (int i = 0; i < DriverScene::kStatisticCount; ++i) EXPECT_EQ(screen->statisticValue(i), expected[i]) << i;
    EXPECT_NE(screen->generateShareText().find("Time in the air: 0hr 1min 15sec\n"), std::string::npos);

    // Read once: a later change does not show.
    progress().a_updateOverallCoins(99);
    // Two frames give a screen that refreshed itself per frame the chance to do so before the old
    // value is checked.
    frames(2);
    EXPECT_EQ(screen->statisticValue(1), "12345");
}

TEST_F(DriverSceneTest, TimesAreShownInTheLanguageChosen) {
    progress().a_updateOverallPlayTime(3723000);
    const struct {
        int lang;
        const char* shown;
    } cases[] = {{LangManager::LANG_DE, "1Std 2Min 3Sek"},
                 {LangManager::LANG_PL, "1godz 2min 3s"},
                 {LangManager::LANG_EN, "1hr 2min 3sec"}};
    for (const auto& c : cases) {
        // The language is set before the screen is created, and each case makes a new screen,
        // because a screen keeps the values it read at the start.
        LangManager::getSharedLangManager()->setLang(c.lang);
        DriverScene* screen = DriverScene::create();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->statisticValue(3), c.shown) << c.lang;
    }
}

TEST_F(DriverSceneTest, AcceptingThePopUpSharesOrLogsInAndSharesByTheLoginState) {
    // Both entry points are recorded before the first tap, so the test sees which one was called
    // and also that the other stayed silent.
    auto shares = answer(PlatformServices::kSocialClass, "nativeShare");
    auto loginShares = answer(PlatformServices::kSocialClass, "nativeLoginShare");
    DriverScene* screen = open<DriverScene>(DriverScene::scene());
    ASSERT_NE(screen, nullptr);

    PopUp* popUp = sharePopUp(screen);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getLabel()->string(), "Log in and share your driver profile?");
    // The screen's own menu is off while the pop-up is up and on again after it has gone;
    // otherwise a second press could reach the share button behind it.
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    tap(popUp->getAcceptItem());
    seconds(0.3f);
    ASSERT_EQ(loginShares->size(), 1u);
    EXPECT_EQ(loginShares->front(), screen->generateShareText());
    EXPECT_TRUE(shares->empty());
    EXPECT_TRUE(screen->getMenu()->isEnabled());

    // The same screen is used again, so the changed question proves that the login state is looked
    // up at the press and not when the screen was built.
    progress().setLoggedIn(true);
    popUp = sharePopUp(screen);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getLabel()->string(), "Share your driver profile with your friends?");
    tap(popUp->getAcceptItem());
    seconds(0.3f);
    ASSERT_EQ(shares->size(), 1u);
    EXPECT_EQ(shares->front(), screen->generateShareText());
    // Still the single call from the first round: once logged in, sharing no longer goes through
    // the login.
    EXPECT_EQ(loginShares->size(), 1u);

    // The back key while the pop-up is up closes only the pop-up.
    popUp = sharePopUp(screen);
    ASSERT_NE(popUp, nullptr);
    engine::InputDispatcher::shared().backKey();
    seconds(0.3f);
    EXPECT_EQ(director.runningScene(), screen->parent());
    EXPECT_EQ(shares->size(), 1u);
    EXPECT_TRUE(screen->isBackKeyEnabled());
    EXPECT_TRUE(screen->getMenu()->isEnabled());
}

}  // namespace
