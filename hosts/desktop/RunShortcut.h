#pragma once
// --run: straight from start-up into a run, the way the menu starts one, without waiting on the splash.

namespace host {

// Call once the game has started (its first scene is queued). Loads what the splash loads,
// stores the two identifiers as the menu does, puts the main menu at the bottom of the scene stack and
// pushes the loading scene over it, so that leaving the run lands on the menu.
void startStraightIntoRun(int levelId, int vehicleId);

}  // namespace host
