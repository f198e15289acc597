#pragma once
// What the host runs once the engine is set up: the game through its own renderer entry, as the phone's
// renderer starts it, or (--demo) the engine demo.

#include "hosts/desktop/HostOptions.h"

namespace host {

// The frame in pixels is fixed for the whole run. With --run the game goes straight into that run.
void startFirstScene(const HostOptions& options);

// The renderer entry's second case: the GL context was made again.
void announceNewGlContext(const HostOptions& options);

}  // namespace host
