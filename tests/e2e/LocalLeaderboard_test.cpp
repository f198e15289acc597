/*
 * Tests the desktop leaderboard in two halves: the parser that turns "level!distance" text into a
 * pair of numbers, and the table that keeps submitted scores. The second test opens the board on a
 * file that a key-value store already has open, submits scores, reads the ranking back, then opens
 * the file again to see that the rows lasted.
 */
#include "hosts/desktop/LocalLeaderboard.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/io/KeyValueStore.h"

namespace {

// The process id keeps test runs side by side off each other's files. The two suffixes are
// SQLite's write-ahead log companions, which must go with the database because a stale log could
// be read into a new one.
std::string freshPath(const char* name) {
    const auto path = std::filesystem::temp_directory_path() / ("ridgefall_" + std::to_string(::getpid()) + name);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

}  // namespace

TEST(LocalLeaderboard, ReadsOnlyWholeLevelBangDistance) {
    struct Case {
        const char* text;
        bool ok;
        int level;
        long distance;
    };
    const Case cases[] = {
        {"0!379", true, 0, 379},
        {"3!30076", true, 3, 30076},
        {"2!0", true, 2, 0},
        {"", false, 0, 0},
        {"0", false, 0, 0},
        {"!5", false, 0, 0},
        {"1!", false, 0, 0},
        {"-1!5", false, 0, 0},
        {"1!-5", false, 0, 0},
        {"1!5!6", false, 0, 0},
        {"1!5 ", false, 0, 0},
        {"1!5'); DROP TABLE store;--", false, 0, 0},
        {"1!99999999999999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto score = host::LocalLeaderboard::parseScore(c.text);
        EXPECT_EQ(bool(score), c.ok) << c.text;
        // Dereferences the score only when one came back, so a wrong refusal fails the check above
        // instead of reading an empty optional.
        if (score && c.ok) {
            EXPECT_EQ(score->level, c.level) << c.text;
            EXPECT_EQ(score->distance, c.distance) << c.text;
        }
    }
}

// Beside the game's own store, in the same file: the best scores of each level, best first.
TEST(LocalLeaderboard, KeepsScoresBesideTheStoreAndRanksThemPerLevel) {
    const std::string path = freshPath("_board.db");
    {
        engine::KeyValueStore store(path);
        ASSERT_TRUE(store.isOpen());
        ASSERT_TRUE(store.setString("COINS", "150"));

        host::LocalLeaderboard board;
        std::string error;
        ASSERT_TRUE(board.open(path, error)) << error;
        for (const char* score : {"0!100", "1!50", "0!300", "0!200", "0!300", "1!70"}) {
            EXPECT_TRUE(board.submit(score, error)) << error;
        }
        EXPECT_FALSE(board.submit("0!x", error));
        EXPECT_NE(error.find("0!x"), std::string::npos);

        // The limit counts per level: level 0 holds 100, 300, 200 and 300, so its top two are the
        // equal 300s, which are not merged.
        const auto best = board.best(2);
        ASSERT_EQ(best.size(), 4u);
        const std::pair<int, long> expected[] = {{0, 300}, {0, 300}, {1, 70}, {1, 50}};
        for (size_t i = 0; i < best.size(); ++i) {
            EXPECT_EQ(best[i].level, expected[i].first) << i;
            EXPECT_EQ(best[i].distance, expected[i].second) << i;
            EXPECT_EQ(best[i].submittedAt.size(), 19u) << best[i].submittedAt;
        }
        EXPECT_EQ(store.getString("COINS"), "150");
    }
    // Opened again, the table is there already and keeps its rows.
    host::LocalLeaderboard again;
    std::string error;
    ASSERT_TRUE(again.open(path, error)) << error;
    // Six accepted scores; the refused "0!x" left no row.
    EXPECT_EQ(again.best(10).size(), 6u);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}
