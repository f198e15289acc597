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
// Methods may be called from several threads; one connection serves them in turn.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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
    // succeeded), outside the store's lock, so it may read the store. A host whose file lives in memory
    // until it copies it out (a web page's IndexedDB) saves there. Set it before other threads use the
    // store; an empty function removes it.
    void setCommitListener(std::function<void()> listener) { commitListener_ = std::move(listener); }

    // How long a get or set waits for another connection's write lock before it gives up.
    static constexpr int kBusyTimeoutMs = 5000;

    // The process-wide store the game uses. The host opens it on the path it chooses before the game
    // starts; until then shared() is an in-memory store, so that nothing crashes and nothing lands in a
    // place nobody chose. A failed openShared leaves the shared store as it was. Replace or close it only
    // while no other thread uses it: references from shared() die with it.
    static bool openShared(const std::string& path, std::string* error = nullptr);
    static KeyValueStore& shared();
    static void closeShared();

private:
    enum class Stored { Absent, Integer, Text, Other };
    struct Row {
        Stored kind = Stored::Absent;
        int64_t integer = 0;
        std::string text;
    };

    Row read(std::string_view key) const;
    bool write(std::string_view key, const int64_t* integer, const std::string_view* text);
    bool fail(const char* what) const;  // records sqlite's message; always false
    void committed() const {
        if (commitListener_) commitListener_();
    }

    std::string path_;
    std::string openError_;
    mutable std::string lastError_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::function<void()> commitListener_;
};

}  // namespace engine
