/*
 * Feeds hand-built SDL events to the desktop input code and compares the touches and commands that
 * come out. A recorder takes the host's place, writes each call down as a short string and maps
 * window points to the frame through a real letterbox. Pedal keys, triggers and buttons turn into
 * touches at fixed points, while the mouse and fingers become touches where they are. Taking the
 * recorded calls also empties the list, so each check sees only what happened since the last one.
 */
#include "hosts/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::DesktopInput;
using host::PedalTouches;

namespace {

// A 960x640 frame in a 1920x1080 window: drawn at 1.6875x from x = 150.
struct Recorder : host::InputSink {
    std::vector<std::string> calls;
    engine::Letterbox box{960, 640};
    Recorder() { box.setWindowSize(1920, 1080); }

    void touchDown(int id, float x, float y) override { add("down", id, x, y); }
    void touchMoved(int id, float x, float y) override { add("move", id, x, y); }
    void touchUp(int id, float x, float y) override { add("up", id, x, y); }
    void backKey() override { calls.push_back("back"); }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void toggleFullscreen() override { calls.push_back("fullscreen"); }
    void windowResized() override { calls.push_back("resized"); }
    void quit() override { calls.push_back("quit"); }
    void windowSize(int& w, int& h) const override { w = 1920, h = 1080; }
    engine::Letterbox::FramePoint windowToFrame(float x, float y) const override { return box.windowToFrame(x, y); }

    // Rounds to whole pixels, so a small float error in the scaling does not change the text:
    // 562.96 is written as 563.
    void add(const char* what, int id, float x, float y) {
        calls.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(int(std::lround(x))) + "," +
                        std::to_string(int(std::lround(y))));
    }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Motion and button events keep x and y in different members of the SDL union, so the type must
// choose which one is filled.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// For an axis event the second argument is the axis. For other types it is the button, and the
// value is unused.
SDL_Event pad(Uint32 type, Uint8 what, Sint16 value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.axis = what;
        e.caxis.value = value;
    } else {
        e.cbutton.button = what;
    }
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

using V = std::vector<std::string>;

}  // namespace

TEST(DesktopInput, KeysHoldPedalsAndSendTheBackKey) {
    Recorder r;
    DesktopInput input(r, 960, 640);
    input.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    input.handle(key(SDL_KEYDOWN, SDLK_RIGHT, 0, 1));  // auto-repeat
    input.handle(key(SDL_KEYDOWN, SDLK_d));            // a second key on the same pedal
    input.handle(key(SDL_KEYUP, SDLK_RIGHT));
    // Touch 10 is the right pedal at 3/4 of the frame's width and touch 11 the left at 1/4, both
    // at half height: 960 * 3/4 = 720, 640 / 2 = 320. A pedal goes down with its first key and up
    // with its last, so these four events give one call.
    EXPECT_EQ(r.take(), (V{"down 10 720,320"}));  // still held by D
    input.handle(key(SDL_KEYUP, SDLK_d));
    input.handle(key(SDL_KEYDOWN, SDLK_a));
    input.handle(key(SDL_KEYUP, SDLK_a));
    EXPECT_EQ(r.take(), (V{"up 10 720,320", "down 11 240,320", "up 11 240,320"}));

    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) input.handle(key(SDL_KEYDOWN, back));
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, 0, 1));
    EXPECT_EQ(r.take(), (V{"back", "back", "back"}));

    input.handle(key(SDL_KEYDOWN, SDLK_F11));
    input.handle(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    // Enter without Alt is not a shortcut, so it adds nothing to the list.
    input.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(r.take(), (V{"fullscreen", "fullscreen"}));
}

TEST(DesktopInput, TheMouseIsATouchInFramePixels) {
    Recorder r;
    DesktopInput input(r, 960, 640);
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 20, 540));  // on the left bar: not on the frame
    // The press was refused, so this move has no touch to belong to, even though it is on the
    // frame.
    input.handle(mouse(SDL_MOUSEMOTION, 960, 540));
    EXPECT_TRUE(r.take().empty());
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 960, 540));
    input.handle(mouse(SDL_MOUSEMOTION, 1100, 540));
    input.handle(mouse(SDL_MOUSEMOTION, 5, 540));  // dragged off the frame: clamped to its edge
    input.handle(mouse(SDL_MOUSEBUTTONUP, 5, 540));
    // The frame starts at x = 150, so 1100 gives (1100 - 150) / 1.6875 = 563, and 5 gives about
    // -86, which is held at 0.
    EXPECT_EQ(r.take(), (V{"down 1 480,320", "move 1 563,320", "move 1 0,320", "up 1 0,320"}));
    // A touch screen's synthetic mouse events are dropped; its finger events carry the touch.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(r.take().empty());

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, so 0.5 is its middle, 960,540, which
    // lands at 480,320 in the frame.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    input.handle(f);
    f.type = SDL_FINGERUP;
    input.handle(f);
    EXPECT_EQ(r.take(), (V{"down 100 480,320", "up 100 480,320"}));
}

TEST(DesktopInput, ControllerDrivesAndBacks) {
    Recorder r;
    DesktopInput input(r, 960, 640);
    input.handle(pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 6000));   // not yet
    input.handle(pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000));  // pressed
    // The trigger alone holds the pedal here, so letting go at 10000 would record an up now and a
    // second down for A.
    input.handle(pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 10000));  // within hysteresis
    input.handle(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    input.handle(pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_EQ(r.take(), (V{"down 10 720,320"}));  // A keeps it down after the trigger lets go
    input.handle(pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    input.handle(pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    // The left trigger already holds the left pedal, so X records nothing.
    input.handle(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
    input.handle(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    input.handle(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK));
    EXPECT_EQ(r.take(), (V{"up 10 720,320", "down 11 240,320", "back", "back"}));
}

TEST(DesktopInput, FocusLossLetsGoAndBackgrounds) {
    Recorder r;
    DesktopInput input(r, 960, 640);
    input.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 960, 540));
    r.take();
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The order is part of the check: the pedal and the mouse are let go before the background
    // call.
    EXPECT_EQ(r.take(), (V{"up 10 720,320", "up 1 480,320", "background"}));  // where the mouse was
    input.handle(key(SDL_KEYUP, SDLK_RIGHT));  // the release arriving late changes nothing
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(window(SDL_WINDOWEVENT_RESTORED));
    input.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    SDL_Event q{};
    q.type = SDL_QUIT;
    input.handle(q);
    EXPECT_EQ(r.take(), (V{"foreground", "background", "foreground", "resized", "quit"}));
}
