#pragma once
// The menu in a headless process: the built content, an in-memory store, the recording audio backend and
// the null renderer; the director is driven one 1/60 s frame at a time and touches go through the input
// dispatcher in world points.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/PopUp.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/screens/MenuScene.h"

namespace menutest {

inline constexpr float kFrame = 1.f / 60.f;

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string root = RF_ASSETS_DIR;
        ASSERT_TRUE(std::filesystem::is_directory(root + "/levels")) << "build the assets target first";
        ASSERT_TRUE(engine::KeyValueStore::openShared(":memory:"));
        engine::FileUtils::getInstance().setAssetRoot(root);
        engine::FileUtils::getInstance().setSearchPaths({"small"});
        audioLog = std::make_shared<engine::AudioCallLog>();
        engine::AudioEngine::setBackendFactory(
            [log = audioLog] { return std::make_unique<engine::NullAudioBackend>(log); });
        director.setFrameSize(480.f, 320.f);
        director.setDesignResolution(480.f, 320.f);
        ScreenPoints::calculateScreenPoints(director.visibleOrigin(), director.visibleSize());
        director.setRenderer(&renderer);
    }
    void TearDown() override {
        menu = nullptr;
        director.end();
        director.mainLoop(0.f);
        director.setRenderer(nullptr);
        GameManager::freeGameManager();
        LangManager::freeLangManager();
        engine::AudioEngine::end();
        engine::AudioEngine::setBackendFactory({});
        engine::AutoreleasePool::current().drain();
    }

    static void loadSheets() {
        for (const char* sheet : {"cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist", "game_sheet.plist"}) {
            std::string error;
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet, &error)) << error;
        }
    }

    GameManager& progress() { return *GameManager::getSharedGameManager(); }

    // The menu running as the root scene, its entry done (input on), still in the intro.
    MenuScene* startMenu() {
        loadSheets();
        engine::Scene* scene = MenuScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene || scene->children().empty()) return nullptr;
        menu = engine::RefPtr<MenuScene>(static_cast<MenuScene*>(scene->children().front()));
        director.runWithScene(scene);
        frames(1);
        return menu.get();
    }
    // Through the intro to the title state.
    MenuScene* startAtTitle() {
        MenuScene* m = startMenu();
        if (!m) return nullptr;
        for (int i = 0; i < 60 * 10 && m->getState() == MenuScene::kIntro; ++i) frames(1);
        EXPECT_EQ(m->getState(), MenuScene::kTitle);
        frames(60);
        return m;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director.mainLoop(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

    // A touch from `from` to `to` in world points, released on the next frame.
    void swipe(engine::Vec2 from, engine::Vec2 to) {
        auto& input = engine::InputDispatcher::shared();
        input.touches(engine::TouchPhase::Began, {{1, from}});
        frames(1);
        input.touches(engine::TouchPhase::Moved, {{1, to}});
        input.touches(engine::TouchPhase::Ended, {{1, to}});
        frames(1);
    }
    void tapShowcase() { swipe(showcasePoint(), showcasePoint()); }
    static engine::Vec2 showcasePoint() { return {ScreenPoints::center.x, ScreenPoints::center.y - 40.f}; }

    // Accepts the dialog the menu opened last and lets it slide away and run its action.
    void acceptDialog() {
        PopUp* dialog = menu->getOpenDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->acceptCallback(nullptr);
        seconds(0.3f);
    }
    std::string dialogText() const {
        PopUp* dialog = menu->getOpenDialog();
        return dialog ? dialog->getLabel()->string() : std::string();
    }
    const char* phrase(const char* key) { return LangManager::getSharedLangManager()->getPhrase(key); }

    size_t clicks() const {
        size_t n = 0;
        for (const auto& call : *audioLog) {
            if (call.op == engine::AudioCall::Op::PlayEffect && call.file.find("click") != std::string::npos) ++n;
        }
        return n;
    }

    engine::Director& director = engine::Director::getInstance();
    engine::NullRenderer renderer;
    std::shared_ptr<engine::AudioCallLog> audioLog;
    engine::RefPtr<MenuScene> menu;
};

}  // namespace menutest
