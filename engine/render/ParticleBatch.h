#pragma once
// Many particle systems on one texture drawn in one draw: the batch's children are particle systems and
// it submits all their particles as a single command with its own texture. Systems added take the
// batch's texture; the capacity is only a hint for the vertex buffer.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleBatch : public Node {
public:
    // Autoreleased; null when the texture file cannot be loaded.
    static ParticleBatch* create(const std::string& textureFile, int capacity = 500, std::string* error = nullptr);
    static ParticleBatch* createWithTexture(Texture* texture, int capacity = 500);

    Texture* texture() const { return texture_.get(); }
    // Also given to every system in the batch.
    void setTexture(Texture* texture);
    // The blend of the draw; until set, that of the first system added.
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    int capacity() const { return capacity_; }

    // Only particle systems are taken; any other node is refused (not added).
    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    std::string className() const override { return "ParticleBatch"; }

protected:
    ParticleBatch() = default;

private:
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::alphaBlend();
    bool blendSet_ = false;
    int capacity_ = 0;
    std::vector<Vertex> scratch_;
};

}  // namespace engine
