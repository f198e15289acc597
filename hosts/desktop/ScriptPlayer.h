#pragma once
// Plays a parsed script against the host as game time passes. A "touch" becomes a down now and an up
// after its hold; "down"/"up" pairs are matched last-in, first-out, each down being a touch of its own.

#include <string>
#include <vector>

#include "hosts/desktop/Script.h"

namespace host {

// What a script can do to the running game. Coordinates are frame pixels from the top left.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touchDown(int touchId, float x, float y) = 0;
    virtual void touchUp(int touchId, float x, float y) = 0;
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Taken after the frame of its time has been drawn.
    virtual void requestScreenshot(const std::string& path) = 0;
    virtual void setAutopilot(bool on) = 0;
    virtual void quit() = 0;
    // Down and up on the first visible, enabled menu item showing that frame; false when there is none.
    virtual bool press(const std::string& frameName) = 0;
};

class ScriptPlayer {
public:
    // Touch ids of scripts start here, far from the ids of mouse, keys and fingers.
    static constexpr int kFirstTouchId = 1000;

    explicit ScriptPlayer(std::vector<ScriptCommand> commands);

    struct Outcome {
        bool ok = true;
        int exitCode = 0;  // when !ok
        std::string message;
    };
    // Runs everything due at or before gameTime (and the ups of taps from the previous frame).
    Outcome advance(double gameTime, ScriptTarget& target);

    bool finished() const { return next_ >= commands_.size() && releases_.empty(); }

private:
    struct Release {
        double time;
        int touchId;
        float x, y;
    };

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::vector<Release> releases_;
    std::vector<int> openDowns_;
    int nextTouchId_ = kFirstTouchId;
};

}  // namespace host
