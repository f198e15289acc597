/*
 * Builds a scene with one layer that shows the title picture on a dark background.
 */
#include "game/app/FirstScene.h"

#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "game/app/ScreenPoints.h"

engine::Scene* FirstScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    FirstScene* layer = FirstScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

FirstScene* FirstScene::create() {
    auto* layer = new FirstScene();
    if (layer->init()) {
        // The creating reference goes to autorelease on success and is released at once on
        // failure, so scene() has nothing to free.
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool FirstScene::init() {
    if (!engine::Layer::init()) return false;
    engine::ColorLayer* background = engine::ColorLayer::create(
        {36, 36, 36, 255}, static_cast<float>(ScreenPoints::width), static_cast<float>(ScreenPoints::height));
    // A background or title that cannot be created is left out and init still succeeds. Order -1
    // keeps the colour behind the title at 1.
    if (background) addChild(background, -1);
    if (engine::Sprite* title = engine::Sprite::create("title.png")) {
        title->setPosition(ScreenPoints::center);
        addChild(title, 1);
    }
    return true;
}
