/*
 * Gathers a tree of sprites into one draw command for a single texture. visit replaces the usual
 * walk over the children: it either collects their world-space triangles or, for a renderer that
 * keeps no vertices, submits a cached count. collect and countVertices walk the same tree and must
 * pass over the same sprites, or the two modes would disagree.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatch* SpriteBatch::create(const std::string& imageFile, size_t capacity) {
    return createWithTexture(TextureCache::shared().addImage(imageFile), capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, size_t capacity) {
    if (!texture) return nullptr;
    SpriteBatch* batch = engine::create<SpriteBatch>();
    if (!batch) return nullptr;
    batch->texture_ = texture;
    batch->capacityHint_ = capacity;
    return batch;
}

void SpriteBatch::addChild(Node* child, int z, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // visit casts the batch's direct children to Sprite without a check and relies on this test.
    if (!sprite || sprite->texture() != texture_.get()) return;
    Node::addChild(child, z, tag);
}

void SpriteBatch::collect(Sprite& sprite, const AffineTransform& parentToWorld, std::vector<Vertex>& out) const {
    if (!sprite.isVisible()) return;
    // Transforms build up on the way down, so the vertices reach the command already in world
    // space.
    const AffineTransform toWorld = parentToWorld * sprite.nodeToParentTransform();
    const auto& children = sprite.children();
    size_t i = 0;
    auto visitChild = [&](Node* node) {
        if (auto* child = dynamic_cast<Sprite*>(node)) collect(*child, toWorld, out);
    };
    // Children with negative z go behind their parent, the rest in front: z values -1, 0, 2 give
    // child, sprite, child, child. Stopping at the first non-negative z relies on children() being
    // in z order.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) visitChild(children[i]);
    // A sprite whose frame moved to another texture cannot join the batch's single draw.
    if (sprite.texture() == texture_.get()) sprite.appendQuad(out, toWorld);
    for (; i < children.size(); ++i) visitChild(children[i]);
}

size_t SpriteBatch::countVertices(const Sprite& sprite) const {
    if (!sprite.isVisible()) return 0;
    // A sprite showing another texture adds nothing itself, but its children are still counted, as
    // in collect.
    size_t n = sprite.texture() == texture_.get() ? sprite.quadVertexCount() : 0;
    for (Node* node : sprite.children())
        if (auto* child = dynamic_cast<const Sprite*>(node)) n += countVertices(*child);
    return n;
}

void SpriteBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    DrawCommand command;
    command.texture = texture_.get();
    command.blend = blendFunc().forPremultipliedColour();
    if (!renderer.keepsVertices()) {
        // The revision is compared as well because setMesh changes a frame without telling the
        // sprites that show it.
        if (!countKnown_ || countedAtMeshRevision_ != SpriteFrame::meshRevision()) {
            countedAtMeshRevision_ = SpriteFrame::meshRevision();
            countedVertices_ = 0;
            for (Node* child : children()) countedVertices_ += countVertices(*static_cast<Sprite*>(child));
            countKnown_ = true;
        }
        command.countedVertices = countedVertices_;
        renderer.submit(std::move(command));
        return;
    }
    // Six vertices per expected quad; mesh frames may need more, and the vector then grows.
    command.vertices.reserve(std::max(capacityHint_, childrenCount()) * 6);
    for (Node* child : children()) collect(*static_cast<Sprite*>(child), toWorld, command.vertices);
    renderer.submit(std::move(command));
}

}  // namespace engine
