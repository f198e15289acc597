#include "hosts/desktop/LocalPlatform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/io/KeyValueStore.h"
#include "engine/jni/JavaBridge.h"
#include "game/app/PlatformServices.h"
#include "game/progress/GameManager.h"
#include "tests/support/GameStateTest.h"

namespace {

class LocalPlatformTest : public testsupport::GameStateTest {
protected:
    // The files go before the shared store opens, so each test starts on an empty database, and
    // progress is reset only once that store is in place.
    void SetUp() override {
        GameStateTest::SetUp();
        path_ = (std::filesystem::temp_directory_path() / ("ridgefall_platform_" + std::to_string(::getpid()) + ".db"))
                    .string();
        removeFiles();
        std::string error;
        ASSERT_TRUE(engine::KeyValueStore::openShared(path_, &error)) << error;
        GameManager::getSharedGameManager()->reset();
    }
    void TearDown() override {
        GameStateTest::TearDown();
        removeFiles();
    }
    void removeFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }
    // Without an amount the offers pay nothing; with one, an offer pays that many coins.
    host::LocalPlatform::Settings settings(std::optional<int> offerCoins = std::nullopt) const {
        host::LocalPlatform::Settings s;
        s.storePath = path_;
        s.offerCoins = offerCoins;
        return s;
    }
    std::string path_;
};

}  // namespace

// The game's own calls, answered as a phone would: the login reaches the game back through its entry
// points, scores land in the leaderboard, offers pay only what the host was told to pay.
TEST_F(LocalPlatformTest, AnswersTheGamesCallsLocally) {
    host::LocalPlatform platform(settings());
    std::string error;
    ASSERT_TRUE(platform.install(error)) << error;
    GameManager* progress = GameManager::getSharedGameManager();

    PlatformServices::login();
    EXPECT_TRUE(platform.loggedIn());
    EXPECT_TRUE(progress->getIsLoggedIn());
    PlatformServices::logout();
    EXPECT_FALSE(progress->getIsLoggedIn());
    PlatformServices::loginAndShare("Zażółć gęślą jaźń: 379 m");
    EXPECT_TRUE(progress->getIsLoggedIn());

    // Taken before the offers run, because the check is that the balance does not move rather than
    // that it has a certain value.
    const uint32_t coins = progress->getCoins();
    PlatformServices::freeCoins();
    PlatformServices::facebookCoins();
    EXPECT_EQ(progress->getCoins(), coins);

    PlatformServices::submitScore("2!1234");
    PlatformServices::submitScoreAndShow("2!99");
    host::LocalLeaderboard board;
    ASSERT_TRUE(board.open(path_, error)) << error;
    // Both ways of submitting store a row, and the lower score does not replace the higher: level
    // 2 lists 1234, then 99.
    const auto best = board.best(5);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].distance, 1234);
    EXPECT_EQ(best[1].distance, 99);
}

TEST_F(LocalPlatformTest, OffersPayThroughTheGamesEntryWhenAsked) {
    host::LocalPlatform platform(settings(250));
    std::string error;
    ASSERT_TRUE(platform.install(error)) << error;
    GameManager* progress = GameManager::getSharedGameManager();
    const uint32_t coins = progress->getCoins();
    PlatformServices::freeCoins();
    // The payment shows up twice, in the balance and in the separate count of newly earned coins.
    EXPECT_EQ(progress->getCoins(), coins + 250);
    EXPECT_EQ(progress->getNewTJCoins(), 250u);
}

TEST_F(LocalPlatformTest, GoneHandlersLeaveCallsSkipped) {
    {
        // The inner scope destroys the platform, so the login below finds no handler: it must
        // return quietly and leave the flag false.
        host::LocalPlatform platform(settings());
        std::string error;
        ASSERT_TRUE(platform.install(error)) << error;
    }
    PlatformServices::login();
    EXPECT_FALSE(GameManager::getSharedGameManager()->getIsLoggedIn());
}
