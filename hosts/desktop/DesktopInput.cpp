/*
 * Sorts each SDL event by type in handle() and passes it to a handler that calls the sink with
 * touches, back, fullscreen, window or lifecycle calls. Keys, triggers and pad buttons all meet in
 * pedal(), where the shared pedal state decides whether a touch begins or ends, so several sources
 * can work one pedal. Mouse and fingers skip that state and keep their own record of what is down,
 * which later moves and lifts are checked against. Losing focus or a pad ends held presses from
 * here, since their release events may not arrive.
 */
#include "hosts/desktop/DesktopInput.h"

#include <algorithm>

namespace host {

DesktopInput::DesktopInput(InputSink& sink, int frameWidth, int frameHeight)
    : sink_(sink), frameW_(frameWidth), frameH_(frameHeight) {}

DesktopInput::~DesktopInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Tells the sink only about changes that the pedal state reports. The touch is placed at the
// pedal's position in the frame, the same point for down and up.
void DesktopInput::pedal(Pedal which, PedalSource source, bool held) {
    const auto change = pedals_.set(which, source, held);
    if (change == PedalTouches::Change::None) return;
    float x = 0, y = 0;
    PedalTouches::position(which, frameW_, frameH_, x, y);
    if (change == PedalTouches::Change::Down) sink_.touchDown(PedalTouches::touchId(which), x, y);
    else sink_.touchUp(PedalTouches::touchId(which), x, y);
}

void DesktopInput::releasePedals() {
    const auto released = pedals_.releaseAll();
    float x = 0, y = 0;
    if (released.right) {
        PedalTouches::position(Pedal::Right, frameW_, frameH_, x, y);
        sink_.touchUp(PedalTouches::kRightTouchId, x, y);
    }
    if (released.left) {
        PedalTouches::position(Pedal::Left, frameW_, frameH_, x, y);
        sink_.touchUp(PedalTouches::kLeftTouchId, x, y);
    }
    // Cleared along with the pedals, so a trigger still pulled counts as a new press at its next
    // axis event of kTriggerDown or more.
    triggerRight_ = triggerLeft_ = false;
}

void DesktopInput::key(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_RIGHT) return pedal(Pedal::Right, PedalSource::ArrowKey, down);
    if (code == SDLK_d) return pedal(Pedal::Right, PedalSource::LetterKey, down);
    if (code == SDLK_LEFT) return pedal(Pedal::Left, PedalSource::ArrowKey, down);
    if (code == SDLK_a) return pedal(Pedal::Left, PedalSource::LetterKey, down);
    // Pedal keys have returned by now, as they need their releases too. What follows acts once per
    // press, so holding Escape sends a single back.
    if (!down || key.repeat) return;
    if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK) return sink_.backKey();
    if (code == SDLK_F11 || ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)))
        sink_.toggleFullscreen();
}

void DesktopInput::mouse(const SDL_Event& e) {
    // Touch screens also send mouse events; the finger events already carry those touches.
    if (e.type == SDL_MOUSEMOTION) {
        // Movement without a held button is no touch, as a finger has no hover.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        const auto p = sink_.windowToFrame(float(e.motion.x), float(e.motion.y));  // clamped onto the frame
        // Remembered because a focus loss carries no pointer position, and window() must then lift
        // the touch somewhere.
        mouseX_ = p.x;
        mouseY_ = p.y;
        sink_.touchMoved(kMouseTouchId, p.x, p.y);
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    const auto p = sink_.windowToFrame(float(e.button.x), float(e.button.y));
    // A press must start inside the frame, but the release below is taken wherever it happens, so
    // a drag that leaves the frame still ends its touch.
    if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_ && p.inside) {
        mouseDown_ = true;
        mouseX_ = p.x;
        mouseY_ = p.y;
        sink_.touchDown(kMouseTouchId, p.x, p.y);
    } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        sink_.touchUp(kMouseTouchId, p.x, p.y);
    }
}

void DesktopInput::finger(const SDL_TouchFingerEvent& f, Uint32 type) {
    int w = 0, h = 0;
    sink_.windowSize(w, h);
    // SDL gives finger positions as fractions of the window: 0.5 across a window 1280 wide is 640,
    // which is then mapped to frame pixels.
    const auto p = sink_.windowToFrame(f.x * float(w), f.y * float(h));
    if (type == SDL_FINGERDOWN) {
        if (!p.inside || fingers_.count(f.fingerId)) return;
        // One above the highest id in use, so no two held fingers share one. With 100 and 101
        // down, lifting 100 makes the next finger 102; once all are up, numbering starts at 100
        // again.
        int id = kFirstFingerTouchId;
        for (const auto& [finger, used] : fingers_) id = std::max(id, used + 1);
        fingers_[f.fingerId] = id;
        sink_.touchDown(id, p.x, p.y);
        return;
    }
    auto it = fingers_.find(f.fingerId);
    // A finger whose press was ignored has no entry, so its moves and lift are dropped as well.
    if (it == fingers_.end()) return;
    if (type == SDL_FINGERMOTION) {
        sink_.touchMoved(it->second, p.x, p.y);
    } else {
        sink_.touchUp(it->second, p.x, p.y);
        fingers_.erase(it);
    }
}

void DesktopInput::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The device index can shift as pads come and go, while the instance id stays with the open
    // pad and is what the removal event carries.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(id)) {
        // SDL counts opens of the same pad, so this drops only the extra one and the stored
        // pointer stays valid.
        SDL_GameControllerClose(controller);  // already open: SDL reports some pads twice at start
        return;
    }
    controllers_[id] = controller;
}

void DesktopInput::controllerRemoved(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // A pad pulled out mid-press never sends its releases.
    pedal(Pedal::Right, PedalSource::Trigger, false);
    pedal(Pedal::Right, PedalSource::Button, false);
    pedal(Pedal::Left, PedalSource::Trigger, false);
    pedal(Pedal::Left, PedalSource::Button, false);
    // Must match the released pedals, or the next pull would look like no change and be swallowed.
    triggerRight_ = triggerLeft_ = false;
}

void DesktopInput::window(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Held touches are lifted before the sink goes to the background, so it gets their
            // ends while still in front.
            releasePedals();
            if (mouseDown_) {
                mouseDown_ = false;
                sink_.touchUp(kMouseTouchId, mouseX_, mouseY_);
            }
            sink_.enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: sink_.enterForeground(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: sink_.windowResized(); break;
        default: break;
    }
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: sink_.quit(); break;
        case SDL_KEYDOWN: key(e.key, true); break;
        case SDL_KEYUP: key(e.key, false); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP: mouse(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e.tfinger, e.type); break;
        case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            const int v = e.caxis.value;
            auto trigger = [&](bool& state, Pedal which) {
                // With 12000 and 8000, a pull to 12000 presses, easing back to 9000 still holds,
                // and 8000 lets go.
                const bool now = state ? v > kTriggerUp : v >= kTriggerDown;  // hysteresis against jitter
                // Axis events stream in while the trigger travels; only a crossing stores the new
                // state and reaches the pedal.
                if (now != state) pedal(which, PedalSource::Trigger, state = now);
            };
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(triggerRight_, Pedal::Right);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(triggerLeft_, Pedal::Left);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: pedal(Pedal::Right, PedalSource::Button, down); break;
                case SDL_CONTROLLER_BUTTON_X: pedal(Pedal::Left, PedalSource::Button, down); break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                    if (down) sink_.backKey();
                    break;
                default: break;
            }
            break;
        }
        case SDL_WINDOWEVENT: window(e.window); break;
        default: break;
    }
}

}  // namespace host
