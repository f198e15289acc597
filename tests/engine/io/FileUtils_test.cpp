/*
 * Builds a small asset tree in a temporary folder and checks how engine::FileUtils turns names
 * into full paths, reads files and settles on a folder to write to. The copies of both.png hold
 * the name of their own folder, so a read tells which copy was found. The fixture searches medium
 * before small, and the asset root after them. The normalization and writable-folder cases do
 * without the fixture. The last of them changes XDG_DATA_HOME for the whole process, so it saves
 * the old state first and restores it at the end.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/io/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Parent folders come first because an ofstream creates a file but not the folder around it.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// GoogleTest builds a new fixture for each TEST_F, so a case may change the root or the search
// paths without upsetting the next one.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.path() / "assets";
        elsewhere = temp.path() / "elsewhere";
        write(root / "medium/both.png", "medium");
        write(root / "small/both.png", "small");
        write(root / "small/only_small.png", "small");
        write(root / "root_only.txt", "root");
        write(root / "fonts/main.fnt", "font");
        write(elsewhere / "both.png", "elsewhere");
        write(temp.path() / "outside.txt", "secret");
        // A folder named like an image, inside the first search path, to check that a lookup does
        // not take a directory for a file.
        fs::create_directories(root / "medium/folder.png");
        files.setAssetRoot(root.string());
        files.setSearchPaths({"medium", "small"});
    }

    // Lookups are compared with this as text, so a name with dots in it must come back in this
    // plain spelling.
    std::string under(const std::string& relative) const { return (root / relative).string(); }

    TempFolder temp;
    fs::path root, elsewhere;
    engine::FileUtils files;
};

TEST_F(FileUtilsTest, ResolvesInSearchOrderThenRoot) {
    struct Case {
        const char* name;
        // Empty means the name must not resolve, and isFileExist is then expected to be false.
        std::string expected;
    };
    // Leaving a folder is allowed while the name stays under the root: "./fonts/../root_only.txt"
    // resolves. "fonts/../../outside.txt" goes one level down and two up, so it is refused
    // although that file exists.
    const Case cases[] = {
        {"both.png", under("medium/both.png")},
        {"only_small.png", under("small/only_small.png")},
        {"root_only.txt", under("root_only.txt")},
        {"fonts/main.fnt", under("fonts/main.fnt")},
        {"./fonts/../root_only.txt", under("root_only.txt")},
        {"missing.png", ""},
        {"", ""},
        {"folder.png", ""},  // a directory is not a file
        {"../outside.txt", ""},
        {"fonts/../../outside.txt", ""},
        {"medium/../../outside.txt", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files.isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

// What a caller resolved under one generation stays right while it stays: every change of where names
// are looked up moves it on, and reading does not.
TEST_F(FileUtilsTest, TheLookupGenerationMovesWithEveryChangeOfWhereNamesAreLookedUp) {
    uint64_t last = files.lookupGeneration();
    // Stores the current number as well as comparing it, so a call reports only what changed since
    // the call before.
    auto moved = [&] {
        const uint64_t now = files.lookupGeneration();
        const bool changed = now != last;
        last = now;
        return changed;
    };
    files.fullPathForFilename("both.png");
    files.getDataFromFile("root_only.txt");
    files.searchPaths();
    EXPECT_FALSE(moved()) << "reading";
    files.setSearchPaths({"small"});
    EXPECT_TRUE(moved()) << "setSearchPaths";
    files.addSearchPath("medium", /*inFront=*/true);
    EXPECT_TRUE(moved()) << "addSearchPath";
    files.setAssetRoot(elsewhere.string());
    EXPECT_TRUE(moved()) << "setAssetRoot";
    // Counts as a change even though this test had set no source before.
    files.setAssetSource(nullptr);
    EXPECT_TRUE(moved()) << "setAssetSource";
}

TEST_F(FileUtilsTest, AbsoluteSearchPathsAndNames) {
    files.addSearchPath(elsewhere.string(), /*inFront=*/true);
    EXPECT_EQ(files.fullPathForFilename("both.png"), (elsewhere / "both.png").string());

    // An absolute name is not tied to the root: it comes back unchanged if the file exists, and as
    // an empty string if not.
    const std::string absolute = (temp.path() / "outside.txt").string();
    EXPECT_EQ(files.fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files.fullPathForFilename((temp.path() / "nothing.txt").string()), "");

    // A relative search path may not lead out of the root either.
    files.setSearchPaths({"../elsewhere"});
    // The file does exist in that folder, so the empty result comes from the refused path and not
    // from a missing file.
    EXPECT_EQ(files.fullPathForFilename("both.png"), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndTellsMissingFromEmpty) {
    write(root / "empty.bin", "");
    // The length is given because the literal holds a NUL; without it the string would end after
    // "a".
    const std::string binary("a\0b\xff", 4);
    write(root / "binary.bin", binary);

    EXPECT_FALSE(files.getDataFromFile("missing.bin").has_value());
    EXPECT_FALSE(files.getStringFromFile("../outside.txt").has_value());

    const auto empty = files.getDataFromFile("empty.bin");
    // Fatal on failure, since the next line dereferences the optional.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    EXPECT_EQ(files.getStringFromFile("binary.bin"), binary);
    EXPECT_EQ(files.getStringFromFile("both.png"), "medium");
}

TEST(FileUtilsNames, Normalization) {
    // Dots and empty segments drop out and ".." takes back the segment before it: a, a/b, back to
    // a, then a/c.
    EXPECT_EQ(engine::FileUtils::normalizeRelative("a/./b//../c"), "a/c");
    EXPECT_EQ(engine::FileUtils::normalizeRelative("a/b/"), "a/b");
    // Nothing is left after ".." takes back "a", and that gives no value instead of an empty path.
    EXPECT_FALSE(engine::FileUtils::normalizeRelative("a/..").has_value());
    EXPECT_FALSE(engine::FileUtils::normalizeRelative("/etc/passwd").has_value());
    EXPECT_FALSE(engine::FileUtils::normalizeRelative("a/../../b").has_value());
}

TEST(FileUtilsWritable, ChosenFolderEndsInSlashAndIsCreated) {
    TempFolder temp;
    engine::FileUtils files;
    files.setWritablePath((temp.path() / "save/deeper").string());
    // The slash is added although the path was given without one and the folder does not exist
    // yet.
    EXPECT_EQ(files.getWritablePath(), (temp.path() / "save/deeper/").string());
    ASSERT_TRUE(files.createWritablePath());
    EXPECT_TRUE(fs::is_directory(temp.path() / "save/deeper"));
}

// The engine names no application of its own: the default folder is the one the game's name gives.
TEST(FileUtilsWritable, DefaultFolderIsNamedByTheApplication) {
    const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Kept apart from the saved text, which is empty both for an unset variable and for one set to
    // nothing.
    const bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    TempFolder temp;
    engine::FileUtils files;
    EXPECT_EQ(files.getWritablePath(), "");
    EXPECT_FALSE(files.createWritablePath());
    for (const char* refused : {"", "a/b", ".", "..", "/abs"})
        EXPECT_FALSE(files.setApplicationName(refused)) << refused;
    EXPECT_EQ(files.applicationName(), "");

    ASSERT_TRUE(files.setApplicationName("somegame"));
    setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
    EXPECT_EQ(files.getWritablePath(), (temp.path() / "somegame/").string());
    ASSERT_TRUE(files.createWritablePath());
    EXPECT_TRUE(fs::is_directory(temp.path() / "somegame"));
    // A relative XDG_DATA_HOME is passed over and the folder under HOME is used instead.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        EXPECT_EQ(files.getWritablePath(), std::string(home) + "/.local/share/somegame/");
    }
    // A chosen path wins over the one made from the application name.
    files.setWritablePath("/chosen");
    EXPECT_EQ(files.getWritablePath(), "/chosen/");

    // The environment outlives the test, and later tests would otherwise inherit the value set
    // here.
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
