/*
 * Builds a layer centred on the screen whose one sprite is stretched to cover the visible area.
 */
#include "game/level/TopEffectLayer.h"

#include <cstdlib>
#include <ctime>

#include "engine/render/Sprite.h"
#include "game/app/ScreenPoints.h"

TopEffectLayer* TopEffectLayer::create() { return engine::create<TopEffectLayer>(); }

bool TopEffectLayer::init() {
    if (!engine::Layer::init()) return false;
    // The menus' particle variations draw from the process's 48-bit generator.
    srand48(static_cast<long>(std::time(nullptr)));
    setPosition(ScreenPoints::center);
    vignette_ = engine::Sprite::createWithSpriteFrameName("vignette.png");
    if (!vignette_) return false;
    const engine::Size size = vignette_->contentSize();
    if (size.width > 0.f && size.height > 0.f) {
        // Each axis has its own factor, so proportions may change: a 320-wide frame on a 1280-wide
        // area is scaled by 4.
        vignette_->setScaleX(static_cast<float>(ScreenPoints::width) / size.width);
        vignette_->setScaleY(static_cast<float>(ScreenPoints::height) / size.height);
    }
    // The layer itself has been moved to the centre, so the screen point must be converted into
    // its space.
    vignette_->setPosition(convertToNodeSpace(ScreenPoints::center));
    addChild(vignette_, 0);
    return true;
}
