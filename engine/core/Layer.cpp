/*
 * Builds a node as large as the visible area, with input handlers that do nothing until
 * overridden.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() { return engine::create<Layer>(); }

Layer::Layer() {
    setAnchorPoint({0.5f, 0.5f});
    // Must follow setAnchorPoint(), which switches this flag off; in the other order the anchor
    // would count for positioning.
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
