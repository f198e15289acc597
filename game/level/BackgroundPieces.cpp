/*
 * Builds background layers out of sprites described by Piece values. addFrame looks the piece's
 * name up as a sprite frame and addImage takes it as an image; both pass the sprite to place(),
 * which sets it up and adds it to the parent. A missing sprite or parent gives null.
 */
#include "game/level/BackgroundPieces.h"

#include "engine/core/Layer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"

namespace background_pieces {

namespace {

engine::Sprite* place(engine::Node* parent, engine::Sprite* sprite, const Piece& piece) {
    if (!sprite || !parent) return nullptr;
    const engine::Size size = sprite->contentSize();
    // The piece gives a target size, turned into a scale: width 200 on a sprite 50 wide gives 4.
    // Zero or less leaves that axis unscaled, and the second test prevents a division by zero.
    if (piece.width > 0.f && size.width > 0.f) sprite->setScaleX(piece.width / size.width);
    if (piece.height > 0.f && size.height > 0.f) sprite->setScaleY(piece.height / size.height);
    sprite->setFlipX(piece.flipX);
    sprite->setFlipY(piece.flipY);
    sprite->setOpacity(piece.opacity);
    sprite->setPosition(piece.position);
    parent->addChild(sprite, piece.z);
    return sprite;
}

}  // namespace

engine::Layer* makeLayer() { return engine::Layer::create(); }

engine::SpriteBatch* addBatch(engine::Layer* layer, const std::string& texture, size_t capacity) {
    engine::SpriteBatch* batch = engine::SpriteBatch::create(texture, capacity);
    if (batch && layer) layer->addChild(batch, 0);
    return batch;
}

engine::Sprite* addFrame(engine::Node* parent, const Piece& piece) {
    return place(parent, engine::Sprite::createWithSpriteFrameName(piece.name), piece);
}

engine::Sprite* addImage(engine::Node* parent, const Piece& piece) {
    return place(parent, engine::Sprite::create(piece.name), piece);
}

}  // namespace background_pieces
