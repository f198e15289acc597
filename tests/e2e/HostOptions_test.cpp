/*
 * Checks the desktop host's command line in two stages, then the default place for its store.
 * Parsing turns arguments into options or fails with a message that must name the option or value
 * at fault. The file check then takes the options, finds the assets when none are named, writes
 * their path back and makes the store's folder. The file test works in a real temporary folder,
 * and the store test changes the process's environment.
 */
#include "hosts/desktop/HostOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using host::HostOptions;
using host::OptionsError;
using host::parseHostOptions;

namespace fs = std::filesystem;

namespace {
std::optional<HostOptions> parse(std::vector<std::string> args, std::string* message = nullptr) {
    OptionsError error;
    auto o = parseHostOptions(args, error);
    if (message) *message = error.message;
    return o;
}
}  // namespace

TEST(HostOptions, DefaultsAndEveryOption) {
    auto d = parse({});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->frameWidth, 960);
    EXPECT_EQ(d->frameHeight, 640);
    EXPECT_FALSE(d->headless || d->events || d->stats);

    // A value may follow its option or be joined to it with an equals sign, and both forms are
    // used here. The null renderer is refused without --headless.
    auto o = parse({"--frame", "800x480", "--assets=/a", "--store", "/s/x.db", "--headless", "--renderer", "null",
                    "--frames", "90", "--script", "s.txt", "--events", "--stats"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->frameWidth, 800);
    EXPECT_EQ(o->frameHeight, 480);
    EXPECT_EQ(o->assets, "/a");
    EXPECT_EQ(o->storePath, "/s/x.db");
    EXPECT_TRUE(o->headless && o->events && o->stats);
    EXPECT_EQ(o->renderer, host::RendererChoice::Null);
    EXPECT_EQ(o->frames, 90);
    EXPECT_FALSE(o->seconds);
    EXPECT_EQ(o->scriptPath, "s.txt");
    EXPECT_DOUBLE_EQ(*parse({"--seconds=2.5"})->seconds, 2.5);

    // 3,7 is the highest pair taken: in the table of bad options, level 4 and vehicle 8 are
    // already refused.
    auto run = parse({"--run", "3,7", "--offer-coins", "500"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->runLevel, 3);
    EXPECT_EQ(run->runVehicle, 7);
    EXPECT_EQ(run->offerCoins, 500);
    EXPECT_FALSE(run->demo);
    EXPECT_TRUE(parse({"--demo"})->demo);
    EXPECT_FALSE(d->runLevel || d->offerCoins);
}

TEST(HostOptions, BadOptionsNameTheCulprit) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // --seconds and --frames are each accepted alone, so the row with both fails only because they
    // come together.
    const Case cases[] = {
        {{"--fullscreen"}, "'--fullscreen'"},
        {{"--frame", "960"}, "--frame"},
        {{"--frame", "960x0"}, "960x0"},
        {{"--frame", "96ax640"}, "96ax640"},
        {{"--frame"}, "--frame"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "abc"}, "abc"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--renderer", "vulkan", "--headless"}, "vulkan"},
        {{"--renderer", "null"}, "--headless"},
        {{"--seconds", "1", "--frames", "2"}, "--frames"},
        {{"--headless=yes"}, "--headless"},
        {{"--script"}, "--script"},
        {{"--run", "4,0"}, "4,0"},
        {{"--run", "0,8"}, "0,8"},
        {{"--run", "0"}, "--run"},
        {{"--run", "0,0", "--demo"}, "--demo"},
        {{"--offer-coins", "-5"}, "-5"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_FALSE(parse(c.args, &message)) << c.args[0];
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

TEST(HostOptions, FilesAreCheckedAndTheStoreFolderIsMade) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("rf_opts_" + std::to_string(::getpid()));
    fs::create_directories(dir / "build/hosts/desktop");
    fs::create_directories(dir / "build/assets");
    // No program is put at this path. The check uses it to work out where build/assets is, two
    // folders above the one that would hold the program.
    const std::string exe = (dir / "build/hosts/desktop/ridgefall").string();

    HostOptions o;
    o.storePath = (dir / "data/deep/store.db").string();
    OptionsError error;
    ASSERT_TRUE(host::checkHostFiles(o, exe, error)) << error.message;
    EXPECT_EQ(fs::path(o.assets), dir / "build/assets");
    EXPECT_TRUE(fs::is_directory(dir / "data/deep"));

    HostOptions missing;
    missing.assets = (dir / "nope").string();
    // Assets named by the user are not swapped for the default: build/assets is there, and the
    // check still fails.
    EXPECT_FALSE(host::checkHostFiles(missing, exe, error));
    EXPECT_NE(error.message.find("nope"), std::string::npos);

    // Without a folder, an assets.zip beside the build is taken; a zip given by name is accepted too.
    fs::remove_all(dir / "build/assets");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // check. These two are enough, so the check does not need a whole archive.
    std::ofstream(dir / "build/assets.zip") << "PK";
    HostOptions zipBeside;
    zipBeside.storePath = (dir / "s.db").string();
    ASSERT_TRUE(host::checkHostFiles(zipBeside, exe, error)) << error.message;
    EXPECT_EQ(fs::path(zipBeside.assets), dir / "build/assets.zip");
    HostOptions zipGiven = zipBeside;
    zipGiven.assets = (dir / "build/assets.zip").string();
    EXPECT_TRUE(host::checkHostFiles(zipGiven, exe, error)) << error.message;
    fs::remove(dir / "build/assets.zip");
    HostOptions none;
    none.storePath = (dir / "s.db").string();
    EXPECT_FALSE(host::checkHostFiles(none, exe, error));
    EXPECT_NE(error.message.find("assets.zip"), std::string::npos);
    // Puts the assets back, so that the checks below turn on the script and the store alone.
    fs::create_directories(dir / "build/assets");

    HostOptions noScript;
    noScript.scriptPath = (dir / "absent.txt").string();
    noScript.storePath = (dir / "s.db").string();
    EXPECT_FALSE(host::checkHostFiles(noScript, exe, error));
    EXPECT_NE(error.message.find("absent.txt"), std::string::npos);

    // A folder where the store should be is the start's to set aside, not a reason to refuse.
    HostOptions storeIsFolder;
    storeIsFolder.storePath = (dir / "build").string();
    EXPECT_TRUE(host::checkHostFiles(storeIsFolder, exe, error)) << error.message;

    fs::remove_all(dir);
}

TEST(HostOptions, StoreDefaultsUnderTheUserDataFolder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // A copy is needed, because the pointer from getenv may not stay valid once the variable is
    // changed.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(host::defaultStorePath(), "/tmp/xdg/ridgefall/store.db");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(host::defaultStorePath(), std::string(std::getenv("HOME")) + "/.local/share/ridgefall/store.db");
    // If the variable was not set before, the unsetenv above has already left it that way.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}
