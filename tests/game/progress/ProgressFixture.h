/*
 * Prepares the shared engine services before each progress test and gives short access to the
 * store and the manager, which are looked up on every call so that a test may free the manager
 * midway.
 */
#pragma once
// A fresh in-memory store, the recording audio backend and the small fixture assets for every test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "tests/support/GameStateTest.h"

class ProgressTest : public testsupport::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        ASSERT_TRUE(engine::KeyValueStore::openShared(":memory:"));
        engine::FileUtils::getInstance().setAssetRoot(RF_PROGRESS_FIXTURES);
        engine::FileUtils::getInstance().setSearchPaths({});
        audioLog = std::make_shared<engine::AudioCallLog>();
        // The factory keeps its own share of the log, so each backend it makes writes to the log
        // the test reads.
        engine::AudioEngine::setBackendFactory(
            [log = audioLog] { return std::make_unique<engine::NullAudioBackend>(log); });
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    GameManager& gm() { return *GameManager::getSharedGameManager(); }

    std::shared_ptr<engine::AudioCallLog> audioLog;
};
