/*
 * Pins down how GameManager turns its progress calls into entries of the key-value store and reads
 * them back. Each test starts from an empty in-memory store and works from both ends: it calls
 * gm() and checks the raw entry, or plants a raw entry through store() and checks what the getter
 * answers. The literal keys and number formats are therefore part of what is tested, and changing
 * one would orphan progress already saved. Sound is checked in a similar way, against the
 * fixture's log of audio calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/progress/ProgressFixture.h"

namespace {

using GameManagerTest = ProgressTest;
using engine::AudioCall;

TEST_F(GameManagerTest, FreshStoreHoldsTheStartingProgress) {
    EXPECT_EQ(gm().getCoins(), 0u);
    for (int v = 0; v < 8; ++v) {
        // One sum stands for four checks; it proves each level is zero as long as none can read
        // negative.
        EXPECT_EQ(gm().getEngineLevel(v) + gm().getSuspLevel(v) + gm().getTiresLevel(v) + gm().getAWDLevel(v), 0);
        EXPECT_EQ(gm().isVehicleUnlocked(v), v == 0);
    }
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(gm().getRecord(l), 0);
        EXPECT_EQ(gm().isLevelUnlocked(l), l == 0);
        EXPECT_EQ(gm().getNumberOfCollectedStars(l), 0);
    }
    // Stars are text with one character per star, so an empty store still has to answer the full
    // 100 characters, not an empty string.
    EXPECT_EQ(gm().getStarsOnActiveLevel(), std::string(100, '0'));
    EXPECT_TRUE(gm().isSoundEnabled());
    EXPECT_FALSE(gm().getFBLike());
}

TEST_F(GameManagerTest, CoinsAreDecimalTextAndSpendingWrapsAround) {
    store().setString("COINS", "1200");
    gm().addCoins(500);
    EXPECT_EQ(store().getString("COINS"), "1700");
    // The amount is unsigned, so spending 300 is passed as 4294966996. Added to 1700 it runs past
    // 2^32 and leaves 1400.
    gm().addCoins(static_cast<uint32_t>(-300));
    EXPECT_EQ(store().getString("COINS"), "1400");
    // A grant on a purse near the top stops at the top instead of wrapping round to nearly nothing;
    // spending from it still subtracts.
    store().setString("COINS", "4294967295");
    gm().addCoins(2);
    EXPECT_EQ(gm().getCoins(), 4294967295u);
    // This sum passes the top as well (4294967295 + 4294967291), yet it has to come out as
    // 4294967290. Overflow alone therefore cannot decide when to stop at the top; a grant of 2 and
    // a spending of 5 must be told apart by the amount.
    gm().addCoins(static_cast<uint32_t>(-5));
    EXPECT_EQ(gm().getCoins(), 4294967290u);
}

TEST_F(GameManagerTest, TextThatIsNotANumberOfItsWidthReadsAsZero) {
    // The whole text has to be a number in range: "12abc" is not read as 12, a sign or a leading
    // space spoils it, and 4294967296 is one more than 32 bits hold.
    const char* bad[] = {"", "12abc", "-5", "4294967296", " 7", "lots"};
    for (const char* text : bad) {
        store().setString("COINS", text);
        store().setString("a_overall_dist_state", text);
        EXPECT_EQ(gm().getCoins(), 0u) << '"' << text << '"';
        EXPECT_EQ(gm().a_getOverallDistance(), 0u) << '"' << text << '"';
    }
    // Play time is 64 bits wide, so a value far beyond the coin limit is still read in full.
    store().setString("a_overall_playtime_state", "18446744073709551615");
    EXPECT_EQ(gm().a_getOverallPlayTime(), UINT64_MAX);
    // Records are signed: a minus sign that turns a coin entry into zero is kept here.
    store().setString("1record", "-40");
    EXPECT_EQ(gm().getRecord(1), -40);
}

TEST_F(GameManagerTest, UpgradeLevelsLiveUnderIdKeysAndReadAtMostFifteen) {
    // The second argument is the level the upgrade starts from, and one more is stored: 4 gives 5.
    gm().upgradeEngineLevel(3, 4);
    EXPECT_EQ(store().getInt("3engineLevel"), 5);
    gm().upgradeSuspLevel(7, 0);
    gm().upgradeTiresLevel(7, 1);
    gm().upgradeAWDLevel(7, 2);
    EXPECT_EQ(store().getInt("7suspLevel"), 1);
    EXPECT_EQ(store().getInt("7tiresLevel"), 2);
    EXPECT_EQ(store().getInt("7awdLevel"), 3);
    // The cap of 15 applies on reading only. The stored 20 reads as 15, and upgrading from 15
    // stores 16, which again reads as 15.
    store().setInt("2engineLevel", 20);
    EXPECT_EQ(gm().getEngineLevel(2), 15);
    gm().upgradeEngineLevel(2, 15);
    EXPECT_EQ(store().getInt("2engineLevel"), 16);
    EXPECT_EQ(gm().getEngineLevel(2), 15);
}

TEST_F(GameManagerTest, RecordIsKeptWhenEqualledAndNotWhenMissed) {
    // setRecord takes no ids; it works on the active level and vehicle, so both have to be set
    // before it is called.
    gm().setActiveLevelID(2);
    gm().setActiveVehicleID(5);
    store().setString("2record", "750");
    gm().setRecord(750);
    EXPECT_EQ(store().getString("2record"), "750");
    // An equal result leaves the number as it was but still credits the active vehicle.
    EXPECT_EQ(gm().getRecordVehicleID(2), 5);

    store().setString("2record", "751");
    gm().setActiveVehicleID(6);
    // 750 misses the stored 751, so neither entry may change: the vehicle stays 5 although 6 is
    // now active.
    gm().setRecord(750);
    EXPECT_EQ(gm().getRecord(2), 751);
    EXPECT_EQ(gm().getRecordVehicleID(2), 5);
}

TEST_F(GameManagerTest, UnlocksOfTheFirstVehicleAndLevelNeedNoStore) {
    // An explicit false in the store must not lock index 0, or a damaged save would leave the
    // player with nothing to start from.
    store().setBool("0vehicle_unlocked", false);
    store().setBool("0level_unlocked", false);
    EXPECT_TRUE(gm().isVehicleUnlocked(0));
    EXPECT_TRUE(gm().isLevelUnlocked(0));
    gm().setVehicleUnlocked(4);
    gm().setLevelUnlocked(3);
    EXPECT_TRUE(store().getBool("4vehicle_unlocked"));
    EXPECT_TRUE(gm().isVehicleUnlocked(4));
    EXPECT_TRUE(gm().isLevelUnlocked(3));
}

TEST_F(GameManagerTest, StarsAreKeptPerIndexAndForeignStringsAreMadeWhole) {
    // No level has been made active, so this writes to level 0. The repeated 5 counts once and -1,
    // 100 and 250 fall outside 0 to 99, which leaves two stars out of six entries.
    gm().addStarsToActiveLevel({0, 5, 5, -1, 100, 250});
    std::string expected(100, '0');
    expected[0] = expected[5] = '1';
    EXPECT_EQ(store().getString("0stars"), expected);
    EXPECT_EQ(gm().getNumberOfCollectedStarsOnActiveLevel(), 2);

    // A cloud copy wrote strings of other lengths: they read as padded or cut to 100.
    gm().setActiveLevelID(1);
    store().setString("1stars", "1101");
    EXPECT_EQ(gm().getNumberOfCollectedStars(1), 3);
    EXPECT_EQ(gm().getStarsOnActiveLevel(), "1101" + std::string(96, '0'));
    // Adding a star writes the repaired string back, so the four stored characters become 100.
    gm().addStarsToActiveLevel({99});
    EXPECT_EQ(store().getString("1stars").size(), 100u);
    store().setString("3stars", std::string(140, '1'));
    EXPECT_EQ(gm().getNumberOfCollectedStars(3), 100);
}

TEST_F(GameManagerTest, LifetimeStatisticsStoreTheTotalsGiven) {
    // The totals are chosen to overflow narrower types: 4000000000 does not fit a signed 32-bit
    // number, and the play time below does not fit 32 bits at all.
    gm().a_updateOverallCoins(4000000000u);
    gm().a_updateOverallDistance(12345);
    gm().a_updateOverallFlyTime(61);
    gm().a_updateOverallPlayTime(90000000000ull);
    EXPECT_EQ(store().getString("a_overall_coins_state"), "4000000000");
    EXPECT_EQ(gm().a_getOverallDistance(), 12345u);
    EXPECT_EQ(gm().a_getOverallFlyTime(), 61u);
    EXPECT_EQ(store().getString("a_overall_playtime_state"), "90000000000");
    // Unlike the other statistics this one takes no total; each call counts one more.
    gm().a_updateOverallUpgrades();
    gm().a_updateOverallUpgrades();
    EXPECT_EQ(gm().a_getOverallUpgrades(), 2);
}

TEST_F(GameManagerTest, SoundsPlayOnlyWhileTheSettingIsOnButMusicAlwaysStops) {
    gm().playCoinPick();
    gm().playMenuMusic();
    // An assertion, because the entries are indexed below.
    ASSERT_GE(audioLog->size(), 2u);
    EXPECT_EQ(audioLog->at(0).op, AudioCall::Op::PlayEffect);
    EXPECT_EQ(audioLog->at(0).file, "sounds/coin.ogg");
    EXPECT_EQ(audioLog->at(1).op, AudioCall::Op::PlayMusic);
    EXPECT_TRUE(audioLog->at(1).params.loop);

    gm().setSound(false);
    EXPECT_FALSE(store().getBool("SOUND_STATE", true));
    audioLog->clear();
    gm().playClick();
    gm().playExplosion();
    gm().playGameMusic();
    // Only play operations are ruled out, not an empty log, since other audio calls may be
    // recorded.
    EXPECT_TRUE(std::none_of(audioLog->begin(), audioLog->end(), [](const AudioCall& c) {
        return c.op == AudioCall::Op::PlayEffect || c.op == AudioCall::Op::PlayMusic;
    }));
    // Stopping must get through with sound off, or music already running could not be silenced.
    gm().stopMusic();
    ASSERT_FALSE(audioLog->empty());
    EXPECT_EQ(audioLog->back().op, AudioCall::Op::StopMusic);

    // The setting survives a restart of the process.
    GameManager::freeGameManager();
    // gm() asks for the shared manager again after it was freed, so the answer has to come from
    // the store.
    EXPECT_FALSE(gm().isSoundEnabled());
}

TEST_F(GameManagerTest, ResetClearsEveryRunTimeFlag) {
    gm().setWasInBG(true);
    gm().setIsPaused(true);
    gm().setLoggedIn(true);
    gm().setSyncFinished(true);
    gm().setNewCoins(5);
    gm().setNewTJCoins(6);
    gm().reset();
    // The sound flag belongs to this group too: it is on with a fresh store and reads false after
    // reset().
    EXPECT_FALSE(gm().getWasInBG() || gm().getIsPaused() || gm().getIsLoggedIn() || gm().getSyncFinished() ||
                 gm().isSoundEnabled());
    EXPECT_EQ(gm().getNewCoins() + gm().getNewTJCoins(), 0u);
}

TEST_F(GameManagerTest, CatalogueAnswersRewardCategoryAndOrder) {
    EXPECT_EQ(gm().getAchievementCoins("a_collect_coins_1000"), 500u);
    EXPECT_EQ(gm().getAchievementCategory("a_collect_coins_1000"), 5);
    // Both an unknown id and a broken entry are worth 0 coins; only the category tells them apart,
    // -1 against 0.
    EXPECT_EQ(gm().getAchievementCoins("a_unknown"), 0u);
    EXPECT_EQ(gm().getAchievementCategory("a_unknown"), -1);
    EXPECT_EQ(gm().getAchievementCoins("a_broken_entry"), 0u);
    EXPECT_EQ(gm().getAchievementCategory("a_broken_entry"), 0);

    gm().completeAchievement("a_fly_time_5sec");
    EXPECT_TRUE(store().getBool("a_fly_time_5sec"));
    auto status = gm().getAllAchievementsStatus();
    // The size is checked before the lookups because operator[] would add a missing key and answer
    // false for it.
    EXPECT_EQ(status.size(), 6u);
    EXPECT_TRUE(status["a_fly_time_5sec"]);
    EXPECT_FALSE(status["a_collect_coins_1000"]);
    // Four keys against six in the status map: having a status does not imply a place in the
    // order.
    EXPECT_EQ(gm().getAllAchievementKeysInOrder(),
              (std::vector<std::string>{"a_overall_dist_1000", "a_fly_time_5sec", "a_collect_coins_1000",
                                        "a_collect_coins_10000"}));
}

}  // namespace
