#pragma once
// The phone's leaderboard service played locally: scores land in a table of the store's own database,
// through a second SQLite connection of their own, so the game's key/value table is never touched.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace host {

class LocalLeaderboard {
public:
    struct Entry {
        int level = 0;
        int64_t distance = 0;
        std::string submittedAt;  // UTC, "YYYY-MM-DD HH:MM:SS"
    };
    struct Score {
        int level = 0;
        int64_t distance = 0;
    };

    LocalLeaderboard() = default;
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    // Opens the database file and creates the table if absent. False with error set.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return db_ != nullptr; }

    // The game's score text: the level id, "!", the distance in metres (both whole, not negative).
    static std::optional<Score> parseScore(std::string_view text);
    // False with error set when the text is no score or the write failed.
    bool submit(std::string_view scoreText, std::string& error);
    // The best `perLevel` distances of every level, by level, best first.
    std::vector<Entry> best(int perLevel) const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace host
