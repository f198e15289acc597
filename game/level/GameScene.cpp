#include "game/level/GameScene.h"

#include "engine/core/Scene.h"
#include "game/level/LevelFour.h"
#include "game/level/LevelOne.h"
#include "game/level/LevelThree.h"
#include "game/level/LevelTwo.h"
#include "game/progress/GameManager.h"

engine::Scene* GameScene::scene() {
    SimpleLevel* level = nullptr;
    switch (GameManager::getSharedGameManager()->getActiveLevelID()) {
        case 0: level = LevelOne::create(); break;
        case 1: level = LevelTwo::create(); break;
        case 2: level = LevelThree::create(); break;
        case 3: level = LevelFour::create(); break;
        default: break;
    }
    return engine::Scene::createWith(level);
}
