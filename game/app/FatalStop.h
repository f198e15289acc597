#pragma once
// When a screen cannot be built from the packaged files the game cannot go on. It stops with one message
// that names the file, given to the application layer: the phone tells the player to reinstall and ends
// the game; the desktop host prints it and exits non-zero. Only the first stop speaks, so a screen that
// fails again while the message is up adds nothing.

#include <string>
#include <string_view>

namespace fatal_stop {

// The message for a screen (as a player would name it) that could not be built: names the last packaged
// file that failed to load, and why.
std::string message(std::string_view screen);

// Says it once: a "fatal_error" event and the application layer's fatal-error call (a warning line when
// no application layer answers). Later calls do nothing.
void stopGame(std::string_view screen);
bool stopped();
// For tests and a fresh process state: the next stop speaks again.
void reset();

}  // namespace fatal_stop
