/*
 * Fills one sprite batch with the strip's scenery, so that moving the node moves every picture
 * together. init creates the batch first, because the build functions hand their pictures to
 * place, which adds them to it. Each build function writes positions in strip coordinates,
 * starting from its own multiple of the panel width. A missing batch makes init fail, while a
 * missing picture only leaves a gap.
 */
#include "game/screens/LandscapeStrip.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"

LandscapeStrip* LandscapeStrip::create() { return engine::create<LandscapeStrip>(); }

bool LandscapeStrip::init() {
    // The build functions place 10, 28, 5 and 5 sprites, 48 in all, which fits the capacity of 70.
    batch_ = engine::SpriteBatch::create("menu_1_sheet.png", kCapacity);
    if (!batch_) return false;
    addChild(batch_, 0);
    buildForest();
    buildCityBlock(kPanelWidth);
    // The second block starts half a panel on, at 1080, so two copies fill the panel from 720 to
    // 1440.
    buildCityBlock(kPanelWidth * 1.5f);
    buildPlanet();
    buildMountains();
    return true;
}

void LandscapeStrip::place(const Decor& decor) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(decor.frame);
    if (!sprite) return;
    const float sx = decor.scale;
    // A scaleY of zero or less falls back to scale, keeping the picture's proportions.
    const float sy = decor.scaleY > 0.f ? decor.scaleY : decor.scale;
    sprite->setScaleX(sx);
    sprite->setScaleY(sy);
    sprite->setFlipX(decor.mirrored);
    // Position is the sprite's centre, so half the scaled size is added to the edges: a frame 100
    // wide at scale 0.75 with left 60 is centred at 97.5.
    sprite->setPosition(decor.left + sprite->contentSize().width * sx / 2.f,
                        decor.bottom + sprite->contentSize().height * sy / 2.f);
    batch_->addChild(sprite, decor.z);
}

void LandscapeStrip::buildForest() {
    place({"menu_grave.png", 20.f, 0.f, -1});
    place({"menu_tree.png", 60.f, 0.f, 0});
    place({"menu_bush_1.png", 170.f, 0.f, 0});
    place({"menu_tree.png", 230.f, 0.f, -1, 0.75f, true});
    place({"menu_bush_4.png", 330.f, 0.f, 0});
    place({"menu_grave.png", 400.f, 0.f, -1, 0.75f});
    place({"menu_tree.png", 450.f, 0.f, 0, 0.75f});
    place({"menu_bush_2.png", 540.f, 0.f, 0});
    place({"menu_tree.png", 590.f, 0.f, -1});
    place({"menu_bush_4.png", 660.f, 0.f, 0});
}

void LandscapeStrip::buildCityBlock(float o) {
    place({"menu_b3.png", o, 0.f, -1});
    place({"menu_b2.png", o + 30.f, 5.f, 0});
    place({"menu_b1.png", o + 75.f, 0.f, 0});
    place({"menu_b4.png", o + 115.f, 0.f, -1, 0.75f});
    place({"menu_b2.png", o + 150.f, 0.f, 0, 1.f, true});
    place({"menu_b3.png", o + 185.f, 0.f, -1, 0.75f, true});
    place({"menu_b1.png", o + 215.f, 0.f, 0, 1.f, false, 0.9f});
    place({"menu_b4.png", o + 250.f, 0.f, 0});
    place({"menu_b3.png", o + 280.f, 0.f, -1});
    place({"menu_b2.png", o + 305.f, 0.f, 0, 0.75f});
    place({"menu_b1.png", o + 325.f, 0.f, -1, 0.75f, true});
    place({"menu_b4.png", o + 300.f, 0.f, -1, 1.f, true});
    place({"menu_b2.png", o + 255.f, 0.f, -1, 0.75f, true});
    place({"menu_b3.png", o + 120.f, 0.f, -1, 1.f, true});
}

void LandscapeStrip::buildPlanet() {
    const float start = kPanelWidth * 2.f;
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("menu_planet.png");
    // Only the frame's width is wanted from the probe. Without the frame the fallback is 240, but
    // place then skips these tiles anyway.
    const float width = probe ? probe->contentSize().width : kPanelWidth / 3.f;
    for (int i = 0; i < 3; ++i) place({"menu_planet.png", start + width * static_cast<float>(i), 0.f, -1});
    place({"menu_planet_3.png", start + 80.f, 20.f, 0});
    place({"menu_planet_2.png", start + 420.f, 20.f, 0});
}

void LandscapeStrip::buildMountains() {
    const float start = kPanelWidth * 3.f;
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("menu_mountains.png");
    const float width = probe ? probe->contentSize().width : kPanelWidth / 2.f;
    place({"menu_mountains.png", start, 0.f, 0});
    // The half-size range begins where the full-size one ends.
    place({"menu_mountains.png", start + width, 0.f, 0, 0.5f});
    place({"menu_cloud.png", start + 40.f, 120.f, -1, 0.5f});
    place({"menu_cloud.png", start + 300.f, 140.f, -1, 0.4f, true});
    place({"menu_cloud.png", start + 520.f, 110.f, -1, 0.6f});
}
