#pragma once
// The host's autopilot: plays a run through the same touches a player makes, a held touch on the right
// half (accelerate) or the left half (brake) of the frame, chosen by a BotDriver (the perfect autopilot
// unless another is asked for) from the running level's read-only view. When the run is over it waits
// for the summary, lets the script look at it, and taps it away as a player would, so that the run is
// credited; then its work is done.

#include <functional>

#include "hosts/desktop/BotDriver.h"

namespace host {

class ScriptTarget;

class Autopilot {
public:
    static constexpr int kRightTouchId = 20;
    static constexpr int kLeftTouchId = 21;
    static constexpr int kSummaryTouchId = 22;
    // Without a run on screen, an autopilot switched on gives up holding the session after this long.
    static constexpr int kFramesToWaitForARun = 600;
    // A paused run is left alone this long (for the script to look at), then resumed with the back key.
    static constexpr int kPausedFramesBeforeResuming = 120;
    // The summary is read this long after it takes a tap (its buttons fade in meanwhile) before the script
    // looks at it and the autopilot taps it away.
    static constexpr int kSummaryReadingFrames = 66;

    Autopilot(int frameWidth, int frameHeight) : frameWidth_(frameWidth), frameHeight_(frameHeight) {}

    // Switching off lets go of the pedals at the next frame. From untilMetres on (when > 0; else from the
    // end of the map) the autopilot keeps its hands off the pedals, so that the clock runs out and the
    // run ends: clocks on the track keep a good driver's run going for ever.
    // The driver is the perfect autopilot unless another is chosen; a new choice starts it afresh.
    void setOn(bool on, int untilMetres = 0, BotChoice driver = {}) {
        on_ = on;
        untilMetres_ = on ? untilMetres : 0;
        if (on) driver_ = BotDriver(driver);
    }
    bool isOn() const { return on_; }
    // Called once when the summary takes a tap, a frame before the autopilot taps it.
    void onSummary(std::function<void()> callback) { summaryCallback_ = std::move(callback); }

    // Before each frame: reads the level and moves the fingers.
    void beforeFrame(ScriptTarget& hands);

    // On and with a run begun (or about to begin) that it has not yet brought back to the menu.
    bool holdsRun() const { return on_ && !runDone_ && (seenRun_ || framesWaiting_ < kFramesToWaitForARun); }
    int lastDistance() const { return distance_; }

private:
    void hold(ScriptTarget& hands, AutopilotPedal pedal);
    void pedalTouch(ScriptTarget& hands, int id, bool down);

    int frameWidth_;
    int frameHeight_;
    bool on_ = false;
    AutopilotPedal held_ = AutopilotPedal::None;
    bool seenRun_ = false;
    bool runDone_ = false;
    bool summaryAnnounced_ = false;
    bool summaryTapDown_ = false;
    bool summaryTapped_ = false;
    int framesWaiting_ = 0;
    int framesPaused_ = 0;
    int framesOnSummary_ = 0;
    int distance_ = 0;
    int untilMetres_ = 0;
    BotDriver driver_;
    std::function<void()> summaryCallback_;
};

}  // namespace host
