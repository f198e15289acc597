/*
 * Gathers the quads of its visible child systems into one vertex list and submits them as one
 * command. Children share the batch's texture and blend, which is what lets them go into a single
 * draw. When the renderer keeps no vertices, only their number is added up and submitted.
 */
#include "engine/render/ParticleBatch.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureCache.h"

namespace engine {

ParticleBatch* ParticleBatch::create(const std::string& textureFile, int capacity, std::string* error) {
    Texture* texture = TextureCache::shared().addImage(textureFile, error);
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

ParticleBatch* ParticleBatch::createWithTexture(Texture* texture, int capacity) {
    auto* batch = new ParticleBatch();
    batch->texture_ = texture;
    batch->capacity_ = std::max(0, capacity);
    // Room for six vertices a quad, for at most 4096 quads up front; a larger batch grows the
    // buffer when it needs to.
    batch->scratch_.reserve(static_cast<size_t>(std::min(batch->capacity_, 4096)) * 6);
    return finishCreation(batch, batch->init());
}

void ParticleBatch::setTexture(Texture* texture) {
    texture_ = texture;
    for (Node* child : children())
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setTexture(texture);
}

void ParticleBatch::addChild(Node* child, int z, int tag) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) return;
    // Read before the child is added, while an empty list still marks it as the first.
    if (!blendSet_ && children().empty()) blend_ = system->blendFunc();
    system->setTexture(texture_.get());
    Node::addChild(child, z, tag);
}

void ParticleBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!renderer.keepsVertices()) {
        DrawCommand command;
        command.texture = texture_.get();
        command.blend = blend_.forPremultipliedColour();
        // The static_cast relies on addChild letting in nothing but particle systems.
        for (Node* child : children())
            if (child->isVisible()) command.countedVertices += static_cast<ParticleSystem*>(child)->quadVertexCount();
        if (command.countedVertices != 0) renderer.submit(std::move(command));
        return;
    }
    // The quads are built in world space, so systems with different transforms can share one
    // command.
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    scratch_.clear();
    for (Node* child : children()) {
        if (!child->isVisible()) continue;
        // Only systems are ever added (see addChild).
        static_cast<ParticleSystem*>(child)->appendQuads(scratch_, toWorld * child->nodeToParentTransform());
    }
    if (scratch_.empty()) return;
    DrawCommand command;
    command.texture = texture_.get();
    command.blend = blend_.forPremultipliedColour();
    // Assigned without a move, so scratch_ keeps its storage for the next visit.
    command.vertices = scratch_;
    renderer.submit(std::move(command));
}

}  // namespace engine
