/*
 * Carries a host's calls to the director, the input dispatcher, the caches and the audio, and
 * keeps the state that decides whether a call may go through. start sets up files, store, frame
 * size and renderer in that order, marks the platform started and then runs a launcher; frames,
 * touches and lifecycle calls are refused until then. Sources and folders handed over early wait
 * in pending members. Frames reach the director's main loop unless the GL context is lost, and
 * touches are first checked against the list of pointers that are down. shutDown takes things
 * apart while the GL context still exists.
 */
#include "engine/platform/Platform.h"

#include <GLES2/gl2.h>
#include <json/value.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Warning.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/PlatformLog.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a launcher can be registered even during
// static initialisation.
Platform::Launcher& launcherSlot() {
    static Platform::Launcher launcher;
    return launcher;
}

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

bool positiveSize(int w, int h, const char* what) {
    if (w > 0 && h > 0) return true;
    platformLog(std::string(what) + ": refused the size " + std::to_string(w) + "x" + std::to_string(h) +
                " (both sides must be at least one pixel)");
    return false;
}

// The source at a location (a folder, a zip or APK); null with error when it cannot serve assets.
std::shared_ptr<const AssetSource> openAssets(const std::string& location, std::string& error) {
    std::string why;
    std::shared_ptr<const AssetSource> source = openAssetSource(location, why);
    // error is written on failure only; on success the caller's text stays as it was.
    if (!source) error = "cannot open the assets: " + why;
    return source;
}

}  // namespace

void Platform::setLauncher(Launcher launcher) { launcherSlot() = std::move(launcher); }

const Platform::Launcher& Platform::registeredLauncher() { return launcherSlot(); }

Platform& Platform::shared() {
    static Platform platform;
    return platform;
}

// Constructor and destructor are defined here because the header only forward-declares
// GlesRenderer, and its unique_ptr needs the complete type to delete it.
Platform::Platform() = default;
Platform::~Platform() = default;

bool Platform::setAssetSource(const std::string& location) {
    if (location.empty()) {
        platformLog("asset source: refused an empty location");
        return false;
    }
    // Opened now, so that a phone hears at once of a source it cannot use.
    std::string error;
    std::shared_ptr<const AssetSource> source = openAssets(location, error);
    if (!source) {
        platformLog("asset source: " + error);
        return false;
    }
    return setAssetSource(std::move(source));
}

bool Platform::setAssetSource(std::shared_ptr<const AssetSource> source) {
    if (!source) {
        platformLog("asset source: refused a null source");
        return false;
    }
    // Before start the source is parked, and a later one replaces it; start then hands it to
    // FileUtils.
    if (started_) FileUtils::getInstance().setAssetSource(std::move(source));
    else pendingSource_ = std::move(source);
    return true;
}

bool Platform::setWritableFolder(const std::string& folder) {
    if (folder.empty()) {
        platformLog("writable folder: refused an empty path");
        return false;
    }
    // start reads the folder once, when it opens the store, so a later change could not move it.
    if (started_) {
        platformLog("writable folder: the game has started; the store stays where it is");
        return false;
    }
    pendingWritable_ = folder;
    return true;
}

// The files come first because the store lives in the writable folder, and the launcher comes last
// because the game may use everything before it. Every failing return lies before started_ is set.
bool Platform::start(const Config& config, std::string& error) {
    // The caller reports the error: a host with a console of its own says it there once.
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    if (started_) return fail("the game has already started");
    if (config.frameWidth <= 0 || config.frameHeight <= 0)
        return fail("the frame size " + std::to_string(config.frameWidth) + "x" + std::to_string(config.frameHeight) +
                    " is not positive");

    // config.assets takes precedence over the parked source. With neither, FileUtils keeps the
    // source it has.
    std::shared_ptr<const AssetSource> assets = pendingSource_;
    if (!config.assets.empty()) {
        assets = openAssets(config.assets, error);
        // fail takes its text by value, so it can be given error itself.
        if (!assets) return fail(error);
    }
    if (assets) FileUtils::getInstance().setAssetSource(std::move(assets));
    pendingSource_.reset();

    auto& files = FileUtils::getInstance();
    const std::string writable = config.writableFolder.empty() ? pendingWritable_ : config.writableFolder;
    // The store's path is made by plain appending, so the folder must end in a slash:
    // "/data/files" becomes "/data/files/" and then "/data/files/store.db".
    if (!writable.empty()) files.setWritablePath(writable.back() == '/' ? writable : writable + "/");
    if (config.storeFile != ":memory:") {
        // A folder that cannot be made, a damaged store, a store that cannot be written: the game is
        // still played, on a recovered store or in memory, and the player's log says so once.
        files.createWritablePath();
        const auto opening = KeyValueStore::openSharedForPlay(files.getWritablePath() + config.storeFile);
        if (!opening.message.empty()) warn(opening.message);
    } else if (!KeyValueStore::openShared(":memory:", &error)) {
        return fail(error);
    }

    // The director has not been touched yet, so a refusal here leaves no half-made renderer or
    // letterbox behind.
    if (config.beforeLaunch && !config.beforeLaunch(error)) return fail(error);

    auto& director = Director::getInstance();
    director.setFrameSize(float(config.frameWidth), float(config.frameHeight));
    director.setAnimationInterval(1.0 / 60.0);
    director.setLockstep(config.lockstep);
    letterbox_ = std::make_unique<Letterbox>(config.frameWidth, config.frameHeight);
    // The surface starts out as large as the frame, so the scale is 1 and there are no bars until
    // surfaceResized.
    letterbox_->setWindowSize(config.frameWidth, config.frameHeight);
    // The frame's own size at the origin. frame() clears the whole surface whenever the current
    // viewport differs from it.
    fullViewport_ = {0, 0, config.frameWidth, config.frameHeight};
    surfaceWidth_ = config.frameWidth;
    surfaceHeight_ = config.frameHeight;
    drawing_ = config.drawing;
    // With Drawing::Host gles_ stays null, which applyViewport and the clearing in frame() take as
    // a sign to leave GL alone.
    if (drawing_ == Drawing::OwnGles) {
        gles_ = std::make_unique<GlesRenderer>();
        director.setRenderer(gles_.get());
        applyViewport();
    }
    // Set before the launcher runs, so that the game can already use the calls that are refused
    // before start-up.
    started_ = true;
    frameRefused_ = false;
    background_ = false;
    contextLost_ = false;
    clockRunning_ = false;
    pointerCount_ = 0;
    if (config.launcher) config.launcher();
    else if (const Launcher& launch = launcherSlot()) launch();
    return true;
}

bool Platform::surfaceCreated(int widthPixels, int heightPixels) {
    if (!positiveSize(widthPixels, heightPixels, "surface created")) return false;
    if (started_) return glContextMade(widthPixels, heightPixels);
    // Everything but the size keeps its default; the empty assets and writableFolder make start
    // fall back on the pending ones.
    Config config;
    config.frameWidth = widthPixels;
    config.frameHeight = heightPixels;
    std::string error;
    if (start(config, error)) return true;
    platformLog("start: " + error);
    return false;
}

void Platform::frame(double dt) {
    if (!started_) {
        // Once: a host that keeps drawing after a failed start would fill the log sixty times a second.
        if (!frameRefused_) platformLog("frame: refused before start-up (the surface was never created)");
        frameRefused_ = true;
        return;
    }
    if (contextLost_) return;  // nothing to draw into; the game waits
    if (gles_ && frameViewport() != fullViewport_) {
        // The bars around a letterboxed frame; the renderer clears only its own viewport.
        glViewport(0, 0, surfaceWidth_, surfaceHeight_);
        // glClear respects the scissor box, so one left enabled would keep part of the bars from
        // being cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Director::getInstance().mainLoop(static_cast<float>(dt));
}

double Platform::frameByClock() {
    // A fixed step bypasses the steady clock altogether: it is neither read nor restarted here.
    if (fixedFrameTime_ > 0) {
        frame(fixedFrameTime_);
        return fixedFrameTime_;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first frame after start or after a return to the foreground has no earlier time to
    // measure from, so it counts as one animation interval.
    double dt = clockRunning_ ? std::chrono::duration<double>(now - lastFrame_).count()
                              : Director::getInstance().animationInterval();
    // A stall of 2.5 seconds counts as 0.1 here.
    dt = std::clamp(dt, 0.0, kLongestFrameSeconds);
    // Stores the real time even when dt was cut, so the time cut off is dropped and not caught up
    // by later frames.
    lastFrame_ = now;
    clockRunning_ = true;
    frame(dt);
    return dt;
}

bool Platform::knowsPointer(int id) const {
    return std::find(pointers_, pointers_ + pointerCount_, id) != pointers_ + pointerCount_;
}

// Fills the gap with the last entry: forgetting 7 in {7, 3, 9} leaves {9, 3}. The order carries no
// meaning, since knowsPointer scans all the entries in use. An unknown id changes nothing.
void Platform::forgetPointer(int id) {
    int* end = pointers_ + pointerCount_;
    int* it = std::find(pointers_, end, id);
    if (it == end) return;
    *it = *(end - 1);
    --pointerCount_;
}

// Packs the accepted points into scratch_ and passes them on as one batch. Began adds an id to
// pointers_, Ended and Cancelled remove it, and Moved only requires it to be there.
void Platform::touches(TouchPhase phase, std::span<const TouchPoint> points) {
    if (!started_) {
        platformLog(std::string("touches ") + phaseName(phase) + ": refused before start-up");
        return;
    }
    if (points.empty()) return;
    // Only pointers this surface knows in this phase go on; the rest are named once and dropped.
    size_t kept = 0;
    for (const TouchPoint& p : points) {
        // scratch_ has kMaxPointers places; this test bounds the write at the end of the loop.
        if (kept >= size_t(kMaxPointers)) break;
        if (phase == TouchPhase::Began) {
            if (knowsPointer(p.id)) {
                // Its end was lost on the way: the dispatcher releases the old touch as the new one begins.
            } else if (pointerCount_ >= size_t(kMaxPointers)) {
                platformLog("touches began: refused pointer " + std::to_string(p.id) + ", " +
                            std::to_string(kMaxPointers) + " are down already");
                continue;
            } else {
                pointers_[pointerCount_++] = p.id;
            }
        } else if (!knowsPointer(p.id)) {
            platformLog(std::string("touches ") + phaseName(phase) + ": pointer " + std::to_string(p.id) +
                        " never went down");
            continue;
        } else if (phase != TouchPhase::Moved) {
            // The id leaves the list, but the point still goes into the batch, because the
            // dispatcher has to hear of the end.
            forgetPointer(p.id);
        }
        scratch_[kept++] = p;
    }
    if (kept == 0) return;
    // The span views scratch_, which the next call overwrites, so it is good for the length of
    // this call only.
    InputDispatcher::shared().touchesInFrame(phase, std::span<const TouchPoint>(scratch_, kept));
}

void Platform::touchesBegan(std::span<const TouchPoint> points) { touches(TouchPhase::Began, points); }
void Platform::touchesMoved(std::span<const TouchPoint> points) { touches(TouchPhase::Moved, points); }
void Platform::touchesEnded(std::span<const TouchPoint> points) { touches(TouchPhase::Ended, points); }
void Platform::touchesCancelled(std::span<const TouchPoint> points) { touches(TouchPhase::Cancelled, points); }

void Platform::backKey() {
    if (!started_) {
        platformLog("back key: refused before start-up");
        return;
    }
    InputDispatcher::shared().backKey();
}

// A running application (the game) decides what leaving the screen means; without one the engine
// simply stops and goes quiet.
void Platform::enterBackground() {
    // Before start there is nothing to pause, and a paused director would start the game frozen.
    if (!started_) {
        platformLog("background: refused before start-up");
        return;
    }
    // A repeated report is ignored, so the event and the pausing happen once for each time the
    // game leaves the screen.
    if (background_) return;
    background_ = true;
    EventLog::emit("app_background");
    // Once an application has launched, its handler alone decides what is paused; the engine calls
    // below are not made as well.
    if (auto* app = Application::getInstance(); app && app->hasLaunched()) {
        app->applicationDidEnterBackground();
        return;
    }
    Director::getInstance().pause();
    auto& audio = AudioEngine::shared();
    audio.pauseAllEffects();
    audio.pauseMusic();
}

void Platform::enterForeground() {
    if (!started_) {
        platformLog("foreground: refused before start-up");
        return;
    }
    if (!background_) return;
    background_ = false;
    clockRunning_ = false;  // the time away is no frame's time
    EventLog::emit("app_foreground");
    if (auto* app = Application::getInstance(); app && app->hasLaunched()) {
        app->applicationWillEnterForeground();
        return;
    }
    // Undoes what enterBackground paused when no launched application took charge.
    Director::getInstance().resume();
    auto& audio = AudioEngine::shared();
    audio.resumeAllEffects();
    audio.resumeMusic();
}

bool Platform::surfaceResized(int widthPixels, int heightPixels) {
    if (!positiveSize(widthPixels, heightPixels, "surface resized")) return false;
    if (!started_) {
        platformLog("surface resized: refused before start-up");
        return false;
    }
    letterbox_->setWindowSize(widthPixels, heightPixels);
    surfaceWidth_ = widthPixels;
    surfaceHeight_ = heightPixels;
    // Reads the letterbox and surfaceHeight_, so both must hold the new size by now.
    applyViewport();
    Json::Value fields(Json::objectValue);
    fields["width"] = widthPixels;
    fields["height"] = heightPixels;
    const PixelRect& vp = letterbox_->viewport();
    fields["viewport"] = Json::Value(Json::arrayValue);
    for (int v : {vp.x, vp.y, vp.width, vp.height}) fields["viewport"].append(v);
    EventLog::emit("surface_resized", fields);
    return true;
}

// A point on a bar lands on the nearest edge of the frame, and the inside flag is dropped. While
// there is no letterbox the point comes back unchanged.
Vec2 Platform::surfaceToFrame(Vec2 surfacePixels) const {
    if (!letterbox_) return surfacePixels;
    const auto p = letterbox_->windowToFrame(surfacePixels.x, surfacePixels.y);
    return {p.x, p.y};
}

// Turns the viewport's top-based y into GL's bottom-based one: on a surface 1000 high, a viewport
// at y 218 and 563 high starts at row 219.
void Platform::applyViewport() {
    if (!gles_ || !letterbox_) return;
    const PixelRect& vp = letterbox_->viewport();
    // GL counts rows from the bottom of the surface.
    gles_->setViewport(vp.x, surfaceHeight_ - vp.y - vp.height, vp.width, vp.height);
}

void Platform::glContextLost() {
    if (!started_) {
        platformLog("GL context lost: refused before start-up");
        return;
    }
    // While this is set frame() returns before any drawing, and glContextMade clears it.
    contextLost_ = true;
    Texture::contextLost();
}

bool Platform::glContextMade(int widthPixels, int heightPixels) {
    if (!positiveSize(widthPixels, heightPixels, "GL context made")) return false;
    if (!started_) {
        platformLog("GL context made: refused before start-up");
        return false;
    }
    contextLost_ = false;
    // Everything that lived in the old context is uploaded again; the game is untouched.
    TextureCache::shared().reloadAll();
    Json::Value fields(Json::objectValue);
    fields["width"] = widthPixels;
    fields["height"] = heightPixels;
    EventLog::emit("gl_context_recreated", fields);
    return true;
}

void Platform::lowMemory() {
    if (!started_) {
        platformLog("low memory: refused before start-up");
        return;
    }
    auto& textures = TextureCache::shared();
    // Taken before the removal so that the difference can be reported: 40 before and 25 after
    // means 15 dropped.
    const size_t before = textures.size();
    // Sheets stay: their frames hold their textures, and screens still to come name those frames.
    textures.removeUnused();
    Json::Value fields(Json::objectValue);
    fields["textures_dropped"] = Json::UInt64(before - textures.size());
    fields["textures_kept"] = Json::UInt64(textures.size());
    EventLog::emit("low_memory", fields);
}

void Platform::shutDown() {
    if (!started_) return;
    // Cleared first, so a frame, touch or lifecycle call made while the scenes leave is refused.
    started_ = false;
    // Scenes leave and textures go while the GL context that holds them still exists.
    auto& director = Director::getInstance();
    // The director must let go of the renderer before gles_ is destroyed below.
    director.setRenderer(nullptr);
    director.end();
    director.mainLoop(0.f);
    director.setLockstep(false);
    // Sprite frames go before the texture cache because they hold textures themselves.
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    AudioEngine::end();
    gles_.reset();
    // From here frameViewport answers with fullViewport_ again.
    letterbox_.reset();
    pointerCount_ = 0;
    // A later start does not inherit the parked source or folder; the host has to hand them over
    // again.
    pendingSource_.reset();
    pendingWritable_.clear();
}

// Only reports that the director has ended; calling shutDown is left to the host.
bool Platform::wantsToQuit() const { return Director::getInstance().hasEnded(); }

}  // namespace engine
