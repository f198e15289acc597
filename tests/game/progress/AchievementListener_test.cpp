/*
 * Plays short runs through an AchievementListener and checks which keys each update reports as
 * newly completed. Stored totals have to be in the game manager before initGameValues, which takes
 * them as the base of the run; update then adds the run's figures to that base and returns a key
 * once. Only saveState writes totals and completions back, and a later listener relies on that to
 * stay silent about keys already earned.
 */
#include <gtest/gtest.h>

#include "game/progress/AchievementListener.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using Keys = std::vector<std::string>;

class AchievementListenerTest : public ProgressTest {
protected:
    // run distance, coins, stars, jump seconds, air seconds, frame ms
    Keys step(int32_t distance, uint32_t coins = 0, int32_t stars = 0, int32_t jump = 0, uint32_t air = 0,
              int32_t ms = 16) {
        // Distance, coins and air time are the run's figures so far and replace the previous ones,
        // while ms is the length of one frame and is added up.
        return listener.update(distance, coins, stars, jump, air, ms);
    }
    AchievementListener listener;
};

// Reaching the mark is enough: 990 + 9 = 999 gives nothing, 990 + 10 = 1000 gives the key, and
// 1490 does not give it again.
TEST_F(AchievementListenerTest, LifetimeDistanceCompletesOnlyOnceItIsPassed) {
    gm().a_updateOverallDistance(990);
    listener.initGameValues();
    EXPECT_EQ(step(9), Keys{});
    EXPECT_EQ(step(10), Keys{"a_overall_dist_1000"});
    EXPECT_EQ(step(500), Keys{});
}

// 950 + 20000 = 20950 is past both 1000 and 10000, yet the second key waits for the next call with
// the same figures.
TEST_F(AchievementListenerTest, AJumpPastTwoThresholdsCompletesOneKeyPerCall) {
    gm().a_updateOverallCoins(950);
    listener.initGameValues();
    EXPECT_EQ(step(0, 20000), Keys{"a_collect_coins_1000"});
    EXPECT_EQ(step(0, 20000), Keys{"a_collect_coins_10000"});
    EXPECT_EQ(step(0, 20000), Keys{});
}

TEST_F(AchievementListenerTest, JumpKeysCompleteAsTheCounterPassesAndNeverInALaterRun) {
    listener.initGameValues();
    Keys seen;
    for (int second = 0; second <= 12; ++second) {
        Keys done = step(0, 0, 0, second, static_cast<uint32_t>(second));
        if (second == 5) {
            EXPECT_EQ(done, Keys{"a_fly_time_5sec"});
        } else if (second == 10) {
            EXPECT_EQ(done, Keys{"a_fly_time_10sec"});
        }
        seen.insert(seen.end(), done.begin(), done.end());
    }
    // The loop checks only seconds 5 and 10; comparing the whole list also rules out repeats and
    // keys at other seconds.
    EXPECT_EQ(seen, (Keys{"a_fly_time_5sec", "a_fly_time_10sec"}));
    listener.saveState();
    EXPECT_TRUE(gm().getAchievementStatus("a_fly_time_10sec"));

    // A fresh listener remembers nothing itself, so its silence can come only from the statuses
    // saved above.
    AchievementListener nextRun;
    nextRun.initGameValues();
    for (int second = 0; second <= 12; ++second)
        for (const std::string& key : nextRun.update(0, 0, 0, second, 0, 16))
            EXPECT_TRUE(key.rfind("a_fly_time", 0) != 0) << key;
}

TEST_F(AchievementListenerTest, OneRunDistanceKeyNamesTheActiveLandscape) {
    gm().setActiveLevelID(2);
    listener.initGameValues();
    // A run of 3999 also passes the lifetime mark of 1000, which is reported first and leaves the
    // next step to the landscape's key.
    EXPECT_EQ(step(3999), (Keys{"a_overall_dist_1000"}));
    EXPECT_EQ(step(4000), (Keys{"a_reach_4000m_map2"}));
    EXPECT_EQ(step(4001), Keys{});
}

TEST_F(AchievementListenerTest, PlayTimeAccumulatesFrameByFrame) {
    // In milliseconds: 599990 + 9 falls one short of ten minutes, and the last 1 makes 600000.
    gm().a_updateOverallPlayTime(599990);
    listener.initGameValues();
    EXPECT_EQ(step(0, 0, 0, 0, 0, 9), Keys{});
    EXPECT_EQ(step(0, 0, 0, 0, 0, 1), Keys{"a_play_time_10min"});
}

// One star in each of four landscapes makes 4, so a single star in the run reaches 5.
TEST_F(AchievementListenerTest, StarsCountEveryLandscapeBeforeTheRun) {
    for (int level = 0; level < 4; ++level) {
        gm().setActiveLevelID(level);
        gm().addStarsToActiveLevel({level});
    }
    listener.initGameValues();
    EXPECT_EQ(step(0, 0, 0), Keys{});
    EXPECT_EQ(step(0, 0, 1), Keys{"a_collect_stars_5"});
}

TEST_F(AchievementListenerTest, SaveStateWritesTheTotalsAndTheRunsCompletions) {
    gm().a_updateOverallCoins(100);
    gm().a_updateOverallDistance(200);
    gm().a_updateOverallFlyTime(3);
    gm().a_updateOverallPlayTime(1000);
    listener.initGameValues();
    step(800, 950, 0, 0, 7, 40);
    // Totals take the last figures, not the sum of both steps: 100 + 960 coins, 200 + 900 distance
    // and 3 + 8 air seconds. Only the frame times add up, 1000 + 40 + 60.
    step(900, 960, 0, 0, 8, 60);
    listener.saveState();
    EXPECT_EQ(gm().a_getOverallCoins(), 1060u);
    EXPECT_EQ(gm().a_getOverallDistance(), 1100u);
    EXPECT_EQ(gm().a_getOverallFlyTime(), 11u);
    EXPECT_EQ(gm().a_getOverallPlayTime(), 1100u);
    EXPECT_TRUE(gm().getAchievementStatus("a_overall_dist_1000"));
    EXPECT_TRUE(gm().getAchievementStatus("a_collect_coins_1000"));
    EXPECT_EQ(listener.completedInRun(), (Keys{"a_overall_dist_1000", "a_collect_coins_1000"}));
}

}  // namespace
