/*
 * Keeps a list of ratios and offsets beside the node's own child list and sets child positions
 * from it just before the children are visited. The two lists can drift apart when children leave
 * by another way, so the entries are pruned against children() before they are used.
 */
#include "engine/render/ParallaxNode.h"

#include <algorithm>

namespace engine {

ParallaxNode* ParallaxNode::create() { return engine::create<ParallaxNode>(); }

void ParallaxNode::addChild(Node* child, int z, Vec2 ratio, Vec2 offset) {
    if (!child || child->parent()) return;
    entries_.push_back({child, ratio, offset});
    Node::addChild(child, z, child->tag());
    placeChildren(position());
}

void ParallaxNode::addChild(Node* child, int z, int tag) {
    if (!child || child->parent()) return;
    // Drops an entry left from an earlier stay, so a returning child starts again at ratio (1, 1).
    prune();
    if (!entryFor(child)) entries_.push_back({child, {1.f, 1.f}, {}});
    Node::addChild(child, z, tag);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.child == child; }),
                   entries_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::prune() {
    const auto& kids = children();
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return std::find(kids.begin(), kids.end(), e.child) == kids.end(); }),
        entries_.end());
}

std::vector<ParallaxNode::Entry>& ParallaxNode::mutableEntries() {
    prune();
    return entries_;
}

ParallaxNode::Entry* ParallaxNode::entryFor(const Node* child) {
    prune();
    for (Entry& e : entries_)
        if (e.child == child) return &e;
    return nullptr;
}

void ParallaxNode::placeChildren(Vec2 point) {
    prune();
    // With point.x 100, ratio 0.5 and offset 10 the child is set to -40, which is 60 in the
    // parent's space.
    for (const Entry& e : entries_)
        e.child->setPosition(point.x * e.ratio.x - point.x + e.offset.x, point.y * e.ratio.y - point.y + e.offset.y);
}

void ParallaxNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    updateChildPositions();
    Node::visit(renderer, parentToWorld);
}

}  // namespace engine
