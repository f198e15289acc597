/*
 * Holds one region of a texture in pixels and answers in points or texture coordinates. create
 * checks the numbers once, so the getters convert without checking again. An optional triangle
 * mesh can be attached later; setting one advances a counter shared by all frames, which lets
 * cached vertex counts notice the change.
 */
#include "engine/render/SpriteFrame.h"

#include <cmath>

namespace engine {

namespace {

bool finite(float v) { return std::isfinite(v); }

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated, Vec2 offsetInPixels,
                                 Size originalSizeInPixels) {
    const Rect& r = rectInPixels;
    // Zero sizes pass; negative or non-finite ones do not.
    if (!texture || !finite(r.origin.x) || !finite(r.origin.y) || !finite(r.size.width) || !finite(r.size.height) ||
        r.size.width < 0.f || r.size.height < 0.f || !finite(offsetInPixels.x) || !finite(offsetInPixels.y) ||
        !finite(originalSizeInPixels.width) || !finite(originalSizeInPixels.height))
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = r;
    frame->rotated_ = rotated;
    frame->offset_ = offsetInPixels;
    // Old files write negative original sizes; a missing one means untrimmed.
    Size original{std::fabs(originalSizeInPixels.width), std::fabs(originalSizeInPixels.height)};
    // Only when both sides are zero does the trimmed size stand in; a single zero side is kept.
    if (original.width == 0.f && original.height == 0.f) original = r.size;
    frame->originalSize_ = original;
    return static_cast<SpriteFrame*>(frame->autorelease());
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture) return nullptr;
    return create(texture, Rect(0.f, 0.f, float(texture->pixelsWide()), float(texture->pixelsHigh())));
}

// With a content scale of 2, a region 60 pixels wide is 30 points wide.
Rect SpriteFrame::rect() const {
    float s = texture_->contentScale();
    return {rect_.origin / s, rect_.size / s};
}

Vec2 SpriteFrame::offset() const { return offset_ / texture_->contentScale(); }

Size SpriteFrame::originalSize() const { return originalSize_ / texture_->contentScale(); }

bool SpriteFrame::setMesh(SpriteMesh mesh) {
    // 65536 positions is the most that 16-bit indices can address. All checks come before the
    // store, so a refused mesh leaves the former one in place.
    if (mesh.positions.empty() || mesh.positions.size() != mesh.texCoords.size() || mesh.indices.empty() ||
        mesh.indices.size() % 3 != 0 || mesh.positions.size() > 65536)
        return false;
    for (uint16_t i : mesh.indices)
        if (i >= mesh.positions.size()) return false;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        if (!finite(mesh.positions[i].x) || !finite(mesh.positions[i].y) || !finite(mesh.texCoords[i].x) ||
            !finite(mesh.texCoords[i].y))
            return false;
    }
    // Replacing the mesh frees the former one, so a pointer taken from mesh() must not be kept
    // across this call.
    mesh_ = std::make_shared<const SpriteMesh>(std::move(mesh));
    meshRevision_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

std::array<Vec2, 4> SpriteFrame::cornerTexCoords() const {
    float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    float x = rect_.origin.x, y = rect_.origin.y, w = rect_.size.width, h = rect_.size.height;
    if (!rotated_) {
        float u0 = x / tw, u1 = (x + w) / tw, v0 = y / th, v1 = (y + h) / th;
        // v grows downwards in the image, so the bottom corners take v1, the larger value.
        return {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u0, v0}, Vec2{u1, v0}};
    }
    // Stored turned clockwise: the region is h wide and w tall, and the picture's top runs down its
    // right side.
    float u0 = x / tw, u1 = (x + h) / tw, v0 = y / th, v1 = (y + w) / th;
    // For a 30 by 50 frame stored at (10, 20), the region spans 10 to 60 across and 20 to 50 down.
    // The picture's bottom-left corner is then found at (10, 20), the region's top-left.
    return {Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v0}, Vec2{u1, v1}};
}

}  // namespace engine
