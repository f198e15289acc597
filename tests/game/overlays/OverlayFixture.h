#pragma once
// Overlays on our built content, headless: a fresh in-memory store, English texts, the recording audio
// backend, the game and menu sheets, the null renderer, and a running scene that the tests drive frame by
// frame through the director and the input dispatcher. Platform calls are caught by bridge handlers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/jni/JavaBridge.h"
#include "engine/render/NullRenderer.h"
#include "game/app/PlatformServices.h"
#include "game/progress/GameManager.h"
#include "game/progress/LangManager.h"
#include "tests/support/GameContentTest.h"

namespace overlaytest {

inline constexpr float kFrame = 1.f / 60.f;

struct PlatformCall {
    std::string method;
    std::string argument;
};

class OverlayTest : public testsupport::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useBuiltAssets("small"));
        ASSERT_NO_FATAL_FAILURE(loadSheets({"game_sheet.plist", "menu_2_sheet.plist"}));
        useScreen(480.f, 320.f);
        LangManager::getSharedLangManager()->setLang(LangManager::LANG_EN);
        gm().setSound(true);
        for (const char* cls :
             {PlatformServices::kLeaderboardClass, PlatformServices::kSocialClass, PlatformServices::kRaterClass})
            for (const char* method :
                 {"nativeSubmitScore", "nativeSubmitAndShow", "nativeShare", "nativeLoginShare", "nativeCount"})
                engine::JavaBridge::registerHandler(cls, method, [this, method](const std::string* argument) {
                    calls.push_back({method, argument ? *argument : std::string()});
                });
        director.setRenderer(&renderer);
    }

    GameManager& gm() { return *GameManager::getSharedGameManager(); }
    const char* phrase(const char* key) { return LangManager::getSharedLangManager()->getPhrase(key); }

    // A scene with one layer, run at once; the layer's children join the running scene.
    engine::Layer* runLayer() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        director.runWithScene(scene);
        frames(1);
        return layer;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director.mainLoop(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    void tap(engine::Vec2 worldPoint) {
        auto& input = engine::InputDispatcher::shared();
        input.touches(engine::TouchPhase::Began, {{1, worldPoint}});
        input.touches(engine::TouchPhase::Ended, {{1, worldPoint}});
    }
    size_t audioCalls(engine::AudioCall::Op op) const {
        return static_cast<size_t>(
            std::count_if(audioLog->begin(), audioLog->end(), [op](const engine::AudioCall& c) { return c.op == op; }));
    }
    bool playedEffect(const std::string& file) const {
        return std::any_of(audioLog->begin(), audioLog->end(), [&](const engine::AudioCall& c) {
            return c.op == engine::AudioCall::Op::PlayEffect && c.file == file;
        });
    }
    std::vector<PlatformCall> callsTo(const std::string& method) const {
        std::vector<PlatformCall> out;
        for (const PlatformCall& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }

    engine::NullRenderer renderer;
    std::vector<PlatformCall> calls;
};

}  // namespace overlaytest
