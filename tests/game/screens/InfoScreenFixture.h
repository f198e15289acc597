#pragma once
// The four information screens headless: the built content, an in-memory store, the recording audio
// backend, the null renderer and the director driven one 1/60 s frame at a time. A plain scene stands in
// for the menu at the bottom of the stack; screens are pushed over it with the menu's 1 s fade.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/jni/JavaBridge.h"
#include "engine/render/MenuItem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ScrollView.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/ScreenPoints.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "tests/support/GameContentTest.h"

namespace screenstest {

inline constexpr float kFrame = 1.f / 60.f;

class InfoScreenTest : public testsupport::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useBuiltAssets("small"));
        useScreen(480.f, 320.f);
        ASSERT_NO_FATAL_FAILURE(loadSheets({"game_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist"}));
        director.setRenderer(&renderer);
        menu = engine::Scene::create();
        menuLayer = engine::Layer::create();
        menu->addChild(menuLayer.get());
        director.runWithScene(menu.get());
        frames(1);
    }
    void TearDown() override {
        menu = nullptr;
        menuLayer = nullptr;
        GameContentTest::TearDown();
    }

    GameManager& progress() { return *GameManager::getSharedGameManager(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) director.mainLoop(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

    // Pushes the screen as the menu does and returns its layer, the scene's only child. With
    // waitForFade the entry fade is over when it returns.
    template <class Screen>
    Screen* open(engine::Scene* scene, bool waitForFade = true) {
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        EXPECT_EQ(scene->childrenCount(), 1u);
        auto* layer = dynamic_cast<Screen*>(scene->children().front());
        EXPECT_NE(layer, nullptr);
        director.pushScene(engine::TransitionFade::create(1.f, scene));
        frames(1);
        if (waitForFade) seconds(1.1f);
        return layer;
    }

    bool menuShowsAgain() const {
        return director.runningScene() == menu.get() && director.sceneStackSize() == 1 && menu->isRunning();
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    void tapAt(engine::Vec2 world) {
        auto& input = engine::InputDispatcher::shared();
        input.touches(engine::TouchPhase::Began, {{1, world}});
        input.touches(engine::TouchPhase::Ended, {{1, world}});
        frames(1);
    }
    void tap(const engine::Node* node) { tapAt(centreOf(node)); }
    // A finger drawn from one point to another over a few frames, then lifted.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
        auto& input = engine::InputDispatcher::shared();
        input.touches(engine::TouchPhase::Began, {{2, from}});
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            input.touches(engine::TouchPhase::Moved, {{2, from + (to - from) * t}});
            frames(1);
        }
        input.touches(engine::TouchPhase::Ended, {{2, to}});
        frames(1);
    }
    // Drags inside the view by (dx, dy), starting at its centre.
    void dragView(const engine::ScrollView* view, float dx, float dy) {
        const engine::Rect r = view->viewRectInWorld();
        const engine::Vec2 from{r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
        drag(from, from + engine::Vec2{dx, dy});
    }

    int clicks() const {
        return static_cast<int>(std::count_if(audioLog->begin(), audioLog->end(), [](const engine::AudioCall& c) {
            return c.op == engine::AudioCall::Op::PlayEffect && c.file.find("click") != std::string::npos;
        }));
    }

    // Records the calls the application layer receives for one method of a class.
    std::shared_ptr<std::vector<std::string>> answer(const char* classPath, const char* method) {
        auto calls = std::make_shared<std::vector<std::string>>();
        engine::JavaBridge::registerHandler(classPath, method, [calls](const std::string* argument) {
            calls->push_back(argument ? *argument : std::string());
        });
        return calls;
    }

    engine::NullRenderer renderer;
    engine::RefPtr<engine::Scene> menu;
    engine::RefPtr<engine::Layer> menuLayer;
};

}  // namespace screenstest
