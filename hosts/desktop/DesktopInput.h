#pragma once
// Turns SDL events into what the phone would have felt: touches from the mouse and from real fingers,
// pedal touches from keys and game controllers, the back key, and background/foreground from the window.

#include <SDL.h>

#include <map>

#include "engine/platform/Letterbox.h"
#include "hosts/desktop/PedalTouches.h"

namespace host {

class InputSink {
public:
    virtual ~InputSink() = default;
    // Frame pixels from the top left.
    virtual void touchDown(int touchId, float x, float y) = 0;
    virtual void touchMoved(int touchId, float x, float y) = 0;
    virtual void touchUp(int touchId, float x, float y) = 0;
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void toggleFullscreen() = 0;
    virtual void windowResized() = 0;
    virtual void quit() = 0;

    // Window geometry: its size in SDL window coordinates, and a window point in frame pixels.
    virtual void windowSize(int& width, int& height) const = 0;
    virtual engine::Letterbox::FramePoint windowToFrame(float x, float y) const = 0;
};

class DesktopInput {
public:
    static constexpr int kMouseTouchId = 1;
    static constexpr int kFirstFingerTouchId = 100;
    // Trigger travel (of 32767) that counts as pressed, and the lower one at which it lets go again.
    static constexpr int kTriggerDown = 12000;
    static constexpr int kTriggerUp = 8000;

    DesktopInput(InputSink& sink, int frameWidth, int frameHeight);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void handle(const SDL_Event& event);

private:
    void pedal(Pedal which, PedalSource source, bool held);
    void releasePedals();
    void key(const SDL_KeyboardEvent& key, bool down);
    void mouse(const SDL_Event& event);
    void finger(const SDL_TouchFingerEvent& finger, Uint32 type);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    void window(const SDL_WindowEvent& window);

    InputSink& sink_;
    int frameW_, frameH_;
    PedalTouches pedals_;
    bool mouseDown_ = false;
    float mouseX_ = 0, mouseY_ = 0;        // where the held mouse touch is, in frame pixels
    std::map<SDL_FingerID, int> fingers_;  // finger -> touch id
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool triggerRight_ = false, triggerLeft_ = false;
};

}  // namespace host
