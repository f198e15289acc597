// The web page's host: the canvas's WebGL context, html5 input and lifecycle, and the frame loop, over
// the same game the phone runs. The page's script (page/loader.js) has downloaded and checked the asset
// package and opened the store's folder before main runs; it passes its choices in Module.rfSettings.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>

#include <json/value.h>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/jni/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "game/app/PlatformServices.h"
#include "hosts/desktop/Autopilot.h"
#include "hosts/desktop/MenuItemFinder.h"
#include "hosts/desktop/PedalTouches.h"
#include "hosts/desktop/RunShortcut.h"
#include "hosts/desktop/ScriptPlayer.h"
#include "hosts/web/WebPage.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kMouseTouchId = 1;
constexpr int kFirstFingerTouchId = 100;

// Event log lines go to the page (Module.rfEvent), one call per line, when the page asked for them.
class PageEventStream : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        if (c == '\n') {
            EM_ASM({ if (Module.rfEvent) Module.rfEvent(UTF8ToString($0)); }, line_.c_str());
            line_.clear();
        } else {
            line_.push_back(static_cast<char>(c));
        }
        return c;
    }

private:
    std::string line_;
};

// The autopilot's fingers: the same touches a player's would be, into the same host.
class AutopilotHands : public host::ScriptTarget {
public:
    void touchDown(int id, float x, float y) override { touch(&engine::Platform::touchesBegan, id, x, y); }
    void touchMoved(int id, float x, float y) override { touch(&engine::Platform::touchesMoved, id, x, y); }
    void touchUp(int id, float x, float y) override { touch(&engine::Platform::touchesEnded, id, x, y); }
    void backKey() override { engine::Platform::shared().backKey(); }
    void enterBackground() override {}
    void enterForeground() override {}
    void requestScreenshot(const std::string&) override {}
    void setAutopilot(bool, int, host::BotChoice) override {}
    void quit() override {}
    bool press(const std::string&) override { return false; }
    bool recreateGlContext(std::string&) override { return false; }

    using Entry = void (engine::Platform::*)(std::span<const engine::TouchPoint>);
    static void touch(Entry entry, int id, float x, float y) {
        const engine::TouchPoint point{id, engine::Vec2{x, y}};
        (engine::Platform::shared().*entry)({&point, 1});
    }
};

struct Page {
    int frameWidth = 960, frameHeight = 640;
    AutopilotHands hands;
    std::unique_ptr<host::Autopilot> autopilot;  // ?autopilot=METRES: the benchmark's driver
    bool frameTimes = false;                     // each frame's milliseconds go to rfPage.frameMs
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    bool glLost = false;
    host::PedalTouches pedals;
    int canvasW = 0, canvasH = 0;
    double cssW = 0, cssH = 0;
    bool mouseDown = false;
    std::map<long, int> fingers;  // the page's touch identifier -> our touch id
    bool held = false;            // a test holds the clock and runs frames itself
    bool stopped = false;         // the game asked to stop: no frame runs again
    long frames = 0;
    PageEventStream eventBuffer;
    std::ostream eventStream{&eventBuffer};
};

Page* page = nullptr;

int settingInt(const char* name, int fallback) {
    return EM_ASM_INT({
        const s = Module.rfSettings || {};
        const v = s[UTF8ToString($0)];
        return typeof v === 'number' ? v : (v === true ? 1 : (v === false ? 0 : $1));
    }, name, fallback);
}

engine::Platform& platform() { return engine::Platform::shared(); }

void touch(void (engine::Platform::*entry)(std::span<const engine::TouchPoint>), int id, float x, float y) {
    const engine::TouchPoint point{id, engine::Vec2{x, y}};
    (platform().*entry)({&point, 1});
}

// The canvas follows the page: its drawing buffer is its CSS size in device pixels, and the frame is
// letterboxed into it.
void followCanvasSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, int(cssW * ratio + 0.5));
    const int h = std::max(1, int(cssH * ratio + 0.5));
    page->cssW = cssW;
    page->cssH = cssH;
    if (w == page->canvasW && h == page->canvasH) return;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    page->canvasW = w;
    page->canvasH = h;
    if (platform().isStarted()) platform().surfaceResized(w, h);
}

struct FramePoint {
    engine::Vec2 at;
    bool inside;  // on the frame, not on a bar
};

FramePoint toFrame(double cssX, double cssY) {
    const double sx = page->cssW > 0 ? page->canvasW / page->cssW : 1.0;
    const double sy = page->cssH > 0 ? page->canvasH / page->cssH : 1.0;
    const float x = float(cssX * sx), y = float(cssY * sy);
    const engine::PixelRect& vp = platform().frameViewport();
    const bool inside = x >= vp.x && y >= vp.y && x < vp.x + vp.width && y < vp.y + vp.height;
    return {platform().surfaceToFrame({x, y}), inside};
}

void runFrame() {
    if (page->glLost || page->stopped) return;  // as on a phone: no surface, no frames
    followCanvasSize();
    emscripten_webgl_make_context_current(page->gl);
    if (page->autopilot && !platform().inBackground()) page->autopilot->beforeFrame(page->hands);
    const double start = emscripten_get_now();
    platform().frameByClock();
    if (page->frameTimes) EM_ASM({ window.rfPage.frameMs.push($0); }, emscripten_get_now() - start);
    ++page->frames;
}

void loop() {
    if (!page->held) runFrame();
}

// --- pedals and the back key -------------------------------------------------------------------------

void pedalTouch(host::Pedal which, bool down) {
    float x = 0, y = 0;
    host::PedalTouches::position(which, page->frameWidth, page->frameHeight, x, y);
    touch(down ? &engine::Platform::touchesBegan : &engine::Platform::touchesEnded, host::PedalTouches::touchId(which),
          x, y);
}

void pedal(host::Pedal which, host::PedalSource source, bool held) {
    const auto change = page->pedals.set(which, source, held);
    if (change != host::PedalTouches::Change::None) pedalTouch(which, change == host::PedalTouches::Change::Down);
}

// Key-ups may never arrive once the page has lost the keyboard: let go of both pedals.
void releasePedals() {
    const auto released = page->pedals.releaseAll();
    if (released.right) pedalTouch(host::Pedal::Right, false);
    if (released.left) pedalTouch(host::Pedal::Left, false);
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const std::string code = e->code;
    if (code == "ArrowRight") return pedal(host::Pedal::Right, host::PedalSource::ArrowKey, down), EM_TRUE;
    if (code == "KeyD") return pedal(host::Pedal::Right, host::PedalSource::LetterKey, down), EM_TRUE;
    if (code == "ArrowLeft") return pedal(host::Pedal::Left, host::PedalSource::ArrowKey, down), EM_TRUE;
    if (code == "KeyA") return pedal(host::Pedal::Left, host::PedalSource::LetterKey, down), EM_TRUE;
    if (code == "Escape" || code == "Backspace") {
        if (down && !e->repeat) platform().backKey();
        return EM_TRUE;  // Backspace would otherwise leave the page
    }
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    releasePedals();
    return EM_FALSE;
}

// --- mouse and touch ---------------------------------------------------------------------------------

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const FramePoint p = toFrame(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !page->mouseDown && p.inside) {
        page->mouseDown = true;
        touch(&engine::Platform::touchesBegan, kMouseTouchId, p.at.x, p.at.y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && page->mouseDown) {
        touch(&engine::Platform::touchesMoved, kMouseTouchId, p.at.x, p.at.y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && page->mouseDown) {
        page->mouseDown = false;
        touch(&engine::Platform::touchesEnded, kMouseTouchId, p.at.x, p.at.y);
    }
    return EM_TRUE;
}

// Several fingers change in one event; each goes to the platform under its own pointer id.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const FramePoint p = toFrame(t.targetX, t.targetY);
        auto known = page->fingers.find(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (known != page->fingers.end() || !p.inside) continue;
            int id = kFirstFingerTouchId;
            for (const auto& [finger, used] : page->fingers) id = std::max(id, used + 1);
            page->fingers[t.identifier] = id;
            touch(&engine::Platform::touchesBegan, id, p.at.x, p.at.y);
            continue;
        }
        if (known == page->fingers.end()) continue;  // a finger that began on a bar
        const int id = known->second;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            touch(&engine::Platform::touchesMoved, id, p.at.x, p.at.y);
            continue;
        }
        page->fingers.erase(known);
        touch(type == EMSCRIPTEN_EVENT_TOUCHEND ? &engine::Platform::touchesEnded : &engine::Platform::touchesCancelled,
              id, p.at.x, p.at.y);
    }
    return EM_TRUE;  // no mouse events made up from the touches
}

// --- lifecycle ---------------------------------------------------------------------------------------

// A hidden tab is the background, a shown one the foreground.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) {
        releasePedals();
        platform().enterBackground();
    } else {
        platform().enterForeground();
    }
    return EM_FALSE;
}

bool makeGlContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // the canvas can be read back between frames (screenshots)
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    page->gl = emscripten_webgl_create_context(kCanvas, &attrs);
    return page->gl > 0 && emscripten_webgl_make_context_current(page->gl) == EMSCRIPTEN_RESULT_SUCCESS;
}

EM_BOOL onContextLost(int, const void*, void*) {
    page->glLost = true;
    platform().glContextLost();
    engine::EventLog::emit("gl_context_lost");
    return EM_TRUE;  // asks the browser to give it back
}

// The restored context is the same object, empty. It is not destroyed and made anew: destroying it
// would also take the canvas's input handlers with it.
EM_BOOL onContextRestored(int, const void*, void*) {
    if (emscripten_webgl_make_context_current(page->gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        rf_page_fatal("The browser gave no WebGL context back after taking it away. Reload the page.");
        return EM_TRUE;
    }
    page->glLost = false;
    platform().glContextMade(page->canvasW, page->canvasH);
    return EM_TRUE;
}

// The game cannot go on (its packaged files are damaged): as the phone's dialog does, the page says so in
// place of the game, and no frame runs after the one that asked.
void stopFatally(const std::string& message) {
    if (page->stopped) return;
    page->stopped = true;
    releasePedals();
    emscripten_cancel_main_loop();
    Json::Value fields(Json::objectValue);
    fields["method"] = PlatformServices::kFatalErrorMethod;
    fields["answer"] = "the game stops";
    fields["text"] = message;
    engine::EventLog::emit("platform_answer", fields);
    rf_page_game_stopped(message.c_str());
}

}  // namespace

// What the browser test drives besides real input: the clock, where a menu item is, a stored value.
extern "C" {

EMSCRIPTEN_KEEPALIVE void rf_web_hold(int held) { page->held = held != 0; }

EMSCRIPTEN_KEEPALIVE void rf_web_frames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
}

EMSCRIPTEN_KEEPALIVE int rf_web_frame_count() { return page ? int(page->frames) : -1; }

// The centre of the visible, enabled menu item showing FRAME (FRAME#N: the N-th such), in CSS pixels of
// the canvas; -1 when there is none.
EMSCRIPTEN_KEEPALIVE double rf_web_item_css(const char* frame, int axis) {
    auto& director = engine::Director::getInstance();
    auto centre = host::findMenuItemCentre(director.runningScene(), frame);
    if (!centre) return -1;
    const engine::Vec2 f = director.convertWorldToFrame(*centre);
    const engine::PixelRect& vp = platform().frameViewport();
    const double canvas = axis == 0 ? vp.x + f.x * vp.width / page->frameWidth
                                    : vp.y + f.y * vp.height / page->frameHeight;
    const double css = axis == 0 ? page->cssW / page->canvasW : page->cssH / page->canvasH;
    return canvas * css;
}

// A stored progress value as text ("" when absent), for the page's own checks after a reload.
EMSCRIPTEN_KEEPALIVE const char* rf_web_store_value(const char* key) {
    static std::string value;
    auto& store = engine::KeyValueStore::shared();
    value = store.getString(key);
    if (value.empty() && store.contains(key)) value = std::to_string(store.getInt(key));
    return value.c_str();
}
}

int main() {
    page = new Page();  // lives as long as the page
    page->frameWidth = settingInt("frameWidth", 960);
    page->frameHeight = settingInt("frameHeight", 640);
    page->held = settingInt("held", 0) != 0;
    page->frameTimes = settingInt("frameTimes", 0) != 0;
    const bool saved = settingInt("storeSaved", 0) != 0;
    if (settingInt("events", 0)) engine::EventLog::setStream(&page->eventStream);

    if (!makeGlContext()) {
        rf_page_fatal("This browser gives the page no WebGL context: the game needs WebGL to draw.");
        return 1;
    }
    followCanvasSize();

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, onContextRestored);

    // Before the start: the first screen may already be the one that cannot be built.
    engine::JavaBridge::registerHandler(PlatformServices::kActivityClass, PlatformServices::kFatalErrorMethod,
                                        [](const std::string* message) { stopFatally(message ? *message : ""); });

    engine::Platform::Config config;
    config.frameWidth = page->frameWidth;
    config.frameHeight = page->frameHeight;
    config.assets = "/assets";           // the preloaded package
    config.writableFolder = "/persist";  // IndexedDB behind it, when the page could open it
    config.storeFile = "ridgefall.db";
    std::string error;
    if (!platform().start(config, error)) {
        rf_page_fatal(("The game could not start: " + error).c_str());
        return 1;
    }
    platform().surfaceResized(page->canvasW, page->canvasH);
    // Each commit is copied out to IndexedDB at once, so a closed tab keeps everything committed before.
    if (saved) engine::KeyValueStore::shared().setCommitListener([] { rf_page_store_committed(); });
    // The browser test runs frames itself, each 1/60 s, as the desktop host's headless runs do.
    if (settingInt("fixedStep", 0)) platform().setFixedFrameTime(1.0 / 60.0);

    const int runLevel = settingInt("runLevel", -1), runVehicle = settingInt("runVehicle", -1);
    if (runLevel >= 0 && runVehicle >= 0) host::startStraightIntoRun(runLevel, runVehicle);
    if (const int metres = settingInt("autopilot", 0); metres > 0) {
        page->autopilot = std::make_unique<host::Autopilot>(page->frameWidth, page->frameHeight);
        page->autopilot->setOn(true, metres);
    }
    EM_ASM({ if (Module.rfStarted) Module.rfStarted(); });
    if (!page->stopped) emscripten_set_main_loop(loop, 0, EM_FALSE);
    return 0;
}
