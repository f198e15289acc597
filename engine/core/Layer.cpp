#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Layer::Layer() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

bool Layer::init() {
    setContentSize(Director::getInstance().visibleSize());
    return true;
}

void Layer::touchesBegan(const std::vector<Touch>&) {}
void Layer::touchesMoved(const std::vector<Touch>&) {}
void Layer::touchesEnded(const std::vector<Touch>&) {}
void Layer::touchesCancelled(const std::vector<Touch>&) {}
void Layer::keyBackClicked() {}

}  // namespace engine
