/*
 * Works out margins, half sizes and title scales; the fractions come from ScreenPoints, so they
 * are 0 until calculateScreenPoints has run.
 */
#include "game/app/ScreenLayout.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/app/ScreenPoints.h"

namespace screen_layout {

float fractionOfWidth(double fraction) { return static_cast<float>(fraction * ScreenPoints::width); }
float fractionOfHeight(double fraction) { return static_cast<float>(fraction * ScreenPoints::height); }

float halfWidth(const engine::Node* node) { return node->contentSize().width / 2.f; }
float halfHeight(const engine::Node* node) { return node->contentSize().height / 2.f; }

void fitTitle(engine::Label* title, double room) {
    // Back to full size first, so a title shrunk earlier recovers when it now fits. A width of 300
    // in a room of 240 then gives 0.8; a room of zero or less leaves 1.
    title->setScale(1.f);
    const double width = title->contentSize().width;
    if (room > 0.0 && width > room) title->setScale(static_cast<float>(room / width));
}

double frameWidth(const char* frame) {
    const engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName(frame);
    return probe ? probe->contentSize().width : 0.0;
}

}  // namespace screen_layout
