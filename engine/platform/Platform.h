#pragma once
// The one surface through which every host (the desktop program, a phone's GL thread, a web page) drives
// the engine and the game on it. A host starts it once, then feeds it frames, touches, the back key and
// lifecycle changes, and shuts it down at the end; it never talks to the director, the input dispatcher,
// the texture cache or the application directly.
//
//   auto& platform = engine::Platform::shared();
//   engine::Platform::Config config;
//   config.frameWidth = 1280; config.frameHeight = 720;
//   config.assets = "/path/to/assets";          // a folder, or a zip/APK with the assets under assets/
//   config.writableFolder = "/path/to/files";   // the progress store lives here
//   if (!platform.start(config, error)) ...;    // launches the game in the GL context current now
//   each frame:   platform.frameByClock();       // or frame(dt) with a fixed step
//   input:        platform.touchesBegan(points); platform.backKey(); ...
//   at the end:   platform.shutDown();
//
// A host that hands things over one at a time (Android's entries arrive separately) uses
// setAssetSource / setWritableFolder and then surfaceCreated, whose first call starts the game and whose
// later calls mean the GL context was made again.
//
// What "starting the game" means is the game's business, not the engine's: the game library registers a
// launcher (setLauncher) when it is loaded; the platform calls it once, after the frame size, the files
// and the store are set up. Without a launcher the platform runs with an empty stage.
//
// Coordinates: touches are frame pixels, origin top-left, y down. The frame keeps the size it started
// with; after surfaceResized the frame is letterboxed into the new surface, and surfaceToFrame maps a
// point of the surface (what a window or a view reports) onto the frame.
//
// Bad calls (a frame or a touch before start, a pointer moved or lifted that never went down, a size of
// zero or less, an empty path, an asset source that cannot be opened) do nothing but write one line
// to the log (PlatformLog) and answer false where there is an answer. Everything runs on the thread that
// owns the GL context: no member takes a lock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputDispatcher.h"
#include "engine/platform/Letterbox.h"

namespace engine {

class AssetSource;
class GlesRenderer;

class Platform {
public:
    // A frame after a long stall (a debugger, a phone waking up) counts as at most this much game time.
    static constexpr double kLongestFrameSeconds = 0.1;
    // Pointers that can be down at once; more are refused (phones report ten at most).
    static constexpr int kMaxPointers = 16;
    static constexpr const char* kDefaultStoreFile = "store.db";

    enum class Drawing {
        // The platform makes a GLES 2 renderer in the GL context current at start and draws every frame
        // through it, letterboxed into the surface (the phone, the web page).
        OwnGles,
        // The host has given the director a renderer of its own and manages it (the desktop's window and
        // headless runners, which pick a renderer per frame and bind their own framebuffers).
        Host,
    };

    struct Config {
        int frameWidth = 0;  // pixels; also the surface's size until surfaceResized
        int frameHeight = 0;
        // A folder, or a zip/APK file with the assets under assets/. Empty: the asset source set before
        // (setAssetSource), or the current directory if none was.
        std::string assets;
        // Where the progress store (and anything else the game writes) lives; made if missing. Empty: the
        // folder set before (setWritableFolder), else the file utilities' default.
        std::string writableFolder;
        // The store's file inside the writable folder; ":memory:" keeps it in memory.
        std::string storeFile = kDefaultStoreFile;
        Drawing drawing = Drawing::OwnGles;
        // Lockstep (Director::setLockstep): what background threads hand over lands on fixed frames, so
        // that the same inputs give the same run. For headless hosts; a window, a phone or a page leaves it
        // off and never waits for a worker.
        bool lockstep = false;
        // The host's own services the game may call at once (a local stand-in for the phone's
        // application layer): run after the files and the store are set up, before the launch. False
        // with error stops the start.
        std::function<bool(std::string& error)> beforeLaunch;
        // Empty: the registered launcher (the game's). A host may start something else (a demo).
        std::function<void()> launcher;
    };

    // What the game does to start: called once by start, after the frame size, the files and the store
    // are set up, with the GL context current.
    using Launcher = std::function<void()>;
    // The game library registers its launcher when it is loaded.
    static void setLauncher(Launcher launcher);
    static const Launcher& registeredLauncher();

    static Platform& shared();

    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- start-up
    // Everything before the first frame, the game's launch included. False with error set (not logged:
    // the host says it) when the frame size is not positive, the assets cannot be opened or the store cannot be.
    bool start(const Config& config, std::string& error);
    bool isStarted() const { return started_; }
    // The pieces of start a host may hand over before the surface exists. False (logged) when refused.
    // A location is opened at once (openAssetSource); a source may also be handed over ready-made (the
    // APK's asset manager). After start, a new source replaces the one in use.
    bool setAssetSource(const std::string& location);
    bool setAssetSource(std::shared_ptr<const AssetSource> source);
    bool setWritableFolder(const std::string& folder);
    // The GL surface was created with this size: the first call starts (as start with the pieces given
    // so far), later ones are glContextMade.
    bool surfaceCreated(int widthPixels, int heightPixels);

    // --- frames
    // One frame of dt seconds: actions, scene changes and drawing. Before start only the first refused
    // frame is logged.
    void frame(double dt);
    // One frame timed by the platform's own steady clock, clamped to kLongestFrameSeconds. Returns the dt.
    double frameByClock();
    // A host that plays without a person (a headless run, a test playing the phone) has every clocked
    // frame count exactly this many seconds, so that its runs repeat; 0 goes back to the steady clock.
    void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds > 0 ? seconds : 0; }

    // --- input, in frame pixels
    void touchesBegan(std::span<const TouchPoint> points);
    void touchesMoved(std::span<const TouchPoint> points);
    void touchesEnded(std::span<const TouchPoint> points);
    void touchesCancelled(std::span<const TouchPoint> points);
    void backKey();
    size_t pointersDown() const { return pointerCount_; }

    // --- lifecycle
    // The application left the screen / came back: the game's handlers run (the director pauses, the
    // audio goes quiet); without a launched game the platform pauses the engine itself.
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }
    // The surface has a new size; the frame keeps its own and is letterboxed into it.
    bool surfaceResized(int widthPixels, int heightPixels);
    Vec2 surfaceToFrame(Vec2 surfacePixels) const;
    const PixelRect& frameViewport() const { return letterbox_ ? letterbox_->viewport() : fullViewport_; }
    // Every GL object of the old context is gone (the surface was destroyed): nothing is drawn until
    // glContextMade.
    void glContextLost();
    // A new context is current: textures and programs are uploaded again, no game state changes.
    bool glContextMade(int widthPixels, int heightPixels);
    // Memory is short: textures no node uses are dropped (they load again when next needed).
    void lowMemory();

    // Ends the game as the process's exit does (a run on screen credits itself): scenes leave, textures
    // and sounds go. Call while the GL context still exists. start may be called again afterwards.
    void shutDown();
    bool wantsToQuit() const;

    // The renderer of Drawing::OwnGles (screenshots read it); null otherwise.
    GlesRenderer* gles() const { return gles_.get(); }

private:
    void touches(TouchPhase phase, std::span<const TouchPoint> points);
    bool knowsPointer(int id) const;
    void forgetPointer(int id);
    void applyViewport();

    bool started_ = false;
    bool background_ = false;
    bool contextLost_ = false;
    bool frameRefused_ = false;
    Drawing drawing_ = Drawing::OwnGles;
    std::shared_ptr<const AssetSource> pendingSource_;
    std::string pendingWritable_;
    std::unique_ptr<Letterbox> letterbox_;
    PixelRect fullViewport_;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    std::unique_ptr<GlesRenderer> gles_;
    int pointers_[kMaxPointers] = {};
    size_t pointerCount_ = 0;
    TouchPoint scratch_[kMaxPointers] = {};
    std::chrono::steady_clock::time_point lastFrame_{};
    bool clockRunning_ = false;
    double fixedFrameTime_ = 0;
};

}  // namespace engine
