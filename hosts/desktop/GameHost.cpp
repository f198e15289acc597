#include "hosts/desktop/GameHost.h"

#include <json/value.h>

#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "hosts/desktop/FirstScene.h"
#include "hosts/desktop/LocalPlatform.h"
#include "hosts/desktop/MenuItemFinder.h"

namespace host {

namespace {

void sendTouch(engine::TouchPhase phase, int id, float x, float y) {
    engine::InputDispatcher::shared().touchesInFrame(phase, {engine::TouchPoint{id, engine::Vec2{x, y}}});
}

}  // namespace

GameHost::GameHost(const HostOptions& options)
    : options_(options), autopilot_(options.frameWidth, options.frameHeight) {}

GameHost::~GameHost() { shutDown(); }

void GameHost::shutDown() {
    if (!started_) return;
    started_ = false;
    // Scenes leave and textures go while the GL context that holds them still exists.
    auto& director = engine::Director::getInstance();
    director.setRenderer(nullptr);
    director.end();
    director.mainLoop(0.f);
    engine::SpriteFrameCache::shared().removeAll();
    engine::TextureCache::shared().removeAll();
    engine::AudioEngine::end();
    // Last: a run leaving at exit still credits itself, saving to the cloud through the platform.
    platform_.reset();
}

bool GameHost::start(std::string& error) {
    namespace fs = std::filesystem;
    auto& files = engine::FileUtils::getInstance();
    files.setAssetRoot(options_.assetsDir);
    const fs::path storeFolder = fs::path(options_.storePath).parent_path();
    files.setWritablePath(storeFolder.empty() ? std::string("./") : storeFolder.string() + "/");

    std::string storeError;
    if (!engine::KeyValueStore::openShared(options_.storePath, &storeError)) {
        error = "option --store: cannot open '" + options_.storePath + "': " + storeError;
        return false;
    }

    LocalPlatform::Settings platform;
    platform.storePath = options_.storePath;
    platform.clipboard = !options_.headless;
    platform.offerCoins = options_.offerCoins;
    platform_ = std::make_unique<LocalPlatform>(platform);
    if (!platform_->install(error)) return false;

    auto& director = engine::Director::getInstance();
    director.setFrameSize(float(options_.frameWidth), float(options_.frameHeight));
    director.setAnimationInterval(1.0 / 60.0);
    started_ = true;
    startFirstScene(options_);
    return true;
}

void GameHost::frame(double dt) {
    // In the background nobody is at the screen to drive.
    if (!background_) autopilot_.beforeFrame(*this);
    if (beforeDraw_) beforeDraw_(!screenshots_.empty());
    engine::Director::getInstance().mainLoop(static_cast<float>(dt));
}

bool GameHost::wantsToQuit() const { return quit_ || engine::Director::getInstance().hasEnded(); }

void GameHost::touchDown(int touchId, float x, float y) { sendTouch(engine::TouchPhase::Began, touchId, x, y); }
void GameHost::touchMoved(int touchId, float x, float y) { sendTouch(engine::TouchPhase::Moved, touchId, x, y); }
void GameHost::touchUp(int touchId, float x, float y) { sendTouch(engine::TouchPhase::Ended, touchId, x, y); }
void GameHost::touchCancelled(int touchId, float x, float y) {
    sendTouch(engine::TouchPhase::Cancelled, touchId, x, y);
}

void GameHost::backKey() { engine::InputDispatcher::shared().backKey(); }

// As the phone's activity does: a running application (the game) decides what leaving the screen
// means; without one the engine simply stops and goes quiet.
void GameHost::enterBackground() {
    if (background_) return;
    background_ = true;
    engine::EventLog::emit("app_background");
    if (auto* app = engine::Application::getInstance(); app && app->hasLaunched()) {
        app->applicationDidEnterBackground();
        return;
    }
    engine::Director::getInstance().pause();
    auto& audio = engine::AudioEngine::shared();
    audio.pauseAllEffects();
    audio.pauseMusic();
}

void GameHost::enterForeground() {
    if (!background_) return;
    background_ = false;
    engine::EventLog::emit("app_foreground");
    if (auto* app = engine::Application::getInstance(); app && app->hasLaunched()) {
        app->applicationWillEnterForeground();
        return;
    }
    engine::Director::getInstance().resume();
    auto& audio = engine::AudioEngine::shared();
    audio.resumeAllEffects();
    audio.resumeMusic();
}

void GameHost::requestScreenshot(const std::string& path) { screenshots_.push_back(path); }

std::vector<std::string> GameHost::takeScreenshotRequests() { return std::exchange(screenshots_, {}); }

void GameHost::setAutopilot(bool on, int untilMetres) {
    autopilot_.setOn(on, untilMetres);
    Json::Value fields(Json::objectValue);
    fields["on"] = on;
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

// As a phone's renderer does when it rebuilds its surface: a new context, then the same entry again.
bool GameHost::recreateGlContext(std::string& error) {
    if (remakeGlContext_ && !remakeGlContext_(error)) return false;
    if (options_.demo) engine::TextureCache::shared().reloadAll();  // the demo has no entry of its own
    else announceNewGlContext(options_);
    return true;
}

}  // namespace host
