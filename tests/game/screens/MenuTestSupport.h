#pragma once
// The menu in a headless process: the built content, an in-memory store, the recording audio backend and
// the null renderer; the director is driven one 1/60 s frame at a time and touches go through the input
// dispatcher in world points.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/ScreenPoints.h"
#include "game/overlays/PopUp.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "game/screens/MenuScene.h"
#include "tests/game/screens/MenuSceneProbe.h"
#include "tests/support/GameContentTest.h"

namespace menutest {

inline constexpr float kFrame = 1.f / 60.f;

class MenuTest : public testsupport::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useBuiltAssets("small"));
        useScreen(480.f, 320.f);
        director.setRenderer(&renderer);
    }
    void TearDown() override {
        menu = nullptr;
        GameContentTest::TearDown();
    }

    static void loadSheets() {
        GameContentTest::loadSheets(
            {"cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist", "game_sheet.plist"});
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
        for (int i = 0; i < 60 * 10 && probe(m).getState() == MenuScene::kIntro; ++i) frames(1);
        EXPECT_EQ(probe(m).getState(), MenuScene::kTitle);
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
        PopUp* dialog = probe(menu).getOpenDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->acceptCallback(nullptr);
        seconds(0.3f);
    }
    std::string dialogText() const {
        PopUp* dialog = probe(menu).getOpenDialog();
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

    engine::NullRenderer renderer;
    engine::RefPtr<MenuScene> menu;
};

}  // namespace menutest
