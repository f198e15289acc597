// Opening the game's store whatever is found in its place: see KeyValueStore::openSharedForPlay.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "engine/io/KeyValueStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What SQLite says about a file that is not a store it can use, as opposed to one it cannot write.
bool isDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // the table is there with other columns, or the schema is unreadable
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT: return true;
        default: return false;
    }
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A name beside path that nothing holds yet.
std::string asideName(const std::string& path) {
    const std::string base = path + ".damaged-" + utcStamp();
    std::error_code ec;
    std::string name = base;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

namespace {

// The file's bytes as SQLite would want them: a file cut short (or cut mid-page) is refused as a whole,
// so it is padded with empty pages up to the size its header gives; the pages that are gone then read
// as damaged and the others as they were.
std::string paddedImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 100 || bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return {};
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    uint32_t pageSize = byte(16) << 8 | byte(17);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return {};
    const uint64_t headerPages = byte(28) << 24 | byte(29) << 16 | byte(30) << 8 | byte(31);
    uint64_t size = std::max<uint64_t>(bytes.size(), std::min<uint64_t>(headerPages, 1u << 16) * pageSize);
    size = (size + pageSize - 1) / pageSize * pageSize;
    bytes.resize(static_cast<size_t>(size), '\0');
    // An image in memory has no -wal beside it: mark it as a rollback-journal file, or it will not open.
    bytes[18] = bytes[19] = '\1';
    return bytes;
}

void scanRows(sqlite3* db, bool probe, std::set<std::string>& seen, std::vector<KeyValueStore::SavedRow>& rows);

}  // namespace

// Reads the store table of the file as it is (with its -wal) and of its padded image, each in rowid order
// and again from the other end, so that rows on both sides of a damaged page are kept; each scan stops at
// its first error. A key found twice keeps the first value read.
std::vector<KeyValueStore::SavedRow> KeyValueStore::readWhatCanBeRead(const std::string& path) {
    std::vector<SavedRow> rows;
    std::set<std::string> seen;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) scanRows(db, false, seen, rows);
    sqlite3_close(db);

    std::string image = paddedImage(path);
    db = nullptr;
    if (!image.empty() && sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // SQLite reads the buffer in place and never frees or grows it.
        auto* data = reinterpret_cast<unsigned char*>(image.data());
        if (sqlite3_deserialize(db, "main", data, static_cast<sqlite3_int64>(image.size()),
                                static_cast<sqlite3_int64>(image.size()), SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
            scanRows(db, true, seen, rows);
    }
    sqlite3_close(db);
    return rows;
}

namespace {

// Takes the row the statement stands on; false for a row with no usable key.
bool takeRow(sqlite3_stmt* row, std::set<std::string>& seen, std::vector<KeyValueStore::SavedRow>& rows) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    KeyValueStore::SavedRow saved;
    saved.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    saved.type = sqlite3_column_type(row, 1);
    switch (saved.type) {
        case SQLITE_INTEGER: saved.integer = sqlite3_column_int64(row, 1); break;
        case SQLITE_FLOAT: saved.real = sqlite3_column_double(row, 1); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* data = saved.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, 1))
                                                         : sqlite3_column_blob(row, 1);
            if (data)
                saved.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(sqlite3_column_bytes(row, 1)));
            break;
        }
        default: return false;  // NULL: nothing to keep
    }
    if (seen.insert(saved.key).second) rows.push_back(std::move(saved));
    return true;
}

// How far past the highest rowid a scan saw the probe below goes: a store of this game holds a few
// hundred keys, and a look-up in a damaged file costs up to a millisecond.
constexpr int64_t kRowidsProbedPastTheLastSeen = 1024;
constexpr int64_t kHighestSaneRowid = 1 << 16;

void scanRows(sqlite3* db, bool probe, std::set<std::string>& seen, std::vector<KeyValueStore::SavedRow>& rows) {
    bool damaged = false;
    int64_t highest = 0;
    for (const char* sql : {"SELECT key, value, rowid FROM store ORDER BY rowid",
                            "SELECT key, value, rowid FROM store ORDER BY rowid DESC"}) {
        sqlite3_stmt* scan = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &scan, nullptr) != SQLITE_OK) {
            sqlite3_finalize(scan);
            return;
        }
        int rc;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
            highest = std::max<int64_t>(highest, sqlite3_column_int64(scan, 2));
            takeRow(scan, seen, rows);
        }
        damaged = damaged || rc != SQLITE_DONE;
        sqlite3_finalize(scan);
        if (!damaged) return;  // read whole at the first go
    }
    if (!probe) return;
    // A damaged page stops a scan wherever it lies; looking each rowid up on its own goes round it (in
    // the image in memory only: on the file each look-up would take the file's locks anew).
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM store WHERE rowid = ?1", -1, &lookup, nullptr) != SQLITE_OK) {
        sqlite3_finalize(lookup);
        return;
    }
    // A garbled page can hand out any rowid at all: what a scan saw counts only up to a sane bound.
    const int64_t last = std::clamp<int64_t>(highest, 0, kHighestSaneRowid) + kRowidsProbedPastTheLastSeen;
    for (int64_t rowid = 1; rowid <= last; ++rowid) {
        sqlite3_bind_int64(lookup, 1, rowid);
        if (sqlite3_step(lookup) == SQLITE_ROW) takeRow(lookup, seen, rows);
        sqlite3_reset(lookup);
    }
    sqlite3_finalize(lookup);
}

}  // namespace

KeyValueStore::PlayOpening KeyValueStore::openSharedForPlay(const std::string& path) {
    PlayOpening result;
    std::error_code ec;
    const bool folderInPlace = fs::is_directory(path, ec);
    std::string why = "a folder is in its place";
    bool damaged = folderInPlace;
    if (!folderInPlace) {
        auto store = std::make_unique<KeyValueStore>(path);
        if (store->isOpen()) {
            installShared(std::move(store));
            return result;
        }
        why = store->openError();
        damaged = isDamage(store->openErrorCode());
    }
    // Read before anything moves: the -wal beside it may hold the latest committed rows.
    const std::vector<SavedRow> rows = readWhatCanBeRead(path);
    const std::string rowCount = std::to_string(rows.size()) + (rows.size() == 1 ? " row" : " rows");

    const auto playInMemory = [&](const std::string& what) {
        auto memory = std::make_unique<KeyValueStore>(":memory:");
        result.rowsRecovered = memory->importRows(rows);
        installShared(std::move(memory));
        result.outcome = PlayOpening::Outcome::InMemory;
        result.message = what + "; playing on with the progress in memory, starting from the " + rowCount +
                         " that could be read: nothing of this session will be kept";
        return result;
    };
    if (!damaged) return playInMemory("the progress store cannot be written (" + why + ")");

    const std::string aside = asideName(path);
    fs::rename(path, aside, ec);
    if (ec)
        return playInMemory("the progress store is damaged (" + why + ") and cannot be set aside (" + ec.message() +
                            ")");
    // A log left beside the damaged file would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code moved;
        if (fs::exists(path + suffix, moved)) fs::rename(path + suffix, aside + suffix, moved);
    }
    auto fresh = std::make_unique<KeyValueStore>(path);
    if (!fresh->isOpen())
        return playInMemory("the progress store was damaged (" + why + "), was kept as '" + aside +
                            "', and no fresh one can be made (" + fresh->openError() + ")");
    result.rowsRecovered = fresh->importRows(rows);
    installShared(std::move(fresh));
    result.outcome = PlayOpening::Outcome::Recovered;
    result.keptAs = aside;
    result.message = "the progress store was damaged (" + why + "); it is kept as '" + aside + "', and " +
                     std::to_string(result.rowsRecovered) + " of its " + rowCount +
                     " that could be read are in a fresh store";
    return result;
}

}  // namespace engine
