#pragma once
// The few things a player or a maintainer must hear about even without an event log: a damaged progress
// store that was set aside, progress that cannot be kept, a run dropped because its physics broke. One
// line each, to the standard error (the system log on Android), and as a "warning" event on the event log.
// Safe to call from any thread.

#include <string_view>

namespace engine {

void warn(std::string_view message);

}  // namespace engine
