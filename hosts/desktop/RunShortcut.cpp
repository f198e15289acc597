#include "hosts/desktop/RunShortcut.h"

#include <json/value.h>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "game/level/LoadingScene.h"
#include "game/progress/GameManager.h"

// The menu and the splash land while the host already plays runs; until they exist the delegate's first
// scene is the root and nothing is preloaded.
#if __has_include("game/screens/MenuScene.h") && __has_include("game/screens/SplashScene.h")
#include "game/screens/MenuScene.h"
#include "game/screens/SplashScene.h"
#define RIDGEFALL_HOST_HAS_MENU 1
#else
#define RIDGEFALL_HOST_HAS_MENU 0
#endif

namespace host {

void startStraightIntoRun(int levelId, int vehicleId) {
    auto& director = engine::Director::getInstance();
    bool menu = false;
#if RIDGEFALL_HOST_HAS_MENU
    // The splash's own loading steps, run at once; the layer is never shown.
    if (SplashScene* splash = SplashScene::create()) {
        for (int step = 0; step < SplashScene::kLastLoadStep; ++step) splash->loadTick(0.f);
    }
    if (engine::Scene* root = MenuScene::scene()) {
        director.replaceScene(root);
        menu = true;
    }
#endif
    GameManager* progress = GameManager::getSharedGameManager();
    progress->setActiveLevelID(levelId);
    progress->setActiveVehicleID(vehicleId);
    director.pushScene(LoadingScene::scene());

    Json::Value fields(Json::objectValue);
    fields["level"] = levelId;
    fields["vehicle"] = vehicleId;
    fields["root"] = menu ? "menu" : "first scene";
    engine::EventLog::emit("run_shortcut", fields);
}

}  // namespace host
