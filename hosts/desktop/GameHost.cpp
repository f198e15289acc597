#include "hosts/desktop/GameHost.h"

#include <json/value.h>

#include <filesystem>
#include <span>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "hosts/desktop/FirstScene.h"
#include "hosts/desktop/LocalPlatform.h"
#include "hosts/desktop/MenuItemFinder.h"

namespace host {

namespace {

void sendTouch(engine::TouchPhase phase, int id, float x, float y) {
    const engine::TouchPoint point{id, engine::Vec2{x, y}};
    auto& platform = engine::Platform::shared();
    const std::span<const engine::TouchPoint> one(&point, 1);
    switch (phase) {
        case engine::TouchPhase::Began: platform.touchesBegan(one); break;
        case engine::TouchPhase::Moved: platform.touchesMoved(one); break;
        case engine::TouchPhase::Ended: platform.touchesEnded(one); break;
        case engine::TouchPhase::Cancelled: platform.touchesCancelled(one); break;
    }
}

}  // namespace

GameHost::GameHost(const HostOptions& options)
    : options_(options), autopilot_(options.frameWidth, options.frameHeight) {}

GameHost::~GameHost() { shutDown(); }

void GameHost::shutDown() {
    if (!started_) return;
    started_ = false;
    engine::Platform::shared().shutDown();
    // Last: a run leaving at exit still credits itself, saving to the cloud through the local services.
    platform_.reset();
}

bool GameHost::start(std::string& error) {
    namespace fs = std::filesystem;
    const fs::path store(options_.storePath);
    engine::Platform::Config config;
    config.frameWidth = options_.frameWidth;
    config.frameHeight = options_.frameHeight;
    config.assets = options_.assets;
    config.writableFolder = store.parent_path().empty() ? std::string("./") : store.parent_path().string();
    config.storeFile = store.filename().string();
    // The runners give the director their own renderer and bind their own framebuffers.
    config.drawing = engine::Platform::Drawing::Host;
    // A headless run must replay exactly from its script, whatever the worker threads' timing.
    config.lockstep = options_.headless;
    config.beforeLaunch = [this](std::string& why) {
        LocalPlatform::Settings platform;
        // Where the store really is: in memory when its file could not be written.
        platform.storePath = engine::KeyValueStore::shared().path();
        platform.clipboard = !options_.headless;
        platform.offerCoins = options_.offerCoins;
        platform_ = std::make_unique<LocalPlatform>(platform);
        return platform_->install(why);
    };
    config.launcher = [this] { startFirstScene(options_); };
    if (!engine::Platform::shared().start(config, error)) {
        // The assets and the store are what start opens of the command line.
        if (error.rfind("cannot open the store", 0) == 0) error = "option --store: " + error;
        if (error.rfind("cannot open the assets", 0) == 0) error = "option --assets: " + error;
        platform_.reset();
        return false;
    }
    started_ = true;
    return true;
}

void GameHost::frame(double dt) {
    // In the background nobody is at the screen to drive.
    if (!inBackground()) autopilot_.beforeFrame(*this);
    if (beforeDraw_) beforeDraw_(!screenshots_.empty());
    engine::Platform::shared().frame(dt);
}

bool GameHost::wantsToQuit() const { return quit_ || stoppedFatally() || engine::Platform::shared().wantsToQuit(); }

bool GameHost::stoppedFatally() const { return platform_ && platform_->fatalError().has_value(); }

bool GameHost::inBackground() const { return engine::Platform::shared().inBackground(); }

void GameHost::touchDown(int touchId, float x, float y) { sendTouch(engine::TouchPhase::Began, touchId, x, y); }
void GameHost::touchMoved(int touchId, float x, float y) { sendTouch(engine::TouchPhase::Moved, touchId, x, y); }
void GameHost::touchUp(int touchId, float x, float y) { sendTouch(engine::TouchPhase::Ended, touchId, x, y); }
void GameHost::touchCancelled(int touchId, float x, float y) {
    sendTouch(engine::TouchPhase::Cancelled, touchId, x, y);
}

void GameHost::backKey() { engine::Platform::shared().backKey(); }
void GameHost::enterBackground() { engine::Platform::shared().enterBackground(); }
void GameHost::enterForeground() { engine::Platform::shared().enterForeground(); }

void GameHost::requestScreenshot(const std::string& path) { screenshots_.push_back(path); }

std::vector<std::string> GameHost::takeScreenshotRequests() { return std::exchange(screenshots_, {}); }

void GameHost::setAutopilot(bool on, int untilMetres, BotChoice driver) {
    autopilot_.setOn(on, untilMetres, driver);
    Json::Value fields(Json::objectValue);
    fields["on"] = on;
    if (on) fields["driver"] = BotDriver::name(driver.kind);
    if (on && driver.kind == BotKind::HumanLike) fields["seed"] = driver.seed;
    if (on && untilMetres > 0) fields["until"] = untilMetres;
    engine::EventLog::emit("autopilot", fields);
}

void GameHost::quit() { quit_ = true; }

bool GameHost::press(const std::string& frameName) {
    auto& director = engine::Director::getInstance();
    auto centre = findMenuItemCentre(director.runningScene(), frameName);
    if (!centre) return false;
    // Back to the frame pixels every other host input uses.
    const engine::Vec2 frame = director.convertWorldToFrame(*centre);
    const int id = 900;  // its own finger: a press never mixes with a held touch
    touchDown(id, frame.x, frame.y);
    touchUp(id, frame.x, frame.y);
    return true;
}

// As a phone does when it rebuilds its surface: the old context goes, a new one comes.
bool GameHost::recreateGlContext(std::string& error) {
    auto& platform = engine::Platform::shared();
    if (remakeGlContext_) {
        platform.glContextLost();
        if (!remakeGlContext_(error)) return false;
    }
    return platform.glContextMade(options_.frameWidth, options_.frameHeight);
}

}  // namespace host
