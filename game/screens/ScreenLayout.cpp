/*
 * Measures labels and sprite frames in points so that screens can lay them out.
 */
#include "game/screens/ScreenLayout.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace screen_layout {

void fitTitle(engine::Label* title, double room) {
    // Back to full scale first, so an earlier reduction never lingers; 300 wide in 240 gives 0.8.
    title->setScale(1.f);
    const double width = title->contentSize().width;
    if (room > 0.0 && width > room) title->setScale(static_cast<float>(room / width));
}

double frameWidth(const char* frame) {
    const engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName(frame);
    return probe ? probe->contentSize().width : 0.0;
}

}  // namespace screen_layout
