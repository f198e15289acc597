#pragma once
// Layers that move at their own fraction of the node's movement. Each child is kept with a ratio and an
// offset; on every visit the children are placed so that, seen from the parent, a child sits at
// (nodePosition * ratio + offset): ratio (1, 1) moves with the node, (0, 0) stays put, 0.5 moves half
// as far. Subclasses change how children follow by overriding updateChildPositions, and can change
// offsets as they go (to wrap a layer round when it has scrolled out of view).

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class ParallaxNode : public Node {
public:
    struct Entry {
        Node* child;  // a child of this node
        Vec2 ratio;
        Vec2 offset;
    };

    static ParallaxNode* create();

    void addChild(Node* child, int z, Vec2 ratio, Vec2 offset);
    // Children added without a ratio follow the node fully: ratio (1, 1), offset (0, 0).
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    const std::vector<Entry>& entries() {
        prune();
        return entries_;
    }
    // Null when the node is not a child of this one. The entry may be changed (its offset, its ratio).
    Entry* entryFor(const Node* child);

    // Places every child for `point`: child position = point * ratio - point + offset, so that with
    // the node itself at `point` the child ends up at point * ratio + offset in the parent's space.
    void placeChildren(Vec2 point);
    // Called on every visit before drawing: places the children for the node's position. Override to
    // follow another point or to place them only when something changed.
    virtual void updateChildPositions() { placeChildren(position()); }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    std::string className() const override { return "ParallaxNode"; }

protected:
    friend struct engine::Creation;
    ParallaxNode() = default;
    std::vector<Entry>& mutableEntries();

private:
    // Forgets children that left without removeChild (removeAllChildren); compares pointers only.
    void prune();

    std::vector<Entry> entries_;
};

}  // namespace engine
