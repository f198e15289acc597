/*
 * Starts the game and carries it into the background and back. Launch settles the resolution,
 * screen points and asset folder before the splash scene is built, because screens lay themselves
 * out from ScreenPoints. Going to the background pauses the director, the sound and a running
 * level; coming back resumes them, with the sound depending on GameManager's pause state.
 */
#include "game/app/AppDelegate.h"

#include <json/value.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "game/app/FatalStop.h"
#include "game/app/ScreenPoints.h"
#include "game/level/GameScene.h"
#include "game/level/SimpleLevel.h"
#include "game/progress/GameManager.h"
#include "game/screens/SplashScene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    setupResolution(director);
    director.setAnimationInterval(kFrameInterval);
    engine::Scene* splash = SplashScene::scene();
    if (!splash) {
        fatal_stop::stopGame("the first screen");
        // Launch still returns true here, as the failure has already been reported through
        // fatal_stop.
        return true;
    }
    director.runWithScene(splash);
    return true;
}

void AppDelegate::setupResolution(engine::Director& director) {
    director.setDesignResolution(kDesignWidth, kDesignHeight);
    ScreenPoints::calculateScreenPoints(director.visibleOrigin(), director.visibleSize());

    // A frame exactly 640 pixels wide still counts as small; one of 641 gets the "medium" folder
    // and a content scale of 2.
    const bool small = director.frameSize().width <= kSmallFrameMaxWidth;
    const float scale = small ? 1.f : 2.f;
    director.setContentScaleFactor(scale);
    // The folder is tried first, then the asset root.
    const char* folder = small ? "small" : "medium";
    engine::FileUtils::getInstance().setSearchPaths({folder});

    Json::Value fields(Json::objectValue);
    fields["frame"] = Json::Value(Json::arrayValue);
    fields["frame"].append(director.frameSize().width);
    fields["frame"].append(director.frameSize().height);
    fields["visible"] = Json::Value(Json::arrayValue);
    // These are whole numbers, so the event shows the visible size with its fractions cut off.
    fields["visible"].append(ScreenPoints::width);
    fields["visible"].append(ScreenPoints::height);
    fields["assets"] = folder;
    fields["content_scale"] = scale;
    engine::EventLog::emit("display_set_up", fields);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().pause();
    GameManager::getSharedGameManager()->setWasInBG(true);
    engine::AudioEngine::shared().pauseAllEffects();
    engine::AudioEngine::shared().pauseMusic();
    if (SimpleLevel* level = GameScene::runningLevel()) level->enterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().resume();
    if (SimpleLevel* level = GameScene::runningLevel()) level->enterForeground();
    // The director and the level resume in any case, but effects and music stay paused while the
    // game itself is paused.
    if (!GameManager::getSharedGameManager()->getIsPaused()) {
        engine::AudioEngine::shared().resumeAllEffects();
        engine::AudioEngine::shared().resumeMusic();
    }
}
