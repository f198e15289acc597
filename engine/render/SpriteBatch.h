#pragma once
// Draws all its sprites, and their sprite children, in one draw: every one must show its texture.
// Children that are not sprites of that texture are refused by addChild. The capacity is only a hint
// for the vertex buffer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite;

class SpriteBatch : public Node {
public:
    static SpriteBatch* create(const std::string& imageFile, size_t capacity = 29);  // TextureCache::shared()
    static SpriteBatch* createWithTexture(Texture* texture, size_t capacity = 29);

    Texture* texture() const { return texture_.get(); }
    // Until set, the blend every texture needs (Texture::defaultBlend); drawn in its premultiplied form.
    void setBlendFunc(BlendFunc blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    BlendFunc blendFunc() const { return blendSet_ ? blend_ : Texture::defaultBlend(); }

    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    bool drawsChildrenItself() const override { return true; }

protected:
    friend struct engine::Creation;
    SpriteBatch() = default;
    void drawingChangedBelow() override { countKnown_ = false; }

private:
    void collect(Sprite& sprite, const AffineTransform& parentToWorld, std::vector<Vertex>& out) const;
    // What collect would append, without placing anything.
    size_t countVertices(const Sprite& sprite) const;

    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    bool blendSet_ = false;
    size_t capacityHint_ = 0;
    // For a renderer that keeps no vertices: the count stands until a sprite below is shown, hidden,
    // added, removed or given another picture, or a frame's mesh changes. Most frames change none.
    size_t countedVertices_ = 0;
    bool countKnown_ = false;
    uint64_t countedAtMeshRevision_ = 0;
};

}  // namespace engine
