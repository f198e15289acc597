#pragma once
// Building blocks of the landscapes' background layers: sprites placed, stretched and mirrored.

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Layer;
class Node;
class Sprite;
class SpriteBatch;
}  // namespace engine

namespace background_pieces {

struct Piece {
    const char* name;  // sheet frame or image file
    engine::Vec2 position;
    float width = 0.f;  // stretch to width x height points; 0 keeps the picture's size
    float height = 0.f;
    bool flipX = false;
    bool flipY = false;
    int z = 0;
    uint8_t opacity = 255;
};

// An autoreleased empty layer, the parent of one copy of a background level.
engine::Layer* makeLayer();
// A batch of the sheet texture added to the layer; null when the texture is not cached or loadable.
engine::SpriteBatch* addBatch(engine::Layer* layer, const std::string& texture, size_t capacity);
// The piece as a sprite of a loaded sheet frame, or of an image file, added to the parent. Null (and
// nothing added) when the frame or image is unknown.
engine::Sprite* addFrame(engine::Node* parent, const Piece& piece);
engine::Sprite* addImage(engine::Node* parent, const Piece& piece);

}  // namespace background_pieces
