/*
 * Builds the root node of a screen, sized once in init from the director's visible area, and
 * optionally gives it one layer as a child.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return engine::create<Scene>(); }

Scene* Scene::createWith(Node* layer) {
    if (!layer) return nullptr;
    Scene* scene = create();
    if (scene) scene->addChild(layer);
    return scene;
}

Scene::Scene() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

bool Scene::init() {
    setContentSize(Director::getInstance().visibleSize());
    return true;
}

}  // namespace engine
