// A purchase journey in the garage killed at every commit of the progress store: buying a vehicle (its
// price, its achievement and that achievement's reward, which passes a lifetime-coins achievement too),
// buying a landscape, and five engine upgrades, the fifth of which completes the upgrades achievement.
// After every kill each of those steps is in the store whole or not at all.
#include "tests/engine/io/TempFolder.h"
#include "tests/game/screens/MenuTestSupport.h"
#include "tests/support/KillAtEveryCommit.h"

namespace menutest {
namespace {

class PurchaseKill : public MenuTest {
protected:
    void buyShownItem() {
        tapShowcase();
        acceptDialog();
        seconds(1.1f);
    }
};

TEST_F(PurchaseKill, EveryStepIsWholeOrAbsentAfterAKillAtAnyCommit) {
    TempFolder temp;
    const std::string seed = (temp.path() / "seed.db").string();
    {
        engine::KeyValueStore store(seed);
        ASSERT_TRUE(store.setString("COINS", "250000"));
    }
    killtest::Journey journey{[this](const std::string& path, const std::function<void()>& boundary) {
        ASSERT_TRUE(engine::KeyValueStore::openShared(path));
        MenuScene* m = startAtTitle();
        ASSERT_NE(m, nullptr);
        m->playCallback(nullptr);
        m->nextCar();
        for (int i = 0; i < 600 && probe(m).isChangingVehicle(); ++i) frames(1);
        buyShownItem();
        ASSERT_TRUE(progress().isVehicleUnlocked(1));
        boundary();

        tapShowcase();  // the quad is owned now: on to the landscapes
        seconds(1.1f);
        m->nextLevel();
        seconds(0.7f);
        buyShownItem();
        ASSERT_TRUE(progress().isLevelUnlocked(1));
        boundary();

        tapShowcase();  // on to the upgrades
        seconds(1.1f);
        ASSERT_EQ(probe(m).getState(), MenuScene::kUpgrades);
        for (int upgrade = 1; upgrade <= 5; ++upgrade) {
            m->engineCallback(nullptr);
            acceptDialog();
            ASSERT_EQ(progress().getEngineLevel(1), upgrade);
            boundary();
        }
        ASSERT_TRUE(progress().getAchievementStatus("a_total_upgrades_5"));
    }};
    killtest::killAtEveryCommit(journey, seed, temp.path().string());
}

}  // namespace
}  // namespace menutest
