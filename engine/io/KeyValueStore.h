#pragma once
// The persistent key/value store: bool, 64-bit integer and string values under string keys, kept in one
// SQLite table. Nothing is cached: every get reads the database, so a write made meanwhile by another
// connection or process (the phone's application layer restoring a cloud copy) is seen by the next get.
// Every set is its own durable transaction (WAL journal, synchronous=FULL), so a process killed at any
// moment leaves every key at its old or its new value. Keys and values are only ever bound as statement
// parameters. Each committed set (and remove) is reported on the event log as "store_write" with the
// key and the value (null for a remove).
//
// The table is `store(key TEXT PRIMARY KEY, value)`; bools and integers are stored as INTEGER, strings as
// TEXT. A getter returns its default when the key is absent or holds another type (a bool reads any
// non-zero integer as true, and getInt reads a stored bool as 0 or 1).
//
// Several sets that belong together (a purchase: the unlock and the price) go in one Transaction: they
// are committed together, durably, or not at all, and a process killed half-way leaves none of them.
// Transactions nest: an inner one is a savepoint inside the outer one, and only the outermost commit
// reaches the disk. While a transaction is open, gets see its own uncommitted sets, and other threads'
// calls wait for it to end; another process's writes are seen again by the first get after it.
//
// Methods may be called from several threads; one connection serves them in turn.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // Opens (creating if needed, but not its folder) the database at path; ":memory:" gives a private
    // in-memory store. Failure leaves a closed store: isOpen() is false and openError() says why; gets
    // return their defaults and sets return false.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& openError() const { return openError_; }
    // SQLite's extended result code of the failed open (SQLITE_NOTADB, SQLITE_CORRUPT, SQLITE_CANTOPEN...),
    // 0 when open.
    int openErrorCode() const { return openCode_; }
    const std::string& path() const { return path_; }

    bool getBool(std::string_view key, bool fallback = false) const;
    int64_t getInt(std::string_view key, int64_t fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool contains(std::string_view key) const;

    // True once the value is committed; false with lastError() set when the write failed (for example
    // when another writer held the database past the busy timeout).
    bool setBool(std::string_view key, bool value);
    bool setInt(std::string_view key, int64_t value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    std::string lastError() const;

    // Called on the committing thread after each change that reached the file (a set or remove that
    // succeeded outside a transaction, or a whole outermost transaction, once), while that thread still
    // holds the store's recursive lock: it may read the store, other threads wait. A host whose file lives in memory
    // until it copies it out (a web page's IndexedDB) saves there. Set it before other threads use the
    // store; an empty function removes it.
    void setCommitListener(std::function<void()> listener) { commitListener_ = std::move(listener); }

    // How long a get or set waits for another connection's write lock before it gives up.
    static constexpr int kBusyTimeoutMs = 5000;

    // A scope of sets kept whole. commit() makes them durable (or, nested, part of the outer one);
    // leaving the scope without commit() rolls back every set made in it. A transaction that cannot start
    // (a closed store, a database locked past the busy timeout) lets every set inside it fail.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        bool active() const { return active_; }
        // True once the sets are committed; false (with lastError() set) when the commit failed, in
        // which case they are rolled back.
        bool commit();

    private:
        void end(bool keep);

        KeyValueStore& store_;
        std::unique_lock<std::recursive_mutex> lock_;
        int depth_ = 0;           // 1 for the outermost
        size_t pendingMark_ = 0;  // event-log lines of the writes made before this scope
        bool active_ = false;
        bool ended_ = false;
        bool committed_ = false;
    };

    // Durable commits made so far by this store object: one per set or remove outside a transaction,
    // one per outermost transaction that commits. Tests that kill a process at every commit boundary
    // count with it and stop the process from the observer, which runs after each durable commit.
    uint64_t commitCount() const;
    using CommitObserver = void (*)(uint64_t commitCount);
    static void setCommitObserver(CommitObserver observer);

    // The process-wide store the game uses. The host opens it on the path it chooses before the game
    // starts; until then shared() is an in-memory store, so that nothing crashes and nothing lands in a
    // place nobody chose. A failed openShared leaves the shared store as it was. Replace or close it only
    // while no other thread uses it: references from shared() die with it.
    static bool openShared(const std::string& path, std::string* error = nullptr);

    // Opens the shared store for the game, which must be able to play whatever it finds at path:
    // - a store that opens and checks whole is used as it is (Opened);
    // - a damaged one (cut short, garbage, another schema, a folder in its place) is renamed aside to
    //   "<path>.damaged-<UTC time>" (its -wal and -shm beside it), every row that can still be read goes
    //   into a fresh store at path, and play goes on there (Recovered);
    // - where nothing can be written (a read-only folder, a full disk), play goes on in a store in memory
    //   that starts with the rows that could be read (InMemory): the progress of this session will not
    //   be kept.
    // message says what happened in one line for the player's log; it is empty for Opened.
    struct PlayOpening {
        enum class Outcome { Opened, Recovered, InMemory };
        Outcome outcome = Outcome::Opened;
        std::string message;
        std::string keptAs;  // where the damaged file went
        size_t rowsRecovered = 0;
    };
    static PlayOpening openSharedForPlay(const std::string& path);

    // A row as read from a damaged file for recovery, of any type SQLite keeps.
    struct SavedRow {
        std::string key;
        int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
        int64_t integer = 0;
        double real = 0;
        std::string bytes;  // text or blob
    };
    static KeyValueStore& shared();
    static void closeShared();

private:
    enum class Stored { Absent, Integer, Text, Other };
    struct Row {
        Stored kind = Stored::Absent;
        int64_t integer = 0;
        std::string text;
    };

    static std::vector<SavedRow> readWhatCanBeRead(const std::string& path);
    static void installShared(std::unique_ptr<KeyValueStore> store);
    // Writes the rows in one transaction, not reported on the event log: they are not new progress.
    size_t importRows(const std::vector<SavedRow>& rows);

    Row read(std::string_view key) const;
    bool write(std::string_view key, const int64_t* integer, const std::string_view* text);
    bool fail(const char* what) const;  // records sqlite's message; always false
    bool exec(const char* sql, const char* what);
    void noteWrite(std::string_view key, Json::Value value);  // after a successful set or remove
    void committed();                                         // counts a durable commit and tells the observer

    std::string path_;
    std::string openError_;
    int openCode_ = 0;
    mutable std::string lastError_;
    // Recursive: a transaction holds it for its whole life, and the sets inside take it again.
    mutable std::recursive_mutex mutex_;
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;  // a savepoint of the open transaction could not be made
    uint64_t commits_ = 0;
    bool isBoolWrite_ = false;                // the event log shows a bool set as true/false, not 1/0
    std::vector<Json::Value> pendingWrites_;  // event-log fields of the open transaction's writes
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::function<void()> commitListener_;
};

}  // namespace engine
