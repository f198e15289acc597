/*
 * Keeps integer and text values by key in one SQLite table, through three statements prepared at
 * opening and reused under a recursive mutex. A write outside a transaction commits by itself;
 * inside one it waits for the outermost commit, nested transactions being savepoints. After a
 * successful change, write and remove call noteWrite, which counts and logs it at once or queues
 * it for that commit. The process-wide store has a mutex of its own and starts in memory if none
 * was installed.
 */
#include "engine/io/KeyValueStore.h"

#include <sqlite3.h>

#include <atomic>
#include <vector>

#include "engine/core/EventLog.h"

namespace engine {
namespace {

std::mutex sharedMutex;
std::unique_ptr<KeyValueStore> sharedStore;
std::atomic<KeyValueStore::CommitObserver> commitObserver{nullptr};

// Binding with an explicit length keeps keys and values exactly as given, NUL bytes included.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view need not
    // outlive it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets on every path out, so that no statement keeps a read transaction open: an open one would hide
// other connections' later writes from this one.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

Json::Value writeFields(std::string_view key, Json::Value value) {
    Json::Value fields(Json::objectValue);
    fields["key"] = Json::Value(key.data(), key.data() + key.size());
    fields["value"] = std::move(value);
    return fields;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    // Leaves the object closed but usable: with db_ null, later calls fail with openError_. The
    // code is read before the handle goes, and the statements are finalised first because
    // sqlite3_close refuses a connection that still has some. Finalising or closing null does
    // nothing, so this works from any stage of opening.
    const auto failOpen = [this](const std::string& why) {
        openError_ = "cannot open the key/value store '" + path_ + "': " + why;
        if (openCode_ == SQLITE_OK) openCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_finalize(delete_);
        select_ = upsert_ = delete_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
    };

    // NOMUTEX turns off SQLite's own locking of the connection, so every use of db_ and its
    // statements after construction must hold mutex_.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        failOpen(db_ ? sqlite3_errmsg(db_) : "out of memory");
        return;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // journal_mode is stored in the file; synchronous belongs to this connection and is set every time.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY NOT NULL, value);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        failOpen(sqlite3_errmsg(db_));
        return;
    }
    const auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    if (!prepare("SELECT value FROM store WHERE key = ?1", &select_) ||
        !prepare("INSERT INTO store(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert_) ||
        !prepare("DELETE FROM store WHERE key = ?1", &delete_)) {
        failOpen(sqlite3_errmsg(db_));
        return;
    }
    // A file that opens may still be damaged further in (cut short, overwritten in places): find out now,
    // while the game can still set it aside, rather than lose writes to it later.
    if (path_ != ":memory:") {
        std::string verdict = "no answer";
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text ? text : "";
        } else {
            verdict = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(check);
        if (verdict != "ok") {
            // Set before failOpen, which fills in openCode_ only while it is still SQLITE_OK; the
            // last SQLite call may well have succeeded.
            openCode_ = SQLITE_CORRUPT;
            failOpen("the database is damaged: " + verdict);
        }
    }
}

KeyValueStore::~KeyValueStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

// Returns false so that callers can return it directly. Call it straight after the failing step,
// since another SQLite call can replace the message. A later success does not clear lastError_.
bool KeyValueStore::fail(const char* what) const {
    lastError_ = std::string(what) + " failed: " + (db_ ? sqlite3_errmsg(db_) : openError_.c_str());
    return false;
}

// A missing key and a failed read both return the untouched Row; only the failure sets lastError_.
// The row is copied out, so nothing in it depends on the statement once that is reset.
KeyValueStore::Row KeyValueStore::read(std::string_view key) const {
    Row row;
    std::lock_guard lock(mutex_);
    if (!db_) {
        fail("read");
        return row;
    }
    StatementUse use(select_);
    if (bindText(select_, 1, key) != SQLITE_OK) {
        fail("read");
        return row;
    }
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return row;
    if (rc != SQLITE_ROW) {
        fail("read");
        return row;
    }
    switch (sqlite3_column_type(select_, 0)) {
        case SQLITE_INTEGER:
            row.kind = Stored::Integer;
            row.integer = sqlite3_column_int64(select_, 0);
            break;
        case SQLITE_TEXT: {
            row.kind = Stored::Text;
            // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8
            // form just produced. The explicit length keeps NUL bytes inside the value.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            row.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
            break;
        }
        default: row.kind = Stored::Other; break;
    }
    return row;
}

// Exactly one of integer and text must be given. From another thread the call waits until a
// running transaction is destroyed, as that holds the mutex throughout.
bool KeyValueStore::write(std::string_view key, const int64_t* integer, const std::string_view* text) {
    std::lock_guard lock(mutex_);
    if (!db_) return fail("write");
    if (transactionFailed_) {
        lastError_ = "write failed: its transaction could not be started";
        return false;
    }
    {
        // The inner scope resets the statement before noteWrite runs, because a listener called
        // from there may use the store, and so this same statement, again. On failure the message
        // is taken before the reset.
        StatementUse use(upsert_);
        int rc = bindText(upsert_, 1, key);
        if (rc == SQLITE_OK) rc = integer ? sqlite3_bind_int64(upsert_, 2, *integer) : bindText(upsert_, 2, *text);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert_) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        if (rc != SQLITE_OK) {
            // A transaction missing one of its sets must not commit the others.
            if (transactionDepth_ > 0) transactionFailed_ = true;
            return fail("write");
        }
    }
    Json::Value value = integer ? (isBoolWrite_ ? Json::Value(*integer != 0)
                                                : Json::Value(static_cast<Json::Int64>(*integer)))
                                : Json::Value(text->data(), text->data() + text->size());
    noteWrite(key, std::move(value));
    return true;
}

void KeyValueStore::noteWrite(std::string_view key, Json::Value value) {
    if (transactionDepth_ == 0) {
        committed();
        if (EventLog::isEnabled()) EventLog::emit("store_write", writeFields(key, std::move(value)));
    } else if (EventLog::isEnabled()) {
        // Reported once the transaction commits; dropped with it if it does not.
        pendingWrites_.push_back(writeFields(key, std::move(value)));
    }
}

// Called with mutex_ held, once per commit: a transaction of five writes counts as one, and so
// does an empty one.
void KeyValueStore::committed() {
    ++commits_;
    if (CommitObserver observer = commitObserver.load()) observer(commits_);
    // The lock is recursive: the listener may read the store from this thread.
    if (commitListener_) commitListener_();
}

bool KeyValueStore::exec(const char* sql, const char* what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(what);
    return true;
}

uint64_t KeyValueStore::commitCount() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

void KeyValueStore::setCommitObserver(CommitObserver observer) { commitObserver.store(observer); }

// --- transactions

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store), lock_(store.mutex_) {
    // Depth and mark are recorded even when nothing can begin, because end undoes the count in
    // every case. The lock taken above stays for the object's life, so other threads cannot slip
    // writes into this transaction.
    depth_ = ++store_.transactionDepth_;
    pendingMark_ = store_.pendingWrites_.size();
    if (!store_.db_) {
        store_.fail("transaction");
        store_.transactionFailed_ = true;
        return;
    }
    // A nested transaction under a failed one stays inactive, and its commit returns false.
    if (store_.transactionFailed_) return;
    // IMMEDIATE takes the write lock now (waiting out another writer), so that what the transaction
    // reads stays true until it commits.
    const std::string sql = depth_ == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT s" + std::to_string(depth_);
    active_ = store_.exec(sql.c_str(), "begin transaction");
    // Without this flag, writes made after a failed BEGIN would commit one by one. It makes write
    // and remove refuse until the outermost transaction ends.
    if (!active_) store_.transactionFailed_ = true;
}

KeyValueStore::Transaction::~Transaction() { end(false); }

// An inactive transaction still goes through end, which restores the depth. The destructor's own
// end call then does nothing, as ended_ is set.
bool KeyValueStore::Transaction::commit() {
    if (!active_) {
        end(false);
        return false;
    }
    end(true);
    return committed_;
}

void KeyValueStore::Transaction::end(bool keep) {
    if (ended_) return;
    ended_ = true;
    KeyValueStore& s = store_;
    if (active_) {
        const std::string savepoint = "s" + std::to_string(depth_);
        if (depth_ == 1) {
            // If COMMIT itself fails the transaction can still be open, so control goes on to
            // ROLLBACK; otherwise the next BEGIN would fail.
            if (keep && !s.transactionFailed_ && s.exec("COMMIT", "commit")) {
                committed_ = true;
            } else {
                s.exec("ROLLBACK", "rollback");
            }
        } else if (keep) {
            // Releasing a savepoint only merges its changes into the enclosing transaction. A
            // commit that returns true at depth 2 is still undone if depth 1 rolls back.
            committed_ = s.exec(("RELEASE " + savepoint).c_str(), "commit");
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place, so it has to be
            // released as well.
            s.exec(("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint).c_str(), "rollback");
        }
    }
    // Drops just the reports queued since this level began: with 2 queued at the start and 5 now,
    // a rollback keeps the first 2.
    if (!committed_ && s.pendingWrites_.size() > pendingMark_) s.pendingWrites_.resize(pendingMark_);
    --s.transactionDepth_;
    if (depth_ == 1) {
        const bool failed = s.transactionFailed_;
        s.transactionFailed_ = false;
        // The depth, the flag and the queue are all reset before committed runs, so that a
        // listener writing to the store commits on its own and does not add to the list being
        // reported.
        std::vector<Json::Value> writes = std::move(s.pendingWrites_);
        s.pendingWrites_.clear();
        if (committed_ && !failed) {
            s.committed();
            for (const Json::Value& fields : writes) EventLog::emit("store_write", fields);
        } else {
            committed_ = false;
        }
    }
}

// Any non-zero integer counts as true, including one stored by setInt; a text value gives the
// fallback.
bool KeyValueStore::getBool(std::string_view key, bool fallback) const {
    const Row row = read(key);
    return row.kind == Stored::Integer ? row.integer != 0 : fallback;
}

int64_t KeyValueStore::getInt(std::string_view key, int64_t fallback) const {
    const Row row = read(key);
    return row.kind == Stored::Integer ? row.integer : fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    Row row = read(key);
    return row.kind == Stored::Text ? std::move(row.text) : std::string(fallback);
}

// True also for a stored value the getters cannot return, such as a blob or a real number, which
// read marks as Other.
bool KeyValueStore::contains(std::string_view key) const { return read(key).kind != Stored::Absent; }

bool KeyValueStore::setBool(std::string_view key, bool value) {
    const int64_t stored = value ? 1 : 0;
    // Held across both changes of the flag, so that a setInt from another thread is not logged as
    // a boolean. The flag affects the log alone; the table gets 0 or 1.
    std::lock_guard lock(mutex_);
    isBoolWrite_ = true;
    const bool ok = write(key, &stored, nullptr);
    isBoolWrite_ = false;
    return ok;
}

bool KeyValueStore::setInt(std::string_view key, int64_t value) { return write(key, &value, nullptr); }

bool KeyValueStore::setString(std::string_view key, std::string_view value) { return write(key, nullptr, &value); }

bool KeyValueStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!db_) return fail("remove");
    if (transactionFailed_) {
        lastError_ = "remove failed: its transaction could not be started";
        return false;
    }
    {
        StatementUse use(delete_);
        if (bindText(delete_, 1, key) != SQLITE_OK || sqlite3_step(delete_) != SQLITE_DONE) {
            if (transactionDepth_ > 0) transactionFailed_ = true;
            return fail("remove");
        }
    }
    // A removal is reported as a write of null. Removing an absent key succeeds too, and counts as
    // a commit.
    noteWrite(key, Json::Value(Json::nullValue));
    return true;
}

std::string KeyValueStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool KeyValueStore::openShared(const std::string& path, std::string* error) {
    // The new store is opened fully before it replaces the old one, so a failure leaves the
    // current shared store in use.
    auto store = std::make_unique<KeyValueStore>(path);
    if (!store->isOpen()) {
        if (error) *error = store->openError();
        return false;
    }
    installShared(std::move(store));
    return true;
}

void KeyValueStore::installShared(std::unique_ptr<KeyValueStore> store) {
    std::lock_guard lock(sharedMutex);
    sharedStore = std::move(store);
}

// Writes all rows in one transaction and returns how many went in, or 0 if the commit fails. It
// uses the statement directly, so a row that fails is skipped without failing the rest, and no
// store_write events are logged for the rows.
size_t KeyValueStore::importRows(const std::vector<SavedRow>& rows) {
    Transaction all(*this);
    if (!all.active()) return 0;
    size_t written = 0;
    for (const SavedRow& row : rows) {
        StatementUse use(upsert_);
        int rc = bindText(upsert_, 1, row.key);
        if (rc != SQLITE_OK) continue;
        switch (row.type) {
            case SQLITE_INTEGER: rc = sqlite3_bind_int64(upsert_, 2, row.integer); break;
            case SQLITE_FLOAT: rc = sqlite3_bind_double(upsert_, 2, row.real); break;
            case SQLITE_TEXT: rc = bindText(upsert_, 2, row.bytes); break;
            default: rc = sqlite3_bind_blob64(upsert_, 2, row.bytes.data(), row.bytes.size(), SQLITE_TRANSIENT); break;
        }
        if (rc == SQLITE_OK && sqlite3_step(upsert_) == SQLITE_DONE) ++written;
    }
    return all.commit() ? written : 0;
}

// The lock covers only finding or making the store. The reference returned is valid until
// installShared or closeShared destroys that store.
KeyValueStore& KeyValueStore::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedStore) sharedStore = std::make_unique<KeyValueStore>(":memory:");
    return *sharedStore;
}

void KeyValueStore::closeShared() {
    std::lock_guard lock(sharedMutex);
    sharedStore.reset();
}

}  // namespace engine
