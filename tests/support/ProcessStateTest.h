#pragma once
// The base of every fixture that touches process-wide state. Each test starts from the state of a fresh
// process and leaves it so, whatever it or the test before it loaded, ran or registered: sheets and
// textures in the caches, a running scene, bridge handlers, an audio backend, a store. A fixture that
// overrides SetUp or TearDown calls this one's first in SetUp and last in TearDown.
#include <gtest/gtest.h>

#include "engine/platform/ProcessState.h"

namespace testsupport {

template <void (*Reset)()>
class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
};

class EngineStateTest : public ProcessStateTest<&engine::resetProcessState> {};

}  // namespace testsupport
