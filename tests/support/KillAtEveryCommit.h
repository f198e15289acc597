#pragma once
// Kills a journey of the game at every durable commit of its progress store, each time in a child
// process that gets SIGKILL right after its n-th commit, and checks that what the store holds afterwards
// is exactly what it held at one of the journey's step boundaries: each logical step all there or all
// absent.
//
// A journey is a function that opens the shared store at the path it is given (a fresh copy of the
// seed), runs its steps and calls `boundary()` after each logical step. The reference run (never killed)
// records the store's rows at each boundary, and before the first; it also counts the commits.
// Only the calling thread survives a fork: call this before anything in the test process starts threads.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"

namespace killtest {

// Every row, in key order, with its type: the whole state of a store as one comparable text.
inline std::string dumpRows(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + path;
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), quote(value) FROM store ORDER BY key", -1, &rows, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int column = 0; column < 3; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
                out += text ? text : "NULL";
                out += column < 2 ? "\t" : "\n";
            }
        }
    } else {
        out = std::string("cannot read: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return out;
}

struct Journey {
    // Runs in the child. Opens the store at `storePath`, plays the journey, calls boundary() after each step.
    std::function<void(const std::string& storePath, const std::function<void()>& boundary)> run;
};

namespace detail {
inline uint64_t killAfter = 0;
inline void killAtTarget(uint64_t commits) {
    if (commits == killAfter) raise(SIGKILL);
}
}  // namespace detail

struct Outcome {
    int exitCode = -1;  // -1 when killed
    bool killed = false;
};

// Runs the journey in a child on a copy of `seed` at `storePath`; kills it after commit `killAfter`
// (0: never). The child writes the boundary states and the commit count into `report` when given.
inline Outcome runChild(const Journey& journey, const std::string& seed, const std::string& storePath,
                        uint64_t killAfter, const std::string& report) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath + suffix, ec);
    std::filesystem::copy_file(seed, storePath, ec);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        detail::killAfter = killAfter;
        engine::KeyValueStore::setCommitObserver(killAfter ? &detail::killAtTarget : nullptr);
        std::vector<std::string> states{dumpRows(storePath)};
        journey.run(storePath, [&] { states.push_back(dumpRows(storePath)); });
        if (!report.empty()) {
            std::ofstream out(report, std::ios::binary);
            out << engine::KeyValueStore::shared().commitCount() << '\n';
            for (const std::string& state : states) out << state << "\x1e\n";
        }
        engine::KeyValueStore::closeShared();
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 3 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The whole proof: the reference run, then one killed run per commit of it.
inline void killAtEveryCommit(const Journey& journey, const std::string& seed, const std::string& folder) {
    const std::string store = folder + "/journey.db";
    const std::string report = folder + "/reference.txt";
    const Outcome reference = runChild(journey, seed, store, 0, report);
    ASSERT_FALSE(reference.killed);
    ASSERT_EQ(reference.exitCode, 0) << "the journey itself failed";
    std::ifstream in(report, std::ios::binary);
    uint64_t commits = 0;
    in >> commits;
    in.ignore(1);
    std::vector<std::string> boundaries;
    std::stringstream rest;
    rest << in.rdbuf();
    const std::string text = rest.str();
    for (size_t at = 0, end; (end = text.find("\x1e\n", at)) != std::string::npos; at = end + 2)
        boundaries.push_back(text.substr(at, end - at));
    ASSERT_GE(boundaries.size(), 2u);
    ASSERT_GT(commits, 0u);
    std::printf("kill test: %zu steps, %llu commits\n", boundaries.size() - 1,
                static_cast<unsigned long long>(commits));

    size_t reached = 0;  // the boundary the last kill left: later kills never go back before it
    for (uint64_t n = 1; n <= commits; ++n) {
        const Outcome killed = runChild(journey, seed, store, n, {});
        EXPECT_TRUE(killed.killed) << "commit " << n << " of " << commits << " was not reached";
        const std::string state = dumpRows(store);
        size_t index = boundaries.size();
        for (size_t i = reached; i < boundaries.size(); ++i)
            if (boundaries[i] == state) index = i;
        if (index == boundaries.size()) {
            ADD_FAILURE() << "killed after commit " << n << " of " << commits << ", the store holds part of a step:\n"
                          << state << "\nlast whole step:\n"
                          << boundaries[reached];
            continue;
        }
        reached = index;
    }
    EXPECT_EQ(reached, boundaries.size() - 1) << "the last commit completes the journey";
}

}  // namespace killtest
