// What the game finds in place of its store, and what it plays on: a damaged file is set aside under a
// new name and every row still readable goes into a fresh store; where nothing can be written, the
// rows that can be read are played on in memory. Each case names its outcome.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "tests/engine/io/TempFolder.h"

using engine::KeyValueStore;
using Outcome = KeyValueStore::PlayOpening::Outcome;
namespace fs = std::filesystem;

namespace {

constexpr int kRows = 400;  // several pages, so that a cut or a garbled page leaves rows on both sides

std::string valueOf(int i) { return std::to_string(i) + std::string(100, 'v'); }

// A good store of kRows rows (k0..k399, a hundred-odd bytes each: a dozen pages) and a coin balance,
// checkpointed into the main file.
void writeGoodStore(const std::string& path) {
    KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    KeyValueStore::Transaction all(store);
    for (int i = 0; i < kRows; ++i) store.setString("k" + std::to_string(i), valueOf(i));
    store.setString("COINS", "12345");
    ASSERT_TRUE(all.commit());
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
    Outcome outcome;
    bool someRowsRecovered;  // besides the outcome: were rows of the old store carried over
};

}  // namespace

TEST(DamagedStore, EachDamageIsSetAsideRecoveredOrPlayedInMemory) {
    const std::vector<Case> cases = {
        {"intact", [](const std::string&) {}, Outcome::Opened, true},
        {"empty file", [](const std::string& p) { writeAll(p, ""); }, Outcome::Opened, false},
        {"truncated to half", [](const std::string& p) { writeAll(p, readAll(p).substr(0, readAll(p).size() / 2)); },
         Outcome::Recovered, true},
        {"truncated inside the header", [](const std::string& p) { writeAll(p, readAll(p).substr(0, 60)); },
         Outcome::Recovered, false},
        {"garbage", [](const std::string& p) { writeAll(p, std::string(8192, '\x5a')); }, Outcome::Recovered, false},
        {"a page garbled in the middle",
         [](const std::string& p) {
             std::string bytes = readAll(p);
             for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 3000 && i < bytes.size(); ++i)
                 bytes[i] = char(i * 7);
             writeAll(p, bytes);
         },
         Outcome::Recovered, true},
        {"another schema",
         [](const std::string& p) {
             fs::remove(p);
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE store(k TEXT, v); INSERT INTO store VALUES('COINS', '5')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         Outcome::Recovered, false},
        {"a folder in its place",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directories(p + "/inside");
         },
         Outcome::Recovered, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::string path = (temp.path() / "store.db").string();
        writeGoodStore(path);
        c.damage(path);
        const auto opening = KeyValueStore::openSharedForPlay(path);
        EXPECT_EQ(int(opening.outcome), int(c.outcome));
        KeyValueStore& store = KeyValueStore::shared();
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.path(), path);
        EXPECT_EQ(c.outcome == Outcome::Opened ? store.contains("k0") : opening.rowsRecovered > 0, c.someRowsRecovered)
            << opening.message;
        if (c.outcome == Outcome::Opened) {
            EXPECT_TRUE(opening.message.empty()) << opening.message;
        } else {
            // Nothing destroyed: the damaged file (or folder) is there under the name the message gives.
            EXPECT_TRUE(fs::exists(opening.keptAs)) << opening.keptAs;
            EXPECT_NE(opening.message.find(opening.keptAs), std::string::npos) << opening.message;
            EXPECT_NE(opening.message.find("damaged"), std::string::npos) << opening.message;
        }
        // Whatever was found, the game goes on writing, and a restart finds what it wrote.
        ASSERT_TRUE(store.setString("after", "kept"));
        KeyValueStore::closeShared();
        EXPECT_EQ(KeyValueStore(path).getString("after"), "kept");
        const auto again = KeyValueStore::openSharedForPlay(path);
        EXPECT_EQ(int(again.outcome), int(Outcome::Opened)) << again.message;
        KeyValueStore::closeShared();
    }
}

TEST(DamagedStore, AZeroedStretchKeepsTheRowsOnBothSidesOfIt) {
    TempFolder temp;
    const std::string path = (temp.path() / "store.db").string();
    writeGoodStore(path);
    std::string bytes = readAll(path);
    const size_t page = 4096, middle = bytes.size() / page / 2 * page;
    for (size_t i = middle; i < middle + page; ++i) bytes[i] = '\0';
    writeAll(path, bytes);
    const auto opening = KeyValueStore::openSharedForPlay(path);
    ASSERT_EQ(int(opening.outcome), int(Outcome::Recovered)) << opening.message;
    EXPECT_GT(opening.rowsRecovered, size_t(kRows) * 3 / 4) << opening.message;
    EXPECT_LT(opening.rowsRecovered, size_t(kRows)) << opening.message;
    KeyValueStore& store = KeyValueStore::shared();
    EXPECT_EQ(store.getString("k0"), valueOf(0));
    EXPECT_EQ(store.getString("k399"), valueOf(399));
    EXPECT_EQ(store.getString("COINS"), "12345");
    // The damaged copy is kept byte for byte.
    EXPECT_EQ(readAll(opening.keptAs), bytes);
    KeyValueStore::closeShared();
}

TEST(DamagedStore, NothingWritablePlaysOnInMemoryWithWhatCouldBeRead) {
    TempFolder temp;
    // A file where the folder should be: nothing can be made under it.
    std::ofstream(temp.path() / "not-a-folder") << "x";
    const std::string path = (temp.path() / "not-a-folder" / "store.db").string();
    const auto opening = KeyValueStore::openSharedForPlay(path);
    EXPECT_EQ(int(opening.outcome), int(Outcome::InMemory));
    EXPECT_NE(opening.message.find("nothing of this session will be kept"), std::string::npos) << opening.message;
    EXPECT_NE(opening.message.find(path), std::string::npos) << opening.message;
    KeyValueStore& store = KeyValueStore::shared();
    EXPECT_EQ(store.path(), ":memory:");
    EXPECT_TRUE(store.setString("COINS", "10"));
    EXPECT_EQ(store.getString("COINS"), "10");
    KeyValueStore::closeShared();
}
