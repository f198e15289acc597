#include "game/level/ParallaxNode.h"

ParallaxNode* ParallaxNode::create() { return engine::create<ParallaxNode>(); }

void ParallaxNode::incrementOffset(engine::Vec2 delta, const engine::Node* child) {
    if (Entry* entry = entryFor(child)) {
        entry->offset = entry->offset + delta;
        // An offset change must show even when the camera has not moved.
        placed_ = false;
    }
}

void ParallaxNode::updateChildPositions() {
    if (placed_ && followPoint_.x == lastFollowPoint_.x && followPoint_.y == lastFollowPoint_.y) return;
    placeChildren(followPoint_);
    lastFollowPoint_ = followPoint_;
    placed_ = true;
}
