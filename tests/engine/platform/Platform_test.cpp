/*
 * Plays the host to Platform: hands it a config, then frames, touches, key presses, background
 * changes, resizes and context losses, and checks what reaches the director, the layer, the store
 * and the files. Calls that come too early or make no sense must be refused with a
 * platform_refused event, which the fixture captures from EventLog and reads back through
 * refusals(). Drawing is left to the host, so a recording renderer counts frames where GL would
 * draw. Much of the state is shared by the whole process, so several tests undo their changes at
 * the end.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tools/assetzip/ZipWriter.h"

namespace engine {
namespace {

// Writes down every touch set it is given: "began 1,2", "moved 2".
class TouchLog : public Layer {
public:
    // The layer is autoreleased, so a scene has to take hold of it before the pool next lets go.
    // Touches and the back key are switched on here because the tests expect to see both.
    static TouchLog* create() {
        auto* layer = new TouchLog();
        layer->init();
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        layer->autorelease();
        return layer;
    }
    void touchesBegan(const std::vector<Touch>& t) override { note("began", t); }
    void touchesMoved(const std::vector<Touch>& t) override { note("moved", t); }
    void touchesEnded(const std::vector<Touch>& t) override { note("ended", t); }
    void touchesCancelled(const std::vector<Touch>& t) override { note("cancelled", t); }
    void keyBackClicked() override { lines.push_back("back"); }

    std::vector<std::string> lines;

private:
    void note(const char* phase, const std::vector<Touch>& touches) {
        std::string line = phase;
        // The first id follows a space and later ones a comma, in the order delivered, so the log
        // also shows how a set was ordered.
        for (size_t i = 0; i < touches.size(); ++i) line += (i ? "," : " ") + std::to_string(touches[i].id);
        lines.push_back(line);
    }
};

// Stands in for a game and counts how often it is told of going to the background and coming back.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

class PlatformTest : public testing::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        EventLog::setStream(&events_);
        // A null backend keeps the tests from needing a sound device.
        AudioEngine::setBackendFactory([] { return std::make_unique<NullAudioBackend>(); });
        // The director is given a pointer to a member of the fixture, so the renderer must outlive
        // its use there.
        Director::getInstance().setRenderer(&renderer_);
    }
    void TearDown() override {
        // Shut down before the base class tears down the director. It also runs after tests that
        // never started the platform or already shut it down, so it has to cope with both.
        platform_.shutDown();
        DirectorTest::TearDown();
    }

    // Started with a scene holding a touch log, a null-backed store and the host's renderer.
    TouchLog* startWithLog(int w = 960, int h = 640) {
        Platform::Config config;
        config.frameWidth = w;
        config.frameHeight = h;
        // Keeps the store off the disk, so runs leave nothing behind for each other.
        config.storeFile = ":memory:";
        config.drawing = Platform::Drawing::Host;
        TouchLog* log = TouchLog::create();
        config.launcher = [log] { Director::getInstance().runWithScene(testing::sceneWith(log)); };
        std::string error;
        // Has to be EXPECT: an ASSERT returns without a value, which does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(platform_.start(config, error)) << error;
        // One frame has already run when the test gets the layer, so tests that count frames take
        // their starting value afterwards.
        platform_.frame(1.0 / 60);
        return log;
    }

    // The messages of the platform_refused events so far (and forgets them).
    std::vector<std::string> refusals() {
        std::vector<std::string> out;
        std::string line;
        std::istringstream in(events_.str());
        while (std::getline(in, line)) {
            Json::Value event;
            std::istringstream one(line);
            // Lines that do not parse are passed over, and so are events of other kinds.
            if (Json::parseFromStream(Json::CharReaderBuilder(), one, &event, nullptr) &&
                event["event"].asString() == "platform_refused")
                out.push_back(event["message"].asString());
        }
        // Empties the whole capture, not just the refusals, so a test that searches events_ for
        // another event must do so before calling this.
        events_.str("");
        return out;
    }

    std::ostringstream events_;
    testing::RecordingRenderer renderer_;
    // Declared last, so it is destroyed first, while the renderer and the event stream still
    // exist.
    Platform platform_;
};

TouchPoint at(int id, float x, float y) { return TouchPoint{id, Vec2{x, y}}; }

TEST_F(PlatformTest, CallsBeforeStartAreRefusedOneLineEach) {
    const TouchPoint p = at(1, 10, 10);
    platform_.frame(0.016);
    platform_.frame(0.016);  // a host drawing on after a failed start: logged once
    platform_.touchesBegan({&p, 1});
    platform_.touchesMoved({&p, 1});
    platform_.backKey();
    platform_.lowMemory();
    platform_.enterBackground();
    platform_.enterForeground();
    EXPECT_FALSE(platform_.surfaceResized(800, 480));
    EXPECT_FALSE(platform_.glContextMade(800, 480));
    // The two frame calls share one line and the eight other calls add one each, which makes nine.
    EXPECT_EQ(refusals().size(), 9u);
    // A refused frame must not reach the director either.
    EXPECT_EQ(Director::getInstance().frameCount(), 0u);
    EXPECT_FALSE(Director::getInstance().isPaused());  // a later start does not begin frozen
}

TEST_F(PlatformTest, StartRefusesWhatCannotWork) {
    const auto missing = (std::filesystem::temp_directory_path() / "rf-platform-no-such-assets").string();
    struct Case {
        // Each case spoils one thing and keeps the rest valid, so the error has to name that one:
        // the size as given, or the folder.
        int w, h;
        std::string assets;
        const char* mentions;
    } cases[] = {
        {0, 640, "", "0x640"},
        {960, -1, "", "960x-1"},
        {960, 640, missing, "rf-platform-no-such-assets"},
    };
    for (const Case& c : cases) {
        Platform::Config config;
        config.frameWidth = c.w;
        config.frameHeight = c.h;
        config.assets = c.assets;
        config.storeFile = ":memory:";
        config.drawing = Platform::Drawing::Host;
        bool launched = false;
        config.launcher = [&] { launched = true; };
        std::string error;
        // The same platform is used for all the cases, so a failed start must leave it ready for
        // another.
        EXPECT_FALSE(platform_.start(config, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The checks come before the launcher, so no game code runs on a start that fails.
        EXPECT_FALSE(launched);
        EXPECT_FALSE(platform_.isStarted());
    }
    EXPECT_FALSE(platform_.setAssetSource(""));
    EXPECT_FALSE(platform_.setAssetSource(missing));
    EXPECT_FALSE(platform_.setWritableFolder(""));
    EXPECT_FALSE(platform_.surfaceCreated(0, 0));
    // Four refused setters and four events: the failed starts above report through their error
    // string and add no platform_refused line.
    EXPECT_EQ(refusals().size(), 4u);
}

TEST_F(PlatformTest, StartOpensTheStoreInTheWritableFolder) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("rf-platform-" + std::to_string(::getpid()));
    // Clears what a broken run may have left, so that the start really has to make the folder.
    std::filesystem::remove_all(folder);
    Platform::Config config;
    config.frameWidth = 800;
    config.frameHeight = 480;
    config.writableFolder = (folder / "files").string();  // made when missing
    config.drawing = Platform::Drawing::Host;
    std::string error;
    ASSERT_TRUE(platform_.start(config, error)) << error;
    EXPECT_EQ(KeyValueStore::shared().path(), (folder / "files" / Platform::kDefaultStoreFile).string());
    // The writable path ends in a slash although the config had none, so file names can be
    // appended directly.
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), (folder / "files").string() + "/");
    EXPECT_EQ(Director::getInstance().frameSize().width, 800.f);
    platform_.shutDown();
    // The shared store outlives this test, so it is pointed at memory before the folder with its
    // file is deleted.
    KeyValueStore::openShared(":memory:");
    std::filesystem::remove_all(folder);
}

// The phone hands over a zip or APK: a good one is what the files are read from once the game starts,
// a bad one is refused with one log line when it is handed over.
TEST_F(PlatformTest, AZipHandedOverIsTheAssetSourceAndABadOneIsRefusedAtOnce) {
    const auto folder = std::filesystem::temp_directory_path() / ("rf-platform-zip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string zip = (folder / "app.apk").string();
    std::string error;
    ASSERT_TRUE(assetzip::writeZip(zip, {{"assets/texts/hello.txt", {'h', 'i'}, true}}, error)) << error;
    const std::string junk = (folder / "junk.apk").string();
    { std::ofstream(junk) << "not a zip at all"; }

    EXPECT_FALSE(platform_.setAssetSource(junk));
    const auto refused = refusals();
    // Exactly one event, raised when the file is handed over and not put off until the start.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("junk.apk"), std::string::npos) << refused[0];
    EXPECT_TRUE(platform_.setAssetSource(zip));
    // The config names no assets, so the archive handed over before has to stay in place through
    // the start.
    Platform::Config config;
    config.frameWidth = 800;
    config.frameHeight = 480;
    config.storeFile = ":memory:";
    config.drawing = Platform::Drawing::Host;
    ASSERT_TRUE(platform_.start(config, error)) << error;
    // The archive holds assets/texts/hello.txt, but files are asked for without the leading
    // assets/ folder.
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile("texts/hello.txt"), "hi");
    EXPECT_NE(FileUtils::getInstance().assetSource()->describe().find("app.apk"), std::string::npos);
    platform_.shutDown();
    // The asset source is shared by the process, so it is reset before the archive is deleted and
    // later tests run.
    FileUtils::getInstance().setAssetRoot("");
    std::filesystem::remove_all(folder);
}

// A headless host asks for lockstep through the start; the director keeps it until shut-down, and a
// host that does not ask never gets it.
TEST_F(PlatformTest, LockstepIsTheHostsToAskForAndEndsWithTheGame) {
    // True goes first, so the second pass also shows that lockstep did not linger from the game
    // before.
    for (bool lockstep : {true, false}) {
        Platform::Config config;
        config.frameWidth = 480;
        config.frameHeight = 320;
        config.storeFile = ":memory:";
        config.drawing = Platform::Drawing::Host;
        config.lockstep = lockstep;
        std::string error;
        ASSERT_TRUE(platform_.start(config, error)) << error;
        EXPECT_EQ(Director::getInstance().isLockstep(), lockstep);
        platform_.shutDown();
        EXPECT_FALSE(Director::getInstance().isLockstep());
        // Both passes run in one test, without the fixture's own setup between them, so the
        // director is reset by hand.
        resetDirector();
    }
}

TEST_F(PlatformTest, PointersAreTrackedAndStrayOnesDropped) {
    TouchLog* log = startWithLog();
    const TouchPoint right = at(7, 900, 500), left = at(3, 60, 500);
    platform_.touchesBegan({&right, 1});
    platform_.touchesBegan({&left, 1});
    EXPECT_EQ(platform_.pointersDown(), 2u);
    // The ids are in neither number order nor the set's only members: 42 is filtered out and the
    // other two must arrive as one set in the order given, "moved 7,3".
    const TouchPoint moved[] = {at(7, 910, 500), at(42, 1, 1), at(3, 70, 500)};
    platform_.touchesMoved(moved);  // 42 never went down: the others still move
    platform_.touchesEnded({&left, 1});
    // The pointer is already up, so this is refused and adds nothing to the layer's log.
    platform_.touchesEnded({&left, 1});  // twice
    const TouchPoint cancelled[] = {at(7, 910, 500)};
    // Cancelling releases a pointer just as ending does, which brings the count below to zero.
    platform_.touchesCancelled(cancelled);
    platform_.backKey();
    EXPECT_EQ(platform_.pointersDown(), 0u);
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"began 7", "began 3", "moved 7,3", "ended 3", "cancelled 7", "back"}));
    const auto refused = refusals();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_NE(refused[0].find("pointer 42 never went down"), std::string::npos) << refused[0];
    EXPECT_NE(refused[1].find("pointer 3 never went down"), std::string::npos) << refused[1];
}

TEST_F(PlatformTest, BackgroundGoesToTheLaunchedApplicationOnce) {
    startWithLog();
    // The application appears after the platform has started, so the platform has to find it when
    // the event comes and cannot rely on one noted at the start.
    CountingApp app;
    app.run();
    platform_.enterBackground();
    // The repeats must be swallowed: a game told twice would save or pause twice.
    platform_.enterBackground();
    EXPECT_TRUE(platform_.inBackground());
    platform_.enterForeground();
    platform_.enterForeground();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
}

TEST_F(PlatformTest, WithoutAnApplicationTheEngineItselfPauses) {
    startWithLog();
    // Checks the premise first: an application left over from another test would take the event
    // instead.
    ASSERT_EQ(Application::getInstance(), nullptr);
    platform_.enterBackground();
    EXPECT_TRUE(Director::getInstance().isPaused());
    platform_.enterForeground();
    EXPECT_FALSE(Director::getInstance().isPaused());
}

TEST_F(PlatformTest, ResizeLetterboxesTheFrameAndMapsTouchesOntoIt) {
    startWithLog(960, 640);
    EXPECT_FALSE(platform_.surfaceResized(0, 0));
    EXPECT_FALSE(platform_.surfaceResized(-5, 100));
    EXPECT_EQ(refusals().size(), 2u);
    ASSERT_TRUE(platform_.surfaceResized(1920, 1080));
    // The smaller of the two scales wins: 1080 / 640 is 1.6875, below 1920 / 960, which is 2. The
    // frame becomes 960 * 1.6875 = 1620 wide, and the 300 pixels left over make a bar of 150 on
    // each side.
    EXPECT_EQ(platform_.frameViewport(), (PixelRect{150, 0, 1620, 1080}));
    // The inverse of that mapping: (960 - 150) / 1.6875 = 480 and 540 / 1.6875 = 320, so the
    // centre of the surface meets the centre of the frame.
    const Vec2 centre = platform_.surfaceToFrame({960, 540});
    EXPECT_FLOAT_EQ(centre.x, 480.f);
    EXPECT_FLOAT_EQ(centre.y, 320.f);
    EXPECT_EQ(Director::getInstance().frameSize().width, 960.f);  // the frame keeps its size
}

TEST_F(PlatformTest, LostContextDrawsNothingUntilMadeAgainThenReloads) {
    startWithLog();
    // Four bytes for each pixel of a 4 by 4 image.
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    Texture* held = Texture::createFromPixels(4, 4, pixels, "held");
    TextureCache::shared().add("held", held);
    const uint32_t generation = Texture::contextGeneration();
    const int framesBefore = renderer_.frames;
    platform_.glContextLost();
    platform_.frame(1.0 / 60);
    // The frame call is accepted without a context, but nothing may be drawn until one is made
    // again.
    EXPECT_EQ(renderer_.frames, framesBefore);
    EXPECT_TRUE(platform_.glContextMade(960, 640));
    // The generation has to grow, as that is how a handle made in the old context can be told from
    // a current one.
    EXPECT_GT(Texture::contextGeneration(), generation);
    platform_.frame(1.0 / 60);
    EXPECT_EQ(renderer_.frames, framesBefore + 1);
    EXPECT_NE(events_.str().find("\"gl_context_recreated\""), std::string::npos);
    // The cache is shared too, so its textures must not stay for the next test.
    TextureCache::shared().removeAll();
}

TEST_F(PlatformTest, LowMemoryDropsOnlyTexturesNobodyHolds) {
    startWithLog();
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    // The RefPtr is a reference besides the cache's own, which is what marks this texture as in
    // use.
    RefPtr<Texture> used(Texture::createFromPixels(4, 4, pixels, "used"));
    TextureCache::shared().add("used", used.get());
    TextureCache::shared().add("idle", Texture::createFromPixels(4, 4, pixels, "idle"));
    // Without this frame the pool's reference would make "idle" look held, and lowMemory would
    // keep it.
    platform_.frame(1.0 / 60);  // the autorelease pool lets go of "idle"
    platform_.lowMemory();
    EXPECT_NE(TextureCache::shared().get("used"), nullptr);
    EXPECT_EQ(TextureCache::shared().get("idle"), nullptr);
    TextureCache::shared().removeAll();
}

TEST_F(PlatformTest, ClockedFramesNeverCountALongStall) {
    startWithLog();
    const double first = platform_.frameByClock();
    // The first frame has no earlier moment to measure from, so it counts as one ordinary
    // interval.
    EXPECT_DOUBLE_EQ(first, Director::getInstance().animationInterval());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // At least 0.15 seconds have passed, yet only the cap is counted, so the game does not leap
    // ahead after a stall. The sleep must stay longer than kLongestFrameSeconds for this to hold.
    EXPECT_DOUBLE_EQ(platform_.frameByClock(), Platform::kLongestFrameSeconds);
    platform_.setFixedFrameTime(0.25);  // a test playing the phone: every frame counts the same
    // A fixed time is returned whole, though a shorter real delay was cut to the cap just above.
    EXPECT_DOUBLE_EQ(platform_.frameByClock(), 0.25);
    platform_.setFixedFrameTime(0);
}

}  // namespace
}  // namespace engine
