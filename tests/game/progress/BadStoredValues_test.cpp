// Every key of the progress store filled with what a cloud copy, an old version or a damaged file might
// hold: other types, 64-bit extremes, text that is no number of the key's width. Each reads as a named
// outcome: the key's default, a value brought into its range, or the value kept as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "game/progress/AchievementListener.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using BadStoredValues = ProgressTest;

constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// Serves the failure message only; the test itself compares the number read, so a wrong outcome in
// the table would not fail.
enum class Outcome { Default, Clamped, Kept };
const char* name(Outcome o) { return o == Outcome::Default ? "default" : o == Outcome::Clamped ? "clamped" : "kept"; }

using Stored = std::variant<int64_t, std::string, bool>;

// Text is cut to 24 characters because some cases store thousands of them, which would flood a
// failure message.
std::string describe(const Stored& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return "int " + std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "bool true" : "bool false";
    return "text \"" + std::get<std::string>(v).substr(0, 24) + "\"";
}

struct Case {
    // The tables spell out int64_t or std::string for each value, so that the variant holds the
    // intended type and a literal cannot end up as a bool.
    Stored stored;
    int64_t reads;  // what the getter answers, widened
    Outcome outcome;
};

// Ties a stored key to the getter that reads it. The id in front of a key, such as the 3 in
// 3engineLevel, must match the id its reader passes.
struct Key {
    std::string key;
    std::function<int64_t(GameManager&)> read;
    std::vector<Case> cases;
};

TEST_F(BadStoredValues, EveryKeyReadsAsItsDefaultAClampedValueOrWhatWasStored) {
    using O = Outcome;
    // Turns a getter's member pointer into a reader fixed to id 3. The pointer is captured by
    // value, since the reader outlives this call.
    auto level = [](int (GameManager::*get)(int) const) {
        return [get](GameManager& g) { return int64_t((g.*get)(3)); };
    };
    // Levels run from 0 to 15, and the limits must be applied before narrowing to 32 bits. Cut
    // down first, -3000000000 would become 1294967296 and read as 15, and 3000000000 would turn
    // negative and read as 0.
    const std::vector<Case> levelCases = {
        {int64_t(-1000), 0, O::Clamped},
        {int64_t(-3000000000), 0, O::Clamped},
        {int64_t(3000000000), 15, O::Clamped},
        {kMin64, 0, O::Clamped},
        {kMax64, 15, O::Clamped},
        {int64_t(16), 15, O::Clamped},
        {int64_t(7), 7, O::Kept},
        {std::string("7"), 0, O::Default},
        {true, 1, O::Kept},
    };
    // These totals are stored as text and count only if the whole text is a number from 0 to
    // 4294967295. One more than that, a minus sign or trailing letters give 0, and so does a
    // number stored as an integer, even one that would fit.
    const std::vector<Case> u32TextCases = {
        {std::string("-5"), 0, O::Default},
        {std::string("4294967296"), 0, O::Default},
        {std::string(""), 0, O::Default},
        {std::string("12abc"), 0, O::Default},
        {std::string(5000, '9'), 0, O::Default},
        {int64_t(500), 0, O::Default},
        {true, 0, O::Default},
        {std::string("4294967295"), 4294967295, O::Kept},
    };
    // The kinds of key differ in what they do with bad values. A vehicle id out of range falls
    // back to 0 instead of moving to the nearest id, whereas the upgrade count is clamped. Flags
    // take any integer but 0 as true and ignore text, so the sound, on by default, stays on for
    // "off". Stars are counted from the text, two in "1x1y", and stop at 100. The largest play
    // time, 2^64 - 1, halves to exactly kMax64.
    const std::vector<Key> keys = {
        {"COINS", [](GameManager& g) { return int64_t(g.getCoins()); }, u32TextCases},
        {"3engineLevel", level(&GameManager::getEngineLevel), levelCases},
        {"3suspLevel", level(&GameManager::getSuspLevel), levelCases},
        {"3tiresLevel", level(&GameManager::getTiresLevel), levelCases},
        {"3awdLevel", level(&GameManager::getAWDLevel), levelCases},
        {"0record",
         [](GameManager& g) { return int64_t(g.getRecord(0)); },
         {{std::string("-2147483649"), 0, O::Default},
          {std::string("2147483648"), 0, O::Default},
          {std::string("2147483647"), 2147483647, O::Kept},
          {std::string("NaN"), 0, O::Default},
          {int64_t(900), 0, O::Default}}},
        {"0recordVehicle",
         [](GameManager& g) { return int64_t(g.getRecordVehicleID(0)); },
         {{int64_t(99), 0, O::Default},
          {int64_t(-1), 0, O::Default},
          {kMax64, 0, O::Default},
          {int64_t(6), 6, O::Kept},
          {std::string("6"), 0, O::Default}}},
        {"2vehicle_unlocked",
         [](GameManager& g) { return int64_t(g.isVehicleUnlocked(2)); },
         {{kMin64, 1, O::Kept}, {int64_t(0), 0, O::Kept}, {std::string("true"), 0, O::Default}}},
        {"2level_unlocked",
         [](GameManager& g) { return int64_t(g.isLevelUnlocked(2)); },
         {{int64_t(-7), 1, O::Kept}, {std::string("1"), 0, O::Default}}},
        {"0stars",
         [](GameManager& g) { return int64_t(g.getNumberOfCollectedStars(0)); },
         {{std::string(""), 0, O::Clamped},
          {std::string(100000, '1'), 100, O::Clamped},
          {std::string("1x1y"), 2, O::Kept},
          {int64_t(5), 0, O::Default}}},
        {"SOUND_STATE",
         [](GameManager& g) { return int64_t(g.isSoundEnabledPrefs()); },
         {{std::string("off"), 1, O::Default}, {int64_t(0), 0, O::Kept}, {kMax64, 1, O::Kept}}},
        {"FB_LIKE",
         [](GameManager& g) { return int64_t(g.getFBLike()); },
         {{int64_t(2), 1, O::Kept}, {std::string("yes"), 0, O::Default}}},
        {"a_overall_coins_state", [](GameManager& g) { return int64_t(g.a_getOverallCoins()); }, u32TextCases},
        {"a_overall_dist_state", [](GameManager& g) { return int64_t(g.a_getOverallDistance()); }, u32TextCases},
        {"a_overall_fly_time_state", [](GameManager& g) { return int64_t(g.a_getOverallFlyTime()); }, u32TextCases},
        {"a_overall_playtime_state",
         [](GameManager& g) { return int64_t(g.a_getOverallPlayTime() >> 1); },  // halved: fits an int64
         {{std::string("18446744073709551616"), 0, O::Default},
          {std::string("-1"), 0, O::Default},
          {std::string("18446744073709551615"), kMax64, O::Kept},
          {int64_t(60000), 0, O::Default}}},
        {"a_overall_upgrades_state",
         [](GameManager& g) { return int64_t(g.a_getOverallUpgrades()); },
         {{int64_t(3000000000), 2147483647, O::Clamped},
          {kMax64, 2147483647, O::Clamped},
          {int64_t(-5), 0, O::Clamped},
          {kMin64, 0, O::Clamped},
          {int64_t(12), 12, O::Kept},
          {std::string("12"), 0, O::Default}}},
        {"a_collect_coins_1000",
         [](GameManager& g) { return int64_t(g.getAchievementStatus("a_collect_coins_1000")); },
         {{int64_t(5), 1, O::Kept}, {std::string("1"), 0, O::Default}}},
    };
    for (const Key& key : keys) {
        for (const Case& c : key.cases) {
            // The setter follows the type held, because the store remembers the type and the
            // getters answer differently for 7 and "7".
            if (auto* i = std::get_if<int64_t>(&c.stored)) store().setInt(key.key, *i);
            else if (auto* b = std::get_if<bool>(&c.stored)) store().setBool(key.key, *b);
            else store().setString(key.key, std::get<std::string>(c.stored));
            EXPECT_EQ(key.read(gm()), c.reads)
                << key.key << " holding " << describe(c.stored) << " should read as its " << name(c.outcome);
        }
        // Each case overwrites the one before, so one removal after the last is enough to keep a
        // bad value from reaching the keys that follow.
        store().remove(key.key);
    }
}

TEST_F(BadStoredValues, ArithmeticOnExtremesStaysInRange) {
    // Counting one more upgrade on the largest count keeps it; it does not overflow to a negative count.
    store().setInt("a_overall_upgrades_state", kMax64);
    gm().a_updateOverallUpgrades();
    EXPECT_EQ(gm().a_getOverallUpgrades(), 2147483647);
    store().setInt("a_overall_upgrades_state", 2147483646);
    // The first call reaches the top, 2147483646 + 1 = 2147483647, and the second has to stay
    // there.
    gm().a_updateOverallUpgrades();
    gm().a_updateOverallUpgrades();
    // Read from the store and not through the getter, which clamps and would hide a larger number
    // written by the update.
    EXPECT_EQ(store().getInt("a_overall_upgrades_state"), 2147483647);

    // The language: any stored id shows English and the next switch stores a language again.
    for (int64_t stored : {kMin64, int64_t(-5), int64_t(0), int64_t(4), int64_t(2147483647), kMax64}) {
        store().setInt("active_lang", stored);
        // The shared manager is dropped after the id is stored, so that the next one starts from
        // that id and not from the language of the previous turn.
        LangManager::freeLangManager();
        LangManager& lang = *LangManager::getSharedLangManager();
        EXPECT_STREQ(lang.getFlagName(), "flag_en.png") << stored;
        lang.switchLang();
        // Switching on from English stores 1, whatever was there before, so a bad id does not
        // survive the first switch.
        EXPECT_EQ(store().getInt("active_lang"), 1) << stored;
    }
}

// Each total starts close enough to its limit for the run to cross it. Wrapped around, 4294967000
// + 1000 coins would be saved as 704 and 4294967290 + 100 air seconds as 94, wiping out a
// lifetime's count.
TEST_F(BadStoredValues, LifetimeTotalsOfARunStopAtTheTopOfTheirRange) {
    store().setString("a_overall_coins_state", "4294967000");
    store().setString("a_overall_dist_state", "4294967295");
    store().setString("a_overall_fly_time_state", "4294967290");
    store().setString("a_overall_playtime_state", "18446744073709551610");
    AchievementListener listener;
    listener.initGameValues();
    // The run begins behind its start line. A distance of -50 must not upset a total already at
    // its limit, nor may the 2000 that follows push it over.
    listener.update(-50, 1000, 0, 0, 100, 16);
    listener.update(2000, 1000, 0, 0, 100, 16);
    listener.saveState();
    EXPECT_EQ(gm().a_getOverallCoins(), 4294967295u);
    EXPECT_EQ(gm().a_getOverallDistance(), 4294967295u);
    EXPECT_EQ(gm().a_getOverallFlyTime(), 4294967295u);
    // Play time is the 64-bit one: 18446744073709551610 plus two frames of 16 ms would wrap to 26.
    EXPECT_EQ(gm().a_getOverallPlayTime(), UINT64_MAX);
}

}  // namespace
