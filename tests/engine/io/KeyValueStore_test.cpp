/*
 * Runs engine::KeyValueStore on real SQLite files in temporary folders and checks what it keeps,
 * reports and refuses. Further connections to the same file, raw SQLite ones or other
 * KeyValueStore objects, show whether a change has been committed and whether the store notices
 * changes made elsewhere. The event log is redirected through a static call, so the cases that
 * point it at a local stream set it back to null before that stream is gone. The last case starts
 * a separate writer program, kills it at random moments and compares the file with the numbers the
 * writer had reported through a pipe.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <json/reader.h>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EventLog.h"
#include "tests/engine/io/TempFolder.h"

using engine::KeyValueStore;

namespace {

// A plain second connection, standing in for the application layer that writes the same table.
class OutsideWriter {
public:
    // Failures here are recorded with ADD_FAILURE, because the fatal assertions return from the
    // function and cannot be used in a constructor.
    explicit OutsideWriter(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        // Waits up to five seconds for a lock held by the store under test before a statement
        // fails as busy.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~OutsideWriter() { sqlite3_close(db_); }
    // Accepts several statements separated by semicolons. A failure is recorded without stopping
    // the test.
    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        // SQLite allocates the message, so it has to be released with SQLite's own function; a
        // null pointer is accepted.
        sqlite3_free(message);
    }
    // Returns the first row, which SQLite makes "ok" for an intact database and a description of a
    // problem otherwise. If the query cannot run, "no result" is returned, which also fails a
    // comparison with "ok".
    std::string integrityCheck() {
        sqlite3_stmt* statement = nullptr;
        std::string result = "no result";
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text was copied into the result before this, as the column pointer is not valid once
        // the statement is finalized.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(KeyValueStore, TypesAndDefaults) {
    TempFolder temp;
    KeyValueStore store((temp.path() / "store.db").string());
    ASSERT_TRUE(store.isOpen()) << store.openError();

    // Would end the statement and drop the table if it were pasted into SQL text. The rows written
    // before it must still read back afterwards.
    const std::string hostileKey = "'; DROP TABLE store; --";
    const std::string withNul("a\0b", 3);
    struct Case {
        std::string key;
        // Null for a key that is never written; contains is then expected to be false.
        std::function<bool(KeyValueStore&, const std::string&)> set;
        // Each key is read as all three types, with fallbacks that reveal a mismatch. The string
        // "1700" read as an integer gives -7 and not 1700, and an integer read as a string gives
        // "dflt". Booleans do read as integers, 1 or 0, and a nonzero integer reads as true.
        bool asBool;           // read with fallback true
        int64_t asInt;         // read with fallback -7
        std::string asString;  // read with fallback "dflt"
    };
    const std::vector<Case> cases = {
        {"absent", nullptr, true, -7, "dflt"},
        {"bool_true", [](auto& s, auto& k) { return s.setBool(k, true); }, true, 1, "dflt"},
        {"bool_false", [](auto& s, auto& k) { return s.setBool(k, false); }, false, 0, "dflt"},
        {"int_zero", [](auto& s, auto& k) { return s.setInt(k, 0); }, false, 0, "dflt"},
        {"int_min", [](auto& s, auto& k) { return s.setInt(k, std::numeric_limits<int64_t>::min()); }, true,
         std::numeric_limits<int64_t>::min(), "dflt"},
        {"int_max", [](auto& s, auto& k) { return s.setInt(k, std::numeric_limits<int64_t>::max()); }, true,
         std::numeric_limits<int64_t>::max(), "dflt"},
        {"COINS", [](auto& s, auto& k) { return s.setString(k, "1700"); }, true, -7, "1700"},
        {"empty_string", [](auto& s, auto& k) { return s.setString(k, ""); }, true, -7, ""},
        {hostileKey, [](auto& s, auto& k) { return s.setString(k, "x'y\"z"); }, true, -7, "x'y\"z"},
        {"zażółć 🚙", [&](auto& s, auto& k) { return s.setString(k, withNul); }, true, -7, withNul},
        {"retyped", [](auto& s, auto& k) { return s.setInt(k, 5) && s.setString(k, "now text"); }, true, -7,
         "now text"},
    };
    for (const Case& c : cases) {
        if (c.set) {
            ASSERT_TRUE(c.set(store, c.key)) << c.key << ": " << store.lastError();
        }
    }
    // Reading starts only after the last write, so a key that overwrote another one would show up
    // here.
    for (const Case& c : cases) {
        EXPECT_EQ(store.getBool(c.key, true), c.asBool) << c.key;
        EXPECT_EQ(store.getInt(c.key, -7), c.asInt) << c.key;
        EXPECT_EQ(store.getString(c.key, "dflt"), c.asString) << c.key;
        EXPECT_EQ(store.contains(c.key), c.set != nullptr) << c.key;
    }
    ASSERT_TRUE(store.remove("COINS"));
    EXPECT_EQ(store.getString("COINS", "0"), "0");
}

TEST(KeyValueStore, SeesOtherConnectionsWritesAtTheNextGet) {
    TempFolder temp;
    const std::string path = (temp.path() / "store.db").string();
    KeyValueStore game(path);
    ASSERT_TRUE(game.isOpen()) << game.openError();
    ASSERT_TRUE(game.setString("COINS", "1200"));
    EXPECT_EQ(game.getString("COINS"), "1200");

    OutsideWriter cloudRestore(path);
    cloudRestore.exec("INSERT OR REPLACE INTO store(key, value) VALUES('COINS', '99999'), ('3engineLevel', 12)");
    // The store has just read 1200 itself, so a value remembered from that read would show here as
    // a stale answer.
    EXPECT_EQ(game.getString("COINS"), "99999");
    EXPECT_EQ(game.getInt("3engineLevel"), 12);

    // A second KeyValueStore in the same process has to be noticed just like the raw connection.
    KeyValueStore other(path);
    ASSERT_TRUE(other.setBool("0level_unlocked", true));
    EXPECT_TRUE(game.getBool("0level_unlocked"));
    cloudRestore.exec("DELETE FROM store WHERE key = 'COINS'");
    EXPECT_EQ(game.getString("COINS", "0"), "0");
}

TEST(KeyValueStore, WaitsForAnotherWriterInsteadOfFailing) {
    TempFolder temp;
    const std::string path = (temp.path() / "store.db").string();
    KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    OutsideWriter other(path);
    // BEGIN IMMEDIATE takes the write lock at once, so the lock is already held when the store
    // tries to write.
    other.exec("BEGIN IMMEDIATE; INSERT INTO store(key, value) VALUES('held', 1)");
    // The commit has to come from another thread, because setInt below blocks this one until the
    // lock is free, about 300 milliseconds later.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("COMMIT");
    });
    const bool written = store.setInt("mine", 2);
    // The result is kept in a variable so that the thread is joined before anything is checked;
    // destroying a thread that is still joinable ends the process.
    release.join();
    EXPECT_TRUE(written) << store.lastError();
    EXPECT_EQ(store.getInt("held"), 1);
    EXPECT_EQ(store.getInt("mine"), 2);
}

TEST(KeyValueStore, OpenFailuresAreReportedAndHarmless) {
    TempFolder temp;
    // One page of plain text: the file exists and can be read, but it does not begin with the
    // SQLite header.
    std::ofstream(temp.path() / "garbage.db") << std::string(4096, 'x');
    const std::vector<std::string> paths = {
        (temp.path() / "no/such/folder/store.db").string(), (temp.path() / "garbage.db").string(),
        temp.path().string(),  // a folder
    };
    for (const std::string& path : paths) {
        KeyValueStore store(path);
        EXPECT_FALSE(store.isOpen()) << path;
        EXPECT_NE(store.openError().find(path), std::string::npos) << store.openError();
        // A store that failed to open can still be called: reads give the caller's fallback, and
        // writes return false and leave an error text.
        EXPECT_EQ(store.getInt("k", 3), 3);
        EXPECT_EQ(store.getString("k", "d"), "d");
        EXPECT_FALSE(store.setInt("k", 1));
        EXPECT_FALSE(store.lastError().empty());
    }
}

TEST(KeyValueStore, CommittedWritesAreReportedOnTheEventLog) {
    TempFolder temp;
    KeyValueStore store((temp.path() / "store.db").string());
    // Its parent folder does not exist, so this store never opens.
    KeyValueStore closed((temp.path() / "missing/store.db").string());
    std::ostringstream log;
    engine::EventLog::setStream(&log);
    store.setString("COINS", "1700");
    store.setInt("3engineLevel", 4);
    store.setBool("SOUND_STATE", false);
    store.remove("COINS");
    closed.setInt("lost", 1);  // not committed: not reported
    // Reset before the assertions below, since a fatal one returns early and would leave the log
    // pointing at a destroyed stream.
    engine::EventLog::setStream(nullptr);

    std::vector<Json::Value> events;
    std::istringstream lines(log.str());
    // The log holds one JSON object per line, in the order of the writes.
    for (std::string line; std::getline(lines, line);) {
        Json::Value event;
        ASSERT_TRUE(Json::Reader().parse(line, event)) << line;
        events.push_back(event);
    }
    // Five changes were tried and four committed; the one on the unopened store leaves no line.
    ASSERT_EQ(events.size(), 4u) << log.str();
    for (const Json::Value& event : events) EXPECT_EQ(event["event"].asString(), "store_write");
    EXPECT_EQ(events[0]["key"].asString(), "COINS");
    EXPECT_EQ(events[0]["value"].asString(), "1700");
    EXPECT_EQ(events[1]["value"].asInt64(), 4);
    // The JSON type follows the setter: false is logged as a boolean and not as 0, and the removal
    // below as null.
    EXPECT_TRUE(events[2]["value"].isBool());
    EXPECT_TRUE(events[3]["value"].isNull());
}

// A host that copies the file out after each change (a web page into IndexedDB) must be told of every
// committed change, after it is readable, and of nothing that failed.
TEST(KeyValueStore, CommitListenerHearsEachCommittedChangeOnce) {
    TempFolder temp;
    KeyValueStore store((temp.path() / "store.db").string());
    std::vector<std::string> seen;
    // Reads the store from inside the callback, so each entry is what was readable at that moment.
    // Writing RECORD and SOUND_STATE leaves COINS alone, which gives "10" three times, and the
    // removal gives the fallback "-".
    store.setCommitListener([&] { seen.push_back(store.getString("COINS", "-")); });
    store.setString("COINS", "10");
    store.setInt("RECORD", 250);
    store.setBool("SOUND_STATE", true);
    store.remove("COINS");
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "10", "10", "-"}));

    KeyValueStore closed((temp.path() / "missing/store.db").string());
    int calls = 0;
    closed.setCommitListener([&] { ++calls; });
    EXPECT_FALSE(closed.setInt("lost", 1));
    EXPECT_FALSE(closed.remove("lost"));
    EXPECT_EQ(calls, 0);

    // An empty function takes the listener away; the write still succeeds but adds nothing to the
    // list.
    store.setCommitListener({});
    EXPECT_TRUE(store.setInt("RECORD", 300));
    EXPECT_EQ(seen.size(), 4u);

    // A transaction is one change for the listener, heard once it has committed.
    {
        KeyValueStore::Transaction step(store);
        store.setCommitListener([&] { seen.push_back(store.getString("COINS", "-")); });
        store.setString("COINS", "20");
        store.setInt("RECORD", 400);
        // Two sets are pending and the count is still 4. The commit raises it to 5 with a single
        // call, which already reads the new COINS value.
        EXPECT_EQ(seen.size(), 4u);
        EXPECT_TRUE(step.commit());
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.back(), "20");
}

TEST(KeyValueStoreTransaction, CommitsWholeRollsBackWholeAndNests) {
    TempFolder temp;
    const std::string path = (temp.path() / "store.db").string();
    KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    OutsideWriter reader(path);  // another connection sees only what is committed
    std::ostringstream log;
    engine::EventLog::setStream(&log);
    // Taken as a base so that only the commits of this step are compared.
    const uint64_t before = store.commitCount();
    {
        KeyValueStore::Transaction purchase(store);
        ASSERT_TRUE(purchase.active());
        EXPECT_TRUE(store.setBool("2vehicle_unlocked", true));
        EXPECT_TRUE(store.setString("COINS", "100"));
        EXPECT_TRUE(store.getBool("2vehicle_unlocked")) << "its own sets are seen inside it";
        // Opens a new connection to the same file, which cannot see the rows still pending in the
        // outer transaction.
        EXPECT_EQ(KeyValueStore(path).getString("COINS", "none"), "none") << "nothing is seen outside yet";
        {
            KeyValueStore::Transaction reward(store);  // nested, committed into the outer one
            EXPECT_TRUE(store.setBool("a_buy_monstertruck", true));
            EXPECT_TRUE(reward.commit());
        }
        {
            KeyValueStore::Transaction dropped(store);  // nested, left without a commit
            EXPECT_TRUE(store.setInt("lost", 1));
            // Removes a key set by the outer transaction, so dropping the inner one has to bring
            // "100" back as well as discard "lost".
            store.remove("COINS");
        }
        EXPECT_FALSE(store.contains("lost"));
        EXPECT_EQ(store.getString("COINS"), "100");
        EXPECT_TRUE(log.str().empty()) << "nothing is reported before the commit";
        EXPECT_EQ(store.commitCount(), before);
        EXPECT_TRUE(purchase.commit());
    }
    // The nested commit adds nothing to the count, since its rows become durable only with the
    // outer one.
    EXPECT_EQ(store.commitCount(), before + 1) << "one durable commit for the whole step";
    KeyValueStore fresh(path);
    EXPECT_TRUE(fresh.getBool("2vehicle_unlocked"));
    EXPECT_TRUE(fresh.getBool("a_buy_monstertruck"));
    EXPECT_EQ(fresh.getString("COINS"), "100");
    EXPECT_FALSE(fresh.contains("lost"));
    const std::string reported = log.str();
    EXPECT_NE(reported.find("a_buy_monstertruck"), std::string::npos) << reported;
    // The events of the dropped inner transaction go with it, even though the outer one commits.
    EXPECT_EQ(reported.find("lost"), std::string::npos) << reported;

    // Left without a commit, nothing of it stays or is reported.
    log.str("");
    {
        KeyValueStore::Transaction abandoned(store);
        store.setString("COINS", "0");
        store.setBool("3vehicle_unlocked", true);
    }
    EXPECT_EQ(store.getString("COINS"), "100");
    EXPECT_FALSE(store.contains("3vehicle_unlocked"));
    EXPECT_TRUE(log.str().empty()) << log.str();
    engine::EventLog::setStream(nullptr);

    // An outside writer is seen by the next get after a transaction, and by the next one inside.
    reader.exec("INSERT OR REPLACE INTO store(key, value) VALUES('COINS', '555')");
    // The abandoned transaction must not leave the store holding on to the value it read before
    // the outside write.
    EXPECT_EQ(store.getString("COINS"), "555");
    {
        KeyValueStore::Transaction step(store);
        EXPECT_EQ(store.getString("COINS"), "555");
    }
}

TEST(KeyValueStoreTransaction, FailsWholeWhenItCannotStartAndOtherThreadsWaitForIt) {
    TempFolder temp;
    const std::string path = (temp.path() / "store.db").string();
    KeyValueStore closed((temp.path() / "missing/store.db").string());
    {
        // A transaction on an unopened store can be constructed, but it is inactive and its commit
        // returns false.
        KeyValueStore::Transaction step(closed);
        EXPECT_FALSE(step.active());
        EXPECT_FALSE(closed.setInt("k", 1));
        EXPECT_FALSE(step.commit());
    }

    KeyValueStore store(path);
    // Declared outside the block because it can only be joined after the transaction has ended.
    // Joining inside would wait forever, as the thread is itself waiting for that end.
    std::thread other;
    {
        KeyValueStore::Transaction step(store);
        store.setInt("a", 1);
        other = std::thread([&] { store.setInt("a", 2); });  // waits until the step has ended
        // Gives the other thread time to reach its write; the value read next must still be the 1
        // set in this step.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(store.getInt("a"), 1);
        EXPECT_TRUE(step.commit());
    }
    other.join();
    // The waiting write is carried out after the commit, neither lost nor overwritten by it.
    EXPECT_EQ(store.getInt("a"), 2);
}

TEST(KeyValueStore, SharedInstanceIsInMemoryUntilTheHostOpensIt) {
    TempFolder temp;
    // Starts from the in-memory store, whatever an earlier test in the same process left open.
    KeyValueStore::closeShared();
    EXPECT_TRUE(KeyValueStore::shared().isOpen());
    EXPECT_TRUE(KeyValueStore::shared().setInt("before", 1));

    const std::string path = (temp.path() / "shared.db").string();
    std::string error;
    ASSERT_TRUE(KeyValueStore::openShared(path, &error)) << error;
    // Opening a file replaces the in-memory store and does not carry its rows over.
    EXPECT_FALSE(KeyValueStore::shared().contains("before"));
    ASSERT_TRUE(KeyValueStore::shared().setString("COINS", "5"));
    EXPECT_EQ(KeyValueStore(path).getString("COINS"), "5");

    EXPECT_FALSE(KeyValueStore::openShared((temp.path() / "missing/x.db").string(), &error));
    EXPECT_NE(error.find("missing/x.db"), std::string::npos);
    EXPECT_EQ(KeyValueStore::shared().path(), path);  // the failed open kept the store that was open
    KeyValueStore::closeShared();
}

// The store must survive the process dying at any instant: a writer child is killed with SIGKILL many
// times at random moments; after each kill the database must be intact, no acknowledged generation may
// be lost, and the keys of a generation cut short hold the new value up to some key and the old one
// after it.
TEST(KeyValueStoreKill, EveryRestartFindsAnIntactStoreWithOldOrNewValues) {
    TempFolder temp;
    const std::string path = (temp.path() / "killed.db").string();
    // A new seed for each run, put into the trace so that a failure shows which delays were drawn.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // From half a millisecond to 40 milliseconds.
    std::uniform_int_distribution<int> delayUs(500, 40000);

    constexpr int kRounds = 60;
    // The newest generation found after the previous kill. The same file is used in every round,
    // so this may not go down.
    int64_t lastK0 = 0;
    int cutShort = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // The writer gets the number of its pipe end as an argument; a descriptor made by
            // pipe() stays open across exec.
            const std::string fd = std::to_string(fds[1]);
            execl(RF_STORE_WRITER, RF_STORE_WRITER, path.c_str(), fd.c_str(), static_cast<char*>(nullptr));
            // Reached only if the program could not be started. _exit leaves without running the
            // exit handlers or flushing the buffers copied from the test process.
            _exit(127);
        }
        // With this copy open the reading loop below would never see the end of the pipe and would
        // block after the writer's death.
        close(fds[1]);
        // On a loaded machine (a sanitizer build, two cores) the writer may take longer to start than
        // the longest delay; every third round waits for its first report, so kills land among writes
        // however slow the start.
        std::vector<char> reports;
        char buffer[4096];
        ssize_t got = 0;
        if (round % 3 == 2) {
            // A read may return fewer bytes than asked for, so this goes on until one whole 8-byte
            // report is there or the pipe ends.
            while (reports.size() < sizeof(int64_t) && (got = read(fds[0], buffer, sizeof(int64_t))) > 0)
                reports.insert(reports.end(), buffer, buffer + got);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the process is really gone, so the file is examined with no writer left.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with status " << WEXITSTATUS(status);

        // Stays 0 if the writer was killed before its first whole report.
        int64_t acknowledged = 0;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) reports.insert(reports.end(), buffer, buffer + got);
        close(fds[0]);
        // Takes the last whole report and ignores a partial tail: with 20 bytes, 20 / 8 is 2, so
        // the copy starts at byte 8 and the last 4 bytes are left out. memcpy is used because the
        // bytes need not be aligned for an int64_t.
        if (reports.size() >= sizeof acknowledged)
            std::memcpy(&acknowledged, reports.data() + (reports.size() / 8 - 1) * 8, sizeof acknowledged);

        // Checked over a raw connection before KeyValueStore opens the file, so nothing it does on
        // opening can affect the answer.
        ASSERT_EQ(OutsideWriter(path).integrityCheck(), "ok") << "round " << round;
        KeyValueStore store(path);
        ASSERT_TRUE(store.isOpen()) << store.openError();
        std::vector<int64_t> values;
        // Collected in the order a generation is written: k0 to k4, then s, with b last. The
        // defaults stand for generation 0, for a writer killed before it wrote anything.
        for (int i = 0; i < 5; ++i) values.push_back(store.getInt("k" + std::to_string(i), 0));
        const std::string s = store.getString("s", "gen-0");
        ASSERT_EQ(s.rfind("gen-", 0), 0u) << s;
        values.push_back(std::stoll(s.substr(4)));
        const bool b = store.getBool("b", false);

        // k0 is the first key of a generation, so it holds the newest number that reached the
        // file.
        const int64_t newest = values.front();
        // Numbers may only fall along the list, and by one at most. A kill after k1 in generation
        // 8 leaves 8, 8, 7, 7, 7, 7, while a 6 or a later rise to 8 would fail.
        for (size_t i = 1; i < values.size(); ++i) {
            ASSERT_LE(values[i], values[i - 1]) << "round " << round << " key " << i;
            ASSERT_GE(values[i], newest - 1) << "round " << round << " key " << i;
        }
        if (values.back() != newest) {
            ++cutShort;
            // s was not reached, so b, written after it, must still have the old generation's
            // parity: with 8 as the newest, 7 is odd and b is true.
            EXPECT_EQ(b, ((newest - 1) & 1) != 0) << "round " << round;
        }
        // The newest may be ahead of the last report, since a kill can land between a write and
        // its report, but it may not be behind.
        ASSERT_GE(newest, acknowledged) << "round " << round << ": an acknowledged write was lost";
        // A reported generation was written to its end, so s and b must belong to it too.
        if (newest == acknowledged) {
            EXPECT_EQ(values.back(), acknowledged);
            EXPECT_EQ(b, (acknowledged & 1) != 0);
        }
        ASSERT_GE(newest, lastK0) << "round " << round << ": the store went back in time";
        lastK0 = newest;
    }
    // Without this the test would pass with nothing checked if the writer had been killed before
    // its first write in every round.
    EXPECT_GT(lastK0, 0) << "the writer never got to write";
    std::printf("kill test: %d kills, %lld generations written, %d kills cut a generation short\n", kRounds,
                static_cast<long long>(lastK0), cutShort);
}

}  // namespace
