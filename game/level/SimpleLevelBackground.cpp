// The parallax background: four depth levels, each built twice and laid 960 points apart; a copy that
// scrolls out of view on one side jumps to the other side of its partner.

#include "engine/core/Layer.h"
#include "game/level/ParallaxNode.h"
#include "game/level/SimpleLevel.h"

namespace {

constexpr float kCopySpacing = 960.f;
constexpr float kWrapDistance = 1920.f;
constexpr float kLeftWrapAt = -980.f;
constexpr float kRightWrapAt = 940.f;

}  // namespace

void SimpleLevel::initBackground() {
    backgroundLayers_.clear();
    using Maker = engine::Layer* (SimpleLevel::*)();
    const Maker makers[4] = {&SimpleLevel::createLayer1, &SimpleLevel::createLayer2, &SimpleLevel::createLayer3,
                             &SimpleLevel::createLayer4};
    for (int level = 0; level < 4; ++level) {
        for (int copy = 0; copy < 2; ++copy) {
            engine::Layer* layer = (this->*makers[level])();
            if (!layer) continue;
            backgroundLayers_.push_back(layer);
            // Nearer levels draw over farther ones.
            parallaxNode_->addChild(layer, 3 - level, parallaxRatios_[level], {copy * kCopySpacing, 0.f});
        }
    }
}

void SimpleLevel::updateBackgroundPosition() {
    const float s = gameLayer_->scale();
    for (engine::Layer* layer : backgroundLayers_) {
        const float u = s == 0.f ? 0.f : parallaxNode_->convertToWorldSpace(layer->position()).x / s;
        if (u < kLeftWrapAt) parallaxNode_->incrementOffset({kWrapDistance, 0.f}, layer);
        else if (u > kRightWrapAt) parallaxNode_->incrementOffset({-kWrapDistance, 0.f}, layer);
    }
}
