#pragma once
// The background's parallax: children follow the camera point the level sets each render step, each
// by its own ratio, and are placed again only when that point has moved.

#include "engine/render/ParallaxNode.h"

class ParallaxNode : public engine::ParallaxNode {
public:
    static ParallaxNode* create();

    void setFollowPoint(engine::Vec2 point) { followPoint_ = point; }
    engine::Vec2 getFollowPoint() const { return followPoint_; }
    // Adds delta to the offset of the child's entry; nothing when the node is not a child.
    void incrementOffset(engine::Vec2 delta, const engine::Node* child);

    void updateChildPositions() override;

protected:
    friend struct engine::Creation;
    ParallaxNode() = default;

private:
    engine::Vec2 followPoint_;
    engine::Vec2 lastFollowPoint_;
    bool placed_ = false;
};
