/*
 * Keeps scores as rows of an SQLite table and reads back the best of each level. open has to
 * succeed first: until then db_ is null, submit reports an error and best returns an empty list. A
 * submitted text is parsed into a level and a distance, inserted as one row, and ranked only when
 * best asks for it.
 */
#include "hosts/desktop/LocalLeaderboard.h"

#include <sqlite3.h>

#include <charconv>

namespace host {

namespace {

// submit gives only level and distance: SQLite assigns the id and fills in the time, in UTC. The
// id also settles ties in best.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS leaderboard("
    " id INTEGER PRIMARY KEY,"
    " level INTEGER NOT NULL,"
    " distance INTEGER NOT NULL,"
    " submitted_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now')))";

// Eighteen digits always fit in int64_t, so the length test rules out overflow before parsing.
bool wholeNumber(std::string_view text, int64_t& out) {
    if (text.empty() || text.size() > 18) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

// A statement that finalises itself.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which the bool operator reports; finalising null does
    // nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

LocalLeaderboard::~LocalLeaderboard() { sqlite3_close(db_); }

// Works on a local handle and replaces db_ only once the table exists, so a failed call leaves an
// earlier connection in use.
bool LocalLeaderboard::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite usually hands out a handle even when opening fails, and it must still be closed,
        // after its message has been copied.
        sqlite3_close(db);
        return false;
    }
    // The game's store writes through its own connection at the same time.
    sqlite3_busy_timeout(db, 5000);
    char* message = nullptr;
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        sqlite3_close(db);
        return false;
    }
    sqlite3_close(db_);
    db_ = db;
    return true;
}

// "2!350" becomes level 2, distance 350. A second "!" ends up in the distance and is refused, and
// the limit on level keeps the cast to int exact.
std::optional<LocalLeaderboard::Score> LocalLeaderboard::parseScore(std::string_view text) {
    const auto bang = text.find('!');
    if (bang == std::string_view::npos) return std::nullopt;
    int64_t level = 0, distance = 0;
    if (!wholeNumber(text.substr(0, bang), level) || !wholeNumber(text.substr(bang + 1), distance) || level > 1000)
        return std::nullopt;
    return Score{static_cast<int>(level), distance};
}

bool LocalLeaderboard::submit(std::string_view scoreText, std::string& error) {
    const auto score = parseScore(scoreText);
    if (!score) {
        error = "'" + std::string(scoreText) + "' is not LEVEL!DISTANCE";
        return false;
    }
    if (!db_) {
        error = "the leaderboard is not open";
        return false;
    }
    Statement insert(db_, "INSERT INTO leaderboard(level, distance) VALUES(?1, ?2)");
    // The chain stops at the first failure, so sqlite3_errmsg below describes that step.
    if (!insert || sqlite3_bind_int(insert.get(), 1, score->level) != SQLITE_OK ||
        sqlite3_bind_int64(insert.get(), 2, score->distance) != SQLITE_OK ||
        sqlite3_step(insert.get()) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::best(int perLevel) const {
    std::vector<Entry> entries;
    if (!db_) return entries;
    // Numbers the rows from 1 within each level, the lower id first among equal distances. With
    // perLevel 2 and distances 300, 500, 300 for one level, the 500 and the first 300 are kept.
    Statement query(db_,
                    "SELECT level, distance, submitted_at FROM ("
                    " SELECT level, distance, submitted_at, id,"
                    "  row_number() OVER (PARTITION BY level ORDER BY distance DESC, id) AS rank"
                    " FROM leaderboard)"
                    " WHERE rank <= ?1 ORDER BY level, distance DESC, id");
    if (!query || sqlite3_bind_int(query.get(), 1, perLevel) != SQLITE_OK) return entries;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        Entry e;
        e.level = sqlite3_column_int(query.get(), 0);
        e.distance = sqlite3_column_int64(query.get(), 1);
        // The text belongs to SQLite and lasts only until the next step, so it is copied; a null
        // pointer must not reach std::string.
        if (const unsigned char* at = sqlite3_column_text(query.get(), 2))
            e.submittedAt = reinterpret_cast<const char*>(at);
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace host
