#pragma once
// Puts the game's process-wide state back as a fresh process has it: the engine's (see
// engine/platform/ProcessState.h), then no progress or language manager, so that the next use reads the
// store and the device language anew. Main thread only, while no other thread of the game runs.

void resetProcessState();
