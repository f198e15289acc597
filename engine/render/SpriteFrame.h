#pragma once
// A rectangle of a texture as a sprite shows it: where it lies in the texture, whether the sheet stores
// it turned 90 degrees clockwise, and how the trimmed rectangle sits in the untrimmed original (offset of
// the centres, y up). Sizes are kept in pixels and handed out in points.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// The triangles of a polygon frame: sheet tools cut the clear parts of a picture away so that phones do
// not spend fill rate on them.
struct SpriteMesh {
    std::vector<Vec2> positions;    // pixels of the untrimmed picture, origin bottom-left, y up
    std::vector<Vec2> texCoords;    // one per position: (u, v) of the texture, v = 0 at the image top
    std::vector<uint16_t> indices;  // three per triangle, each below positions.size()
};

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

    // Drawn as these triangles instead of the rectangle. Refused (false, nothing changes) when an index
    // points past the positions, the counts do not match, or a number is not finite.
    bool setMesh(SpriteMesh mesh);
    // Counts every mesh set on any frame: what was counted of frames before stays true while it stands.
    static uint64_t meshRevision() { return meshRevision_.load(std::memory_order_relaxed); }
    // Null for a rectangle frame.
    const SpriteMesh* mesh() const { return mesh_.get(); }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::shared_ptr<const SpriteMesh> mesh_;
    static inline std::atomic<uint64_t> meshRevision_{0};
};

}  // namespace engine
