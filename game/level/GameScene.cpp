/*
 * Turns the active level id into a scene holding that landscape, and finds the landscape again by
 * its type.
 */
#include "game/level/GameScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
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

SimpleLevel* GameScene::runningLevel() {
    engine::Scene* scene = engine::Director::getInstance().runningScene();
    // While a transition runs, it is itself the running scene, so the search moves to the scene
    // coming in. A null scene passes through the cast as null and is caught below.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) scene = transition->inScene();
    if (!scene) return nullptr;
    // Looks at direct children alone.
    for (engine::Node* child : scene->children())
        if (auto* level = dynamic_cast<SimpleLevel*>(child)) return level;
    return nullptr;
}
