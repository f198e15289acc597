#pragma once
// A node that shows one sprite frame as a textured quad: from an image file, a sheet frame or a texture
// rectangle; mirrored in x and/or y; tinted by its displayed colour and opacity. Its content size is the
// frame's untrimmed size, so trimmed frames keep their place. Anchored at its centre.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // Each returns an autoreleased sprite, or null when the image or frame is unknown.
    static Sprite* create(const std::string& imageFile);                // through TextureCache::shared()
    static Sprite* createWithSpriteFrameName(const std::string& name);  // through SpriteFrameCache::shared()
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // rectInPoints: a rectangle of the texture (top-left origin); the whole texture when empty.
    static Sprite* createWithTexture(Texture* texture, const Rect& rectInPoints = {});

    // For subclasses' own create().
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithFile(const std::string& imageFile);
    bool initWithSpriteFrameName(const std::string& name);

    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);  // false (frame kept) when unknown
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    Texture* texture() const { return frame_ ? frame_->texture() : nullptr; }
    // Shows a rectangle (points, top-left origin) of the current texture, untrimmed and unrotated.
    void setTextureRect(const Rect& rectInPoints);
    Rect textureRect() const { return frame_ ? frame_->rect() : Rect{}; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    // Until set, the blend every texture needs (Texture::defaultBlend); drawn in its premultiplied form.
    void setBlendFunc(BlendFunc blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    BlendFunc blendFunc() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The triangles of the frame in world points: two for a rectangle frame, the mesh's for a polygon
    // frame (SpriteFrame::mesh). What draw() and batches submit.
    void appendQuad(std::vector<Vertex>& out, const AffineTransform& nodeToWorld) const;
    // How many vertices appendQuad appends: a mesh frame's indices, else the quad's six.
    size_t quadVertexCount() const;

protected:
    friend struct engine::Creation;
    Sprite() = default;

private:
    void appendMesh(const SpriteMesh& mesh, std::vector<Vertex>& out, const AffineTransform& nodeToWorld) const;

    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
    bool blendSet_ = false;
};

}  // namespace engine
