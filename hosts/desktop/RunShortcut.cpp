#include "hosts/desktop/RunShortcut.h"

#include <json/value.h>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scene.h"
#include "game/app/FatalStop.h"
#include "game/level/LoadingScene.h"
#include "game/progress/GameManager.h"
#include "game/screens/MenuScene.h"
#include "game/screens/SplashScene.h"

namespace host {

void startStraightIntoRun(int levelId, int vehicleId) {
    auto& director = engine::Director::getInstance();
    bool menu = false;
    // The splash's own loading steps, run at once; the layer is never shown.
    if (SplashScene* splash = SplashScene::create()) {
        for (int step = 0; step < SplashScene::kLastLoadStep; ++step) splash->loadTick(0.f);
    }
    // Without its menu (missing pictures) the run goes over the delegate's first scene.
    if (engine::Scene* root = MenuScene::scene()) {
        director.replaceScene(root);
        menu = true;
    }
    GameManager* progress = GameManager::getSharedGameManager();
    progress->setActiveLevelID(levelId);
    progress->setActiveVehicleID(vehicleId);
    engine::Scene* loading = LoadingScene::scene();
    if (!loading) {
        fatal_stop::stopGame("the loading screen");
        return;
    }
    director.pushScene(loading);

    Json::Value fields(Json::objectValue);
    fields["level"] = levelId;
    fields["vehicle"] = vehicleId;
    fields["root"] = menu ? "menu" : "first scene";
    engine::EventLog::emit("run_shortcut", fields);
}

}  // namespace host
