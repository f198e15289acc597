#pragma once
// What screens, overlays and levels on the built content share in their tests, over a fresh process's
// state for each test. RF_ASSETS_DIR is the built assets folder, defined by the test binaries that use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/ScreenPoints.h"
#include "tests/support/GameStateTest.h"

namespace testsupport {

class GameContentTest : public GameStateTest {
protected:
    // A fresh in-memory store, the built assets of one density ("small", "medium") and the recording
    // audio backend, whose calls land in audioLog.
    void useBuiltAssets(const std::string& density) {
        const std::string root = RF_ASSETS_DIR;
        ASSERT_TRUE(std::filesystem::is_directory(root + "/" + density)) << "build the assets target first";
        ASSERT_TRUE(engine::KeyValueStore::openShared(":memory:"));
        engine::FileUtils::getInstance().setAssetRoot(root);
        engine::FileUtils::getInstance().setSearchPaths({density});
        audioLog = std::make_shared<engine::AudioCallLog>();
        engine::AudioEngine::setBackendFactory(
            [log = audioLog] { return std::make_unique<engine::NullAudioBackend>(log); });
    }
    // A frame of the given size in pixels showing the 480 x 320 design, and the screen points on it.
    void useScreen(float widthPx, float heightPx, float contentScale = 1.f) {
        director.setFrameSize(widthPx, heightPx);
        director.setDesignResolution(480.f, 320.f);
        director.setContentScaleFactor(contentScale);
        ScreenPoints::calculateScreenPoints(director.visibleOrigin(), director.visibleSize());
    }
    static void loadSheets(std::initializer_list<const char*> sheets) {
        for (const char* sheet : sheets) {
            std::string error;
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet, &error))
                << sheet << ": " << error;
        }
    }

    engine::Director& director = engine::Director::getInstance();
    std::shared_ptr<engine::AudioCallLog> audioLog;
};

}  // namespace testsupport
