#pragma once
// A run in a resizable desktop window with real time and sound: the frame keeps its size and is shown
// scaled and letterboxed; F11 or Alt+Enter toggle fullscreen.

#include <vector>

#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/Script.h"

namespace host {

int runWindow(const HostOptions& options, std::vector<ScriptCommand> script);

}  // namespace host
