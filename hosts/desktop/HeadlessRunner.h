#pragma once
// A run with no window and no sound device: fixed 1/60 s frames, as fast as the machine allows, drawn
// offscreen through GLES when screenshots are wanted (or --renderer gles), else by the null renderer.

#include <vector>

#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/Script.h"

namespace host {

int runHeadless(const HostOptions& options, std::vector<ScriptCommand> script);

}  // namespace host
