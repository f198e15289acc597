#pragma once
// A rectangle of a texture as a sprite shows it: where it lies in the texture, whether the sheet stores
// it turned 90 degrees clockwise, and how the trimmed rectangle sits in the untrimmed original (offset of
// the centres, y up). Sizes are kept in pixels and handed out in points.

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // rectInPixels: x, y of the region's top-left corner in the texture, and the frame's unrotated size.
    // Autoreleased; null without a texture or with a negative or non-finite size.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated = false,
                               Vec2 offsetInPixels = {}, Size originalSizeInPixels = {});
    // The whole texture.
    static SpriteFrame* create(Texture* texture);

    Texture* texture() const { return texture_.get(); }
    bool isRotated() const { return rotated_; }
    const Rect& rectInPixels() const { return rect_; }
    Vec2 offsetInPixels() const { return offset_; }
    Size originalSizeInPixels() const { return originalSize_; }

    Rect rect() const;          // points
    Vec2 offset() const;        // points
    Size originalSize() const;  // points

    // Texture coordinates of the frame's corners as shown upright:
    // bottom-left, bottom-right, top-left, top-right; (u, v) with v = 0 at the image top.
    std::array<Vec2, 4> cornerTexCoords() const;

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
