#pragma once
// Plays a parsed script against the host as game time passes. A "touch" becomes a down now and an up
// after its hold; "down"/"up" pairs are matched last-in, first-out, each down being a touch of its own,
// and a "move" moves the latest touch that is down.

#include <string>
#include <vector>

#include "hosts/desktop/Script.h"

namespace host {

// What a script can do to the running game. Coordinates are frame pixels from the top left.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touchDown(int touchId, float x, float y) = 0;
    // Moves the touch that is down (drags a scroll view, swipes the garage).
    virtual void touchMoved(int touchId, float x, float y) = 0;
    virtual void touchUp(int touchId, float x, float y) = 0;
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Taken after the frame of its time has been drawn.
    virtual void requestScreenshot(const std::string& path) = 0;
    // untilMetres > 0: once the run has come that far, the autopilot lets go and lets the clock run out.
    // driver: the perfect autopilot, the plain driver or the seeded human-like one.
    virtual void setAutopilot(bool on, int untilMetres, BotChoice driver) = 0;
    virtual void quit() = 0;
    // Down and up on the first visible, enabled menu item showing that frame; false when there is none.
    virtual bool press(const std::string& frameName) = 0;
    // Destroys the GL context and makes a new one; false with a message when no new one can be had.
    virtual bool recreateGlContext(std::string& error) = 0;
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
    // Runs the "at summary" commands, once, as if their time were gameTime.
    Outcome playSummary(double gameTime, ScriptTarget& target);

    // Every timed command has run (the "at summary" ones may wait still).
    bool finished() const { return next_ >= commands_.size() && releases_.empty(); }
    bool hasSummaryCommands() const { return !summary_.empty(); }

private:
    Outcome play(const ScriptCommand& c, double now, ScriptTarget& target);

    struct Release {
        double time;
        int touchId;
        float x, y;
    };

    std::vector<ScriptCommand> commands_;
    std::vector<ScriptCommand> summary_;
    size_t next_ = 0;
    std::vector<Release> releases_;
    std::vector<int> openDowns_;
    int nextTouchId_ = kFirstTouchId;
};

}  // namespace host
