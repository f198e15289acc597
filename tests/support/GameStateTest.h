#pragma once
// The base of the game's fixtures that touch process-wide state: each test starts from, and leaves, a
// fresh process's state, the engine's and the game's alike.
#include "game/progress/ProcessState.h"
#include "tests/support/ProcessStateTest.h"

namespace testsupport {

class GameStateTest : public ProcessStateTest<&::resetProcessState> {};

}  // namespace testsupport
