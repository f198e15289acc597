#pragma once
// What the host launches once the platform is set up: the game as every host starts it, then (--run)
// straight into a run, or (--demo) the engine demo instead.

#include "hosts/desktop/HostOptions.h"

namespace host {

void startFirstScene(const HostOptions& options);

}  // namespace host
