#pragma once
// The autopilot's only window on the game: a read-only look at the run on screen, if any. It reports
// what a player sees (the vehicle's motion and wheel contact, whether the run is paused or over, whether
// the summary waits for a tap) and changes nothing.

#include <optional>

#include "hosts/desktop/AutopilotBrain.h"

namespace host {

struct RunningLevelReading {
    AutopilotReading vehicle;
    bool paused = false;
    bool over = false;                // the run has ended (crash, time up, end of the map)
    bool summaryWaitsForTap = false;  // the end-of-run summary is up and takes a tap
    int distance = 0;                 // metres
    int mapLength = 0;                // metres: where the map ends
};

// Nothing while no level is the running scene (menus, the loading screen, a transition).
std::optional<RunningLevelReading> readRunningLevel();

}  // namespace host
