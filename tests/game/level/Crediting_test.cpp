// What a run leaves in the store when its scene goes: once, and not at all after a cloud restore; and
// the achievements it completed on the way.
#include "tests/game/level/LevelTestSupport.h"

#include <json/reader.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/core/EventLog.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/KeyValueStore.h"
#include "game/overlays/AchievementLayer.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/support/KillAtEveryCommit.h"

namespace leveltest {
namespace {

// Drives real runs to their end and reads the store afterwards, to pin down when a run's coins,
// record, distance and achievements are paid in. A run gathers its results in the level object
// while progress() keeps the stored totals, and leaveRun() is the point where one reaches the
// other. The tests therefore check the store before leaving, change the sync flag, the chassis or
// the scene in between, and check again after. The event log gives a second view of the same
// decision, and the last test repeats a whole run against a store file under the kill harness.
class Crediting : public LevelTest {
protected:
    // A run 120 m in with its first coin picked up; null when the run did not start.
    TestLevel* runWithACoinAt120m() {
        // The run is returned with its results still uncredited, 120 m and one coin worth 5, so
        // the caller decides how it ends. Callers must check for null before they use it.
        TestLevel* run = startRun();
        if (!run) return nullptr;
        placeAtDistance(*run->getVehicle(), 120);
        // This frame comes between the two moves, so the level has stepped at 120 m before the
        // coin is brought to where the chassis now is.
        frames(1);
        bringToChassis(pickupBody(SimpleLevel::kCoinTag));
        frames(2);
        return run;
    }
};

// Whether the store was restored from the cloud during the run, and what the store holds after it.
struct CreditCase {
    const char* name;
    // Passed to setSyncFinished() while the run is still on; true must keep the whole run out of
    // the store.
    bool restored;
    unsigned coins;
    int record;
    unsigned overallDistance;
};

// Adds the table of cases to the fixture, so that both outcomes go through the same steps and
// differ in the sync flag alone.
class CreditingOnce : public Crediting, public testing::WithParamInterface<CreditCase> {};

TEST_P(CreditingOnce, WhenTheSceneLeaves) {
    const CreditCase& c = GetParam();
    // Starting from 7 coins tells adding from overwriting: 7 + 5 gives 12 when credited, and the 7
    // must survive untouched when not.
    progress().addCoins(7);
    TestLevel* run = runWithACoinAt120m();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->getRunCoins(), 5);
    EXPECT_EQ(progress().getCoins(), 7u) << "nothing is credited while the run goes on";
    // Set after the start and before the scene leaves, because the flag has to count at the moment
    // of crediting, not at the moment the run began.
    progress().setSyncFinished(c.restored);
    leaveRun();
    EXPECT_EQ(progress().getCoins(), c.coins);
    EXPECT_EQ(progress().getRecord(0), c.record);
    EXPECT_EQ(progress().a_getOverallDistance(), c.overallDistance);
    // The process ending afterwards credits nothing again.
    director.end();
    frames(1);
    EXPECT_EQ(progress().getCoins(), c.coins);
}

// The record and the distance start at 0, so a played run leaves 120 in both and a restored one
// leaves 0. The last argument names the cases after their name field instead of an index.
INSTANTIATE_TEST_SUITE_P(Runs, CreditingOnce,
                         testing::Values(CreditCase{"Played", false, 12u, 120, 120u},
                                         CreditCase{"AfterACloudRestore", true, 7u, 0, 0u}),
                         [](const testing::TestParamInfo<CreditCase>& param) { return std::string(param.param.name); });

// The next level is created before the record of 120 is stored, so a record read once at creation
// would be out of date. The test holds its own reference to it through the scene change.
TEST_F(Crediting, ARestartedRunKnowsTheRecordTheRunBeforeItJustSet) {
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    placeAtDistance(*run->getVehicle(), 120);
    frames(2);
    // As the pause overlay restarts: the next run is built while this one still runs, and this one is
    // credited only as the fade to the next begins.
    engine::RefPtr<TestLevel> next(TestLevel::create(std::string(RF_LEVEL_FIXTURES) + "/flat"));
    ASSERT_TRUE(next);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(next.get(), 0);
    director.replaceScene(engine::TransitionFade::create(1.f, scene));
    // Longer than the fade of one second, so the old run has left and been credited by the time
    // both records are read.
    seconds(1.2f);
    EXPECT_EQ(progress().getRecord(0), 120);
    EXPECT_EQ(next->getRecord(), 120) << "the new run must not count 120 m as a new record";
}

TEST_F(Crediting, AchievementsCompletedInTheRunAreToastedPaidAndSaved) {
    // With 990 m stored, the 20 m driven below make 1010 and cross the 1000 m goal during the run.
    progress().a_updateOverallDistance(990);
    TestLevel* run = startRun();
    ASSERT_NE(run, nullptr);
    placeAtDistance(*run->getVehicle(), 20);
    frames(2);
    EXPECT_EQ(run->getAchievementsCompleted(), 1);
    EXPECT_EQ(run->getRunCoins(), 500) << "the reward of a_overall_dist_1000";
    // The reward already counts among the run's coins, but the store learns of the achievement
    // together with the rest of the run.
    EXPECT_FALSE(progress().getAchievementStatus("a_overall_dist_1000")) << "saved when the run is credited";
    auto* toast = dynamic_cast<engine::Label*>(run->getAchievementToasts()->getChildByTag(AchievementLayer::kLabelTag));
    ASSERT_NE(toast, nullptr) << "the toast is up";
    const std::string text = LangManager::getSharedLangManager()->getPhrase("a_overall_dist_1000");
    // Compares just the beginning, so the toast may carry more text after the phrase.
    EXPECT_EQ(toast->string().substr(0, text.size()), text);
    frames(2);
    EXPECT_EQ(run->getAchievementsCompleted(), 1) << "completed once";
    leaveRun();
    EXPECT_TRUE(progress().getAchievementStatus("a_overall_dist_1000"));
    EXPECT_EQ(progress().getCoins(), 500u);
    EXPECT_EQ(progress().a_getOverallDistance(), 1010u);
}

// The event log's lines of the given event, parsed.
std::vector<Json::Value> eventsNamed(const std::string& log, const std::string& name) {
    std::vector<Json::Value> found;
    std::istringstream lines(log);
    std::string line;
    Json::CharReaderBuilder builder;
    while (std::getline(lines, line)) {
        Json::Value value;
        std::string errors;
        std::istringstream in(line);
        // Lines that do not parse are skipped. A missing event member reads as null, whose string
        // is empty and so matches none of the names asked for here.
        if (Json::parseFromStream(builder, in, &value, &errors) && value["event"].asString() == name)
            found.push_back(value);
    }
    return found;
}

TEST_F(Crediting, TheEventLogTellsTheStartTheEndWithItsSummaryAndTheCredit) {
    std::ostringstream log;
    engine::EventLog::setStream(&log);
    // The order matters: the credited run comes first and stores the record of 120, which the
    // second run then equals without beating.
    for (bool restored : {false, true}) {
        // Emptied for every round, so the counts below belong to one run.
        log.str("");
        TestLevel* run = runWithACoinAt120m();
        ASSERT_NE(run, nullptr);
        run->finishGame();
        seconds(0.6f);
        progress().setSyncFinished(restored);
        leaveRun();
        const std::string text = log.str();
        ASSERT_EQ(eventsNamed(text, "run_started").size(), 1u) << text;
        const std::vector<Json::Value> ended = eventsNamed(text, "run_ended");
        ASSERT_EQ(ended.size(), 1u) << text;
        EXPECT_EQ(ended[0]["reason"].asString(), "crash");
        EXPECT_EQ(ended[0]["distance"].asInt(), 120);
        EXPECT_EQ(ended[0]["coins"].asInt(), 5);
        EXPECT_EQ(ended[0]["record_beaten"].asBool(), !restored) << "the first run set the record to 120";
        const std::vector<Json::Value> credited = eventsNamed(text, "run_credited");
        // Together with the run_not_credited check below, this asks for exactly one of the two
        // events per run.
        EXPECT_EQ(credited.size(), restored ? 0u : 1u) << text;
        if (!credited.empty()) {
            EXPECT_EQ(credited[0]["coins"].asInt(), 5);
            EXPECT_EQ(credited[0]["record"].asInt(), 120);
        }
        EXPECT_EQ(eventsNamed(text, "run_not_credited").size(), restored ? 1u : 0u) << text;
    }
    // The event log was given the address of a local stream, so it has to let go of it before the
    // test returns.
    engine::EventLog::setStream(nullptr);
}

TEST_F(Crediting, ARunWhoseChassisLeavesTheNumbersEndsWithOneWarningAndNoCredit) {
    std::ostringstream log;
    engine::EventLog::setStream(&log);
    // The third value is finite but lies above 2147483647, the largest 32-bit int, so a test for
    // NaN and infinity alone would let it through.
    for (float broken : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e9f}) {
        log.str("");
        TestLevel* run = runWithACoinAt120m();
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->getRunCoins(), 5);
        b2Body* chassis = run->getVehicle()->getBody();
        // Capturing starts just before the chassis is moved, which keeps earlier output out of the
        // count of lines.
        testing::internal::CaptureStderr();
        chassis->SetTransform(b2Vec2(broken, chassis->GetPosition().y), 0.f);
        // Many frames pass with the position broken, so the single newline expected below also
        // shows that the warning is not repeated per frame.
        seconds(3.f);
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(run->isFinished()) << broken;
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_NE(warnings.find("run dropped"), std::string::npos) << warnings;
        leaveRun();
        EXPECT_EQ(progress().getCoins(), 0u) << broken;
        EXPECT_EQ(progress().getRecord(0), 0) << broken;
        // getRecord() gives 0 here, which alone would not tell a missing record from a stored
        // zero; the key itself must be absent.
        EXPECT_FALSE(engine::KeyValueStore::shared().contains("0record")) << broken;
        EXPECT_EQ(progress().a_getOverallDistance(), 0u) << broken;
        const std::vector<Json::Value> dropped = eventsNamed(log.str(), "run_not_credited");
        ASSERT_EQ(dropped.size(), 1u) << log.str();
        EXPECT_EQ(dropped[0]["reason"].asString(), "physics_not_finite");
        EXPECT_TRUE(eventsNamed(log.str(), "run_credited").empty());
    }
    engine::EventLog::setStream(nullptr);
}

// Crediting killed at every commit: the record, coins, stars, lifetime totals and the achievements the
// run completed (one of them toasted and paid during the run) are in the store whole or not at all.
TEST_F(Crediting, ARunIsCreditedWholeOrNotAtAllWhereverTheProcessIsKilled) {
    TempFolder temp;
    const std::string seed = (temp.path() / "seed.db").string();
    {
        // The inner scope closes the seed store before its path is handed to the kill harness.
        engine::KeyValueStore store(seed);
        // Both achievements sit just short of 1000: 990 + 120 m makes 1110, and 998 + 5 coins
        // makes 1003. One run therefore completes both.
        ASSERT_TRUE(store.setString("a_overall_dist_state", "990"));
        ASSERT_TRUE(store.setString("a_overall_coins_state", "998"));
        ASSERT_TRUE(store.setString("COINS", "300"));
    }
    killtest::Journey journey{[this](const std::string& path, const std::function<void()>& boundary) {
        // The journey opens the store at the path it is given, so it works on the harness's file
        // and not on the seed by name.
        ASSERT_TRUE(engine::KeyValueStore::openShared(path));
        TestLevel* run = runWithACoinAt120m();
        ASSERT_NE(run, nullptr);
        ASSERT_GE(run->getAchievementsCompleted(), 1);
        leaveRun();
        ASSERT_EQ(progress().getRecord(0), 120);
        ASSERT_TRUE(progress().getAchievementStatus("a_overall_dist_1000"));
        ASSERT_TRUE(progress().getAchievementStatus("a_collect_coins_1000"));
        // A failed ASSERT returns from the lambda, so this is reached when the run was credited in
        // full.
        boundary();
    }};
    killtest::killAtEveryCommit(journey, seed, temp.path().string());
}

}  // namespace
}  // namespace leveltest
